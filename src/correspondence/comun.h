#pragma once
// What the correspondence windows share: the main window waits while they are
// open, and controls are placed in twips under their given names.
#include "platform/ui/colocacion.h"

#include <QString>
#include <QWidget>

class Aplicacion;

namespace cartas {

// Enables or disables the window of that name, when it is open.
void activar(Aplicacion &app, const char *ventana, bool activa);

template <typename T> T *control(T *w, const char *nombre, int x, int y, int ancho, int alto) {
  w->setObjectName(QString::fromUtf8(nombre));
  w->setGeometry(ui::cajaTwips(x, y, ancho, alto));
  return w;
}

} // namespace cartas
