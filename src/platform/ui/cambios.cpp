/*
 * Takes a snapshot of the watched controls' texts and reports a change when a fresh reading
 * differs. leer yields one string per watched control, in the order vigilar added them, so
 * valores_ and each reading line up by index.
 */
#include "platform/ui/cambios.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

void Cambios::vigilar(const QList<QWidget *> &controles) {
  for (QWidget *w : controles)
    controles_.append(w);
}

void Cambios::fijar() {
  valores_ = leer();
}

void Cambios::fijar(QWidget *control) {
  const QStringList ahora = leer();
  // A count mismatch (controls watched since the last fijar) makes the whole reading the new
  // snapshot.
  if (valores_.size() != ahora.size()) {
    valores_ = ahora;
    return;
  }
  for (qsizetype i = 0; i < controles_.size(); ++i)
    if (controles_[i] == control)
      valores_[i] = ahora[i];
}

bool Cambios::hay() const {
  return leer() != valores_;
}

QStringList Cambios::leer() const {
  QStringList l;
  for (const QPointer<QWidget> &w : controles_) {
    if (auto *t = qobject_cast<QLineEdit *>(w.data()))
      l << t->text();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w.data()))
      l << p->toPlainText();
    else if (auto *c = qobject_cast<QComboBox *>(w.data()))
      l << c->currentText();
    else if (auto *b = qobject_cast<QAbstractButton *>(w.data()))
      l << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    else
      l << QString();
  }
  return l;
}

} // namespace ui
