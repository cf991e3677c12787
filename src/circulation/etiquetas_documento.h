#pragma once
// The five labels of the document block, stacked from the top of their frame:
// each shown label directly under the one before, growing with its wrapped
// text. The return window and the reservations window show them alike.
#include "circulation/devolucion.h"

class QLabel;
class QWidget;

namespace circulacion {

struct EtiquetasDocumento {
  // Labels in `marco`, from (x, y) twips, `ancho` twips wide.
  EtiquetasDocumento(QWidget *marco, int x, int y, int ancho);
  void mostrar(const BloqueDocumento &b);

  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LRegistro;

private:
  int x_, y_, ancho_;
};

} // namespace circulacion
