#pragma once
// AppeRefe: the subject references of one document outside the catalogue
// editor. The number prompt (Proposito::Referencias) sets DocumentoActual and opens
// it; it fills itself from that document's row when it is made, and works
// through the same functions as the editor's references tab
// (catalogue/referencias.h). It disables no other window.
#include "catalogue/panel_referencias.h"

#include <QDialog>
#include <memory>

class Aplicacion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class AppeRefe : public QDialog {
  Q_OBJECT
public:
  explicit AppeRefe(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame1;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LRegistro, *Label1, *Label2;
  QLineEdit *Text1;
  QListWidget *List1, *List2, *List3, *List4;
  QPushButton *SSCommand1, *BtnEliminar, *BtnSalir;

  // The document the window works on.
  qint64 documento() const { return documento_.numero; }

  // The search button and a click on a found reference (the rest of the
  // panel answers by itself).
  void SSCommand1_Click();
  void List1_Click(int fila);
  void BtnSalir_Click();

protected:
  bool eventFilter(QObject *o, QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void construir();
  void Form_Load();
  QString msg(int n) const;

  Aplicacion &app_;
  catalogo::Documento documento_; // as the window found it when it opened
  QString titulo_, autor_;        // TITU and AUTO as stored
  std::unique_ptr<catalogo::PanelReferencias> referencias_;
};
