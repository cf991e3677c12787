#include "correspondence/comun.h"
#include "app/aplicacion.h"

namespace cartas {

void activar(Aplicacion &app, const char *ventana, bool activa) {
  if (QWidget *w = app.ventanas().abierta(QString::fromUtf8(ventana)))
    w->setEnabled(activa);
}

} // namespace cartas
