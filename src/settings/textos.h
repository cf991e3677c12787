#pragma once
// Texts of the settings window that the message table does not hold, in the
// three interface languages (1 Spanish, 2 Catalan, 3 Galician).
#include <QString>

namespace parametros {

enum class Texto {
  FueraDeRango, // %1 the box's caption, %2 and %3 the limits
  NoGuardado,   // followed by the error's text
};

QString texto(int idioma, Texto t);

} // namespace parametros
