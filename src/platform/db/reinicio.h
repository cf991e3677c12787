#pragma once
// A cached statement used for one call: reset and its bindings cleared when
// the call ends, however it ends, so no read lock outlives the call and no
// value bound for it reaches the next one. Inside platform/db only.
#include <sqlite3.h>

namespace db {

struct Reinicio {
  sqlite3_stmt *st;
  ~Reinicio() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

} // namespace db
