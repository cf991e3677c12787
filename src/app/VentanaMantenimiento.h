#pragma once
// VentanaMantenimiento: what the repair and the compaction of the library are
// doing (the step, the table being copied and the share of tables done),
// painted anew as they go, so that a long maintenance never looks like a hung
// program. It takes no input: the work it shows runs while none reaches any
// window.
#include "platform/db/avance.h"

#include <QElapsedTimer>
#include <QWidget>

class Nucleo;
class QLabel;
class QProgressBar;

class VentanaMantenimiento : public QWidget {
  Q_OBJECT
public:
  explicit VentanaMantenimiento(Nucleo &app, QWidget *padre = nullptr);

  // Shows `a`, the window first shown when it is not yet, and lets it paint.
  void mostrar(const db::Avance &a);
  // Shows the window, before any step is said, and draws it.
  void empezar();

  QLabel *LblPaso, *LblTabla;
  QProgressBar *BarraAvance;

private:
  Nucleo &app_;
  QElapsedTimer pintada_;
};

// The window shown for as long as it lives, drawn before the work begins
// and told of the maintenance of this thread (db::SeguirAvance).
class AvanceVisible {
public:
  explicit AvanceVisible(Nucleo &app);

private:
  VentanaMantenimiento ventana_;
  db::SeguirAvance seguir_;
};
