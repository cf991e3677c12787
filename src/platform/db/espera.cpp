#include "platform/db/espera.h"

#include <algorithm>
#include <iterator>
#include <sqlite3.h>

namespace db {

namespace {

// The pauses between tries for a lock, as the engine's own timeout makes
// them: most locks go within milliseconds, and a short first pause answers
// them at once.
constexpr int kPausas[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

} // namespace

Esperador::Esperador(ComoEsperar como) : como_(std::move(como)) {}

Esperador::~Esperador() = default;

void Esperador::atar(sqlite3 *db) {
  sqlite3_busy_handler(db, &Esperador::ocupado, this);
}

int Esperador::ocupado(void *yo, int veces) {
  return static_cast<Esperador *>(yo)->seguir(veces) ? 1 : 0;
}

bool Esperador::seguir(int veces) {
  // Another statement of the same handle while one waits with its notice
  // open: the engine must not be entered twice, so it fails at once. So does
  // every wait of a piece of work the user has stopped waiting for: the
  // lock it meets is the one the user chose not to wait for.
  if (enAviso_ || dejada_)
    return false;
  if (veces == 0) {
    acabar(); // a wait whose statement went on without a word since
    esperado_.start();
  }
  const qint64 pasado = esperado_.elapsed();
  if (pasado >= como_.ms) {
    acabar();
    return false;
  }
  const int pausa = int(std::min<qint64>(
      veces < int(std::size(kPausas)) ? kPausas[veces] : kPausas[std::size(kPausas) - 1],
      como_.ms - pasado));
  if (como_.aviso && pasado >= kAvisoMs && !aviso_)
    aviso_ = como_.aviso();
  if (!aviso_) {
    sqlite3_sleep(pausa);
    return true;
  }
  enAviso_ = true;
  bool sigue = false;
  try {
    sigue = aviso_->seguir(pausa);
  } catch (...) {
    // Nothing may leave the engine's callback; the statement fails as in use.
  }
  enAviso_ = false;
  if (!sigue) {
    acabar();
    dejada_ = tramos_ > 0;
  }
  return sigue;
}

} // namespace db
