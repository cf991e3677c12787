#pragma once
// One row of the result grid both catalogue searches fill (the
// two-condition search and the consultation by tab), read from the five
// columns each of them selects, in this order: LIBROS.NULI, LIBROS.TIPO,
// LIBROS.TITU, LIBROS.AUTO and whether ALUMNOS holds a loan of the document.
#include <QList>
#include <QString>
#include <optional>
#include <vector>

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

// One column of an ORDER BY, by its place in the query: a text of the IDIOMA
// collation or a whole number, NULL first.
struct ColumnaOrden {
  int columna;
  bool texto;
};

// Every remaining row of `q`, in the order the engine's ORDER BY of those
// columns gives (rows equal in all of them stay in the order read): the
// engine's sort calls the collation some twenty times per row, a key made
// once per row is compared as bytes. Nothing when a value is of a kind the
// keys do not order (a blob, a real, a text among numbers): the engine
// sorts those.
std::optional<QList<FilaResultado>> leerOrdenadas(db::Consulta &q,
                                                  const std::vector<ColumnaOrden> &orden);

} // namespace busqueda
