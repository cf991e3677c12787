#pragma once
// Emilios: one e-mail, subject and body typed by the librarian, to every
// member who accepts e-mails. One send per opening; the main window waits
// while it is open.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Emilios : public QDialog {
  Q_OBJECT
public:
  explicit Emilios(Aplicacion &app, QWidget *padre = nullptr);

  QLabel *Label1, *Label2;
  QLineEdit *Text1;
  QPlainTextEdit *Text2;
  QPushButton *BtnSalir, *BtnAceptar;

  void BtnAceptar_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
