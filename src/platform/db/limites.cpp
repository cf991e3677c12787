// What a repair may write beside a library. A damaged page can say any
// number, and a repair that took one for a length once grew a scratch file by
// a gigabyte every half minute until the school's disk was full: every copy a
// repair makes is as long as the file, or as long as what proves the file
// had more pages, and no longer.
#include "platform/db/avance.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"
#include "platform/db/paginas.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace db::interno {

namespace {

// The program never changes the cipher's page size.
constexpr qint64 kPagina = 1024;

// The pages a set of roots kept beside the file proves it had: each root
// stood on one.
qint64 paginasDeRaices(const Raices &j) {
  qint64 r = 0;
  for (const Raices::Objeto &o : j.objetos)
    r = std::max(r, o.raiz);
  return r;
}

// The last page any page of `archivo` that the cipher wrote there names
// (read under `sal`, or the salt its first 16 bytes hold where empty):
// the file had it when that page was written, and, never compacted since
// (a compaction writes every page anew), has it still, or lost it to a cut.
// A page that does not read names nothing.
qint64 ultimaNombrada(const QString &archivo, const QByteArray &clave, const QByteArray &sal) {
  paginas::Lector l(archivo, clave, int(kPagina), sal);
  qint64 r = 0;
  for (qint64 p = 2; l.abierto() && p <= l.paginas(); ++p) {
    if (p % 4096 == 0)
      avanzarOtraVez();
    for (qint64 n : l.nombradas(p))
      r = std::max(r, n);
  }
  return r;
}

} // namespace

std::optional<qint64> deCabecera(const QString &archivo, const QByteArray &clave,
                                 const char *pragma) {
  if (cortadaEnSuPrimeraPagina(archivo) || !QFileInfo::exists(archivo))
    return std::nullopt;
  sqlite3 *db = nullptr;
  std::optional<qint64> r;
  if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    const QByteArray k = "x'" + clave + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    // Without it the engine refuses a file shorter than its header's count
    // as damaged before it says the count.
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    if (const qint64 n = entero(db, pragma); n > 0)
      r = n;
  }
  sqlite3_close_v2(db);
  return r;
}

qint64 paginasPermitidas(const QString &archivo, const QByteArray &clave, const QByteArray &sal,
                         const QList<qint64> &raices) {
  const qint64 propias = (QFileInfo(archivo).size() + kPagina - 1) / kPagina;
  if (const std::optional<qint64> cabecera = deCabecera(archivo, clave, "PRAGMA main.page_count"))
    return std::max(propias, *cabecera);
  qint64 probadas = ultimaNombrada(archivo, clave, sal);
  for (const Raices &j : leerRaices(archivo, clave))
    probadas = std::max(probadas, paginasDeRaices(j));
  for (qint64 r : raices)
    probadas = std::max(probadas, r);
  return std::max(propias, probadas);
}

namespace {

// Whether the folder of `archivo` gives it a second name (a hard link), as
// the repair keeps the damaged file where it can: tried on the rebuilt
// file's name, which the repair writes anyway and a start removes where a
// stop left it.
bool enlaza(const QString &archivo) {
  const QString prueba = archivoNuevo(archivo);
  borrarConDiario(prueba);
  const bool r =
      ::link(QFile::encodeName(archivo).constData(), QFile::encodeName(prueba).constData()) == 0;
  QFile::remove(prueba);
  return r;
}

} // namespace

void comprobarSitio(const QString &archivo, qint64 paginas) {
  struct statvfs v {};
  // Where the folder does not say, the repair goes on as it always did.
  if (::statvfs(QFile::encodeName(QFileInfo(archivo).absolutePath()).constData(), &v) != 0)
    return;
  const qint64 libres = qint64(v.f_bavail) * qint64(v.f_frsize);
  const qint64 bytes = QFileInfo(archivo).size();
  // A copy holds the file's own pages at most (those a cut took are a hole
  // it counts but never writes, Hueco), and the definitions the engine
  // writes past a stand-in's pages or the search's copy's, one a page at
  // most, none of them a tenth of a page.
  const qint64 copia = (bytes + kPagina - 1) / kPagina * kPagina * 11 / 10;
  // The rebuilt file holds what was read and the lists the program ships,
  // which a file cut inside its first page gets whole: a new installation's
  // file is a tenth of this.
  constexpr qint64 kNueva = 1 << 20;
  // At once: the rebuilt file, a stand-in (or a copy made whole) and its
  // scratch copy or the search's copy; a file cut short has both a copy made
  // whole and a stand-in of its definitions. The damaged file is kept by a
  // second name, or else by a copy.
  qint64 necesario = std::max(copia, kNueva) + 2 * copia;
  if (bytes < paginas * kPagina)
    necesario += copia;
  if (!enlaza(archivo))
    necesario += bytes;
  if (libres < necesario)
    throw ErrorMantenimiento(SQLITE_FULL, ErrorMantenimiento::SinSitio,
                             {archivo, QString::number(necesario), QString::number(libres)},
                             QStringLiteral("No hay sitio para reparar %1: %2 bytes de %3")
                                 .arg(archivo)
                                 .arg(libres)
                                 .arg(necesario));
}

} // namespace db::interno
