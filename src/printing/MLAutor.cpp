/*
 * Builds the marking dialog. Combo2 chooses the field, Text1 and Text2 the range, Combo1 the
 * document type, and OpMarcar or OpDesmarcar whether matching documents are marked or unmarked;
 * ChTodos extends the request to everything. BtnAceptar_Click packs these into a
 * marcado::Peticion, runs marcado::Aceptar and shows the result. ContarMarcados then recounts, so
 * BtnVer and the order list Combo4 appear only while something is marked. BtnVer_Click stores the
 * chosen order in app_.estado and shows what ImprimirMarcados returns. The dialog stays open after
 * each marking, holds the main window, and ignores Esc.
 */
#include "printing/MLAutor.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"
#include "printing/comun.h"
#include "printing/listados.h"
#include "printing/marcado.h"
#include "shared/combos.h"
#include "shared/informes_comunes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using ui::control;

MLAutor::MLAutor(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("MLAutor"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(7545), ui::px(5025));
  auto m = [&](int n) { return app_.TextoMensaje(n); };

  Frame1 = control(new QGroupBox(this), "Frame1", 120, 120, 7215, 4125);
  Label3 = control(new QLabel(Frame1), "Label3", 240, 360, 3735, 240);
  Combo2 = control(new QComboBox(Frame1), "Combo2", 240, 600, 3735, 360);
  Label1 = control(new QLabel(Frame1), "Label1", 240, 1095, 3735, 240);
  Text1 = control(new QLineEdit(Frame1), "Text1", 240, 1320, 3735, 360);
  // Combo3 and Combo5 both sit at Text1's place and start hidden. Both go to mostrarCampo, and
  // Combo3's index picks the code text in Combo5.
  Combo3 = control(new QComboBox(Frame1), "Combo3", 240, 1320, 3735, 360);
  Combo5 = control(new QComboBox(Frame1), "Combo5", 240, 1320, 975, 360);
  Label2 = control(new QLabel(Frame1), "Label2", 240, 1920, 3735, 240);
  Text2 = control(new QLineEdit(Frame1), "Text2", 240, 2160, 3735, 360);
  Combo1 = control(new QComboBox(Frame1), "Combo1", 240, 2850, 3735, 360);
  Label4 = control(new QLabel(Frame1), "Label4", 240, 3345, 3735, 240);
  Combo4 = control(new QComboBox(Frame1), "Combo4", 240, 3570, 3735, 360);
  Frame2 = control(new QGroupBox(Frame1), "Frame2", 4080, 1620, 2895, 1575);
  OpMarcar = control(new QRadioButton(Frame2), "OpMarcar", 120, 360, 2655, 350);
  OpDesmarcar = control(new QRadioButton(Frame2), "OpDesmarcar", 120, 720, 2655, 350);
  ChTodos = control(new QCheckBox(Frame2), "ChTodos", 120, 1080, 2745, 375);
  for (QGroupBox *g : {Frame1, Frame2})
    ui::tituloEnNegrita(g);
  // Only ChTodos gets a bold font of its own; the group titles were made bold just above.
  QFont negrita = ChTodos->font();
  negrita.setBold(true);
  ChTodos->setFont(negrita);
  Combo3->hide();
  Combo5->hide();
  BtnVer = control(ui::boton(this, QStringLiteral("BtnVer"), 103), "BtnVer", 2010, 4350, 1692, 565);
  BtnCancelar = control(ui::boton(this, QStringLiteral("BtnCancelar"), 102), "BtnCancelar", 3840,
                        4350, 1692, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 5640, 4350,
                       1692, 565);
  BtnAceptar->setDefault(true);
  ui::seleccionarAlEntrar(Text1);
  ui::seleccionarAlEntrar(Text2);
  ui::conectar(Combo2, &QComboBox::activated, this, &MLAutor::Combo2_Click);
  ui::conectar(ChTodos, &QCheckBox::clicked, this, &MLAutor::ChTodos_Click);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &MLAutor::BtnAceptar_Click);
  ui::conectar(BtnVer, &QPushButton::clicked, this, &MLAutor::BtnVer_Click);
  ui::conectar(BtnCancelar, &QPushButton::clicked, this, &MLAutor::BtnCancelar_Click);

  // The load.
  setWindowTitle(m(253));
  Frame1->setTitle(m(254));
  Label3->setText(m(399));
  Label1->setText(m(256));
  Label2->setText(m(257));
  Label4->setText(m(865));
  Frame2->setTitle(m(258));
  OpMarcar->setText(m(259));
  OpDesmarcar->setText(m(260));
  ChTodos->setText(m(255));
  BtnVer->setText(m(217));
  BtnCancelar->setText(m(19));
  BtnAceptar->setText(m(18));
  // One entry for each type, 0 to kTipos-1. tipoDeLista turns the chosen index into the type sent
  // in the request.
  for (int i = 0; i < marcado::kTipos; ++i)
    Combo1->addItem(marcado::textoTipo(app_, i));
  Combo1->setCurrentIndex(0);
  LlenarCamposBusquedaIdioma(app_, *Combo2);
  LlenarCamposBusqueda(app_, *Combo4);
  Combo2->setCurrentIndex(0);
  // Called by hand because activated fires only on the user's pick; it sets up the controls for
  // the first field.
  Combo2_Click();
  Combo4->setCurrentIndex(0);
  retencion_.tomar(ventanas::kPrincipal);
  // setChecked sends no clicked signal, so ChTodos_Click does not run and the range controls keep
  // their state.
  ChTodos->setChecked(false);
  // Nothing marked: marking is what comes next; else unmarking.
  (ContarMarcados() ? OpDesmarcar : OpMarcar)->setChecked(true);
  // Cleared after Combo2_Click, so the range always starts empty.
  Text1->clear();
  Text2->clear();
  ui::colocar(this);
}

