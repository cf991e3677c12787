#pragma once
// Comprobar: the who-has-it box. The record card or the reservations window
// shows it through the registry (Contexto says which, and the box keeps it
// from then on), then writes its two labels. Opened from the card it holds
// the card while it is up and is only hidden by its button; opened by the
// reservations window (Contexto::Reserva) it leaves the card alone and is
// unloaded on closing. Shown again, it is made anew for its new opener.
#include "platform/ui/retencion.h"

#include <QDate>
#include <QDialog>
#include <optional>

class Aplicacion;
class QGroupBox;
class QLabel;
class QPushButton;

namespace circulacion {

// Label1: "Nombre: name surnames", "Número de socio: n" and, when a course
// line is asked for, "Curso: key", one per line.
QString lineasSocio(const Aplicacion &app, const QString &nombre, const QString &apellidos,
                    qint64 socio, const std::optional<QString> &curso);
// Label2: "Se le prestó: d/m/yyyy" and "Debe devolverlo: d/m/yyyy".
QString lineasFechas(const Aplicacion &app, const QDate &prestado, const QDate &vence);

} // namespace circulacion

class Comprobar : public QDialog {
  Q_OBJECT
public:
  explicit Comprobar(Aplicacion &app);

  QGroupBox *Frame1;
  QLabel *Label1, *Label2;
  QPushButton *Command1;

  void Command1_Click();
  // Shows the loan: the member's lines (lineasSocio) and the dates' lines
  // (lineasFechas), on top.
  void mostrarPrestamo(const QString &socio, const QString &fechas);

protected:
  void reject() override; // Esc
  void closeEvent(QCloseEvent *e) override;

private:
  Aplicacion &app_;
  bool desdeReserva_ = false;
  ui::Retencion retencion_; // what this window holds while it is open
};
