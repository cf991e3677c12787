#include "platform/ui/retencion.h"

#include <QDialog>
#include <QEvent>

namespace ui {

Retencion::Retencion(RegistroVentanas &registro, QWidget *ventana)
    : registro_(registro), ventana_(ventana) {
  ventana_->installEventFilter(this);
  // A dialog ended by accept, reject or done closes without a close event
  // reaching its filters.
  if (auto *d = qobject_cast<QDialog *>(ventana_))
    ui::conectar(d, &QDialog::finished, this, [this](int) { soltar(); });
}

Retencion::~Retencion() {
  soltar();
}

void Retencion::tomar(const QString &nombre) {
  if (tomadas_.contains(nombre))
    return;
  tomadas_ << nombre;
  registro_.retener(nombre, ventana_);
}

void Retencion::soltar(const QString &nombre) {
  if (tomadas_.removeAll(nombre) > 0)
    registro_.soltar(nombre, ventana_);
}

void Retencion::soltar() {
  // In the order taken; the list is emptied first, so a window enabled by
  // this can close this one again without a second giving back.
  const QStringList tomadas = std::exchange(tomadas_, {});
  for (const QString &n : tomadas)
    registro_.soltar(n, ventana_);
}

bool Retencion::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (o != ventana_ || e->type() != QEvent::Close || cerrando_)
          return false;
        // The window's own handler decides whether it closes; the holds go
        // only when it does.
        cerrando_ = true;
        static_cast<QObject *>(ventana_)->event(e);
        cerrando_ = false;
        if (e->isAccepted())
          soltar();
        return true;
      },
      true);
}

} // namespace ui
