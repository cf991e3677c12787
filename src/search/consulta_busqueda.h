#pragma once
// The catalogue consultation's search, one criterion per tab, without
// widgets: the window collects the criterion, this finds the documents,
// marks them (LIBROS.CONS = -1 on exactly the listed ones, every other mark
// cleared, all in one transaction) and gives the rows of the result grid in
// the tab's order. A database error rolls the marks back to what they were
// and reaches the caller as db::Error.
#include "search/fila_resultado.h"

#include <QList>
#include <QString>

namespace db {
class Conexion;
}

namespace consulta {

// The tabs by their position in the window, 1 to 9.
enum class Pestana {
  Autores = 1,
  Titulos = 2,
  Materia = 3, // the class (NUCO) of the picked subject
  CDU = 4,     // a typed class
  Registro = 5,
  Referencia = 6, // the number (NURE) of the picked reference
  Tipo = 7,       // support x 10 + sub-type
  Adaptadas = 8,
  Publico = 9, // the picked audience rating code
};

// One row of the grid.
using Fila = busqueda::FilaResultado;

// Searches by the tab and its criterion (what Text1 holds):
// - Autores, Titulos, CDU: the field begins with the criterion, letter case
//   and accents ignored ("garcia" finds "García" and "GARCIA"); wildcards are
//   ordinary characters. An empty criterion lists every document with a value.
// - Materia: the class equals the criterion. Tipo, Publico, Referencia: the
//   code equals the criterion's leading number.
// - Registro: the document of the criterion's leading number and the ones
//   after it while their number, as text, begins with the criterion.
// - Adaptadas: ADAP "S" in either case.
// Orders: Autores by author then title; Registro by number; Referencia by
// link; Tipo by type then title; the others by type letter code, then title.
QList<Fila> buscar(db::Conexion &c, Pestana p, const QString &criterio);

} // namespace consulta
