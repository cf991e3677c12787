#pragma once
// IntroLibros: the catalogue editor. ModoIntro, read when the window is made,
// says what it edits: Alta a new document (the last one as template),
// Cambio the document on which the number prompt left the LIBROS cursor.
// The window lays itself out for the document's type (catalogo::ColocarForm),
// shows a stored document through catalogo::fichaDe, and lives with its hidden
// adaptation window frmAdaptacion.
#include "app/codigos_estado.h"
#include "authority/CineGene.h"
#include "catalogue/guardar.h"
#include "catalogue/panel_referencias.h"
#include "platform/ui/cambios.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <array>
#include <memory>

class Aplicacion;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace catalogo {
struct Cambio;
} // namespace catalogo

class IntroLibros : public QDialog, public autoridad::selector::Destino {
  Q_OBJECT
public:
  explicit IntroLibros(Aplicacion &app, QWidget *padre = nullptr);
  ~IntroLibros() override;

  QTabBar *TabStrip1;
  std::array<QGroupBox *, 4> Frame1;
  std::array<QLineEdit *, 26> Text; // Text(0) ... Text(25)
  QPlainTextEdit *Text26;           // "Text(26)": the contents, several lines
  std::array<QLabel *, 32> Label1;
  std::array<QComboBox *, 5> Genero; // Género(1) ... Género(4); [0] unused
  QComboBox *Combo1, *Combo2, *Publico, *Idioma, *Formato, *Fotografia, *Sonido;
  QLabel *Label2, *Label3, *Label4, *Label5, *Label10, *Label11, *Label12, *Label13, *LFormato;
  // The edition tab's line naming the cover files of the number in Text(0).
  QLabel *LPortada;
  QCheckBox *ChDesi;
  // The references tab.
  QLineEdit *Text1;
  QListWidget *List1, *List2, *List3, *List4;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LRegistro;
  QPushButton *BtnAceptar, *BtnSalir, *BtnOtroLibro, *BtnReferenciar, *BtnEliminar, *BtnBuscar,
      *BtnEliminarR, *BtnAnterior, *BtnSiguiente, *BtnRegistro;

  int TipoActual = 0;
  int GeneroActivo = 2;
  // The values differ from those loaded or last saved (a new document's
  // defaults included).
  bool HayCambios() const { return cambios_.hay(); }

  // The text of box Text(i), 0 to 26.
  QString texto(int i) const;
  void ponerTexto(int i, const QString &s);

  void Combo1_Click();
  void Combo2_Click();
  void ColocarForm();
  // Shows the row on which the shared LIBROS cursor stands; moves no cursor
  // and keeps the selected tab.
  void AsignarLibro();
  void MostrarReferencias();
  void TabStrip1_Click();
  // The save: true when the document was stored.
  bool BtnAceptar_Click();
  // The browse buttons: saves a changed document, then shows its neighbour
  // in registration-number order; at either end beeps and says so.
  void BtnAnterior_Click();
  void BtnSiguiente_Click();
  void BtnOtroLibro_Click();
  void BtnSalir_Click();
  // What the save reads of the window.
  catalogo::Valores valores() const;

  // The entry rules of the boxes.
  void Text_GotFocus(int i);
  void Text_LostFocus(int i);
  void Text_KeyUp(int i);
  void Text_KeyDown(int i, int tecla);
  void Text_Click(int i);
  // Shows frmAdaptacion with the stored adaptation of the number in Text(0).
  void AbrirAdaptacion();
  // The class picked in the CDU picker goes into the class box.
  void ponerCDU(const QString &codigo) override;
  // The adaptation window's way back: enabled, the focus on the box after
  // the adaptation's; `quitada` marks the document as no adaptation.
  void volverDeAdaptacion(bool quitada);

  // The references tab: the search button and a click on a found reference
  // (the rest of the panel answers by itself).
  void BtnBuscar_Click();
  void List1_Click(int fila);
  void BtnReferenciar_Click();
  // Deleting the document shown, and opening the renumbering window.
  void BtnEliminar_Click();
  void BtnRegistro_Click();
  // The document shown was renumbered: the number box and the header show
  // the new number, which counts as stored.
  void numeroCambiado(qint64 nuevo);

protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void reject() override;

private:
  // A one-line box's height, and the width of the references tab's number at
  // its right end, in twips.
  static constexpr int kAltoCaja = 315, kAnchoRegistro = 1595;

  void construir();
  void rotular();
  void Form_Load();
  void cargarIntro();
  void cargarModif();
  void Form_Unload();
  void llenarGeneros();
  void llenarLista(QComboBox *c, const QStringList &nombres);
  void refillFormato();
  void llenarOpciones(QComboBox *c, int a, int b);
  void mostrarGenero(int g);
  void normalizarGenero();
  void aplicar(const QList<catalogo::Cambio> &cambios);
  void elegirSoporte(int soporte);
  void elegirSubtipo(int subtipo);
  // A type chosen in the lists by the librarian: false, said, and the lists
  // back on the type shown, when its layout would cut a box's text.
  bool tipoElegible(int tipo);
  bool faltaLista();
  QString msg(int n) const;
  void mover(bool adelante);
  // Keeps the row the cursor stands on and the boxes as they show it now.
  void recordarCarga();
  // Asks 898 when there are changes; false when a save was asked for and refused.
  bool preguntarGuardar();
  // Enter and Esc, seen before the focused control; false when the control takes them.
  bool teclaDeVentana(QObject *o, QKeyEvent *k);
  qint64 registro() const;
  void mostrarPortada();
  // The references tab's header: the number at the top right, the title
  // lines stacked beside it.
  void colocarCabecera();

  Aplicacion &app_;
  std::unique_ptr<catalogo::PanelReferencias> referencias_;
  Edicion modo_ = Edicion::Ninguna;
  bool descargada_ = false;
  // The contents as stored and as the box showed them when given them: an
  // unedited box saves the stored text with its own line ends.
  QString contenidoGuardado_, contenidoMostrado_;
  ui::Cambios cambios_;
  ui::Retencion retencion_; // what this window holds while it is open
  // The row as this editor last loaded or saved it (modify mode): what its
  // deletion and its save compare with the row another desk may have changed.
  catalogo::Cargado cargado_;
  // The new document this entry-mode editor last stored: what its references
  // tab links to.
  catalogo::Documento nuevo_;
};
