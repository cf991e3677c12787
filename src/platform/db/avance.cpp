#include "platform/db/avance.h"
#include "platform/db/conexion.h"

#include <sqlite3.h>

namespace db {

namespace {

thread_local Seguimiento seguimiento;
thread_local Avance ultimo;

int repetir(void *) {
  if (seguimiento)
    seguimiento(ultimo);
  return 0; // never stops the statement
}

} // namespace

SeguirAvance::SeguirAvance(Seguimiento f) : antes_(std::move(seguimiento)) {
  seguimiento = std::move(f);
}

SeguirAvance::~SeguirAvance() {
  seguimiento = std::move(antes_);
}

void avanzar(const Avance &a) {
  ultimo = a;
  if (seguimiento)
    seguimiento(a);
}

void avanzarOtraVez() {
  repetir(nullptr);
}

// About a tenth of a second of the engine's work on a page check or copy.
AvanceEnSentencias::AvanceEnSentencias(Conexion &c)
    : c_(c), db_(seguimiento ? c.nativa() : nullptr) {
  if (db_)
    sqlite3_progress_handler(db_, 200000, repetir, nullptr);
}

AvanceEnSentencias::~AvanceEnSentencias() {
  // A connection closed meanwhile took its handler with it.
  if (db_ && c_.nativa() == db_)
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

} // namespace db
