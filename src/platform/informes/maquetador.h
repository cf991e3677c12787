#pragma once
// Lays the rows of a report out on pages, by the template's kind: a list
// (page header and footer, column headings, groups with their headings and
// totals), letters (a list whose first group starts a page each), and cards or
// labels on a sheet (a grid of boxes, one per row).
#include "platform/informes/consulta_informe.h"
#include "platform/informes/documento.h"
#include "platform/informes/plantilla.h"

#include <functional>
#include <memory>

namespace informes {

class Maquetador {
public:
  // Registers every value the template prints with the query; run the query
  // (ConsultaInforme::ejecutar) before maquetar().
  Maquetador(const Plantilla &p, ConsultaInforme &q);
  ~Maquetador();
  Documento maquetar();
  // The same layout handed over page by page, each page as soon as it is
  // complete, and not kept; returns the number of pages. A list whose page
  // header or footer shows {#paginas} is laid out twice, the first time only
  // to count its pages (the detail cells it found to fit are not measured
  // again).
  using Salida = std::function<void(Pagina &&)>;
  int maquetar(const Salida &salida);

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

} // namespace informes
