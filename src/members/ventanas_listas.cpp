/*
 * Enables or disables the open window named Principal; does nothing when none is open.
 */
#include "members/ventanas_listas.h"

#include "app/aplicacion.h"

namespace socios::ventanas {

void activarPrincipal(Aplicacion &app, bool activa) {
  if (QWidget *p = app.ventanas().abierta(QStringLiteral("Principal")))
    p->setEnabled(activa);
}

} // namespace socios::ventanas
