#pragma once
// The program's pictures by number: button icons (101 accept, 102 close or
// cancel, 103 search, 105 cancel, 110 lend, 111 delete, 120 next, 121
// previous, 122 print, 123 reference, 124 new, 125 and 143 modify, 126
// reserve, 127 system information), the toolbar pictures 130 to 140, the
// window icon 141 and the About box picture 100. All are drawn here or taken
// from the style, so the program carries no picture files of others.
#include <QIcon>

class QPushButton;
class QWidget;

namespace ui {

QIcon icono(int numero);

// Draws the pictures `numeros` at `lado` pixels on another thread, for a
// window being built meanwhile to show them without drawing them itself;
// that thread then loads Qt's readers of picture files, which the style's
// pictures need. Nothing while an earlier drawing is not taken yet.
void adelantarIconos(const QList<int> &numeros, int lado);

// Gives the application the style its windows are drawn with: the platform's
// own, with the pictures of Qt's bars read when they are first shown.
void instalarEstilo();

// A push button named `nombre` showing picture `numero`; it does not become
// the default button by getting the focus (the window chooses its default).
QPushButton *boton(QWidget *padre, const QString &nombre, int numero);

} // namespace ui
