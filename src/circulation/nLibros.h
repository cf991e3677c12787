#pragma once
// nLibros: the registration-number prompt. The main window sets Proposito and
// opens it; it takes a number within the catalogue's range and hands the
// document on by the LIBROS cursor: ModificarDocumento to the catalogue
// editor, which disables the prompt while it is open and calls retomar() when
// it closes; Referencias to the references window AppeRefe, beside which it
// stays usable; Devolucion and Renovacion to the return window Devolver on the document's loan,
// which hands back through retomar() as the editor does.
#include "app/codigos_estado.h"
#include "catalogue/prompt.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <optional>

class Aplicacion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace circulacion {

// The lowest and highest registration numbers of the catalogue; both 0 when it
// is empty.
struct Rango {
  qint64 minimo = 0, maximo = 0;
};
Rango rangoRegistros(Aplicacion &app);

// The number a typed text stands for, read as far as it is a number ("12abc"
// 12, "" 0); nullopt when it is not a whole number (no document has it).
std::optional<qint64> numeroRegistro(const QString &texto);

} // namespace circulacion

class nLibros : public QDialog, public catalogo::PromptRegistro {
  Q_OBJECT
public:
  explicit nLibros(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *Label1;
  QLineEdit *Text1;
  QPushButton *Command1, *Command2;

  void Command1_Click();
  void Command2_Click();

public slots:
  // The window it opened has closed: usable again, the range read again (a
  // document may have been added, deleted or renumbered meanwhile), the focus
  // in the number box with its text selected. With no document left it closes.
  void retomar() override;

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void leerRango();
  void rehusar(bool vaciar);
  void abrirEditor();
  void abrirReferencias(qint64 numero);
  void abrirDevolucion(qint64 numero);
  bool prestamos() const; // Devolucion or Renovacion

  Aplicacion &app_;
  Proposito proposito_ = Proposito::Ninguno;
  Edicion modo_ = Edicion::Ninguna;
  ui::Retencion retencion_; // what this window holds while it is open
};
