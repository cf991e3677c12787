#include "platform/ui/modal.h"

#include "platform/ui/manejadores.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// Watches the windows behind a running box: a close asked of any of them ends
// the box instead, and is remembered to be done again afterwards.
class Guardia : public QObject {
public:
  explicit Guardia(QDialog *d) : d_(d) {}
  QList<QPointer<QWidget>> aplazadas;

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    return ui::atender(
        [&] {
          if (e->type() != QEvent::Close || !d_ || !d_->isVisible())
            return false;
          e->ignore();
          if (auto *w = qobject_cast<QWidget *>(o); w && !aplazadas.contains(w))
            aplazadas << w;
          d_->reject();
          return true;
        },
        false);
  }

private:
  QPointer<QDialog> d_;
};

} // namespace

int ejecutar(QDialog *d, const std::function<void(QDialog &)> &antes) {
  QPointer<QDialog> dialogo(d);
  Guardia guardia(d);
  // The window of the box's parent and every window above it in the chain of
  // parents: closing any of them would delete the box.
  QList<QPointer<QWidget>> vigiladas;
  for (QWidget *w = d->parentWidget() ? d->parentWidget()->window() : nullptr; w;
       w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    w->installEventFilter(&guardia);
    vigiladas << w;
  }
  const int r = d->exec();
  for (const QPointer<QWidget> &w : vigiladas)
    if (w)
      w->removeEventFilter(&guardia);
  int resultado = QDialog::Rejected;
  if (dialogo) {
    resultado = r;
    if (antes)
      antes(*dialogo);
    delete dialogo.data();
  }
  // The close each window was asked for, once the code that showed the box
  // has returned: it may still use the window.
  for (const QPointer<QWidget> &w : guardia.aplazadas)
    if (w)
      QTimer::singleShot(0, w, ui::protegido([w] {
                           if (w)
                             w->close();
                         }));
  return resultado;
}

} // namespace ui
