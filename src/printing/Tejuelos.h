#pragma once
// Tejuelos: the spine labels of the marked documents, in one of four
// orders, with the template chosen for them ("Tj*.rpt"), or the centre
// KESTOR's own. Barcodes: the barcode labels of the marked documents, with
// the template chosen for them ("Brc*.rpt").
#include "printing/VentanaEtiquetas.h"

#include <array>

class QRadioButton;

class Tejuelos : public VentanaEtiquetas {
  Q_OBJECT
public:
  explicit Tejuelos(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame3;
  std::array<QRadioButton *, 4> Option1{};
  int OrdenElegido = 0;

protected:
  impresos::Final imprimir(const impresos::Etiquetas &e) override;
  int orden() const override { return OrdenElegido; }
};

class Barcodes : public VentanaEtiquetas {
  Q_OBJECT
public:
  explicit Barcodes(Aplicacion &app, QWidget *padre = nullptr);

protected:
  impresos::Final imprimir(const impresos::Etiquetas &e) override;
};
