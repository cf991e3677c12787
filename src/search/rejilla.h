#pragma once
// The result grid both catalogue searches show: "P", type code, title,
// author and registration number, bold headings whose trailing blanks set the
// widths of the title and author columns.
#include "search/fila_resultado.h"

#include <QList>

class Aplicacion;
class QTableWidget;

namespace busqueda {

// Empties the grid to its heading row and disables it until a search lists.
void prepararRejilla(const Aplicacion &app, QTableWidget *flex);
// Adds the rows below the ones the grid holds.
void anadirFilas(QTableWidget *flex, const QList<FilaResultado> &filas);

} // namespace busqueda
