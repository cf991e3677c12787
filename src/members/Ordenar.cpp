/*
 * Builds a non-modal window with two groups of three radio buttons: the sort order in Frame2 and
 * the member type in Frame1. It then runs the renewal list with those choices. Clicking a sort
 * button stores the matching socios::Orden in orden_, while the type is read from the checked
 * button only when BtnAceptar is pressed. BtnAceptar_Click checks for a printer, resets part of
 * the shared state and shows the report from socios::ListadoRenovar under the window title. The
 * main window is held through retencion_ while this one is open, and every way of closing goes
 * through close().
 */
#include "members/Ordenar.h"
#include "app/frontera.h"

#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "members/ventanas_listas.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace socios::ventanas;
using ui::control;

Ordenar::Ordenar(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Ordenar"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(5400), ui::px(3600));

  Frame2 = control(new QGroupBox(this), QStringLiteral("Frame2"), 120, 120, 2520, 2520);
  Frame1 = control(new QGroupBox(this), QStringLiteral("Frame1"), 2760, 120, 2520, 2520);
  // Buttons 0..2 go into Frame2 and 3..5 into Frame1. i % 3 gives each the same vertical slot in
  // its group, so i = 4 lands at 480 + 600 = 1080 in Frame1.
  for (int i = 0; i < 6; ++i) {
    QGroupBox *marco = i < 3 ? Frame2 : Frame1;
    Option1[i] = control(new QRadioButton(marco), QStringLiteral("Option1(%1)").arg(i), 240,
                         480 + (i % 3) * 600, 2200, 375);
    // Every button is connected, but Option1_Click ignores the type buttons.
    ui::conectar(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  Command2 = control(ui::boton(this, QStringLiteral("Command2"), 102), QStringLiteral("Command2"),
                     1680, 2820, 1740, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 122),
                       QStringLiteral("BtnAceptar"), 3540, 2820, 1740, 565);
  BtnAceptar->setDefault(true);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &Ordenar::BtnAceptar_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &QWidget::close);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  Frame2->setTitle(app_.TextoMensaje(865));
  Frame1->setTitle(app_.TextoMensaje(875));
  // mostrar later reuses this title for the report.
  setWindowTitle(Frame1->title());
  const int textos[6] = {822, 350, 817, 876, 877, 878};
  for (int i = 0; i < 6; ++i)
    Option1[i]->setText(app_.TextoMensaje(textos[i]));
  // One button is checked in each group, because radio buttons exclude one another only within
  // their parent group. setChecked emits no clicked signal, so orden_ keeps its initializer until
  // a sort button is clicked.
  Option1[0]->setChecked(true);
  Option1[5]->setChecked(true);
  BtnAceptar->setText(app_.TextoMensaje(836));
  Command2->setText(app_.TextoMensaje(19));
  ui::colocar(this);
}

// Index i is cast straight to socios::Orden, so the first three buttons must follow that enum's
// order.
void Ordenar::Option1_Click(int i) {
  if (i <= 2)
    orden_ = socios::Orden(i);
}

void Ordenar::BtnAceptar_Click() {
  if (ui::numeroImpresoras() == 0) {
    AvisoSinImpresora(app_, this);
    return;
  }
  // Unlike ListadoSocios, Contexto is left as it was.
  app_.estado.ModoIntro = Edicion::Ninguna;
  app_.estado.Proposito = Proposito::Ninguno;
  // tipoElegido takes a contiguous array of three buttons, so the type buttons are copied out of
  // Option1 starting at index 3.
  QRadioButton *const tipos[3] = {Option1[3], Option1[4], Option1[5]};
  mostrar(this, socios::ListadoRenovar(app_, orden_, tipoElegido(tipos)), windowTitle());
}

void Ordenar::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void Ordenar::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
