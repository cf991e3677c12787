#pragma once
// One row of the result grid both catalogue searches fill (the
// two-condition search and the consultation by tab), read from the five
// columns each of them selects, in this order: LIBROS.NULI, LIBROS.TIPO,
// LIBROS.TITU, LIBROS.AUTO and whether ALUMNOS holds a loan of the document.
#include <QString>

namespace db {
class Consulta;
}

namespace busqueda {

struct FilaResultado {
  bool prestado = false; // "P": ALUMNOS has a loan of it
  QString tipo;          // the type's letter code
  QString titulo, autor; // empty for Null
  qint64 registro = 0;   // NULI
};

// The row the query stands on.
FilaResultado filaResultado(const db::Consulta &q);

} // namespace busqueda
