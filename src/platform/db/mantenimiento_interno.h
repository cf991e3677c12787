#pragma once
// What compaction, repair and the checks of a file share: the steps of
// replacing a file by a new one without a moment in which it is half written.
#include "platform/db/interno.h"
#include "platform/db/mantenimiento.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db::interno {

inline void paso(const Observador &obs, const char *p) {
  if (obs)
    obs(p);
}

inline void sincronizar(const QString &ruta) {
  int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

inline void renombrar(const QString &de, const QString &a) {
  if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) != 0)
    throw ErrorMantenimiento(SQLITE_IOERR, ErrorMantenimiento::NoSeSustituye, {a, de},
                             QStringLiteral("No se puede sustituir %1 por %2").arg(a, de));
  sincronizar(QFileInfo(a).absolutePath());
}

// A hot journal the file `de` was left with (a stop in the middle of a write)
// goes with it to `a`: the engine reads a journal as the file's it is beside.
inline void moverDiario(const QString &de, const QString &a) {
  const QString diario = de + QStringLiteral("-journal");
  if (QFileInfo::exists(diario))
    renombrar(diario, a + QStringLiteral("-journal"));
}

// The files a repair of `archivo` works with beside it. Those that make them
// and the start's removal of what a stopped repair left
// (borrarRestosDeReparacion) name them from here.
inline QString archivoNuevo(const QString &archivo) {
  return archivo + QStringLiteral(".nueva");
}
inline QString copiaDeBusqueda(const QString &archivo) {
  return archivo + QStringLiteral(".busqueda");
}
inline QString copiaConPrimeraPagina(const QString &archivo) {
  return archivo + QStringLiteral(".primera");
}
inline QString copiaConEsquema(const QString &archivo) {
  return archivo + QStringLiteral(".esquema");
}
inline QString copiaCompleta(const QString &archivo) {
  return archivo + QStringLiteral(".completa");
}
inline QString moldeDe(const QString &copia) {
  return copia + QStringLiteral(".molde");
}
// What the pages of a stand-in are read through: its own definitions, written
// by the engine, never stand where a page of the file was.
inline QString borradorDe(const QString &copia) {
  return copia + QStringLiteral(".borrador");
}

inline void borrarConDiario(const QString &ruta) {
  QFile::remove(ruta);
  QFile::remove(ruta + "-journal");
}

inline void adjuntar(Conexion &c, const QString &ruta, const QByteArray &clave, const char *como) {
  c.Execute(QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(QLatin1String(como)),
            {ruta, QString::fromLatin1("x'" + clave + "'")});
}

inline void reabrir(Conexion &c, const QString &p, const QString &u, const Claves &k) {
  c.abrir(p, k.principal, u, k.usuarios);
}

// After a failure: the connection open again when the file allows it.
inline void intentarReabrir(Conexion &c, const QString &p, const QString &u, const Claves &k) {
  try {
    reabrir(c, p, u, k);
  } catch (const Error &) {
  }
}

// A number the header of `archivo` holds (`pragma`: "PRAGMA main.page_count",
// "PRAGMA main.schema_version"), where its first page reads with the key
// `clave`: none for a file whose first page does not (a damaged one, a file
// cut inside it), that a stop left with its journal to play back, or whose
// header says 0 (a file of ours has had its schema written).
std::optional<qint64> deCabecera(const QString &archivo, const QByteArray &clave,
                                 const char *pragma);

// The most pages any copy a repair of the library file `archivo` makes may
// count, whatever a damaged page says: the file's own, or the count its
// header gives where its first page reads; else as far as a proof of its
// pages goes: a page the cipher wrote there naming another (read under `sal`,
// the salt kept beside the key, where given), the roots kept beside it under
// its key, `raices` (those of its own readable schema). A page
// number past it, read anywhere, is damage, never a length. The engine's own
// definitions, which a stand-in holds past its pages, add as many pages as
// they take. Where the header does not read, every page of the file is read
// for it: a repair asks once and passes the count on.
qint64 paginasPermitidas(const QString &archivo, const QByteArray &clave,
                         const QByteArray &sal = {}, const QList<qint64> &raices = {});

// Before a repair of `archivo` writes anything: whether its folder has room
// for every copy the repair may make at once (its copies are as long as
// `paginas`, the count paginasPermitidas gave, which the repair goes on to
// bound them with, and the damaged file is kept by a copy where the folder
// makes no hard link). Throws ErrorMantenimiento SinSitio where it has not:
// nothing has been written.
void comprobarSitio(const QString &archivo, qint64 paginas);

// A row of a file's schema.
struct Objeto {
  QString tipo, nombre, tabla, sql;
  qint64 raiz = 0;
};

// The rows of the schema of the file `c` is open on that read whole, in the
// file's order, past any that does not (said in `problemas`).
QList<Objeto> esquemaLegible(Conexion &c, QStringList &problemas);

// The repair of the file `c` is open on (for repair), whose schema has a page
// that does not read: the definitions that read, wherever their pages stand,
// are put into a new schema on a stand-in copy, from which the file is
// rebuilt; the tables whose definitions were lost are looked for among the
// pages by their rows. An empty result, `c` open again on the file as it was,
// where no stand-in could be made. `destino`: the file the rebuilt one
// replaces, when `c` is open on a stand-in of it.
Reparacion repararConEsquemaNuevo(Conexion &c, const Claves &k, const Observador &obs,
                                  const Enlazador &enlazar, const QList<Definicion> &esquema,
                                  const Aceptacion &aceptar, const QString &destino = {});

// The repair of `principal` (a file not open anywhere, whose first page does
// not read, or cut inside it: repararArchivo) through a copy given a new
// first page under the salt kept, `cortada`: cut inside it.
Reparacion repararConPrimeraNueva(Conexion &c, const QString &principal, const QString &usuarios,
                                  const Claves &k, const EsquemaDe &esquema, qint64 version,
                                  const Observador &obs, const Aceptacion &aceptar, bool cortada);

// One rebuild of the damaged file `c` is open on (for repair), step by step
// (reparacion.cpp): `r` holds what the check found, `sinUso` the pages no
// readable tree holds where the check named them all; `destino` as reparar's.
Reparacion reconstruir(Conexion &c, const Claves &k, const Observador &obs,
                       const Enlazador &enlazar, const QList<Definicion> &esquema,
                       const Aceptacion &aceptar, const QString &destino, Reparacion r,
                       const std::optional<QList<qint64>> &sinUso);

} // namespace db::interno
