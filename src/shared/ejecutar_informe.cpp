#include "shared/ejecutar_informe.h"
#include "app/nucleo.h"

CorridaInforme EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t) {
  return nucleo.ejecutarInforme(t);
}
