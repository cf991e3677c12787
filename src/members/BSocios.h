#pragma once
// BSocios: the member finder. A member is looked up by number or by the
// beginning of the surnames and chosen from the list; what the choice does
// depends on Proposito, set by the caller: Prestamo the borrower of a loan or
// a reservation (the refusal code, then the lend window or the lend-anyway
// warning), ModificarSocio the member editor, CartaSocio a claim letter,
// PrestamosSocio the member's current loans, HistorialSocio the member's loan
// history. The windows it opens are
// reached by name through the window registry. Shown again, it loads anew
// for the purpose it is shown for.
#include "app/codigos_estado.h"
#include "platform/ui/registro.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class BSocios : public QDialog, public ui::Recargable {
  Q_OBJECT
public:
  explicit BSocios(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame1;
  QLineEdit *Text1;
  QTableWidget *Flex;
  QPushButton *BtnAceptar, *BtnSalir;
  QLabel *Label1;
  QComboBox *Combo1;

  // The purpose-dependent controls and an empty search, for Proposito.
  void cargar() override;

  // The search; with an empty box it only focuses the box. The member editor
  // calls it after emptying the box.
  Q_INVOKABLE void BtnAceptar_Click();
  // The row choice of row `fila` of the list (0 for the first member).
  Q_INVOKABLE void Flex_Click(int fila);
  Q_INVOKABLE void ActivarBuscar();
  Q_INVOKABLE void DesactivarBuscar();
  // Appends one member's row (number, surnames, name).
  Q_INVOKABLE void agregarFila(qint64 nuso, const QString &apel, const QString &nomb);
  // The member editor's ways back: the box emptied after an edit; the box
  // focused with its text selected; a member created for the loan road as
  // the box's number and the list's new row (0: none was written, the box
  // is emptied).
  void vaciarBusqueda();
  void seleccionarBusqueda();
  void mostrarSocio(qint64 nuso, const QString &apel, const QString &nomb);
  // The purpose it was shown for last.
  Proposito proposito() const { return proposito_; }

protected: // Form_Unload
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void reiniciarRejilla();
  void buscarNumero(const QString &texto);
  void buscarApellidos(const QString &texto);
  // The route of Proposito for member `nuso` (the row choice).
  void elegir(qint64 nuso);
  // Leaves the shared SOCIOS cursor on the member; false when not on file.
  bool posicionar(qint64 nuso);
  void elegirPrestamo(qint64 nuso);
  void ofrecerAlta(qint64 nuso, bool desdeFila);
  void abrirEditor();
  void carta(qint64 nuso);
  void historial(qint64 nuso);
  bool tienePrestamos(qint64 nuso);
  void noExiste(const QString &texto);
  void avisar(int mensaje);
  void enfocar();
  QWidget *abrir(const char *nombre);

  Aplicacion &app_;
  Proposito proposito_ = Proposito::Ninguno;
  // On the loan road: the card's document and operation, kept from the
  // showing and set back when the member is chosen.
  qint64 documento_ = 0;
  TipoOperacion operacion_ = TipoOperacion::Prestar;
  ui::Retencion retencion_; // what this window holds while it is open
};
