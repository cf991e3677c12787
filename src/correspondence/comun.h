#pragma once
// What the correspondence windows share: the main window waits while they are
// open, controls are placed in twips under their given names, and a mail run
// is reported in boxes.
#include "correspondence/correos.h"
#include "platform/ui/colocacion.h"

#include <QString>
#include <QWidget>

class Aplicacion;

namespace cartas {

// Enables or disables the window of that name, when it is open.
void activar(Aplicacion &app, const char *ventana, bool activa);

// The boxes of a mail run: the count, then the mails that were not sent.
void informar(QWidget *padre, const correos::Envio::Informe &i);

template <typename T> T *control(T *w, const char *nombre, int x, int y, int ancho, int alto) {
  w->setObjectName(QString::fromUtf8(nombre));
  w->setGeometry(ui::cajaTwips(x, y, ancho, alto));
  return w;
}

} // namespace cartas
