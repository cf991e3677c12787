#pragma once
// The record card as the lend window sees it: the card lives in a folder
// above this one, so the lend window reaches it through this small
// interface, which the card implements, and never through its controls.
#include <QtGlobal>

namespace circulacion {

class FichaPrestamo {
public:
  virtual ~FichaPrestamo() = default;
  // The document the card shows.
  virtual qint64 documento() const = 0;
  // The card redrawn on document `nuli`, its loan as it stands now.
  virtual void mostrarPrestamoDe(qint64 nuli) = 0;
  // The row of the result list the card came from gets the mark of a loan.
  virtual void marcarPrestado() = 0;
};

} // namespace circulacion
