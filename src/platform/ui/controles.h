#pragma once
// The rules every control of the program follows, whichever window made it:
// the application hands each widget here as it is first polished.
// - A one-line box keeps what texto::unaLinea keeps of what is typed, pasted
//   or put in it: a line break or a tab becomes a blank, control, direction
//   and invisible characters go, and a limit never leaves half a character.
//   A box with a validator or an input mask of its own (the settings boxes,
//   which refuse such characters, the access keys, the registration number,
//   the spin boxes) keeps its own.
// - Tab and Shift+Tab leave a grid or a list for the next or previous
//   control; the arrows move within it. A grid with rows no longer keeps the
//   controls after it out of the keyboard's reach.
#include <functional>

class QObject;
class QWidget;

namespace ui {

void reglasDeControl(QObject *control);

// Esc runs `cerrar` (the window's close when empty) from whichever control
// of `ventana` has the focus, for a window that is not a dialog (a dialog
// closes on Esc by itself). Called once the window's controls are made.
void escCierra(QWidget *ventana, std::function<void()> cerrar = {});

} // namespace ui
