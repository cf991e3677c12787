#pragma once
// The program's result grids: read only, whole rows chosen one at a time, no
// row numbers, headings to the left and never highlighted, rows one line high.
#include <QRect>
#include <QString>
#include <functional>

class QTableWidget;
class QWidget;

namespace ui {

QTableWidget *rejilla(QWidget *padre, const QString &nombre, const QRect &caja, int columnas);

// What a click on a row of the grid does, Enter on its current row does too,
// so that the grid can be worked from the keyboard. Enter goes no further
// (a window's default button does not also take it).
void alElegirFila(QTableWidget *t, std::function<void(int fila)> accion);

} // namespace ui
