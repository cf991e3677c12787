#pragma once
// The system beep. Tests hear it through a hook instead of the speaker.
#include <functional>

namespace ui {

void pitido();
// Tests see the beep instead of it sounding; {} restores the real one.
void fijarPitido(std::function<void()> f);

} // namespace ui
