#pragma once
// What the spine-label window (Tejuelos) and the barcode-label window
// (Barcodes) share: the template of their kind, chosen once and kept in
// Imprimir.rpt; the printer; the export and the unmarking after printing.
// At opening with no good template held the chooser comes first, and
// Aceptar stays disabled until one is chosen. The main window waits while
// one is open; Cerrar (or Esc) closes it.
#include "platform/ui/retencion.h"
#include "printing/impresos.h"
#include "shared/plantillas.h"

#include <QDialog>

class Aplicacion;
class QCheckBox;
class QGroupBox;
class QPushButton;

class VentanaEtiquetas : public QDialog {
  Q_OBJECT
public:
  QGroupBox *Frame1, *Frame2;
  QCheckBox *ChDesmarcar, *Check1;
  QPushButton *Command1, *Command2, *BtnSalir, *BtnAceptar;

  void Command1_Click();
  void Command2_Click();
  void BtnAceptar_Click();
  void BtnSalir_Click();

protected:
  // `alto`: the height of what the window adds below the change frame, in
  // twips.
  VentanaEtiquetas(Aplicacion &app, plantillas::Clase clase, const char *nombre, int alto,
                   QWidget *padre);
  // The controls are made; the opening runs (the chooser may come first).
  void abrir(int titulo, int marco);
  // The height the window gives what it adds, at its top (twips, in Frame1).
  int arriba() const { return arriba_; }
  virtual impresos::Final imprimir(const impresos::Etiquetas &e) = 0;
  virtual int orden() const { return 0; }

  void closeEvent(QCloseEvent *e) override;
  void reject() override;

  Aplicacion &app_;

private:
  void ponerPlantilla(const QString &nombre);

  plantillas::Clase clase_;
  int arriba_ = 0;
  ui::Retencion retencion_; // what this window holds while it is open
};
