/*
 * Sounds the beep through the test hook when one is set, and otherwise through Qt's application
 * beep.
 */
#include "platform/ui/pitido.h"

#include <QApplication>

namespace ui {

namespace {
// The hook is a function-local static, so it exists before its first use.
std::function<void()> &gancho() {
  static std::function<void()> f;
  return f;
}
} // namespace

void fijarPitido(std::function<void()> f) {
  gancho() = std::move(f);
}

void pitido() {
  if (gancho()) {
    gancho()();
    return;
  }
  QApplication::beep();
}

} // namespace ui
