#pragma once
// The loan of a document as a window showing it now would pass to a return or
// renewal, for the tests whose windows are not there.
#include "circulation/prestamos.h"

namespace prueba {

// No loan shown when there is none.
inline circulacion::Visto prestamoVisto(db::Conexion &c, qint64 nuli) {
  if (const auto p = circulacion::prestamoDe(c, nuli))
    return circulacion::vistoPrestamo(c, *p);
  circulacion::Visto v;
  v.NULI = nuli;
  return v;
}

} // namespace prueba
