// Refused: only the one report run takes a report element.
#include "app/nucleo.h"

ElementoInforme *elemento(Nucleo &app) {
  return app.nuevoInforme();
}
