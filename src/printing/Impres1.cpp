/*
 * Builds the non-modal register-book dialog: a first and last number, a starting page, an export
 * check box and four order buttons. Their values go to listados for reading and printing.
 * OrdenElegido keeps the chosen order; the buttons' clicks set it and printing reads it. While
 * open, the dialog takes hold of the main window through retencion_, and it closes only through
 * close().
 */
#include "printing/Impres1.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "printing/comun.h"
#include "printing/listados.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using ui::control;

Impres1::Impres1(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Impres1"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // Sizes here and in every control call are in the one set of units passed through ui::px.
  setFixedSize(ui::px(4755), ui::px(4155));
  auto m = [&](int n) { return app_.TextoMensaje(n); };

  Frame1 = control(new QGroupBox(this), "Frame1", 240, 120, 4335, 3255);
  Frame2 = control(new QGroupBox(Frame1), "Frame2", 2160, 480, 2055, 1455);
  for (QGroupBox *g : {Frame1, Frame2})
    ui::tituloEnNegrita(g);
  Label5 = control(new QLabel(Frame1), "Label5", 240, 360, 1800, 255);
  Text1 = control(new QLineEdit(Frame1), "Text1", 240, 600, 1692, 360);
  Label7 = control(new QLabel(Frame1), "Label7", 240, 1080, 1800, 255);
  Text2 = control(new QLineEdit(Frame1), "Text2", 240, 1320, 1692, 360);
  Label1 = control(new QLabel(Frame1), "Label1", 240, 1935, 3900, 255);
  Text3 = control(new QLineEdit(Frame1), "Text3", 240, 2160, 1695, 375);
  Text3->setText(QStringLiteral("1"));
  Check1 = control(new QCheckBox(Frame1), "Check1", 240, 2760, 3735, 255);
  // Message numbers of the four orders' captions. The button at index i sets OrdenElegido to i, so
  // the order handed to leerLibroRegistro is the button's position, 0 to 3.
  static const int kOpciones[] = {420, 416, 417, 418};
  for (int i = 0; i < 4; ++i) {
    // Made with no name, then named Option1(0) to Option1(3), one name for each button.
    Option1[size_t(i)] = control(new QRadioButton(Frame2), "", 120, 360 + 240 * i, 1850, 240);
    Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    Option1[size_t(i)]->setText(m(kOpciones[i]));
    ui::conectar(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  Print_Report = control(ui::boton(this, QStringLiteral("Print_Report"), 122), "Print_Report", 2880,
                         3480, 1692, 565);
  Print_Report->setDefault(true);
  Command1 =
      control(ui::boton(this, QStringLiteral("Command1"), 102), "Command1", 1080, 3480, 1692, 565);
  ui::conectar(Print_Report, &QPushButton::clicked, this, &Impres1::Print_Report_Click);
  ui::conectar(Command1, &QPushButton::clicked, this, &Impres1::Command1_Click);

  // The load.
  OrdenElegido = 0;
  setWindowTitle(m(175));
  Frame1->setTitle(m(331));
  Label5->setText(m(332));
  Label7->setText(m(333));
  Label1->setText(m(837));
  Check1->setText(m(115));
  Frame2->setTitle(m(865));
  // Matches the OrdenElegido of 0 set above; without it, no button would look chosen while order 0
  // applies.
  Option1[0]->setChecked(true);
  Print_Report->setText(m(836));
  Command1->setText(m(19));
  Text1->setText(QStringLiteral("1"));
  retencion_.tomar(ventanas::kPrincipal);
  Text2->setText(QStringLiteral("99999"));
  ui::colocar(this);
}

void Impres1::Option1_Click(int i) {
  OrdenElegido = i;
}

// The three texts go unchanged to leerLibroRegistro along with the order. The book is then printed
// from what it returns. The check box decides the export, and decirEn gets this window and message
// 112.
void Impres1::Print_Report_Click() {
  const listados::LibroRegistro l =
      listados::leerLibroRegistro(Text1->text(), Text2->text(), Text3->text(), OrdenElegido);
  listados::ImprimirLibroRegistro(app_, l, Check1->isChecked(),
                                  decirEn(this, app_.TextoMensaje(112)));
}

void Impres1::Command1_Click() {
  close();
}

// Esc arrives here and closes the window as Cerrar does, through ui::atender.
void Impres1::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void Impres1::closeEvent(QCloseEvent *e) {
  // QWidget's handler accepts the event, and WA_DeleteOnClose then deletes the dialog.
  ui::atender([&] { QWidget::closeEvent(e); });
}
