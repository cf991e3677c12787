#include "catalogue/documentos.h"

#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/tabla.h"
#include "shared/imagenes.h"
#include "shared/textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <limits>

namespace catalogo {

namespace {

std::function<bool(const QString &)> &quitarArchivo() {
  static std::function<bool(const QString &)> f;
  return f;
}

bool quitar(const QString &ruta) {
  return quitarArchivo() ? quitarArchivo()(ruta) : QFile::remove(ruta);
}

bool hay(db::Conexion &c, const char *tabla, qint64 nuli) {
  return !c.escalar(
               QStringLiteral("SELECT 1 FROM %1 WHERE NULI = ?1 LIMIT 1").arg(QLatin1String(tabla)),
               {nuli})
              .isNull();
}

QString carpetaPortadas(Nucleo &app) {
  return app.ruta(QStringLiteral("Portadas"));
}

// The cursor on the document under `nuli`, as the editor expects it.
void situar(db::Tabla &libros, qint64 nuli) {
  libros.setIndex(QStringLiteral("Registro"));
  libros.Seek(QStringLiteral("="), nuli);
}

// The covers of `de` take the number `a`: the GIF padded to eight digits,
// the JPG bare. A name already taken in any letter case is never
// overwritten; what could not be renamed is returned by name.
QStringList renombrarPortadas(const QString &carpeta, qint64 de, qint64 a) {
  QStringList fallos;
  const struct {
    QString viejo, nuevo;
  } pares[] = {{imagenes::nombreGif(de), imagenes::nombreGif(a)},
               {imagenes::nombreJpg(de), imagenes::nombreJpg(a)}};
  for (const auto &p : pares) {
    const QStringList rutas = imagenes::coincidencias(carpeta, p.viejo);
    for (qsizetype i = 0; i < rutas.size(); ++i) {
      // Only one file can take the new name; a second spelling of the old
      // name stays and is reported.
      const bool libre =
          i == 0 && !p.nuevo.isEmpty() && imagenes::coincidencias(carpeta, p.nuevo).isEmpty();
      if (!libre || !QFile::rename(rutas[i], QDir(carpeta).filePath(p.nuevo)))
        fallos << QFileInfo(rutas[i]).fileName();
    }
  }
  return fallos;
}

} // namespace

void fijarQuitarArchivo(std::function<bool(const QString &ruta)> f) {
  quitarArchivo() = std::move(f);
}

FilaCargada filaCargada(db::Tabla &libros) {
  FilaCargada f;
  if (!libros.hayActual())
    return f;
  f.rowid = libros.marcador();
  f.campos = libros.nombresCampos();
  for (int i = 0; i < f.campos.size(); ++i)
    f.valores << libros.campo(i);
  return f;
}

Situacion situacion(db::Conexion &c, const FilaCargada &f, FilaCargada *ahora) {
  db::Consulta q =
      c.consulta(QStringLiteral("SELECT rowid, * FROM LIBROS WHERE NULI = ?1"), {f.numero()});
  // A row under the number with another rowid is a new document that took it.
  if (q.Eof() || q.campo(0).toLongLong() != f.rowid)
    return Situacion::Falta;
  FilaCargada a;
  a.rowid = f.rowid;
  a.campos = q.nombresCampos().mid(1);
  for (int i = 1; i < q.numCampos(); ++i)
    a.valores << q.campo(i);
  const bool igual = a.campos == f.campos && [&] {
    for (int i = 0; i < a.valores.size(); ++i) {
      // The marks of searches and of printing move under every document
      // without anyone editing it.
      if (a.campos[i] == QLatin1String("CONS") || a.campos[i] == QLatin1String("FICH"))
        continue;
      const QVariant &x = a.valores[i], &y = f.valores[i];
      if (x.isNull() != y.isNull() || (!x.isNull() && x != y))
        return false;
    }
    return true;
  }();
  if (ahora)
    *ahora = std::move(a);
  return igual ? Situacion::Igual : Situacion::Cambiada;
}

int impedimentoBorrado(Nucleo &app, qint64 nuli) {
  db::Conexion &c = app.conexion();
  if (hay(c, "ALUMNOS", nuli))
    return 685;
  if (hay(c, "RESERVAS", nuli))
    return 686;
  return 0;
}

Borrado borrarDocumento(Nucleo &app, const FilaCargada &cargada) {
  Borrado b;
  db::Conexion &c = app.conexion();
  db::Tabla &libros = app.tablas().LIBROS;
  const qint64 nuli = cargada.numero();
  auto rechazo = [&](int m) {
    b.estado = Borrado::Rechazado;
    b.mensaje = m;
    return b;
  };
  try {
    db::Transaccion tr(c);
    // Checked where it is deleted, so another desk cannot change it, nor
    // lend or reserve it, between.
    switch (situacion(c, cargada)) {
    case Situacion::Igual:
      break;
    case Situacion::Falta:
      return rechazo(1200);
    case Situacion::Cambiada:
      // Shown as it is now before anyone deletes it.
      situar(libros, nuli);
      return rechazo(1201);
    }
    if (const int m = impedimentoBorrado(app, nuli))
      return rechazo(m);
    for (const char *tabla : {"CL_REFE", "CONTENIDO", "ADAPTACIONES", "LIBROS"})
      c.Execute(QStringLiteral("DELETE FROM %1 WHERE NULI = ?1").arg(QLatin1String(tabla)), {nuli});
    tr.confirmar();
  } catch (const db::Error &e) {
    c.tocar();
    situar(libros, nuli);
    b.estado = Borrado::Error;
    b.texto = textos_error::motor(app, e);
    return b;
  }

  const QString carpeta = carpetaPortadas(app);
  for (const QString &nombre : {imagenes::nombreGif(nuli), imagenes::nombreJpg(nuli)})
    for (const QString &ruta : imagenes::coincidencias(carpeta, nombre))
      if (!quitar(ruta))
        b.portadas << QFileInfo(ruta).fileName();

  // The next higher document, or the highest when the deleted one was last.
  libros.setIndex(QStringLiteral("Registro"));
  b.quedan = libros.RecordCount() > 0;
  if (b.quedan) {
    libros.Seek(QStringLiteral(">"), nuli);
    if (libros.NoMatch())
      libros.MoveLast();
  }
  return b;
}

qint64 numeroNuevo(const QString &texto) {
  static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
  if (!digitos.match(texto).hasMatch())
    return 0;
  const qint64 n = texto.toLongLong();
  return n <= kMaximoRegistro ? n : 0;
}

Renumeracion renumerar(Nucleo &app, qint64 actual, const QString &nuevo) {
  Renumeracion r;
  db::Conexion &c = app.conexion();
  db::Tabla &libros = app.tablas().LIBROS;
  auto rechazo = [&](int mensaje) {
    r.estado = Renumeracion::Rechazado;
    r.mensaje = mensaje;
    situar(libros, actual);
    return r;
  };
  r.nuevo = numeroNuevo(nuevo);
  if (r.nuevo == 0)
    return rechazo(688);

  try {
    db::Transaccion tr(c);
    // Decided where the number changes: another desk may have deleted or
    // renumbered this document, or given the new number, meanwhile.
    if (!hay(c, "LIBROS", actual))
      return rechazo(1110);
    if (hay(c, "LIBROS", r.nuevo))
      return rechazo(895);
    // The history of a deleted document stays for the statistics; it must not
    // become the history of this one.
    if (hay(c, "ARCHPRES", r.nuevo))
      return rechazo(687);
    for (const char *tabla :
         {"LIBROS", "ALUMNOS", "ARCHPRES", "ADAPTACIONES", "CL_REFE", "CONTENIDO", "RESERVAS"})
      c.Execute(QStringLiteral("UPDATE %1 SET NULI = ?1 WHERE NULI = ?2").arg(QLatin1String(tabla)),
                {r.nuevo, actual});
    tr.confirmar();
  } catch (const db::Error &e) {
    c.tocar();
    situar(libros, actual);
    r.estado = Renumeracion::Error;
    r.texto = textos_error::motor(app, e);
    return r;
  }
  // The document would lose its covers, and the next document given the old
  // number would show them.
  r.portadas = renombrarPortadas(carpetaPortadas(app), actual, r.nuevo);
  situar(libros, r.nuevo);
  return r;
}

} // namespace catalogo
