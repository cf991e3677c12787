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

} // namespace db::interno
