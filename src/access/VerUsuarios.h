#pragma once
// VerUsuarios: the list of users. A row is opened in the profile editor once
// the administrator's password has been typed; the administrator's own
// profile is never opened. The main window is disabled while it is open, and
// the USUARIOS cursor is back on the signed-in user whenever it closes.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class VerUsuarios : public QDialog {
  Q_OBJECT
public:
  explicit VerUsuarios(Aplicacion &app, QWidget *parent = nullptr);

public slots:
  void BtnAceptar_Click();
  void btnSalir_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void Flex_Click();

  Aplicacion &app_;
  QTableWidget *Flex;
  QLabel *Label1;
  QLineEdit *Text1;
  QPushButton *BtnAceptar, *btnSalir;
  ui::Retencion retencion_; // what this window holds while it is open
};
