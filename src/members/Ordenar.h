#pragma once
// Ordenar: the list of the members whose membership has ended and must be
// renewed (SociosCu.rpt), sorted as chosen, for children, adults or everybody.
// The main window waits while it is open.
#include "members/listados.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <array>

class Aplicacion;
class QGroupBox;
class QPushButton;
class QRadioButton;

class Ordenar : public QDialog {
  Q_OBJECT
public:
  explicit Ordenar(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame2, *Frame1;
  // (0) to (2) the sort choice in Frame2, (3) to (5) the type in Frame1.
  std::array<QRadioButton *, 6> Option1{};
  QPushButton *BtnAceptar, *Command2;

  void Option1_Click(int i);
  void BtnAceptar_Click();
  socios::Orden orden() const { return orden_; }

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  socios::Orden orden_ = socios::Orden::Baja;
  ui::Retencion retencion_; // what this window holds while it is open
};
