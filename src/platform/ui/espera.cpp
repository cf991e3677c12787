#include "platform/ui/espera.h"

#include <QApplication>

namespace ui {

Espera::Espera() {
  QCoreApplication::processEvents();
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
