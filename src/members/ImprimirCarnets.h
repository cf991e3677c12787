#pragma once
// ImprimirCarnets: marks the members of a range of numbers for their cards and
// prints the cards of the marked members on the chosen card template. The
// main window waits while it is open.
#include "platform/ui/retencion.h"

#include <QWidget>

class Aplicacion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ImprimirCarnets : public QWidget {
  Q_OBJECT
public:
  explicit ImprimirCarnets(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *Label1, *Label2;
  QLineEdit *Text1, *Text2;
  QPushButton *Command1, *Command2, *BtnImprimir, *BtnAceptar, *btnSalir;

  void BtnAceptar_Click();
  void BtnImprimir_Click();
  void Command1_Click();
  void Command2_Click();

protected:
private:
  void activarCarnet();
  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
