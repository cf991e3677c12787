/*
 * Sets Qt's translations from the interface language, with the program's message table as the text
 * source.
 */
#include "app/idioma_qt.h"
#include "app/aplicacion.h"
#include "platform/ui/traducciones.h"

void traducirQt(const Aplicacion &app) {
  static const char *const codigos[] = {"es", "ca", "gl"};
  const int idioma = app.ajustes.IdiomaInterfaz;
  // Languages 1-3 map to es, ca and gl; any other value falls back to es.
  const QString codigo = QLatin1String(codigos[idioma >= 1 && idioma <= 3 ? idioma - 1 : 0]);
  ui::traducirQt(codigo, [&app](int n) { return app.TextoMensaje(n); });
}
