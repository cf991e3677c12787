/*
 * Shows a mail run's report in message boxes titled with the program name.
 */
#include "correspondence/comun.h"
#include "app/aplicacion.h"
#include "platform/ui/cuadros.h"

namespace cartas {

void informar(QWidget *padre, const correos::Envio::Informe &i) {
  const QString titulo = QString::fromLatin1(ui::kTituloPrograma);
  // Each box appears only when its text is non-empty.
  if (!i.enviados.isEmpty())
    ui::mensaje(padre, i.enviados, titulo);
  if (!i.fallos.isEmpty())
    ui::mensaje(padre, i.fallos, titulo, ui::Icono::Exclamacion);
}

} // namespace cartas
