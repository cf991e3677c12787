#include "printing/comun.h"
#include "app/aplicacion.h"

namespace listados {

void activarPrincipal(Aplicacion &app, bool activa) {
  if (QWidget *p = app.ventanas().abierta(QStringLiteral("Principal")))
    p->setEnabled(activa);
}

} // namespace listados
