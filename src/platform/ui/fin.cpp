/*
 * Ends the event loop with a code, unless fijarTerminar stored a function, which then gets the
 * code instead.
 */
#include "platform/ui/fin.h"

#include <QCoreApplication>

namespace ui {

namespace {
std::function<void(int)> &fin() {
  static std::function<void(int)> f;
  return f;
}
} // namespace

void fijarTerminar(std::function<void(int)> f) {
  fin() = std::move(f);
}

void terminarPrograma(int codigo) {
  if (fin()) {
    fin()(codigo);
    return;
  }
  QCoreApplication::exit(codigo);
}

} // namespace ui
