#pragma once
// A text box whose whole text is selected each time it takes the focus, from
// the keyboard or by a click, so that what is typed replaces it. The text is
// selected once Qt's own handling of the focus has passed: a click would
// otherwise put the cursor where it lands.
class QLineEdit;
class QPlainTextEdit;

namespace ui {

void seleccionarAlEntrar(QLineEdit *caja);
void seleccionarAlEntrar(QPlainTextEdit *caja);

} // namespace ui
