/*
 * Loads the template, builds the query and layout over it, runs the query, then lays out a whole
 * document or streams pages into a PDF.
 */
#include "platform/informes/informe.h"
#include "platform/informes/maquetador.h"
#include "platform/informes/pintor.h"
#include "platform/informes/plantilla.h"

#include <QFileInfo>

namespace informes {

namespace {

QString titulo(const Peticion &pet, const Plantilla &p) {
  // Request's title first, then the template's, then its file name.
  return !pet.titulo.isEmpty() ? pet.titulo : !p.titulo.isEmpty() ? p.titulo : p.archivo;
}

} // namespace

Documento generar(db::Conexion &c, const Peticion &pet) {
  const Plantilla p = cargarPlantilla(pet.plantilla);
  ConsultaInforme q(c, p, pet);
  // Built before ejecutar(): its constructor registers the fields, formulas and groupings the
  // query must fetch.
  Maquetador m(p, q);
  q.ejecutar();
  Documento d = m.maquetar();
  d.titulo = titulo(pet, p);
  return d;
}

std::pair<Documento, int> generarPdf(db::Conexion &c, const Peticion &pet, const QString &ruta) {
  const Plantilla p = cargarPlantilla(pet.plantilla);
  ConsultaInforme q(c, p, pet);
  Maquetador m(p, q);
  q.ejecutar();
  Documento d;
  d.titulo = titulo(pet, p);
  d.papel = p.papelImpreso();
  Pdf pdf(ruta, d.titulo, d.papel);
  const int paginas = m.maquetar([&pdf](Pagina &&pagina) { pdf.pagina(pagina); });
  pdf.terminar();
  return {d, paginas};
}

} // namespace informes
