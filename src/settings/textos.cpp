/*
 * Looks up a settings-window text by its enum value in a small table and returns it in the
 * interface language, decoded from UTF-8; an enum value with no row gives an empty string.
 */
#include "settings/textos.h"

namespace parametros {

namespace {
struct Fila {
  Texto t;
  const char *es, *ca, *gl;
};
constexpr Fila kFilas[] = {
    {Texto::FueraDeRango, "«%1» debe ser un número entre %2 y %3.",
     "«%1» ha de ser un número entre %2 i %3.", "«%1» debe ser un número entre %2 e %3."},
    {Texto::NoGuardado, "No se han guardado los parámetros: ", "No s'han guardat els paràmetres: ",
     "Non se gardaron os parámetros: "},
};
} // namespace

QString texto(int idioma, Texto t) {
  for (const Fila &f : kFilas)
    if (f.t == t) {
      // Language 2 gives Catalan and 3 Galician; any other number, 0 and 1 included, gives
      // Spanish.
      switch (idioma) {
      case 2:
        return QString::fromUtf8(f.ca);
      case 3:
        return QString::fromUtf8(f.gl);
      default:
        return QString::fromUtf8(f.es);
      }
    }
  return {};
}

} // namespace parametros
