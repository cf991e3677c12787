/*
 * Builds the catalogue-listing dialog. Combo2 picks the field, Combo4 the order, and Text1 and
 * Text2 the range. For the language field, Combo1 lists names, and the hidden Combo3 holds at the
 * same index the text read as the code. Combo2_Click retitles the window and lets
 * listados::mostrarCampo arrange the controls for that field. BtnAceptar_Click packs the choices
 * into a ListadoCatalogo, prints it, and puts the range that comes back into the text boxes. While
 * open, the dialog takes hold of the main window, and it closes only through close().
 */
#include "printing/LAutor.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"
#include "printing/comun.h"
#include "printing/listados.h"
#include "shared/combos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using ui::control;

LAutor::LAutor(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("LAutor"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(5895), ui::px(4605));

  Frame1 = control(new QGroupBox(this), "Frame1", 120, 120, 5655, 3735);
  ui::tituloEnNegrita(Frame1);
  Label3 = control(new QLabel(Frame1), "Label3", 240, 360, 5175, 255);
  Combo2 = control(new QComboBox(Frame1), "Combo2", 240, 600, 5175, 360);
  Label1 = control(new QLabel(Frame1), "Label1", 240, 1080, 5175, 255);
  Text1 = control(new QLineEdit(Frame1), "Text1", 240, 1320, 5175, 360);
  // Shares Text1's position; mostrarCampo is given both, and which of them shows is left to it.
  Combo1 = control(new QComboBox(Frame1), "Combo1", 240, 1320, 5175, 360);
  Label2 = control(new QLabel(Frame1), "Label2", 240, 1800, 5175, 255);
  Text2 = control(new QLineEdit(Frame1), "Text2", 240, 2040, 5175, 360);
  Label4 = control(new QLabel(Frame1), "Label4", 240, 2520, 5175, 255);
  Combo4 = control(new QComboBox(Frame1), "Combo4", 240, 2760, 5175, 360);
  Check1 = control(new QCheckBox(Frame1), "Check1", 240, 3240, 5175, 375);
  // Kept hidden: it is only read, at Combo1's current index, to get the language code.
  Combo3 = control(new QComboBox(this), "Combo3", 480, 4200, 975, 315);
  Combo3->hide();
  Command2 =
      control(ui::boton(this, QStringLiteral("Command2"), 102), "Command2", 2280, 3960, 1692, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 4080, 3960,
                       1692, 565);
  BtnAceptar->setDefault(true);
  ui::seleccionarAlEntrar(Text1);
  ui::conectar(Combo2, &QComboBox::activated, this, &LAutor::Combo2_Click);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &LAutor::BtnAceptar_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &LAutor::Command2_Click);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  Label3->setText(app_.TextoMensaje(399));
  Label4->setText(app_.TextoMensaje(865));
  Check1->setText(app_.TextoMensaje(115));
  Command2->setText(app_.TextoMensaje(19));
  BtnAceptar->setText(app_.TextoMensaje(18));
  LlenarCamposBusquedaIdioma(app_, *Combo2);
  LlenarCamposBusqueda(app_, *Combo4);
  Combo2->setCurrentIndex(0);
  // Called by hand because activated is sent only on the user's pick, not on setCurrentIndex.
  // Without this call, the title and fields would stay unset until the first pick.
  Combo2_Click();
  Combo4->setCurrentIndex(0);
  ui::colocar(this);
}

void LAutor::Combo2_Click() {
  const QString f = Combo2->currentText();
  // For example, message 232, a space, then the field's name in lower case.
  setWindowTitle(app_.TextoMensaje(232) + QLatin1Char(' ') + f.toLower());
  Frame1->setTitle(f);
  listados::mostrarCampo(app_, Combo2->currentIndex(), f,
                         {Label1, Label2, Text1, Text2, Combo1, Combo3});
}

void LAutor::BtnAceptar_Click() {
  listados::ListadoCatalogo l;
  l.campo = Combo2->currentIndex();
  l.orden = Combo4->currentIndex();
  l.v1 = Text1->text();
  l.v2 = Text2->text();
  // The bounds check means that no selection (-1), or a name with no code at that index, leaves
  // idioma and nombreIdioma unset instead of reading past Combo3's items.
  if (l.campo == listados::kCampoIdioma && Combo1->currentIndex() >= 0 &&
      Combo1->currentIndex() < Combo3->count()) {
    l.idioma = listados::entero(Combo3->itemText(Combo1->currentIndex()));
    l.nombreIdioma = Combo1->currentText();
  }
  const listados::ListadoCatalogo hecho = listados::ImprimirCatalogo(
      app_, l, Check1->isChecked(), decirEn(this, app_.TextoMensaje(112)));
  // ImprimirCatalogo returns a ListadoCatalogo, and its v1 and v2 replace the typed range.
  Text1->setText(hecho.v1);
  Text2->setText(hecho.v2);
}

void LAutor::Command2_Click() {
  close();
}

void LAutor::reject() {
  // Esc closes the window, just as Cerrar does.
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void LAutor::closeEvent(QCloseEvent *e) {
  // QWidget's handler accepts the event, so WA_DeleteOnClose deletes the dialog.
  ui::atender([&] { QWidget::closeEvent(e); });
}
