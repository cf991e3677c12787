/*
 * Relabels the bound boxes for the chosen catalogue field: a from/to text range for most fields,
 * the language list alone for the language field.
 */
#include "printing/comun.h"
#include "app/aplicacion.h"
#include "printing/listados.h"
#include "shared/combos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace listados {

void mostrarCampo(Aplicacion &app, int campo, const QString &nombreCampo, const CajasCampo &c) {
  c.desde->setText(nombreCampo + QStringLiteral(": ") + app.TextoMensaje(261).toLower());
  c.hasta->setText(nombreCampo + QStringLiteral(": ") + app.TextoMensaje(262).toLower());
  // A language is a code of the language list, not a range of texts.
  const bool idioma = campo == kCampoIdioma;
  c.v1->setVisible(!idioma);
  c.hasta->setVisible(!idioma);
  c.v2->setVisible(!idioma);
  c.nombres->setVisible(idioma);
  if (!idioma)
    return;
  // Both lists are emptied first, so choosing the language field again does not repeat the
  // entries.
  c.nombres->clear();
  c.codigos->clear();
  llenarPareja(app, Pareja::Idiomas, *c.nombres, *c.codigos);
  c.desde->setText(app.TextoMensaje(141));
}

} // namespace listados
