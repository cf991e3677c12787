/*
 * Keeps the installed boundary; entregar hands each caught exception to it, or logs it when none
 * is set.
 */
#include "platform/ui/manejadores.h"

#include <QDebug>

namespace ui {

namespace {
Frontera &frontera() {
  static Frontera f;
  return f;
}
} // namespace

Frontera fijarFrontera(Frontera f) {
  return std::exchange(frontera(), std::move(f));
}

void entregar(std::exception_ptr e) noexcept {
  try {
    if (frontera()) {
      frontera()(e);
      return;
    }
    // Rethrown only so that the catches below can log its text.
    std::rethrow_exception(e);
  } catch (const std::exception &x) {
    qCritical("Error sin atender: %s", x.what());
  } catch (...) {
    qCritical("Error sin atender");
  }
}

} // namespace ui
