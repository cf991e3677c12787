#pragma once
// ModFicha: prints the catalogue cards of the marked documents straight to
// the printer, in up to four kinds (author, title, subject, second author),
// optionally exporting them and clearing the marks afterwards; the printer
// can be changed first. Aceptar closes it; Cerrar (or Esc) shows how many
// documents are marked. The main window waits while it is open.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QCheckBox;
class QGroupBox;
class QPushButton;

class ModFicha : public QDialog {
  Q_OBJECT
public:
  explicit ModFicha(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1, *Frame2;
  QCheckBox *ChAutores, *ChTitulos, *ChMaterias, *ChAutor2, *ChDesmarcar, *Check1;
  QPushButton *Command1, *BtnSalir, *BtnAceptar;

  void Command1_Click();
  void BtnAceptar_Click();
  void BtnSalir_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
