#pragma once
// The print mark of the catalogue (LIBROS.FICH, -1 marked): what MLAutor's
// Aceptar sets and clears, without widgets. Catalogue cards, spine labels and
// barcode labels print the marked documents.
//
// Every change is one transaction: a failure leaves every mark as it was.
#include "app/resultado.h"

#include <QString>
#include <optional>

class Nucleo;

namespace marcado {

// The document-type list, by position: its caption (message) and the type
// code it restricts to; position 0, every type, has none.
inline constexpr int kTipos = 11;
QString textoTipo(const Nucleo &app, int posicion);
std::optional<int> tipoDeLista(int posicion);

// What one Aceptar asks for.
struct Peticion {
  bool marcar = true;      // OpMarcar, else OpDesmarcar
  bool todo = false;       // ChTodos: the whole catalogue
  std::optional<int> tipo; // none: every type
  int campo = 0;           // the field list's position (listados::kCampos...)
  QString inicio, fin;     // the bounds as typed
  // With the language field: the language chosen (none: the list is empty).
  std::optional<qint64> idioma;
};

// Applies it and returns the rows whose mark was written. Throws db::Error,
// after the transaction was rolled back.
//  - unmark all: every mark cleared, whatever the type;
//  - mark all: the marks become exactly the documents of the type;
//  - a range: the documents of the type whose field lies between the bounds,
//    both included (texts in the library's text order, numbers as the whole
//    number a bound begins with; an empty value never qualifies), or whose
//    language is the one chosen, get the new mark; the others keep theirs.
int aplicar(Nucleo &app, const Peticion &p);
// The same; a failure is the window's to show (message 700 and the engine's
// text).
Resultado Aceptar(Nucleo &app, const Peticion &p);

qint64 contarMarcados(Nucleo &app);

// The sort field the preview of the marked documents gets for position i of
// the sort list (LlenarCamposBusqueda), or empty outside it.
QString ordenMarcados(int posicion);

// Clears every mark, in one statement. Throws db::Error.
void desmarcarTodos(Nucleo &app);

} // namespace marcado
