#pragma once
// MLAutor: marks or unmarks documents for printing (cards, spine labels,
// barcode labels): the whole catalogue, or the documents whose chosen field
// lies in a range or whose language is the one chosen, optionally of one
// type; and previews the marked documents in a chosen order. It stays open
// for marking after marking; the main window waits until Cerrar. Esc does
// nothing.
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class MLAutor : public QDialog {
  Q_OBJECT
public:
  explicit MLAutor(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1, *Frame2;
  QLabel *Label3, *Label1, *Label2, *Label4;
  QComboBox *Combo2, *Combo1, *Combo4;
  // The language field: names in Text1's place, their codes hidden.
  QComboBox *Combo3, *Combo5;
  QLineEdit *Text1, *Text2;
  QRadioButton *OpMarcar, *OpDesmarcar;
  QCheckBox *ChTodos;
  QPushButton *BtnVer, *BtnCancelar, *BtnAceptar;

  void Combo2_Click();
  void ChTodos_Click();
  void BtnAceptar_Click();
  void BtnVer_Click();
  void BtnCancelar_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  // Shows the preview and its order while something is marked.
  bool ContarMarcados();

  Aplicacion &app_;
  ui::Retencion retencion_; // what this window holds while it is open
};
