#pragma once
// MasDeDos: the lend-anyway warning. The member finder opens it when the
// chosen member's refusal code (AvisoPrestamo) is above 0: one sentence says
// why the member should not get the document and asks whether to lend all
// the same. "Sí" opens the lend window, "No" ends the loan road with nothing
// written, "&Ver" prints the member's current loans and leaves the question
// open. The record card stays disabled while the road goes on.
#include "app/codigos_estado.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QLabel;
class QPushButton;

class MasDeDos : public QDialog {
  Q_OBJECT
public:
  explicit MasDeDos(Aplicacion &app, QWidget *padre = nullptr);

  QLabel *Label2;
  QPushButton *BtnAceptar, *BtnSalir, *VerPrestamos;

  void BtnAceptar_Click();
  void BtnSalir_Click();
  void VerPrestamos_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  qint64 nuso_ = 0, nuli_ = 0;
  TipoOperacion operacion_ = TipoOperacion::Prestar;
  ui::Retencion retencion_; // what this window holds while it is open
};
