#pragma once
// The end of the program after a refused login or the main window's last
// close: the event loop ends at once, without asking any window whether it may
// close (Qt's quit() would ask the main window, which asks message 84).
#include <functional>

namespace ui {

void terminarPrograma(int codigo = 0);
// Tests see the end instead of it happening; {} restores the real one.
void fijarTerminar(std::function<void(int)> f);

} // namespace ui
