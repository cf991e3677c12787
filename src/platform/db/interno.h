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

// The name of the file layer every connection of ours reads through, in which
// a page of zeros is a damaged page (paginas_cero.cpp); null where it could
// not be set up.
const char *sinCeros();

} // namespace db::interno
