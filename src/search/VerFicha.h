#pragma once
// The record card: the call-number band above three tabs, the card itself on
// the first. VerDatos lays out the document on which the LIBROS cursor
// stands, read by datos_ficha; the wording of every line comes from
// textos_ficha. PrestadoA shows the document's loan and contents, as VerDatos
// read them. The list that opened the card (OrigenFicha
// BuscaLenta or Consultas) is reached by name: the card moves its grid
// Flex and calls its Flex_Click.
#include "app/codigos_estado.h"
#include "circulation/ficha_prestamo.h"
#include "platform/ui/retencion.h"

#include <QWidget>
#include <memory>

class Aplicacion;
namespace busqueda {
struct DatosFicha;
}
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class VerFicha : public QWidget, public circulacion::FichaPrestamo {
  Q_OBJECT
public:
  explicit VerFicha(Aplicacion &app, QWidget *padre = nullptr);
  ~VerFicha() override;

  // The registered window: the card of DocumentoActual, loaded. A number
  // without a document shows message 302 and opens nothing (nullptr).
  static VerFicha *crear(Aplicacion &app);

  void Form_Load();
  void VerDatos();
  // Lays out what datos_ holds.
  void mostrarDatos();
  void PrestadoA();
  void mostrarPrestamoDe(qint64 nuli) override;
  void marcarPrestado() override;
  qint64 documento() const override { return nuli_; }

  void BtnAnterior_Click();
  void BtnSiguiente_Click();
  void BtnComprobar_Click();
  void BtnImprimir_Click();
  void Command1_Click();
  void BtnSalir_Click();

  QWidget *Frame2, *Frame1_0, *Frame1_1, *Frame1_2;
  QTabWidget *TabStrip1;
  QLabel *LSiglas, *LRegistro, *Label1, *Label2, *Label5, *Label7;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LCuerpo, *LColeccion;
  QLabel *LObservaciones, *LUbicacion, *LNotas;
  QLabel *Picture2, *Image1, *Picture3;
  QListWidget *List1;
  QPushButton *Command1, *BtnComprobar;
  QPushButton *BtnImprimir, *BtnSalir, *BtnAnterior, *BtnSiguiente;
  QLabel *Label4;
  QPlainTextEdit *TContenido;

  // The width of the card's lines, in twips.
  static constexpr int kAnchoLineas = 6600;
  // The fixed box a JPG cover is stretched to, in twips.
  static constexpr int kAnchoPortada = 1500, kAltoPortada = 2100;

protected:
  void closeEvent(QCloseEvent *e) override; // Form_Unload
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  // The list that opened the card, its name and its grid; nullptr for none.
  const char *nombreLista() const;
  QWidget *lista() const;
  QTableWidget *rejilla() const;
  // The list's row choice, on the row its grid stands on.
  void pulsarLista();
  void mover(int paso);
  // Finds the document and reads it into datos_, in one read snapshot.
  bool buscarDocumento(qint64 registro);
  void FondoDeSignatura();
  // Shows `texto` at the running position and moves it below the line; an
  // empty text hides the line and leaves the position.
  void apilar(QLabel *l, const QString &texto, int &posicion);
  void ponerPortada();
  void ponerReferencias();
  // The first tab's caption, cut to the room the other tabs leave.
  void rotularPrimeraPestana(const QString &texto);
  // Makes room for the lines VerDatos stacked and the warning below them.
  void ajustarAltura();

  Aplicacion &app_;
  // The document shown and the list that opened the card, kept from the
  // opening (and the moves through the list).
  qint64 nuli_ = 0;
  OrigenFicha origen_ = OrigenFicha::Ninguno;
  // The size is fixed once the first document is shown.
  bool fijada_ = false;
  // Where the stacked lines end, in twips.
  int finLineas_ = 0;
  // What VerDatos read of the document, which PrestadoA shows too.
  std::unique_ptr<busqueda::DatosFicha> datos_;
  ui::Retencion retencion_; // what this window holds while it is open
};
