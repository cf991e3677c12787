#pragma once
// Rapido: the quick desk. A registration number and Enter show the loan of a
// document on loan (Enter again returns it, "&Renovar" renews it) or ask for
// the member of a free one (a member number and Enter lend it). The window's
// states and what moves it between them are one table, kTransiciones; the
// steps and saves are the engine's (rapido_pasos.h, prestamos.h).
#include "circulation/prestamos.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <span>

class Aplicacion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rapido {

enum class Estado { Esperando, PrestamoVisto, PasoSocio, Cerrada };

enum class Evento {
  IntroLibroCero,     // Enter in nLibro, number 0
  IntroLibroPrestado, // Enter in nLibro, a document on loan
  IntroLibroLibre,    // Enter in nLibro, free and lendable
  IntroLibroRehusado, // Enter in nLibro, not in the catalogue or not lendable
  Devolver,           // Enter in nLibro or BtnPrestar while a loan is shown
  Renovar,            // BtnRenovar
  LibroVaciado,       // the text of nLibro became empty
  LibroEditado,       // the librarian changed nLibro, leaving text in it
  IntroSocioNada,     // Enter in nSocio, number 0
  IntroSocioNoExiste, // Enter in nSocio, no such member
  IntroSocioPrestar,  // Enter in nSocio, lent (code 0 or Yes)
  IntroSocioNegado,   // Enter in nSocio, any answer but Yes
  EscSocio,           // Esc in nSocio
  Salir,              // Esc in nLibro, or BtnSalir
};

enum class Accion {
  FocoLibro,       // the focus back to nLibro, nothing else
  FocoSocio,       // the focus back to nSocio, nothing else
  MostrarPrestamo, // the loan in Label2 and Label4, both buttons, the member box hidden
  PedirSocio,      // the document in Label2, the member box shown and focused
  Rehusar,         // the message, nLibro emptied
  GuardarDevolucion,
  GuardarRenovacion,
  Vaciar,       // labels emptied, buttons and member box hidden, the text kept
  RehusarSocio, // message 346, nSocio emptied
  GuardarPrestamo,
  DejarSocio, // nSocio "0" and hidden, the document left in Label2
  Cerrar,
};

struct Transicion {
  Estado desde;
  Evento evento;
  Estado hacia;
  Accion accion;
};

// Every transition; an event without a row in the current state does nothing.
std::span<const Transicion> transiciones();

} // namespace rapido

class Rapido : public QDialog {
  Q_OBJECT
public:
  explicit Rapido(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *Label1, *Label2, *Label3, *Label4;
  QLineEdit *nLibro, *nSocio;
  QPushButton *BtnPrestar, *BtnRenovar, *BtnSalir;

  rapido::Estado estado() const { return estado_; }

  void BtnAceptar_Click(); // the number step
  void BtnSocio_Click();   // the member step
  void BtnPrestar_Click();
  void BtnRenovar_Click();
  void BtnSalir_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  // Runs the row of (current state, event), if any: its action, then its
  // state. An action whose save fails shows the engine's text and leaves
  // the window as it was.
  void ocurre(rapido::Evento ev);
  bool hacer(rapido::Accion a);
  void vaciar();
  void enfocar(QLineEdit *caja);
  void error(const QString &texto);

  Aplicacion &app_;
  rapido::Estado estado_ = rapido::Estado::Esperando;
  circulacion::Visto prestamo_; // the loan shown
  qint64 nuliLibre_ = 0;        // the document the number step found free and lendable
  qint64 nuso_ = 0;             // the member the member step found
  int aceptados_ = -1;          // its loans the lend may find (Visto::prestamosAceptados)
  QString texto_;               // the text of the step that led to the event
  bool cerrada_ = false;
  bool ocupado_ = false;
  ui::Retencion retencion_; // what this window holds while it is open
};
