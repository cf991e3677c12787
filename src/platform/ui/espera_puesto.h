#pragma once
// The notice of a wait for another desk: a small box over the program with
// what it waits for and a button to stop waiting. While it is up it keeps
// the windows painted and takes every click and key itself (it is modal), so
// nothing started meanwhile reaches the database that waits; the work that
// waits goes on by itself when the other desk lets go.
#include <QPointer>
#include <QString>
#include <memory>

class QDialog;
class QEventLoop;
class QTimer;

namespace ui {

class EsperaPuesto {
public:
  // `texto` says what is waited for, `boton` is the caption of the button
  // that stops waiting.
  EsperaPuesto(const QString &texto, const QString &boton, const QString &titulo);
  ~EsperaPuesto();
  EsperaPuesto(const EsperaPuesto &) = delete;
  EsperaPuesto &operator=(const EsperaPuesto &) = delete;

  // Shows the box (the first time) and lets the program answer for about
  // `ms`; false once the user has chosen to stop waiting (the button, Esc or
  // the box's close).
  bool seguir(int ms);

  static constexpr const char *kNombre = "EsperaPuesto";

private:
  void parar();
  void quitar();

  std::unique_ptr<QDialog> cuadro_;
  // Hides the box once the program is back at its events with the wait over
  // and nobody has closed it yet.
  std::unique_ptr<QTimer> ocultar_;
  QPointer<QEventLoop> bucle_;
  bool parado_ = false;
  bool cursor_ = false;
};

} // namespace ui
