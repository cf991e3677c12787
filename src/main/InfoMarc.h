#pragma once
// InfoMarc: how many documents are marked for printing, and, with some marked
// and a printer installed, the report of them at once (&Ver). Opened by the
// printing menu and by the catalogue-cards window when it closes; the main
// window is disabled while it is open.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QGroupBox;
class QLabel;
class QPushButton;

namespace principal {

struct Marcados {
  QString texto; // what Label1 says
  bool ver;      // whether the report can be run from the window
};
// "Nothing marked" only when nothing is; the report needs a printer.
Marcados marcados(Aplicacion &app, qint64 cuenta, bool hayImpresora);

} // namespace principal

class InfoMarc : public QDialog {
  Q_OBJECT
public:
  explicit InfoMarc(Aplicacion &app, QWidget *parent = nullptr);

public slots:
  void SSCommand1_Click();
  void BtnSalir_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  QGroupBox *Frame1;
  QLabel *Label1;
  QPushButton *BtnSalir, *SSCommand1;
  ui::Retencion retencion_; // what this window holds while it is open
};
