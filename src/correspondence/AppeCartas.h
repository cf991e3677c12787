#pragma once
// AppeCartas: the editor of the claim-letter models. Entry mode (Edicion::Alta)
// adds models one after another, each proposed as a copy of the last; modify
// mode (Cambio, opened from the model list) changes, browses and deletes the
// models in number order, on the MODELOS cursor.
#include "correspondence/cartas.h"
#include "platform/ui/cambios.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class AppeCartas : public QDialog {
  Q_OBJECT
public:
  explicit AppeCartas(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame1;
  QLabel *Label1[7] = {};
  QLabel *Label7;
  QLineEdit *Text0, *Text1, *Text2, *Text6; // Text(0), Text(1), Text(2), Text(6)
  QPlainTextEdit *Text4, *Text5;            // Text(4), Text(5)
  QComboBox *Combo1;
  QPushButton *BtnEliminar, *BtnSalir, *SSCommand1, *SSCommand2, *BtnAceptar, *BtnOtroModelo;

  // False when the save was refused or failed (its message was shown).
  bool BtnAceptar_Click();
  void BtnOtroModelo_Click();
  void SSCommand1_Click() { mover(false); }
  void SSCommand2_Click() { mover(true); }
  void BtnEliminar_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  bool entrada() const { return entrada_; }
  void mostrarModelo();
  void mover(bool siguiente);
  // What the boxes would store now.
  cartas::Modelo modelo() const;

  Aplicacion &app_;
  bool entrada_;
  bool desdeLista_;
  ui::Cambios cambios_;
  // Each paragraph as stored and as its box showed it when filled: a save
  // with no change writes the stored text back, line ends and all.
  QString guardado_[2], mostrado_[2];
  // The model shown, as it was loaded or last saved (modify mode): what its
  // save and deletion compare with the row another desk may have changed.
  cartas::Cargado cargado_;
  bool cerrada_ = false;
  ui::Retencion retencion_; // what this window holds while it is open
};
