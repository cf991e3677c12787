#include "main/demo.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "main/mantenimiento.h"
#include "platform/db/error.h"
#include "shared/imagenes.h"

#include <QFile>
#include <QMap>
#include <functional>

namespace principal {

namespace {

// What the deletion kept, by parts: the heading, then one line for each
// reason.
constexpr int kMensajeConservados = 1090;
constexpr int kMensajeLectores = 1161;
// A removal a stop cut short that the start could not finish either.
constexpr int kMensajeSinTerminar = 1217;

void avisar(Nucleo &app, const Decir &decir, int n, const QString &error) {
  if (decir)
    decir(Resultado::fallar(app.TextoMensaje(n) + error));
}

// The numbers of a sample table, as the deletion sorts them: still the
// sample's row, held by another record (a librarian's, or the sample's
// changed), or held by nothing.
struct Reparto {
  QList<int> muestra, ajenos, libres;
};

Reparto repartir(db::Conexion &c, const QString &tabla, const QString &clave,
                 const QList<datos::demo::Muestra> &muestras) {
  Reparto r;
  for (const datos::demo::Muestra &m : muestras) {
    QString donde = clave + QStringLiteral(" = ?");
    QVariantList ps{m.numero};
    for (const auto &[campo, valor] : m.campos) {
      donde += QStringLiteral(" AND %1 = ?").arg(campo);
      ps << valor;
    }
    const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(tabla);
    if (c.escalar(sql + donde, ps).toInt() > 0)
      r.muestra << m.numero;
    else if (c.escalar(sql + clave + QStringLiteral(" = ?"), {m.numero}).toInt() > 0)
      r.ajenos << m.numero;
    else
      r.libres << m.numero;
  }
  return r;
}

// Numbers for an IN (...) list; "NULL" matches nothing.
QString lista(const QList<int> &numeros) {
  QStringList t;
  for (int n : numeros)
    t << QString::number(n);
  return t.isEmpty() ? QStringLiteral("NULL") : t.join(QStringLiteral(", "));
}

// What the deletion left on file on a sample number, and why.
struct Conservados {
  QList<int> documentos, socios, referencias; // another record holds the number
  QList<int> usadas;                          // sample subjects other documents use
  QList<int> lectores;                        // sample members, readers of kept documents
  QMap<int, QString> nombres;                 // the text of each kept reference

