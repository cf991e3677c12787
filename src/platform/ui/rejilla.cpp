/*
 * Builds the program's read-only, row-selecting tables and attaches a row action to both a cell
 * click and Enter on the current row. The Enter handling is an event filter parented to the table,
 * so it is deleted with the table.
 */
#include "platform/ui/rejilla.h"
#include "platform/ui/manejadores.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace ui {

namespace {

class EnterEligeFila : public QObject {
public:
  EnterEligeFila(QTableWidget *t, std::function<void(int)> accion)
      : QObject(t), t_(t), accion_(std::move(accion)) {}

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    return ui::atender([&] { return enter(o, e); }, true);
  }

private:
  bool enter(QObject *o, QEvent *e) {
    if (o != t_ || e->type() != QEvent::KeyPress)
      return false;
    const auto *k = static_cast<QKeyEvent *>(e);
    // Only Return or keypad Enter with no other modifier count; Shift, Ctrl or Alt with Enter pass
    // on to the table's normal handling.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
        (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    // Enter is consumed even when there is no current row or the table is disabled, so it never
    // reaches a default button.
    const int fila = t_->currentRow();
    if (fila >= 0 && t_->isEnabled())
      accion_(fila);
    return true;
  }

  QTableWidget *t_;
  std::function<void(int)> accion_;
};

} // namespace

QTableWidget *rejilla(QWidget *padre, const QString &nombre, const QRect &caja, int columnas) {
  auto *t = new QTableWidget(0, columnas, padre);
  t->setObjectName(nombre);
  t->setGeometry(caja);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  t->horizontalHeader()->setHighlightSections(false);
  // A row is the font's line height plus 6 pixels; for example, a 16-pixel line gives 22-pixel
  // rows.
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  return t;
}

void alElegirFila(QTableWidget *t, std::function<void(int fila)> accion) {
  // The clicked column is dropped, so the action gets only the row.
  ui::conectar(t, &QTableWidget::cellClicked, t, [accion](int fila) { accion(fila); });
  t->installEventFilter(new EnterEligeFila(t, std::move(accion)));
}

} // namespace ui
