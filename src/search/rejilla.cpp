/*
 * Sets up and fills the five-column result grid: prepararRejilla clears it, gives it bold headings
 * whose trailing blanks size the columns, and disables it. anadirFilas then appends one row per
 * result.
 */
#include "search/rejilla.h"

#include "app/aplicacion.h"

#include <QHeaderView>
#include <QTableWidget>

namespace busqueda {

void prepararRejilla(const Aplicacion &app, QTableWidget *flex) {
  flex->clear();
  flex->setRowCount(0);
  flex->setColumnCount(5);
  const QString titulos[] = {QStringLiteral("P"), app.TextoMensaje(286),
                             app.TextoMensaje(88) + QString(94, QLatin1Char(' ')),
                             app.TextoMensaje(90) + QString(74, QLatin1Char(' ')), QString()};
  QFont negrita = flex->font();
  negrita.setBold(true);
  const QFontMetrics fm(negrita);
  for (int col = 0; col < 5; ++col) {
    auto *item = new QTableWidgetItem(titulos[col]);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (col < 4)
      item->setFont(negrita);
    flex->setHorizontalHeaderItem(col, item);
    // The blanks of a heading set its column's width.
    flex->setColumnWidth(col, fm.horizontalAdvance(titulos[col]) + 12);
  }
  flex->horizontalHeader()->setStretchLastSection(true);
  // Nothing here enables the grid again.
  flex->setEnabled(false);
}

void anadirFilas(QTableWidget *flex, const QList<FilaResultado> &filas) {
  for (const FilaResultado &f : filas) {
    const int fila = flex->rowCount();
    // Rows go after any already present, so two calls accumulate. prepararRejilla must run first
    // for the five columns to exist.
    flex->insertRow(fila);
    const QString celdas[] = {f.prestado ? QStringLiteral("P") : QString(), f.tipo, f.titulo,
                              f.autor, QString::number(f.registro)};
    for (int col = 0; col < 5; ++col)
      flex->setItem(fila, col, new QTableWidgetItem(celdas[col]));
  }
}

} // namespace busqueda
