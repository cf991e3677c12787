#pragma once
// A result grid as the tests compare it: one "a|b|c" line a row, an empty
// text for a cell without an item.
#include <QStringList>
#include <QTableWidget>

namespace prueba {

inline QStringList filasRejilla(const QTableWidget *f) {
  QStringList l;
  for (int r = 0; r < f->rowCount(); ++r) {
    QStringList c;
    for (int col = 0; col < f->columnCount(); ++col)
      c << (f->item(r, col) ? f->item(r, col)->text() : QString());
    l << c.join(QLatin1Char('|'));
  }
  return l;
}

} // namespace prueba
