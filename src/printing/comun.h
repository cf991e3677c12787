#pragma once
// What the three printing windows share: the main window waits while one is
// open, and controls placed in twips under their given names.
#include "platform/ui/colocacion.h"

#include <QString>
#include <QWidget>

class Aplicacion;
class QComboBox;
class QLabel;
class QLineEdit;

namespace listados {

// Enables or disables the main window, when there is one.
void activarPrincipal(Aplicacion &app, bool activa);

// Names a control and places it in twips within its parent.
template <typename T> T *control(T *w, const char *nombre, int x, int y, int ancho, int alto) {
  w->setObjectName(QString::fromUtf8(nombre));
  w->setGeometry(ui::cajaTwips(x, y, ancho, alto));
  return w;
}

// The bound boxes of the chosen catalogue field: two boxes for a range of
// texts or numbers, or, for the language, one name of the language list.
struct CajasCampo {
  QLabel *desde, *hasta;
  QLineEdit *v1, *v2;
  QComboBox *nombres, *codigos;
};
void mostrarCampo(Aplicacion &app, int campo, const QString &nombreCampo, const CajasCampo &c);

} // namespace listados
