/*
 * Sends a laid-out Documento to a QPrinter. The printer takes the document's page layout and
 * title, and pintar draws the chosen pages. The two outer forms choose the printer, either
 * directly or through the print dialog. An Error from painting comes out again as
 * Error::SinImpresora.
 */
#include "platform/vista/impresion.h"
#include "platform/informes/error.h"
#include "platform/informes/pintor.h"
#include "platform/ui/impresoras.h"

#include <QPrinter>

namespace informes {

void imprimir(const Documento &d, QPrinter &impresora, int desde, int hasta) {
  // Full page, so drawing starts at the paper's edge, as on the preview's printer, which is set up
  // the same way.
  impresora.setFullPage(true);
  impresora.setPageLayout(disposicion(d));
  impresora.setDocName(d.titulo);
  try {
    pintar(d, impresora, desde, hasta);
  } catch (const Error &e) {
    throw Error(Error::SinImpresora, d.titulo, e.texto());
  }
}

void imprimir(const Documento &d) {
  QPrinter p(QPrinter::HighResolution);
  if (ui::numeroImpresoras() == 0 || !ui::usarImpresoraElegida(p) || !p.isValid())
    throw Error(Error::SinImpresora, d.titulo, QString());
  imprimir(d, p);
}

bool imprimirConDialogo(const Documento &d, QWidget *padre) {
  if (ui::numeroImpresoras() == 0)
    throw Error(Error::SinImpresora, d.titulo, QString());
  QPrinter p(QPrinter::HighResolution);
  p.setPageLayout(disposicion(d));
  if (!ui::dialogoImprimir(padre, p, d.numPaginas()))
    return false;
  const bool rango = p.printRange() == QPrinter::PageRange;
  // The dialog numbers pages from 1 and pintar from 0. Pages 2 to 4 become desde 1 and hasta 3;
  // printing all gives 0 and -1, to the last.
  imprimir(d, p, rango ? p.fromPage() - 1 : 0, rango ? p.toPage() - 1 : -1);
  return true;
}

} // namespace informes
