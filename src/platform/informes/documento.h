#pragma once
// A report laid out: pages of positioned texts, lines, frames and barcodes, in
// millimetres from the paper's top-left corner. Tests read it (text, page
// count, places); the painter draws it on any paged device.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace informes {

struct Fuente {
  QString familia;
  double puntos = 9;
  bool negrita = false, cursiva = false;
  bool operator==(const Fuente &) const = default;
};

struct ElementoPagina {
  enum class Tipo { Texto, Linea, Recuadro, Barras };
  Tipo tipo = Tipo::Texto;
  QRectF caja;        // mm; a line goes from topLeft to bottomRight
  QString texto;      // one line of text
  int alineacion = 0; // Qt::AlignmentFlag of a text
  Fuente fuente;
  double grosor = 0.2;  // mm, of lines and frames
  QList<QRectF> barras; // in the symbol's own units
  QSizeF simbolo;       // the symbol's size in those units
};

struct Pagina {
  QList<ElementoPagina> elementos;
};

struct Documento {
  QString titulo;
  QSizeF papel{210, 297}; // mm, width and height as printed
  QList<Pagina> paginas;

  int numPaginas() const { return int(paginas.size()); }
  // The texts of a page from top to bottom, left to right, one line each.
  QString textoPagina(int i) const;
  QString texto() const;
};

} // namespace informes
