#pragma once
// What the three printing windows share: the main window waits while one is
// open, and controls placed in twips under their given names.
#include "platform/ui/colocacion.h"

#include <QString>
#include <QWidget>

class Aplicacion;

namespace listados {

// Enables or disables the main window, when there is one.
void activarPrincipal(Aplicacion &app, bool activa);

// Names a control and places it in twips within its parent.
template <typename T> T *control(T *w, const char *nombre, int x, int y, int ancho, int alto) {
  w->setObjectName(QString::fromUtf8(nombre));
  w->setGeometry(ui::cajaTwips(x, y, ancho, alto));
  return w;
}

} // namespace listados