void MLAutor::Combo2_Click() {
  listados::mostrarCampo(app_, Combo2->currentIndex(), Combo2->currentText(),
                         {Label1, Label2, Text1, Text2, Combo3, Combo5});
}

void MLAutor::ChTodos_Click() {
  // The range is greyed out while everything is chosen. Its texts are still put into the request.
  const bool rango = !ChTodos->isChecked();
  Text1->setEnabled(rango);
  Text2->setEnabled(rango);
  Combo3->setEnabled(rango);
}

void MLAutor::BtnAceptar_Click() {
  marcado::Peticion p;
  p.marcar = OpMarcar->isChecked();
  p.todo = ChTodos->isChecked();
  p.tipo = marcado::tipoDeLista(Combo1->currentIndex());
  p.campo = Combo2->currentIndex();
  p.inicio = Text1->text();
  p.fin = Text2->text();
  // Combo3's index picks the code in Combo5. An index of -1, or one past Combo5's items, leaves
  // p.idioma at its default.
  const int i = Combo3->currentIndex();
  if (i >= 0 && i < Combo5->count())
    p.idioma = listados::entero(Combo5->itemText(i));
  mostrar(this, marcado::Aceptar(app_, p), ui::titulo(this, ui::Titulo::Ventana, {}));
  // Recounts after every run: unmarking the last document hides BtnVer and the order, and the
  // first marking shows them.
  ContarMarcados();
}

bool MLAutor::ContarMarcados() {
  // A count of 0 hides the preview button, the order's label and its list; any count above 0 shows
  // them.
  const bool hay = marcado::contarMarcados(app_) > 0;
  BtnVer->setVisible(hay);
  Label4->setVisible(hay);
  Combo4->setVisible(hay);
  return hay;
}

void MLAutor::BtnVer_Click() {
  // The order is stored in the shared application state because ImprimirMarcados is given only
  // app_.
  app_.estado.OrdenMarcados = marcado::ordenMarcados(Combo4->currentIndex());
  mostrar(this, ImprimirMarcados(app_), windowTitle());
}

void MLAutor::BtnCancelar_Click() {
  close();
}

void MLAutor::reject() {
  // Kept empty so that Esc neither rejects nor closes the dialog.
  ui::atender([&] {
    // Esc does nothing: Cerrar closes.
  });
}

// QDialog's would reject() and so close again.
void MLAutor::closeEvent(QCloseEvent *e) {
  // QWidget's handler accepts the event, so WA_DeleteOnClose deletes the dialog.
  ui::atender([&] { QWidget::closeEvent(e); });
}
