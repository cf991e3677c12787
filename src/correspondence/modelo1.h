#pragma once
// modelo1: the list of claim-letter models. For EditarModelos a click on a model
// opens the model editor on it; for the four claim purposes a click runs the
// claim of that model at the date of the date box, at once. The main window
// waits while it is open. Shown again, it loads anew for the purpose,
// member and course it is shown for.
#include "app/codigos_estado.h"
#include "platform/ui/registro.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
struct Resultado;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class modelo1 : public QDialog, public ui::Recargable {
  Q_OBJECT
public:
  explicit modelo1(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame1, *Frame1, *Frame2;
  QTableWidget *Flex;
  QLabel *Label3, *Label1;
  QLineEdit *Text3, *Text1;
  QPushButton *Command1, *BtnSalir, *BtnAceptar;

  // The caption, the frames and the list for the shared purpose, member and
  // course, which the window keeps as its own.
  void cargar() override;
  void Flex_Click(int fila);
  void Text3_Click();
  void Command1_Click();
  // The models by summary with their type's word, as at the opening; the
  // model editor has it done again when it closes.
  void rehacerLista();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  QString titulo() const;
  void cabecera();
  // A row of the list; the model's IdMODE rides with its number, so that a
  // click tells the model listed from one added since under its number.
  void fila(const QString &resumen, const QString &tipo, qint64 numero, qint64 idModelo);
  // The clicked model is gone: lists the models as they are and says so.
  void perdido(const Resultado &r);

  Aplicacion &app_;
  Proposito proposito_ = Proposito::Ninguno;
  QString curso_;
  qint64 socio_ = 0;
  bool reclamando_ = false; // while a claim of this window runs
  ui::Retencion retencion_; // what this window holds while it is open
};
