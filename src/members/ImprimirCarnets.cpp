/*
 * A window that prints member cards. The two boxes start at the lowest and highest member numbers
 * on file. Aceptar marks the members in that range, then reveals the template and print buttons.
 * Printing uses the chosen card template and hides those buttons again, so each print needs a new
 * marking first. The main window is held while the window is open, and a card template is
 * requested at construction when none is chosen.
 */
#include "members/ImprimirCarnets.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "members/carnets.h"
#include "members/ficha.h"
#include "platform/db/conexion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/controles.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"
#include "shared/plantillas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using ui::control;

} // namespace

ImprimirCarnets::ImprimirCarnets(Aplicacion &app, QWidget *padre)
    : QWidget(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("ImprimirCarnets"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Sizes are in twips; `control` places each widget in twips inside its parent.
  setFixedSize(ui::px(6600), ui::px(3240));

  Frame1 = control(new QGroupBox(this), "Frame1", 120, 120, 6360, 2280);
  Label1 = control(new QLabel(Frame1), "Label1", 240, 420, 1500, 300);
  Text1 = control(new QLineEdit(Frame1), "Text1", 1800, 390, 1400, 345);
  Label2 = control(new QLabel(Frame1), "Label2", 3360, 420, 600, 300);
  Text2 = control(new QLineEdit(Frame1), "Text2", 4020, 390, 1400, 345);
  Command1 = control(new QPushButton(Frame1), "Command1", 240, 960, 5880, 450);
  Command2 = control(new QPushButton(Frame1), "Command2", 240, 1560, 4200, 450);
  BtnImprimir = control(ui::boton(Frame1, QStringLiteral("BtnImprimir"), 122), "BtnImprimir", 4560,
                        1560, 1560, 450);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 2880, 2520,
                       1740, 565);
  btnSalir =
      control(ui::boton(this, QStringLiteral("btnSalir"), 102), "btnSalir", 4740, 2520, 1740, 565);
  for (QLineEdit *t : {Text1, Text2})
    ui::seleccionarAlEntrar(t);

  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &ImprimirCarnets::BtnAceptar_Click);
  ui::conectar(BtnImprimir, &QPushButton::clicked, this, &ImprimirCarnets::BtnImprimir_Click);
  ui::conectar(Command1, &QPushButton::clicked, this, &ImprimirCarnets::Command1_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &ImprimirCarnets::Command2_Click);
  ui::conectar(btnSalir, &QPushButton::clicked, this, &QWidget::close);
  // Esc closes the window, the same as `btnSalir`.
  ui::escCierra(this);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  setWindowTitle(app_.TextoMensaje(46));
  Frame1->setTitle(app_.TextoMensaje(842));
  Label1->setText(app_.TextoMensaje(196));
  Label2->setText(app_.TextoMensaje(211).trimmed());
  BtnImprimir->setText(app_.TextoMensaje(357));
  BtnAceptar->setText(app_.TextoMensaje(18));
  btnSalir->setText(app_.TextoMensaje(19));
  // With no card template chosen yet, the user is asked for one before the window shows.
  if (plantillas::elegida(app_, plantillas::Clase::Carnets, this).isEmpty())
    plantillas::elegir(app_, plantillas::Clase::Carnets, this);
  Command2->setText(plantillas::rotulo(app_, plantillas::Clase::Carnets));
  activarCarnet();
  Command1->setText(ui::impresoraElegida());
  // The printer button appears only when more than one printer is available.
  Command1->setVisible(ui::numeroImpresoras() > 1);
  db::Conexion &c = app_.conexion();
  // With no members on file, both boxes stay empty and the highest number is not queried.
  const std::optional<qint64> primero = socios::menorNumero(c);
  Text1->setText(primero ? QString::number(*primero) : QString());
  Text2->setText(primero ? QString::number(socios::mayorNumero(c)) : QString());
  // Hidden until a marking succeeds in `BtnAceptar_Click`.
  Command2->hide();
  BtnImprimir->hide();
  ui::colocar(this);
  // Focus is set from the event loop, after the window has been placed and shown.
  QTimer::singleShot(0, Text1, ui::protegido([t = Text1] { t->setFocus(); }));
}

// Print is enabled only when the saved name is non-empty and `nombreValido` returns it unchanged.
// A name that `nombreValido` alters disables printing.
void ImprimirCarnets::activarCarnet() {
  const QString n = app_.ajustes.InformeCarnets;
  BtnImprimir->setEnabled(!n.isEmpty() &&
                          plantillas::nombreValido(n, plantillas::Clase::Carnets) == n);
}

// On an engine error the message is shown and the template and print buttons stay hidden.
void ImprimirCarnets::BtnAceptar_Click() {
  try {
    carnets::marcar(app_, Text1->text(), Text2->text());
  } catch (const db::Error &e) {
    ui::mensaje(this, textos_error::motor(app_, e), windowTitle(), ui::Icono::Critico);
    return;
  }
  Command2->show();
  BtnImprimir->show();
}

void ImprimirCarnets::BtnImprimir_Click() {
  // With no template chosen nothing is printed, but both buttons are still hidden below.
  const QString p = plantillas::elegida(app_, plantillas::Clase::Carnets, this);
  if (!p.isEmpty()) {
    const carnets::Corrida c = carnets::imprimirMarcados(app_, p);
    // A non-empty text from the run is shown as a critical message titled with message 112.
    if (!c.texto.isEmpty())
      ui::mensaje(this, c.texto, app_.TextoMensaje(112), ui::Icono::Critico);
  }
  BtnImprimir->hide();
  Command2->hide();
}

void ImprimirCarnets::Command1_Click() {
  // The label changes only when the printer dialog reports a choice.
  if (ui::elegirImpresora(this, app_.TextoMensaje(270), app_.TextoMensaje(18)))
    Command1->setText(ui::impresoraElegida());
}

void ImprimirCarnets::Command2_Click() {
  // After a new choice, the label and the print button's enabled state are refreshed.
  plantillas::elegir(app_, plantillas::Clase::Carnets, this);
  Command2->setText(plantillas::rotulo(app_, plantillas::Clase::Carnets));
  activarCarnet();
}
