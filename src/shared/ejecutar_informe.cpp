#include "shared/ejecutar_informe.h"
#include "shared/fcrystal.h"

CorridaInforme EjecutarInforme(Aplicacion &app, const TrabajoInforme &t) {
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = t.plantilla;
  cr.titulo = t.titulo;
  cr.seleccion = t.seleccion;
  for (int i = 0; i < t.formulas.size(); ++i)
    if (!t.formulas[i].isEmpty())
      cr.setFormula(i, t.formulas[i]);
  for (int i = 0; i < t.orden.size(); ++i)
    cr.setOrden(i, t.orden[i]);
  cr.destino = t.destino;
  cr.archivoPdf = t.archivoPdf;
  cr.avisarErrores = t.avisarErrores;
  CorridaInforme r;
  r.hecho = cr.ejecutar();
  r.codigoError = cr.codigoError();
  r.textoError = cr.textoError();
  cr.limpiar();
  return r;
}
