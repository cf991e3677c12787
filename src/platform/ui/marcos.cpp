/*
 * Gives a group box a style sheet that makes its text bold.
 */
#include "platform/ui/marcos.h"

#include <QGroupBox>

namespace ui {

void tituloEnNegrita(QGroupBox *marco) {
  marco->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
}

} // namespace ui
