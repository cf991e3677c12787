#include "shared/ejecutar_informe.h"
#include "app/nucleo.h"

CorridaInforme EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t) {
  ElementoInforme *e = nucleo.nuevoInforme();
  if (!e)
    return {};
  // Cleared however the run ends: what it laid out stays readable, what it
  // was given does not.
  struct Limpiar {
    ElementoInforme &e;
    ~Limpiar() { e.trabajo = {}; }
  } limpiar{*e};
  e->trabajo = t;
  return e->ejecutar();
}

bool EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t, const Decir &decir) {
  const CorridaInforme r = EjecutarInforme(nucleo, t);
  if (!r.hecho && decir)
    decir(r.resultado());
  return r.hecho;
}
