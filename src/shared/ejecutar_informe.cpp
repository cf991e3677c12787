#include "shared/ejecutar_informe.h"
#include "app/nucleo.h"

CorridaInforme EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t) {
  ElementoInforme *e = nucleo.nuevoInforme();
  if (!e)
    return {};
  // Cleared however the run ends: what it laid out stays readable, what it
  // was given does not.
  e->trabajo_ = t;
  CorridaInforme r;
  try {
    r = e->ejecutar();
  } catch (...) {
    e->trabajo_ = {};
    throw;
  }
  e->trabajo_ = {};
  return r;
}

bool EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t, const Decir &decir) {
  const CorridaInforme r = EjecutarInforme(nucleo, t);
  if (!r.hecho && decir)
    decir(r.resultado());
  return r.hecho;
}
