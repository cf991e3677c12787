#pragma once
// What the correspondence windows share: their controls are placed in twips
// (ui::control), and a mail run is reported in boxes.
#include "correspondence/correos.h"
#include "platform/ui/colocacion.h"

#include <QString>
#include <QWidget>

namespace cartas {

// The boxes of a mail run: the count, then the mails that were not sent.
void informar(QWidget *padre, const correos::Envio::Informe &i);

} // namespace cartas
