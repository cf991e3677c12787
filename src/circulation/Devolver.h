#pragma once
// Devolver: one loan, returned (Devolucion) or renewed (Renovacion). The prompt nLibros
// puts the document's number in DocumentoActual and opens it; it stays
// disabled behind this window and gets the focus back when it closes. The
// saves are the engine's (prestamos.h); a refused or failed one shows its
// text and leaves the window as it was.
#include "circulation/prestamos.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Devolver : public QDialog {
  Q_OBJECT
public:
  explicit Devolver(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *FrLibro, *FrAlumno, *SSFrame1;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LRegistro;
  QLabel *LNSocio, *LAlumnoConLibro, *LAlumnoCurso, *LDevolver, *LMulta, *Label1;
  QLineEdit *Text1;
  QPushButton *BtnRenovar, *BtnDevolver, *BtnCancelar;

  void BtnDevolver_Click();
  void BtnRenovar_Click();
  void BtnCancelar_Click();
  void Text1_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  void avisar(const QString &texto);

  Aplicacion &app_;
  qint64 nuli_ = 0;
  // The loan shown; without one a save acts on nothing and is refused.
  circulacion::Visto visto_;
  bool renovar_ = false;
  bool cerrada_ = false;
  ui::Retencion retencion_; // what this window holds while it is open
};
