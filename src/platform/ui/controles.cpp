#include "platform/ui/controles.h"
#include "platform/texto/linea.h"

#include <QAbstractItemView>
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

} // namespace ui