  bool vacio() const {
    return documentos.isEmpty() && socios.isEmpty() && referencias.isEmpty() && usadas.isEmpty() &&
           lectores.isEmpty();
  }
  QString texto(const Nucleo &app) const {
    auto refes = [this](const QList<int> &l) {
      QStringList t;
      for (int n : l)
        t << QStringLiteral("%1 (%2)").arg(nombres.value(n)).arg(n);
      return t.join(QStringLiteral(", "));
    };
    QStringList lineas{app.TextoParte(kMensajeConservados, 0)};
    const struct {
      const QList<int> &l;
      int parte;
      QString lista;
    } grupos[] = {{documentos, 1, lista(documentos)},
                  {socios, 2, lista(socios)},
                  {referencias, 3, refes(referencias)},
                  {usadas, 4, refes(usadas)}};
    for (const auto &g : grupos)
      if (!g.l.isEmpty())
        lineas << app.TextoParte(kMensajeConservados, g.parte).arg(g.lista);
    if (!lectores.isEmpty())
      lineas << app.TextoMensaje(kMensajeLectores).arg(lista(lectores));
    return lineas.join(QLatin1Char('\n'));
  }
};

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

namespace {

// Only these items change: the file as it is now keeps what another desk
// saved since this one read it.
void cambiarDatos(Nucleo &app, const std::function<void(Ajustes &)> &cambiar) {
  app.ajustes = archivos::cambiarDatos(app.ruta(archivos::kDatos), app.ajustes, cambiar);
}

// Sets or clears in datos.rpt that the removal is under way.
void marcar(Nucleo &app, bool demo) {
  cambiarDatos(app, [demo](Ajustes &a) { a.pendiente.demo = demo; });
}

enum class Desde { Menu, Arranque };

// The removal once datos.rpt says it is under way; every step can be run
// again after a stop at any point of a run before.
bool suprimir(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir, Desde desde) {
  Conservados guardados;
  QList<int> docs, socios, sinFicha, sinSocio;
  try {
    if (desde == Desde::Menu)
      app.AbrirBasesDatos();
    db::Conexion &c = app.conexion();
    db::Transaccion tr(c);
    const Reparto libros =
        repartir(c, QStringLiteral("LIBROS"), QStringLiteral("NULI"), datos::demo::documentos());
    const Reparto personas =
        repartir(c, QStringLiteral("SOCIOS"), QStringLiteral("NUSO"), datos::demo::socios());
    Reparto refes =
        repartir(c, QStringLiteral("REFERENC"), QStringLiteral("NURE"), datos::demo::referencias());
    docs = libros.muestra;
    socios = personas.muestra;
    sinFicha = libros.libres;
    sinSocio = personas.libres;
    guardados.documentos = libros.ajenos;
    guardados.socios = personas.ajenos;
    guardados.referencias = refes.ajenos;
    // A sample subject that a document staying on file links to is part of
    // that document's cataloguing now: it stays, and so do those links.
    const QString sinDocs = lista(docs);
    QList<int> refesBorradas;
    for (int nure : refes.muestra) {
      const bool usada =
          c.escalar(
               QStringLiteral("SELECT count(*) FROM CL_REFE WHERE NURE = ? AND NULI NOT IN (%1) "
                              "AND NULI IN (SELECT NULI FROM LIBROS)")
                   .arg(sinDocs),
               {nure})
              .toInt() > 0;
      (usada ? guardados.usadas : refesBorradas) << nure;
    }
    // A sample member who holds or held a document staying on file is that
    // document's reader now: the member stays, and so do those loans.
    for (int nuso : personas.muestra) {
      const bool lector =
          c.escalar(QStringLiteral("SELECT count(*) FROM (SELECT NULI FROM ALUMNOS WHERE NUSO = ?1 "
                                   "UNION ALL SELECT NULI FROM ARCHPRES WHERE NUSO = ?1) AS suyos "
                                   "WHERE NULI NOT IN (%1) AND NULI IN (SELECT NULI FROM LIBROS)")
                        .arg(sinDocs),
                    {nuso})
              .toInt() > 0;
      if (lector) {
        socios.removeOne(nuso);
        guardados.lectores << nuso;
      }
    }
    for (int nure : guardados.referencias + guardados.usadas)
      guardados.nombres.insert(
          nure,
          c.escalar(QStringLiteral("SELECT REFE FROM REFERENC WHERE NURE = ?"), {nure}).toString());

    // What refers to a document or a member first, then the records.
    const QString enDocs = lista(docs), enSocios = lista(socios);
    // ESTPREST is this desk's own work table; the file's kept the rows of
    // the reports that filled it before each desk had its own.
    for (const char *tabla : {"ALUMNOS", "ARCHPRES", "RESERVAS", "ESTPREST", "main.ESTPREST"})
      c.Execute(QStringLiteral("DELETE FROM %1 WHERE NULI IN (%2) OR NUSO IN (%3)")
                    .arg(QLatin1String(tabla), enDocs, enSocios));
    c.Execute(QStringLiteral("DELETE FROM CL_REFE WHERE NULI IN (%1) OR NURE IN (%2)")
                  .arg(enDocs, lista(refesBorradas)));
    for (const char *tabla : {"CONTENIDO", "ADAPTACIONES", "LIBROS"})
      c.Execute(
          QStringLiteral("DELETE FROM %1 WHERE NULI IN (%2)").arg(QLatin1String(tabla), enDocs));
    c.Execute(QStringLiteral("DELETE FROM REFERENC WHERE NURE IN (%1)").arg(lista(refesBorradas)));
    c.Execute(QStringLiteral("DELETE FROM SOCIOS WHERE NUSO IN (%1)").arg(enSocios));
    tr.confirmar();
  } catch (const std::exception &e) {
    if (desde == Desde::Arranque) {
      // Still under way: the next start tries again.
      avisar(app, decir, kMensajeSinTerminar, textos_error::motor(app, e));
      return false;
    }
    QString error = textos_error::motor(app, e);
    // Said as not done: no later start may do it.
    try {
      marcar(app, false);
    } catch (const std::exception &e2) {
      error += '\n' + textos_error::motor(app, e2);
    }
    avisar(app, decir, 642, error);
    return false;
  }
  if (decir && !guardados.vacio())
    decir(Resultado::aviso(guardados.texto(app)));

  // The rows are gone for good: what follows can no longer undo them, so an
  // error is shown and the rest still runs. A number a kept record holds
  // keeps its pictures; one no record holds loses the sample's.
  QStringList fallos;
  for (int n : docs + sinFicha)
    fallos << imagenes::borrar(app.ruta(QStringLiteral("Portadas")), n, n);
  for (int n : socios + sinSocio)
    fallos << imagenes::borrar(app.ruta(QStringLiteral("Socios")), n, n);
  try {
    mantener(app, bloqueo, Mantenimiento::CompactaEnSilencio);
  } catch (const std::exception &e) {
    fallos << textos_error::motor(app, e);
  }
  app.ajustes.HayDatosDemo = QLatin1Char('N');
  try {
    cambiarDatos(app, [](Ajustes &a) {
      a.HayDatosDemo = QLatin1Char('N');
      a.pendiente.demo = false;
    });
  } catch (const std::exception &e) {
    fallos << textos_error::motor(app, e);
  }
  if (!fallos.isEmpty())
    avisar(app, decir, 643, fallos.join('\n'));
  return true;
}

} // namespace

bool SuprimirDatosDemo(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir) {
  // Said in datos.rpt before anything goes: a program stopped after the
  // rows are gone would otherwise keep offering a removal already made.
  try {
    marcar(app, true);
  } catch (const std::exception &e) {
    avisar(app, decir, 642, textos_error::motor(app, e));
    return false;
  }
  return suprimir(app, bloqueo, decir, Desde::Menu);
}

bool terminarSupresionDemo(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir) {
  if (!app.ajustes.pendiente.demo)
    return true;
  return suprimir(app, bloqueo, decir, Desde::Arranque);
}

} // namespace principal
