#pragma once
// clmaslee: the period reports. One window in five modes, set by the main
// window in Proposito (and Contexto for the loans by date): the most-lent
// documents, the members and the class with most loans, the current loans by
// date and the documents added.
// It asks for the first and the last day (through the date picker: the boxes
// are read-only), in two modes for an order, and runs the report of its mode.
// The main window waits while it is open; only Cerrar (or Esc) closes it.
#include "app/codigos_estado.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <array>

class Aplicacion;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class clmaslee : public QDialog {
  Q_OBJECT
public:
  explicit clmaslee(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1, *Frame3;
  QLabel *Label1, *Label2, *Label3;
  QLineEdit *Text1, *Text2;
  QComboBox *Combo1;
  std::array<QRadioButton *, 2> Option2{};
  QCheckBox *Check1;
  QPushButton *btnSalir, *BtnAceptar;

  void Text1_Click();
  void Text2_Click();
  void BtnAceptar_Click();
  void BtnSalir_Click();
  // The entry chosen in Combo1; -1 when its text was typed rather than picked.
  int ordenElegido() const;

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  void MostrarCalendario();
  void Text2_GotFocus();
  // Message 155 with the box's text; the box back to today, and focused.
  void fechaIncorrecta(QLineEdit *caja);

  Aplicacion &app_;
  Proposito proposito_ = Proposito::Ninguno;
  Contexto contexto_ = Contexto::Ninguno;
  ui::Retencion retencion_; // what this window holds while it is open
};
