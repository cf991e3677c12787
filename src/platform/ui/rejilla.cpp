#include "platform/ui/rejilla.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ui {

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
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  return t;
}

} // namespace ui
