#pragma once
// What only this layer reads of its own errors. Built into norvi_db alone:
// another library that includes it stops at the engine's header.
#include "platform/db/error.h"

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

// Whether the file of `esquema` on `db` is shorter than the pages its first
// page counts, or is not a whole number of pages: the engine reads the pages
// past its end as pages of zeros of its own, which reach no file layer, and
// the cipher refuses the page cut through only as it meets it. False where
// it cannot be told (the file not read).
bool cortado(sqlite3 *db, const char *esquema);

} // namespace db::interno
