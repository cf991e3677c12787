/*
 * Builds a non-modal window that asks for a surname range, a first page, an export tick and one of
 * three member types, then runs the alphabetical member list with them. The constructor creates
 * every control at fixed positions and holds the main window through retencion_. It then fills
 * each caption from the application's message texts and sets the defaults. Print_Report_Click
 * checks for a printer, resets the shared edit state and hands the typed values to
 * socios::ListadoAlfabetico. Cancel, Escape and the close box all reach closeEvent, and
 * WA_DeleteOnClose then deletes the window along with retencion_.
 */
#include "members/ListadoSocios.h"

#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "app/frontera.h"
#include "members/ventanas_listas.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace socios::ventanas;
using ui::control;

ListadoSocios::ListadoSocios(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("ListadoSocios"));
  // Once closed the object is deleted, so nothing may keep a pointer to this window afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(6120), ui::px(4800));

  Frame1 = control(new QGroupBox(this), QStringLiteral("Frame1"), 120, 120, 5880, 2520);
  Label5 = control(new QLabel(Frame1), QStringLiteral("Label5"), 240, 390, 2300, 300);
  Text1 = control(new QLineEdit(Frame1), QStringLiteral("Text1"), 2640, 360, 3000, 345);
  Label7 = control(new QLabel(Frame1), QStringLiteral("Label7"), 240, 870, 2300, 300);
  Text2 = control(new QLineEdit(Frame1), QStringLiteral("Text2"), 2640, 840, 3000, 345);
  Label1 = control(new QLabel(Frame1), QStringLiteral("Label1"), 240, 1350, 2300, 300);
  Text3 = control(new QLineEdit(Frame1), QStringLiteral("Text3"), 2640, 1320, 900, 345);
  Check1 = control(new QCheckBox(Frame1), QStringLiteral("Check1"), 240, 1860, 5300, 375);
  Frame2 = control(new QGroupBox(this), QStringLiteral("Frame2"), 120, 2760, 5880, 1080);
  // The type buttons sit side by side, each 1860 units right of the one before it. For example, i
  // = 2 starts at 240 + 3720 = 3960.
  for (int i = 0; i < 3; ++i)
    Option1[i] = control(new QRadioButton(Frame2), QStringLiteral("Option1(%1)").arg(i),
                         240 + i * 1860, 480, 1800, 375);
  Command1 = control(ui::boton(this, QStringLiteral("Command1"), 102), QStringLiteral("Command1"),
                     2400, 4020, 1740, 565);
  Print_Report = control(ui::boton(this, QStringLiteral("Print_Report"), 122),
                         QStringLiteral("Print_Report"), 4260, 4020, 1740, 565);
  // Enter in any box runs the report rather than closing the window.
  Print_Report->setDefault(true);
  for (QLineEdit *t : {Text1, Text2, Text3})
    ui::seleccionarAlEntrar(t);
  ui::conectar(Print_Report, &QPushButton::clicked, this, &ListadoSocios::Print_Report_Click);
  // Cancel calls close(), so it takes the same closeEvent path as Escape and the close box.
  ui::conectar(Command1, &QPushButton::clicked, this, &QWidget::close);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  setWindowTitle(app_.TextoMensaje(194));
  Frame1->setTitle(app_.TextoMensaje(251));
  Label5->setText(app_.TextoMensaje(74));
  Label7->setText(app_.TextoMensaje(75));
  Label1->setText(app_.TextoMensaje(837));
  Check1->setText(app_.TextoMensaje(115));
  Frame2->setTitle(app_.TextoMensaje(875));
  for (int i = 0; i < 3; ++i)
    Option1[i]->setText(app_.TextoMensaje(876 + i));
  // The third type starts checked, so the report can run without the user choosing a type.
  Option1[2]->setChecked(true);
  Print_Report->setText(app_.TextoMensaje(836));
  Command1->setText(app_.TextoMensaje(19));
  // The first page starts at 1. Both it and the surname bounds are passed on as typed text and are
  // not parsed here.
  Text3->setText(QStringLiteral("1"));
  ui::colocar(this);
  // Focus is set on the next pass of the event loop, once the window is showing. Because the
  // single shot is tied to Text1, it is dropped if Text1 is destroyed first.
  QTimer::singleShot(0, Text1, ui::protegido([t = Text1] { t->setFocus(); }));
}

// With no printer installed the user is warned and nothing runs.
void ListadoSocios::Print_Report_Click() {
  if (ui::numeroImpresoras() == 0) {
    AvisoSinImpresora(app_, this);
    return;
  }
  // Edit mode, purpose and context in the shared app_.estado are all reset to none before the list
  // runs.
  Estado &e = app_.estado;
  e.ModoIntro = Edicion::Ninguna;
  e.Proposito = Proposito::Ninguno;
  e.Contexto = Contexto::Ninguno;
  // The checked type goes through tipoElegido, and the last argument is built by decirEn for this
  // window with message 112.
  socios::ListadoAlfabetico(app_, Text1->text(), Text2->text(), Text3->text(),
                            tipoElegido(Option1.data()), Check1->isChecked(),
                            decirEn(this, app_.TextoMensaje(112)));
}

// Escape calls reject(). Here it is routed into close() instead of QDialog's hide, so the window
// is deleted as it is by the buttons.
void ListadoSocios::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void ListadoSocios::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
