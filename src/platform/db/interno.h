#pragma once
// What only this layer reads of its own errors. Built into norvi_db alone:
// another library that includes it stops at the engine's header.
#include "platform/db/error.h"

#include <QString>
#include <optional>
#include <sqlite3.h>

namespace db::interno {

struct LectorTexto {
  static QString texto(const Error &e) { return e.texto(); }
};

// The engine's own words of an error this layer raised or caught.
inline QString texto(const Error &e) {
  return LectorTexto::texto(e);
}

// The first value of the first row `sql` gives on `db`; -1 where none.
inline qint64 entero(sqlite3 *db, const char *sql) {
  sqlite3_stmt *st = nullptr;
  qint64 v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

// The name of the file layer every connection of ours reads through, in which
// a page of zeros is a damaged page (paginas_cero.cpp); null where it could
// not be set up.
const char *sinCeros();

// The key of the keyed hash each page of a file past the first carries,
// derived from the file's key and salt (both in hex) as the cipher derives
// it; false where either is not one.
bool claveDeFirmas(const QByteArray &clave, const QByteArray &sal, unsigned char (&firmas)[32]);
// Whether `pagina`, page `numero` of `tamano` bytes, carries the keyed hash
// `firmas` gives it: whether the cipher reads it.
bool firmada(const unsigned char *pagina, int tamano, qint64 numero,
             const unsigned char (&firmas)[32]);
// `firmada`'s hash put on `pagina`; false where it is too short for one.
bool firmar(unsigned char *pagina, int tamano, qint64 numero, const unsigned char (&firmas)[32]);

// Bytes [desde, hasta) of a file as it is read.
struct Tramo {
  qint64 desde = 0, hasta = 0;
};
// A stand-in for a file cut short counts every page the file can be shown to
// have had, so that the definitions the engine writes past its count stand
// where no page of the file names; written out, those pages grew a copy past
// the library. While a Hueco lives, the pages past `desde` up to `hasta`
// (pages of `tamano` bytes) of the file `ruta` are counted and read as
// damage through the file layer (sinCeros) and paginas::Lector, and stand
// nowhere on disk: the pages past `hasta` stand right after page `desde`.
// Every connection that writes such a file goes through sinCeros, and a
// copy of its bytes is read as it only with a Hueco of its own. Nothing
// where `hasta` is not past `desde`.
class Hueco {
public:
  Hueco(const QString &ruta, qint64 desde, qint64 hasta, int tamano);
  // The hole of `de`, for `ruta`, a copy of its bytes; nothing where `de`
  // has none.
  Hueco(const QString &ruta, const QString &de);
  ~Hueco();
  Hueco(const Hueco &) = delete;
  Hueco &operator=(const Hueco &) = delete;

private:
  QString ruta_;
};
// The hole of `ruta` (Hueco), in bytes; none where it has none.
std::optional<Tramo> huecoDe(const QString &ruta);

// From now on, `db`'s file of `esquema` read through the file layer
// (sinCeros) fails as damage every page past the first that the cipher
// would refuse with `clave`, before the cipher sees it; an empty `clave`
// stops it. The cipher reads such a page as zeros and fails only the reads
// after it: a long text whose last page it was, read last, came back cut
// with nothing said, and a repair copied it so. Every connection sets it on
// both its files.
void comprobarFirmas(sqlite3 *db, const char *esquema, const QByteArray &clave);

// Whether the file of `esquema` on `db` is shorter than the pages its first
// page counts, or is not a whole number of pages: the engine reads the pages
// past its end as pages of zeros of its own, which reach no file layer, and
// the cipher refuses the page cut through only as it meets it. False where
// it cannot be told (the file not read).
bool cortado(sqlite3 *db, const char *esquema);

} // namespace db::interno
