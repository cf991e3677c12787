#include "platform/informes/informe.h"
#include "platform/informes/maquetador.h"
#include "platform/informes/plantilla.h"

#include <QFileInfo>

namespace informes {

Documento generar(db::Conexion &c, const Peticion &pet) {
  const Plantilla p = cargarPlantilla(pet.plantilla);
  ConsultaInforme q(c, p, pet);
  Maquetador m(p, q);
  q.ejecutar();
  Documento d = m.maquetar();
  d.titulo = !pet.titulo.isEmpty() ? pet.titulo : !p.titulo.isEmpty() ? p.titulo : p.archivo;
  return d;
}

} // namespace informes
