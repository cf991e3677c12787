/*
 * Builds a non-modal top-level dialog whose controls are placed in twips and captioned from the
 * application's message table. When Aceptar is pressed, the ticked boxes become an
 * impresos::Fichas for impresos::ImprimirFichas. The printer frame shows only when more than one
 * printer is present. retencion_ takes the main window during construction and lasts as long as
 * the dialog, which deletes itself on close. Esc, Cerrar and every close run inside ui::atender.
 */
#include "printing/ModFicha.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "printing/comun.h"
#include "printing/impresos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

using ui::control;

// CustomizeWindowHint with only WindowTitleHint leaves the title bar without a close button, so
// the window is left through Cerrar or Esc.
ModFicha::ModFicha(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("ModFicha"));
  // close() deletes the dialog, so nothing may keep a pointer to it or to its controls afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(5415), ui::px(4695));
  auto m = [&](int n) { return app_.TextoMensaje(n); };

  Frame1 = control(new QGroupBox(this), "Frame1", 120, 240, 5172, 3675);
  ChAutores = control(new QCheckBox(Frame1), "ChAutores", 120, 360, 2535, 255);
  ChTitulos = control(new QCheckBox(Frame1), "ChTitulos", 120, 720, 2535, 255);
  ChMaterias = control(new QCheckBox(Frame1), "ChMaterias", 120, 1080, 2655, 255);
  ChAutor2 = control(new QCheckBox(Frame1), "ChAutor2", 120, 1440, 2535, 255);
  ChDesmarcar = control(new QCheckBox(Frame1), "ChDesmarcar", 120, 1800, 4935, 255);
  Check1 = control(new QCheckBox(Frame1), "Check1", 120, 2160, 4935, 255);
  Frame2 = control(new QGroupBox(Frame1), "Frame2", 240, 2520, 4812, 1035);
  // Coordinates are relative to the parent: Command1 sits 135 twips inside Frame2, which itself
  // sits inside Frame1.
  Command1 = control(new QPushButton(Frame2), "Command1", 135, 360, 4542, 420);
  for (QGroupBox *g : {Frame1, Frame2})
    ui::tituloEnNegrita(g);
  BtnSalir =
      control(ui::boton(this, QStringLiteral("BtnSalir"), 102), "BtnSalir", 1800, 4020, 1692, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 3600, 4020,
                       1692, 565);
  // No default button: Enter prints nothing by accident, nor opens the
  // printer choice.
  for (QPushButton *b : {Command1, BtnAceptar, BtnSalir})
    b->setAutoDefault(false);
  ui::conectar(Command1, &QPushButton::clicked, this, &ModFicha::Command1_Click);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &ModFicha::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &ModFicha::BtnSalir_Click);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  Command1->setText(ui::impresoraElegida());
  setWindowTitle(m(263));
  Frame1->setTitle(m(264));
  ChAutores->setText(m(265));
  ChTitulos->setText(m(266));
  ChMaterias->setText(m(267));
  ChAutor2->setText(m(268));
  ChDesmarcar->setText(m(269));
  Check1->setText(m(115));
  Frame2->setTitle(m(842));
  BtnSalir->setText(m(19));
  BtnAceptar->setText(m(18));
  // With zero or one printer there is nothing to choose, so the whole printer frame goes.
  if (ui::numeroImpresoras() <= 1)
    Frame2->hide();
  ui::colocar(this);
}

void ModFicha::Command1_Click() {
  // The printer is the program's for the rest of the run; the system's
  // default stays what it was.
  if (ui::elegirImpresora(this, windowTitle(), app_.TextoMensaje(18)))
    Command1->setText(ui::impresoraElegida());
}

// The return of ImprimirFichas is not used, since each failure was already said through the
// window's Decir; the window closes even after a failure.
void ModFicha::BtnAceptar_Click() {
  impresos::Fichas f;
  f.autores = ChAutores->isChecked();
  f.titulos = ChTitulos->isChecked();
  f.materias = ChMaterias->isChecked();
  f.autor2 = ChAutor2->isChecked();
  f.exportar = Check1->isChecked();
  f.desmarcar = ChDesmarcar->isChecked();
  impresos::ImprimirFichas(app_, f, decirEn(this, ui::titulo(this, ui::Titulo::Ventana, {})));
  close();
}

void ModFicha::BtnSalir_Click() {
  // Closed first, so the main window waits on the window that is open.
  close();
  // Still reachable after close(): WA_DeleteOnClose defers the deletion to the event loop, so app_
  // is valid here.
  app_.ventanas().mostrar(QStringLiteral("InfoMarc"));
}

// Esc takes the same path as Cerrar, InfoMarc included.
void ModFicha::reject() {
  ui::atender([&] { BtnSalir_Click(); });
}

// QDialog's would reject() and so close again.
void ModFicha::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
