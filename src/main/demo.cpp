#include "main/demo.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "main/mantenimiento.h"
#include "platform/db/error.h"
#include "shared/imagenes.h"

#include <QFile>

namespace principal {

namespace {

void avisar(Nucleo &app, const Decir &decir, int n, const QString &error) {
  if (decir)
    decir(Resultado::fallar(app.TextoMensaje(n) + error));
}

} // namespace

void ActualizarPrestamosDemo(Nucleo &app, const Decir &decir) {
  const QString marca = app.ruta(archivos::kMarcaDemo);
  const QString herramienta = app.instalacion.herramientaTraspaso;
  if (!herramienta.isEmpty() && QFile::exists(app.ruta(herramienta)) && QFile::exists(marca))
    QFile::remove(marca);
  if (!QFile::exists(marca))
    return;
  try {
    db::Tabla &t = app.tablas().ALUMNOS;
    db::Transaccion tr(app.conexion());
    if (t.RecordCount() > 0) {
      const QDate hoy = app.hoy();
      t.setIndex(QStringLiteral("AlumNuli"));
      t.MoveFirst();
      for (int d = -1; !t.Eof(); ++d) {
        t.Edit();
        t.setCampo(QStringLiteral("FEDE"), hoy.addDays(d));
        t.setCampo(QStringLiteral("FEPE"), hoy.addDays(d - app.ajustes.DiasPrestamo));
        t.Update();
        t.MoveNext();
      }
    }
    tr.confirmar();
  } catch (const std::exception &e) {
    avisar(app, decir, 641, textos_error::motor(app, e));
    return;
  }
  QFile::remove(marca);
}

bool SuprimirDatosDemo(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir) {
  using namespace datos::demo;
  try {
    app.AbrirBasesDatos();
    db::Conexion &c = app.conexion();
    db::Transaccion tr(c);
    const QVariantList docs{PrimerDocumento, UltimoDocumento};
    const QVariantList socios{PrimerSocio, UltimoSocio};
    const QVariantList docsYSocios = docs + socios;
    // What refers to a document or a member first, then the records.
    for (const char *tabla : {"ALUMNOS", "ARCHPRES", "RESERVAS", "ESTPREST"})
      c.Execute(QStringLiteral("DELETE FROM %1 WHERE NULI BETWEEN ? AND ? OR NUSO BETWEEN ? AND ?")
                    .arg(QLatin1String(tabla)),
                docsYSocios);
    c.Execute(
        QStringLiteral("DELETE FROM CL_REFE WHERE NULI BETWEEN ? AND ? OR NURE BETWEEN ? AND ?"),
        docs + QVariantList{PrimeraReferencia, UltimaReferencia});
    for (const char *tabla : {"CONTENIDO", "ADAPTACIONES", "LIBROS"})
      c.Execute(
          QStringLiteral("DELETE FROM %1 WHERE NULI BETWEEN ? AND ?").arg(QLatin1String(tabla)),
          docs);
    c.Execute(QStringLiteral("DELETE FROM REFERENC WHERE NURE BETWEEN ? AND ?"),
              {PrimeraReferencia, UltimaReferencia});
    c.Execute(QStringLiteral("DELETE FROM SOCIOS WHERE NUSO BETWEEN ? AND ?"), socios);
    tr.confirmar();
  } catch (const std::exception &e) {
    avisar(app, decir, 642, textos_error::motor(app, e));
    return false;
  }

  // The rows are gone for good: what follows can no longer undo them, so an
  // error is shown and the rest still runs.
  QStringList fallos;
  fallos << imagenes::borrar(app.ruta(QStringLiteral("Portadas")), PrimerDocumento,
                             UltimoDocumento);
  fallos << imagenes::borrar(app.ruta(QStringLiteral("Socios")), PrimerSocio, UltimoSocio);
  try {
    mantener(app, bloqueo, Mantenimiento::CompactaEnSilencio);
  } catch (const std::exception &e) {
    fallos << textos_error::motor(app, e);
  }
  app.ajustes.HayDatosDemo = QLatin1Char('N');
  try {
    archivos::escribirDatos(app.ruta(archivos::kDatos), app.ajustes);
  } catch (const std::exception &e) {
    fallos << textos_error::motor(app, e);
  }
  if (!fallos.isEmpty())
    avisar(app, decir, 643, fallos.join('\n'));
  return true;
}

} // namespace principal
