#pragma once
// The program's result grids: read only, whole rows chosen one at a time, no
// row numbers, headings to the left and never highlighted, rows one line high.
#include <QRect>
#include <QString>

class QTableWidget;
class QWidget;

namespace ui {

QTableWidget *rejilla(QWidget *padre, const QString &nombre, const QRect &caja, int columnas);

} // namespace ui
