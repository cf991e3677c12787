/*
 * Builds a non-modal window with one group of three member-type radio buttons and runs the loans
 * list for the chosen type. The constructor lays out and captions the controls, holds the main
 * window through retencion_ and checks the third type by default. Print_Report_Click passes the
 * checked type to socios::ListadoPrestamos and shows the result under the window title. The cancel
 * button, Escape and the close box all reach close(), after which the window deletes itself.
 */
#include "members/TipoDeListado.h"
#include "app/frontera.h"

#include "app/aplicacion.h"
#include "members/ventanas_listas.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace socios::ventanas;
using ui::control;

TipoDeListado::TipoDeListado(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("TipoDeListado"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(4200), ui::px(3600));

  Frame2 = control(new QGroupBox(this), QStringLiteral("Frame2"), 120, 120, 3960, 2520);
  for (int i = 0; i < 3; ++i)
    Option1[i] = control(new QRadioButton(Frame2), QStringLiteral("Option1(%1)").arg(i), 240,
                         480 + i * 600, 3400, 375);
  Command1 = control(ui::boton(this, QStringLiteral("Command1"), 102), QStringLiteral("Command1"),
                     480, 2820, 1740, 565);
  Print_Report = control(ui::boton(this, QStringLiteral("Print_Report"), 122),
                         QStringLiteral("Print_Report"), 2340, 2820, 1740, 565);
  Print_Report->setDefault(true);
  ui::conectar(Print_Report, &QPushButton::clicked, this, &TipoDeListado::Print_Report_Click);
  ui::conectar(Command1, &QPushButton::clicked, this, &QWidget::close);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  Frame2->setTitle(app_.TextoMensaje(875));
  // The group title doubles as the window title, and mostrar reuses it for the report.
  setWindowTitle(Frame2->title());
  for (int i = 0; i < 3; ++i)
    Option1[i]->setText(app_.TextoMensaje(876 + i));
  // The third type starts checked, so the report can run without the user choosing a type.
  Option1[2]->setChecked(true);
  Print_Report->setText(app_.TextoMensaje(836));
  Command1->setText(app_.TextoMensaje(19));
  ui::colocar(this);
}

// This runs without counting printers and without touching app_.estado, unlike the other two list
// windows.
void TipoDeListado::Print_Report_Click() {
  mostrar(this, socios::ListadoPrestamos(app_, tipoElegido(Option1.data())), windowTitle());
}

// Escape calls reject(). Here it closes and deletes the window instead of only hiding it.
void TipoDeListado::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void TipoDeListado::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
