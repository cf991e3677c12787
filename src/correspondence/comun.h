#pragma once
// What the correspondence windows share: the main window waits while they are
// open, their controls are placed in twips (ui::control), and a mail run is
// reported in boxes.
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

} // namespace cartas
