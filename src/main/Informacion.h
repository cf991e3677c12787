#pragma once
// Informacion: how many records the library's tables hold, and how many
// documents are marked for printing. Read-only; the main window is disabled
// while it is open.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QPushButton;
class QTableWidget;

class Informacion : public QDialog {
  Q_OBJECT
public:
  explicit Informacion(Aplicacion &app, QWidget *parent = nullptr);

public slots:
  void BtnAceptar_Click();

protected:
  bool eventFilter(QObject *o, QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  QTableWidget *Flex;
  QPushButton *BtnAceptar;
  ui::Retencion retencion_; // what this window holds while it is open
};
