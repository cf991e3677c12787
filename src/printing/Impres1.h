#pragma once
// Impres1: the register book. The librarian types a range of registration
// numbers and the page the numbering starts at, chooses one of four orders
// and prints the book (registro.rpt), optionally exporting the same documents.
// The main window waits while it is open; only Cerrar (or Esc) closes it.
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

class Impres1 : public QDialog {
  Q_OBJECT
public:
  explicit Impres1(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1, *Frame2;
  QLabel *Label5, *Label7, *Label1;
  QLineEdit *Text1, *Text2, *Text3;
  QCheckBox *Check1;
  std::array<QRadioButton *, 4> Option1{};
  QPushButton *Print_Report, *Command1;

  int OrdenElegido = 0;

  void Option1_Click(int i);
  void Print_Report_Click();
  void Command1_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
