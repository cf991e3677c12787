#pragma once
// Prestar: the end of the loan road. The record card's document
// (DocumentoActual) and the chosen member (SocioActual) are shown; in a
// school the librarian picks the course, and for a course with groups a
// group and then a shift; the due date is proposed and can be picked in the
// date picker. The action button (TipoOperacion Prestar lends, Reservar reserves)
// saves through the engine; after a save the card is redrawn and, after a
// loan, the result row it was opened from gets its "P". The card stays
// disabled while this window is open.
#include "app/resultado.h"
#include "circulation/prestamos.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <array>

class Aplicacion;
namespace circulacion {
class FichaPrestamo;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Prestar : public QDialog {
  Q_OBJECT
public:
  explicit Prestar(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame3, *SSFrame4, *Frame1, *SSFrame1, *SSFrame2;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores;
  QLabel *LNSocio, *LSocio, *LDireccion, *Picture1, *Image1;
  QComboBox *Combo1_0, *Combo1_1;
  std::array<QRadioButton *, 8> Option1{};
  std::array<QRadioButton *, 3> Option2{};
  QLabel *LDevolucion, *Label2;
  QLineEdit *TextDevolucion;
  QPushButton *BtnPrestar, *BtnReservar, *BtnAnular;

  void Combo1_Click(int indice);
  void Option1_Click(int indice);
  void Option2_Click(int indice);
  void TextDevolucion_Click();
  void BtnPrestar_Click();
  void BtnReservar_Click();

  // The course key the saves would store now.
  QString claveCurso() const;

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  void mostrarSocio();
  void mostrarFoto(qint64 nuso);
  void verFecha(bool ver);
  void verAccion(bool ver);
  void proponerFecha();
  // After a refusal because the document's loan changed meanwhile.
  void seguirAlDocumento(const Resultado &r);
  // After a committed save: the card redrawn on the document.
  void redibujarFicha();
  void marcarFila();
  // The record card of this window's document, or nullptr: never a card
  // opened meanwhile on another document.
  circulacion::FichaPrestamo *ficha() const;
  bool puedeGuardar();
  // Shows a refusal or an engine failure; true when the save was written.
  bool escrito(const Resultado &r);

  Aplicacion &app_;
  qint64 nuli_ = 0, nuso_ = 0;
  // The document's loan as the card showed it, which a reservation waits on.
  std::optional<circulacion::Prestamo> prestamo_;
  // The member's loans the lend may find (Visto::prestamosAceptados).
  int aceptados_ = -1;
  bool reservar_ = false;
  QString grupo_, turno_;   // the codes picked last
  ui::Retencion retencion_; // what this window holds while it is open
};
