#pragma once
// CambiarReferencias: moves every document from one subject reference to
// another (Contexto::Referencias) or from one CDU class to another
// (Contexto::CDU). Opened by
// CineGene, which sets Contexto just before; the window reads it when first
// shown. The main window is disabled while it is open. An entry another desk
// deleted or changed since the lists were read is named, nothing is moved,
// and the lists are read again.
#include "authority/fichero.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;

class CambiarReferencias : public QDialog {
  Q_OBJECT
public:
  explicit CambiarReferencias(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *Label1, *Label2;
  QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
  QToolButton *BtnSalir, *BtnAceptar;

public slots:
  void BtnAceptar_Click();
  void BtnSalir_Click();

protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void construir();
  void Form_Load();
  // Every entry of the table into the four lists, each on its first.
  void llenarListas();
  // Chooses in a name list the entry as it was chosen, or none.
  void elegir(QComboBox *nombres, const autoridad::Entrada &e);
  // Accepting is possible with two different entries chosen.
  void actualizarAceptar();

  Aplicacion &app_;
  autoridad::Modo modo_ = autoridad::Modo::Referencias;
  bool valido_ = false; // Contexto named one of the two modes
  bool cargada_ = false;
  QList<autoridad::Entrada> entradas_;
  ui::Retencion retencion_; // what this window holds while it is open
};
