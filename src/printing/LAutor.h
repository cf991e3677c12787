#pragma once
// LAutor: the catalogue listing over a range of one field (or one language),
// in one of sixteen orders (lautor.rpt), optionally exporting the same
// documents. The main window waits while it is open; only Cerrar (or Esc)
// closes it.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LAutor : public QDialog {
  Q_OBJECT
public:
  explicit LAutor(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *Label3, *Label1, *Label2, *Label4;
  QComboBox *Combo2, *Combo1, *Combo4, *Combo3;
  QLineEdit *Text1, *Text2;
  QCheckBox *Check1;
  QPushButton *Command2, *BtnAceptar;

  void Combo2_Click();
  void BtnAceptar_Click();
  void Command2_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
