#pragma once
// What the printing windows share: their controls are placed in twips
// (ui::control), and the bound boxes of a catalogue field.
#include "platform/ui/colocacion.h"

#include <QString>
#include <QWidget>

class Aplicacion;
class QComboBox;
class QLabel;
class QLineEdit;

namespace listados {

// The bound boxes of the chosen catalogue field: two boxes for a range of
// texts or numbers, or, for the language, one name of the language list.
struct CajasCampo {
  QLabel *desde, *hasta;
  QLineEdit *v1, *v2;
  QComboBox *nombres, *codigos;
};
void mostrarCampo(Aplicacion &app, int campo, const QString &nombreCampo, const CajasCampo &c);

} // namespace listados
