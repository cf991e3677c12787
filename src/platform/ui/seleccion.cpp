/*
 * Attaches a filter object to a line edit or plain text edit that selects all of its text each
 * time it takes the focus. The object is parented to the box.
 */
#include "platform/ui/seleccion.h"
#include "platform/ui/manejadores.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace ui {

namespace {

// Lives as a child of its box, and goes with it.
template <class Caja> class AlEntrar : public QObject {
public:
  explicit AlEntrar(Caja *caja) : QObject(caja), caja_(caja) { caja->installEventFilter(this); }

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    return ui::atender(
        [&] {
          // The zero-delay timer takes the box as its context, so a pending selection is dropped
          // if the box is destroyed first.
          if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, caja_, ui::protegido([c = caja_] { c->selectAll(); }));
          // Returning false lets the focus event still reach the box.
          return false;
        },
        false);
  }

private:
  Caja *caja_;
};

} // namespace

void seleccionarAlEntrar(QLineEdit *caja) {
  new AlEntrar<QLineEdit>(caja);
}

void seleccionarAlEntrar(QPlainTextEdit *caja) {
  new AlEntrar<QPlainTextEdit>(caja);
}

} // namespace ui
