/*
 * Holds the controls and the flow shared by the label windows. The constructor lays out the frame
 * from the printer count and the height a subclass asks for. The subclass adds its controls and
 * then calls abrir, which captions them, takes the main window and loads the template name through
 * ponerPlantilla. Aceptar packs the options into impresos::Etiquetas, calls the subclass's
 * imprimir and acts on the Final it returns; the window stays open after printing.
 */
#include "printing/VentanaEtiquetas.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "printing/comun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

using ui::control;

namespace {
// Twips.
constexpr int kAncho = 6240, kAnchoMarco = 6000, kAnchoDentro = 5520, kBoton = 5280;
} // namespace

VentanaEtiquetas::VentanaEtiquetas(Aplicacion &app, plantillas::Clase clase, const char *nombre,
                                   int alto, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      clase_(clase), retencion_(app.ventanas(), this) {
  setObjectName(QString::fromLatin1(nombre));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // With one printer there is nothing to change but the template: the frame
  // holds its button alone.
  const bool impresoras = ui::numeroImpresoras() > 1;
  // Example: two printers and Tejuelos' 1500 give altoCambiar 1260, arriba_ 2520, altoMarco 4140,
  // yBotones 4380 and a window 5065 twips high; one printer and Barcodes' 0 give 840, 2100, 2100,
  // 2340 and 3025.
  const int altoCambiar = impresoras ? 1260 : 840;
  arriba_ = 1140 + altoCambiar + 120;
  const int altoMarco = arriba_ + (alto > 0 ? alto + 120 : 0);
  const int yBotones = 120 + altoMarco + 120;
  setFixedSize(ui::px(kAncho), ui::px(yBotones + 565 + 120));

  Frame1 = control(new QGroupBox(this), "Frame1", 120, 120, kAnchoMarco, altoMarco);
  ChDesmarcar = control(new QCheckBox(Frame1), "ChDesmarcar", 240, 360, kAnchoDentro, 300);
  Check1 = control(new QCheckBox(Frame1), "Check1", 240, 720, kAnchoDentro, 300);
  Frame2 = control(new QGroupBox(Frame1), "Frame2", 240, 1140, kAnchoDentro, altoCambiar);
  Command1 = control(new QPushButton(Frame2), "Command1", 120, 360, kBoton, 360);
  // With Command1 hidden, the template button moves up into its place.
  Command2 = control(new QPushButton(Frame2), "Command2", 120, impresoras ? 780 : 360, kBoton, 360);
  Command1->setVisible(impresoras);
  for (QPushButton *b : {Command1, Command2})
    b->setAutoDefault(false);
  BtnSalir = control(ui::boton(this, QStringLiteral("BtnSalir"), 102), "BtnSalir", 2400, yBotones,
                     1692, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 4320,
                       yBotones, 1692, 565);
  // Unlike ModFicha, Enter runs Aceptar here.
  BtnAceptar->setDefault(true);
  ui::conectar(Command1, &QPushButton::clicked, this, &VentanaEtiquetas::Command1_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &VentanaEtiquetas::Command2_Click);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &VentanaEtiquetas::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &VentanaEtiquetas::BtnSalir_Click);
}

void VentanaEtiquetas::abrir(int titulo, int marco) {
  auto m = [&](int n) { return app_.TextoMensaje(n); };
  retencion_.tomar(ventanas::kPrincipal);
  setWindowTitle(m(titulo));
  Frame1->setTitle(m(marco));
  // findChildren also finds the group boxes a subclass added before calling abrir.
  for (QGroupBox *g : findChildren<QGroupBox *>())
    ui::tituloEnNegrita(g);
  ChDesmarcar->setText(m(269));
  Check1->setText(m(115));
  Frame2->setTitle(m(842));
  Command1->setText(ui::impresoraElegida());
  BtnAceptar->setText(m(18));
  BtnSalir->setText(m(19));
  // A name held that is not of this kind counts as none (and is said).
  QString nombre = plantillas::elegida(app_, clase_, this);
  if (nombre.isEmpty())
    nombre = plantillas::elegir(app_, clase_, this);
  ponerPlantilla(nombre);
  ui::colocar(this);
}

// nombre only decides whether Aceptar is enabled; the caption comes from plantillas::rotulo, with
// 24 pixels kept for the button's margins.
void VentanaEtiquetas::ponerPlantilla(const QString &nombre) {
  BtnAceptar->setEnabled(!nombre.isEmpty());
  // A deep program folder would not fit: its middle gives way, the whole
  // path stays in the tip.
  const QString ruta = plantillas::rotulo(app_, clase_);
  Command2->setToolTip(ruta);
  Command2->setText(
      Command2->fontMetrics().elidedText(ruta, Qt::ElideMiddle, Command2->width() - 24));
}

void VentanaEtiquetas::Command1_Click() {
  // The printer is the program's for the rest of the run; the system's
  // default stays what it was.
  if (ui::elegirImpresora(this, windowTitle(), app_.TextoMensaje(18)))
    Command1->setText(ui::impresoraElegida());
}

void VentanaEtiquetas::Command2_Click() {
  ponerPlantilla(plantillas::elegir(app_, clase_, this));
}

void VentanaEtiquetas::BtnAceptar_Click() {
  impresos::Etiquetas e;
  e.orden = orden();
  e.exportar = Check1->isChecked();
  e.desmarcar = ChDesmarcar->isChecked();
  e.plantilla = [this] { return plantillas::elegida(app_, clase_, this); };
  switch (imprimir(e)) {
  // Without the unmarking the marks stay, so Aceptar stays enabled for another print.
  case impresos::Final::Hecho:
    // Printed and unmarked: nothing is left to print.
    if (e.desmarcar)
      BtnAceptar->setEnabled(false);
    break;
  case impresos::Final::ElegirPlantilla:
    // The chooser opens again; the new template is used only when Aceptar is pressed once more.
    Command2_Click();
    break;
  // Nothing to do here: impresos already said these through Decir.
  case impresos::Final::NadaMarcado:
  case impresos::Final::Fallo:
    break;
  }
}

void VentanaEtiquetas::BtnSalir_Click() {
  close();
}

// Esc closes the window as Cerrar does.
void VentanaEtiquetas::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void VentanaEtiquetas::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
