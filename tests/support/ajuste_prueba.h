#pragma once
// What a look at a window in each language checks: captions cut by their
// widget, buttons one over another, controls beyond the window's edge. Each
// gives the names (and texts) of the faulty controls, empty when it fits.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace prueba {

// A caption is cut when its widget is narrower than the text needs, when a
// wrapping caption is lower than its lines, or when it runs out of the frame
// it stands in.
inline QStringList cortados(QWidget *w) {
  QStringList r;
  for (QLabel *l : w->findChildren<QLabel *>()) {
    if (!l->isVisibleTo(w) || l->text().isEmpty() || !l->pixmap().isNull())
      continue;
    const bool corto = l->wordWrap() ? l->heightForWidth(l->width()) > l->height() + 1
                                     : l->sizeHint().width() > l->width() + 1;
    if (corto || (l->parentWidget() && !l->parentWidget()->rect().contains(l->geometry())))
      r << l->objectName() + ": " + l->text();
  }
  // Tabs that need more room than their bar: scroll arrows, a tab cut.
  for (QTabBar *t : w->findChildren<QTabBar *>())
    if (t->isVisibleTo(w) && t->sizeHint().width() > t->width() + 1) {
      QStringList textos;
      for (int i = 0; i < t->count(); ++i)
        textos << t->tabText(i);
      r << t->parentWidget()->objectName() + ": " + textos.join(" | ");
    }
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w) && !b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
      r << b->objectName() + ": " + b->text();
  for (QGroupBox *g : w->findChildren<QGroupBox *>())
    if (g->isVisibleTo(w) && g->fontMetrics().horizontalAdvance(g->title()) + 16 > g->width())
      r << g->objectName() + ": " + g->title();
  for (QComboBox *c : w->findChildren<QComboBox *>())
    if (c->isVisibleTo(w) && c->fontMetrics().horizontalAdvance(c->currentText()) + 30 > c->width())
      r << c->objectName() + ": " + c->currentText();
  return r;
}

// An entry of a list is cut when the list is narrower than its text.
inline QStringList elementosCortados(QWidget *w) {
  QStringList r;
  for (QListWidget *l : w->findChildren<QListWidget *>())
    for (int i = 0; l->isVisibleTo(w) && i < l->count(); ++i)
      if (l->fontMetrics().horizontalAdvance(l->item(i)->text()) + 8 > l->viewport()->width())
        r << l->objectName() + ": " + l->item(i)->text();
  return r;
}

inline QRect enVentana(QWidget *hijo, QWidget *w) {
  return QRect(hijo->mapTo(w, QPoint(0, 0)), hijo->size());
}

// Two buttons of the window shown one over the other: the one below cannot
// be reached.
inline QStringList solapados(QWidget *w) {
  QList<QAbstractButton *> bs;
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w) && !b->objectName().isEmpty() && !b->objectName().startsWith("qt_"))
      bs << b;
  QStringList r;
  for (qsizetype i = 0; i < bs.size(); ++i)
    for (qsizetype j = i + 1; j < bs.size(); ++j)
      if (enVentana(bs[i], w).intersects(enVentana(bs[j], w)))
        r << bs[i]->objectName() + " / " + bs[j]->objectName();
  return r;
}

// Controls that reach beyond the window. An open drop-down list is a window
// of its own, which may reach beyond the one it drops from.
inline QStringList fuera(QWidget *w) {
  QStringList r;
  for (QWidget *c : w->findChildren<QWidget *>())
    if (c->isVisibleTo(w) && !c->isWindow() && c->window() == w && !c->size().isEmpty() &&
        !w->rect().contains(enVentana(c, w)))
      r << c->objectName();
  return r;
}

} // namespace prueba
