#include "platform/ui/controles.h"
#include "platform/texto/linea.h"
#include "platform/ui/manejadores.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace ui {

namespace {

class UnaLinea : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString &s, int &pos) const override {
    const QString t = texto::unaLinea(s);
    if (t != s) {
      pos = int(texto::unaLinea(s.left(pos)).size());
      s = t;
    }
    return Acceptable;
  }
};

// Esc pressed in the window or any control of it (a drop-down list's open
// list is a window of its own, which Esc closes first).
class EscCierra : public QObject {
public:
  EscCierra(QWidget *ventana, std::function<void()> cerrar)
      : QObject(ventana), ventana_(ventana), cerrar_(std::move(cerrar)) {}

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    return ui::atender(
        [&] {
          if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_Escape)
            return false;
          auto *w = qobject_cast<QWidget *>(o);
          if (!w || w->window() != ventana_)
            return false;
          if (cerrar_)
            cerrar_();
          else
            ventana_->close();
          return true;
        },
        true);
  }

private:
  QWidget *ventana_;
  std::function<void()> cerrar_;
};

void unaLinea(QLineEdit *e) {
  if (e->validator() || !e->inputMask().isEmpty())
    return;
  e->setValidator(new UnaLinea(e));
  // What the box already held is read the same way.
  if (const QString t = texto::unaLinea(e->text()); t != e->text())
    e->setText(t);
}

} // namespace

void reglasDeControl(QObject *control) {
  if (auto *e = qobject_cast<QLineEdit *>(control))
    unaLinea(e);
  else if (auto *v = qobject_cast<QAbstractItemView *>(control))
    v->setTabKeyNavigation(false);
}

void escCierra(QWidget *ventana, std::function<void()> cerrar) {
  auto *f = new EscCierra(ventana, std::move(cerrar));
  ventana->installEventFilter(f);
  for (QWidget *c : ventana->findChildren<QWidget *>())
    c->installEventFilter(f);
}

} // namespace ui
