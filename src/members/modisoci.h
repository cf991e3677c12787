#pragma once
// modisoci: the member editor. Edicion::Alta adds members (from the main window,
// or from the member finder on the loan road), Edicion::Cambio changes, browses and
// deletes the member the finder chose. One member at a time, with its photo
// and the controls for printing its card. The window it came from waits while
// it is open.
#include "members/ficha.h"
#include "platform/ui/cambios.h"
#include "platform/ui/retencion.h"

#include <QPointer>
#include <QWidget>
#include <array>

class Aplicacion;
class BSocios;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class modisoci : public QWidget {
  Q_OBJECT
public:
  explicit modisoci(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame1, *Frame1;
  std::array<QLineEdit *, 11> Text{};
  std::array<QLabel *, 11> Label1{};
  QCheckBox *ChEmail, *ChHombre;
  QLabel *Picture1, *Image1;
  QPushButton *BtnAceptar, *BtnOtroSocio, *BtnEliminar, *BtnAnterior, *BtnSiguiente, *BtnSalir;
  QPushButton *BtnImprimir, *Command1, *Command2;

  // True when the member was written.
  bool BtnAceptar_Click();
  void BtnAnterior_Click();
  void BtnSiguiente_Click();
  void BtnOtroSocio_Click();
  void BtnEliminar_Click();
  void BtnSalir_Click();
  void BtnImprimir_Click();
  void Command1_Click();
  void Command2_Click();
  void Text_Click(int i);

  bool intro() const { return modo_ == socios::Modo::Intro; }
  // The member shown (Cambio) or last written (Alta; 0 while none was).
  qint64 socio() const { return intro() ? escrito_ : nuso_; }

protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  socios::Ficha ficha() const;
  void AsignarSocio(const socios::Ficha &f);
  void mostrarFoto(const QString &numero);
  void mover(bool siguiente);
  void situarCursor(qint64 nuso);
  void botonesCarnet();
  QString plantilla();
  QString caption() const;

  Aplicacion &app_;
  socios::Modo modo_;
  qint64 nuso_ = 0; // Cambio: the member shown
  // Cambio: the member as this editor last read or saved it, what its
  // deletion and its save compare with what another desk may have changed.
  socios::Ficha cargada_;
  qint64 escrito_ = 0; // Alta: the member the last save wrote
  QString apelEscrito_, nombEscrito_;
  bool guardadoAhora_ = false; // Alta: the boxes show the member just written
  bool cerrada_ = false;
  ui::Cambios cambios_;
  // The finder this editor works for: the one that chose the member
  // (Cambio), or that asked for a new member on the loan road (Alta); none
  // for a new member from the menu.
  QPointer<BSocios> buscador_;
  ui::Retencion retencion_; // what this window holds while it is open
};
