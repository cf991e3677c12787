#include "platform/ui/espera.h"

#include <QApplication>

namespace ui {

Espera::Espera() {
  // Clicks and keys wait for the work to end: run here, they would start
  // another piece of work inside this one (a second report run unloading the
  // first one's element, a second claim refilling the loans it reads).
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    puesta_ = true;
  }
}

Espera::~Espera() {
  if (puesta_)
    QApplication::restoreOverrideCursor();
}

} // namespace ui
