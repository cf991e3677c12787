#pragma once
// A window's hold on the windows behind it on its road (see
// RegistroVentanas::retener), as one member of the window. It takes a hold
// when the window opens for its purpose (`tomar`) and gives back what it
// took when the window closes, whatever way it closes: its close accepted
// (the close box, Esc, close()), a dialog ended (accept, reject, done), or
// the window destroyed. It gives back only what it took, and each hold once.
// A window that must act after letting go (the return window hands the
// number prompt its next number) lets go itself first with `soltar`.
#include "platform/ui/registro.h"

#include <QObject>
#include <QStringList>

namespace ui {

class Retencion : public QObject {
public:
  Retencion(RegistroVentanas &registro, QWidget *ventana);
  ~Retencion() override;
  Retencion(const Retencion &) = delete;
  Retencion &operator=(const Retencion &) = delete;

  // Holds the window of that name; holding it again changes nothing.
  void tomar(const QString &nombre);
  // Gives back the hold on that window, if this one took it.
  void soltar(const QString &nombre);
  // Gives back every hold this one took.
  void soltar();
  bool retiene(const QString &nombre) const { return tomadas_.contains(nombre); }

protected:
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  RegistroVentanas &registro_;
  QWidget *ventana_;
  QStringList tomadas_;
  bool cerrando_ = false;
};

} // namespace ui
