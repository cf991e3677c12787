#pragma once
// A frame's caption in bold, as every frame of the program shows it. What
// the frame holds takes the weight too; a window whose controls inside must
// stay normal sets them so itself.
class QGroupBox;

namespace ui {

void tituloEnNegrita(QGroupBox *marco);

} // namespace ui
