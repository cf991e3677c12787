#pragma once
// What the record card reads of a document, through the shared cursors as
// the card shows it: the row, the names its codes stand for, its film's
// adaptation, its references, its contents and its loan, and whether the
// library has members and courses at all.
#include "search/prestado.h"
#include "search/textos_ficha.h"

#include <QStringList>
#include <optional>

class Nucleo;

namespace busqueda {

struct DatosFicha {
  Fila fila;
  Busquedas busquedas;
  QStringList referencias;          // in the order of the links, those deleted left out
  std::optional<QString> contenido; // CONTENIDO.CONTMEMO, when the document has that row
  Prestamo prestamo;
  bool sinSocios = false, sinCursos = false;
};

// Of the document the LIBROS cursor stands on; the cursor stays there.
DatosFicha leerFicha(Nucleo &app);
// Of document `nuli`, found with the LIBROS cursor (left on it) in the same
// read snapshot as the rest; none when there is no such document (the cursor
// then stands on no row).
std::optional<DatosFicha> leerFicha(Nucleo &app, qint64 nuli);

} // namespace busqueda
