// Refused: only the one report run runs an element, so none runs with what
// another run left in it.
#include "app/trabajo_informe.h"

CorridaInforme correr(ElementoInforme &e) {
  return e.ejecutar();
}
