#pragma once
// ListadoSocios: the alphabetical list of the members whose surnames lie in a
// typed range (Socios.rpt), its pages numbered from a typed first page, and on
// request the same members exported. The main window waits while it is open.
#include "platform/ui/retencion.h"

#include <QDialog>
#include <array>

class Aplicacion;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ListadoSocios : public QDialog {
  Q_OBJECT
public:
  explicit ListadoSocios(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1, *Frame2;
  QLabel *Label5, *Label7, *Label1;
  QLineEdit *Text1, *Text2, *Text3;
  QCheckBox *Check1;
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
