#pragma once
// TipoDeListado: the list of the members who have documents on loan
// (SociosLi.rpt), for children, adults or everybody. The main window waits
// while it is open.
#include "platform/ui/retencion.h"

#include <QDialog>
#include <array>

class Aplicacion;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TipoDeListado : public QDialog {
  Q_OBJECT
public:
  explicit TipoDeListado(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame2;
  std::array<QRadioButton *, 3> Option1{};
  QPushButton *Print_Report, *Command1;

  void Print_Report_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
