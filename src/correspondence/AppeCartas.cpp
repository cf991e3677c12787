/*
 * Builds the claim-letter model editor and runs it in one of two modes chosen from app.estado.
 * entrada_ holds when ModoIntro is not Cambio, and desdeLista_ when the purpose is editing models.
 * mostrarModelo copies the MODELOS cursor's current row into the boxes and records what was
 * loaded; modelo reads the boxes back; BtnAceptar_Click, mover and BtnEliminar_Click hand that to
 * cartas to save, browse or delete. cambios_ tracks edits since its last fijar. retencion_ holds
 * the main window or the model list until closeEvent releases it, once.
 */
#include "correspondence/AppeCartas.h"
#include "app/aplicacion.h"
#include "correspondence/cartas.h"
#include "correspondence/comun.h"
#include "correspondence/modelo1.h"
#include "platform/db/tabla.h"
#include "platform/texto/linea.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/mayusculas.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using ui::control;

AppeCartas::AppeCartas(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      entrada_(app.estado.ModoIntro != Edicion::Cambio),
      desdeLista_(app.estado.Proposito == Proposito::EditarModelos),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("AppeCartas"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(9195), ui::px(6330));

  SSFrame1 = control(new QGroupBox(this), "SSFrame1", 150, 0, 8895, 5535);
  ui::tituloEnNegrita(SSFrame1);
  // Each entry gives the Label1 slot, its place and width, and the message whose text it shows.
  // Table order is not slot order: slot 0 is the third entry.
  struct Etiqueta {
    int i, x, y, ancho, mensaje;
  } etiquetas[] = {{1, 120, 240, 4572, 276},  {2, 5400, 240, 800, 284}, {0, 6240, 240, 1040, 285},
                   {3, 7320, 240, 1455, 286}, {4, 120, 960, 8655, 278}, {5, 120, 3000, 8655, 279},
                   {6, 120, 4800, 8655, 283}};
  for (const Etiqueta &e : etiquetas) {
    Label1[e.i] = control(new QLabel(SSFrame1), "", e.x, e.y, e.ancho, 252);
    Label1[e.i]->setObjectName(QStringLiteral("Label1(%1)").arg(e.i));
    Label1[e.i]->setText(app_.TextoMensaje(e.mensaje));
    Label1[e.i]->setStyleSheet(QStringLiteral("font-weight: normal;"));
  }
  Text1 = control(new QLineEdit(SSFrame1), "Text(1)", 120, 480, 4935, 360);
  Text1->setMaxLength(80);
  Text2 = control(new QLineEdit(SSFrame1), "Text(2)", 5400, 480, 495, 360);
  Text2->setMaxLength(1);
  Text2->setValidator(new ui::Mayusculas(Text2));
  Text0 = control(new QLineEdit(SSFrame1), "Text(0)", 6240, 480, 855, 360);
  Text0->setAlignment(Qt::AlignRight);
  // Editable, but NoInsert keeps typed text out of the list. Index 0 stands for stored type D and
  // index 1 for C (see mostrarModelo). Index -1 shows no type until a model is loaded.
  Combo1 = control(new QComboBox(SSFrame1), "Combo1", 7320, 480, 1455, 360);
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->addItems({app_.TextoMensaje(178), app_.TextoMensaje(179)});
  Combo1->setCurrentIndex(-1);
  Text4 = control(new QPlainTextEdit(SSFrame1), "Text(4)", 120, 1200, 8655, 1500);
  Label7 = control(new QLabel(SSFrame1), "Label7", 120, 2760, 8655, 252);
  Label7->setAlignment(Qt::AlignCenter);
  Label7->setText(app_.TextoMensaje(280));
  Text5 = control(new QPlainTextEdit(SSFrame1), "Text(5)", 120, 3240, 8655, 1500);
  Text6 = control(new QLineEdit(SSFrame1), "Text(6)", 120, 5040, 8655, 360);
  Text6->setMaxLength(80);
  for (QWidget *w :
       std::initializer_list<QWidget *>{Label7, Text0, Text1, Text2, Text4, Text5, Text6, Combo1})
    w->setStyleSheet(QStringLiteral("font-weight: normal;"));
  // Tab goes on to the next box: a tab character is no text of a letter.
  for (QPlainTextEdit *t : {Text4, Text5}) {
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
  }

  BtnEliminar = control(ui::boton(this, QStringLiteral("BtnEliminar"), 111), "BtnEliminar", 2520,
                        5640, 1692, 600);
  BtnSalir =
      control(ui::boton(this, QStringLiteral("BtnSalir"), 102), "BtnSalir", 4320, 5640, 1692, 600);
  SSCommand1 =
      control(new QPushButton(ui::icono(121), QString(), this), "SSCommand1", 6180, 5640, 565, 600);
  SSCommand2 =
      control(new QPushButton(ui::icono(120), QString(), this), "SSCommand2", 6750, 5640, 565, 600);
  // BtnAceptar and BtnOtroModelo share one place and are never shown together: entry mode swaps
  // them after each save, and BtnOtroModelo_Click swaps them back.
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 7440, 5640,
                       1695, 600);
  BtnOtroModelo = control(ui::boton(this, QStringLiteral("BtnOtroModelo"), 124), "BtnOtroModelo",
                          7440, 5640, 1692, 600);
  BtnEliminar->setText(app_.TextoMensaje(119));
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnAceptar->setText(app_.TextoMensaje(18));
  BtnOtroModelo->setText(app_.TextoMensaje(326));
  SSCommand1->setToolTip(app_.TextoMensaje(287));
  SSCommand2->setToolTip(app_.TextoMensaje(288));
  // No default button: Enter in a paragraph is a line break.
  for (QPushButton *b : {BtnEliminar, BtnSalir, SSCommand1, SSCommand2, BtnAceptar, BtnOtroModelo})
    b->setAutoDefault(false);

  for (QLineEdit *t : {Text0, Text1, Text2, Text6})
    ui::seleccionarAlEntrar(t);
  for (QPlainTextEdit *t : {Text4, Text5})
    ui::seleccionarAlEntrar(t);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptar_Click(); });
  ui::conectar(BtnOtroModelo, &QPushButton::clicked, this, &AppeCartas::BtnOtroModelo_Click);
  ui::conectar(SSCommand1, &QPushButton::clicked, this, &AppeCartas::SSCommand1_Click);
  ui::conectar(SSCommand2, &QPushButton::clicked, this, &AppeCartas::SSCommand2_Click);
  ui::conectar(BtnEliminar, &QPushButton::clicked, this, &AppeCartas::BtnEliminar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &QDialog::close);
  cambios_.vigilar({Text0, Text1, Text2, Text4, Text5, Text6, Combo1});

  // The load.
  db::Tabla &t = app_.tablas().MODELOS;
  // Modify mode shows the row the cursor stands on at opening. Text0 is read-only there, so the
  // model's number cannot be changed.
  if (!entrada_) {
    // Only an opening from the list holds the list window; closeEvent releases that hold on the
    // same condition.
    if (desdeLista_)
      retencion_.tomar(ventanas::kModelosCarta);
    setWindowTitle(app_.TextoMensaje(275));
    SSFrame1->setTitle(app_.TextoMensaje(272));
    Text0->setReadOnly(true);
    Text0->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); "
                                        "font-weight: normal; }"));
    BtnOtroModelo->hide();
    mostrarModelo();
  } else {
    setWindowTitle(app_.TextoMensaje(324));
    SSFrame1->setTitle(app_.TextoMensaje(325));
    BtnEliminar->hide();
    SSCommand1->hide();
    SSCommand2->hide();
    retencion_.tomar(ventanas::kPrincipal);
    // Entry mode orders by ModeNuMo and copies the last model as the proposal. Its number plus one
    // is proposed: a last NUMO of 7 proposes 8, and an empty table proposes 1.
    t.setIndex(QStringLiteral("ModeNuMo"));
    if (t.RecordCount() > 0) {
      t.MoveLast();
      mostrarModelo();
      Text0->setText(QString::number(t.campo(QStringLiteral("NUMO")).toLongLong() + 1));
    } else {
      Text0->setText(QStringLiteral("1"));
    }
    BtnOtroModelo->hide();
    Text1->setFocus();
  }
  // Also covers the Text0 set after mostrarModelo, so the proposed number alone does not count as
  // a change.
  cambios_.fijar();
  ui::colocar(this);
}

void AppeCartas::mostrarModelo() {
  db::Tabla &t = app_.tablas().MODELOS;
  // With no current row, the boxes keep whatever they held.
  if (!t.hayActual())
    return;
  Text1->setText(cartas::texto(t.campo(QStringLiteral("RESU"))));
  const QString tipo = cartas::texto(t.campo(QStringLiteral("TIPO")));
  // Any other stored type shows none: the box must not suggest a type the
  // model does not have.
  if (tipo == QLatin1String("D"))
    Combo1->setCurrentIndex(0);
  else if (tipo == QLatin1String("C"))
    Combo1->setCurrentIndex(1);
  else {
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
  }
  guardado_[0] = cartas::texto(t.campo(QStringLiteral("PAR1")));
  guardado_[1] = cartas::texto(t.campo(QStringLiteral("PAR2")));
  Text4->setPlainText(guardado_[0]);
  Text5->setPlainText(guardado_[1]);
  // Read back from the box rather than copied from guardado_, so modelo compares against what the
  // box really holds after filling.
  mostrado_[0] = Text4->toPlainText();
  mostrado_[1] = Text5->toPlainText();
  Text6->setText(cartas::texto(t.campo(QStringLiteral("FIRM"))));
  Text2->setText(cartas::texto(t.campo(QStringLiteral("FECH"))));
  // Entry mode keeps the proposed number and leaves cargado_ untouched: the copy is to be saved as
  // a new model.
  if (!entrada_) {
    Text0->setText(QString::number(t.campo(QStringLiteral("NUMO")).toLongLong()));
    cargado_ = cartas::leerCargado(app_, modelo());
  }
  cambios_.fijar();
}

cartas::Modelo AppeCartas::modelo() const {
  return {Text0->text(),
          Text1->text(),
          Text2->text(),
          Combo1->currentText(),
          texto::variasLineas(guardado_[0], mostrado_[0], Text4->toPlainText()),
          texto::variasLineas(guardado_[1], mostrado_[1], Text5->toPlainText()),
          Text6->text()};
}

bool AppeCartas::BtnAceptar_Click() {
  const cartas::ResultadoGuardar r =
      cartas::guardarModelo(app_, modelo(), entrada_, cargado_, [this](const QString &pregunta) {
        return ui::mensaje(this, pregunta, windowTitle(), ui::Icono::Pregunta, ui::Botones::SiNo) ==
               ui::Respuesta::Si;
      });
  auto titulo = windowTitle();
  // Each refusal shows its message, puts focus in the box to correct and returns false, so mover
  // does not browse away.
  switch (r.estado) {
  case cartas::Guardado::NumeroNoValido:
    ui::mensaje(this, app_.TextoMensaje(872), titulo, ui::Icono::Critico);
    Text0->setFocus();
    return false;
  case cartas::Guardado::SinResumen:
    ui::mensaje(this, app_.TextoMensaje(327), titulo, ui::Icono::Exclamacion);
    Text1->setFocus();
    return false;
  case cartas::Guardado::NumeroEnUso:
    // The number cartas proposes is placed in the box before the message, so the user sees it
    // while reading why.
    Text0->setText(QString::number(r.propuesto));
    ui::mensaje(this, app_.TextoMensaje(328) + QStringLiteral("\n\r") + app_.TextoMensaje(329),
                titulo, ui::Icono::Exclamacion);
    Text0->setFocus();
    return false;
  case cartas::Guardado::OtroPuesto:
    // Without a message number, this refusal shows nothing.
    if (r.mensaje)
      ui::mensaje(this, r.texto, titulo, ui::Icono::Exclamacion);
    return false;
  case cartas::Guardado::Error:
    ui::mensaje(this, app_.TextoMensaje(777) + r.error, titulo, ui::Icono::Critico);
    return false;
  case cartas::Guardado::Hecho:
    break;
  }
  // The saved boxes become the baseline, so browsing next does not save again.
  cambios_.fijar();
  if (entrada_) {
    BtnAceptar->hide();
    BtnOtroModelo->show();
  } else {
    // Shown as stored: with what another desk saved in the other fields too.
    app_.tablas().MODELOS.irAMarcador(cargado_.fila);
    mostrarModelo();
    Text1->setFocus();
  }
  return true;
}

void AppeCartas::BtnOtroModelo_Click() {
  // The other boxes keep the model just saved, which becomes the copy for the next one. For
  // example, "8" proposes 9.
  Text0->setText(QString::number(cartas::numeroModelo(Text0->text()) + 1));
  Text1->setFocus();
  BtnOtroModelo->hide();
  BtnAceptar->show();
}

void AppeCartas::mover(bool siguiente) {
  // Only a changed model is written: browsing alone changes no data.
  if (cambios_.hay() && !BtnAceptar_Click())
    return;
  // Moves from cargado_.numero, the model as loaded, not from the number in the box. On failure
  // the shown model stays.
  if (!cartas::moverModelo(app_, cargado_.numero, siguiente)) {
    ui::mensaje(this, app_.TextoMensaje(289), windowTitle(), ui::Icono::Critico);
    return;
  }
  mostrarModelo();
  Text1->setFocus();
}

void AppeCartas::BtnEliminar_Click() {
  // Nothing loaded means nothing to delete.
  if (cargado_.vacio())
    return;
  // The question names the first loaded value, upper-cased.
  const QString resumen = cargado_.guardado.value(0).toUpper();
  if (ui::mensaje(this, app_.TextoMensaje(292) + resumen + QLatin1Char('?'), windowTitle(),
                  ui::Icono::Pregunta, ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  const cartas::Borrado b = cartas::borrarModelo(app_, cargado_);
  const Resultado &r = b.resultado;
  if (r.rehusado()) {
    // Changed at another desk: its user sees it as it is now before deleting it.
    if (r.mensaje == 1201)
      mostrarModelo();
    ui::mensaje(this, r.texto, windowTitle(), ui::Icono::Exclamacion);
    return;
  }
  if (r.fallo()) {
    ui::mensaje(this, r.texto, windowTitle(), ui::Icono::Critico);
    return;
  }
  // When no model remains, the window closes.
  if (!b.quedan) {
    close();
    return;
  }
  mostrarModelo();
}

// Escape goes through close so that closeEvent's release runs.
void AppeCartas::reject() {
  ui::atender([&] { close(); });
}

void AppeCartas::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // cerrada_ makes the release and the list refresh run once, even if close is asked for again.
    if (!cerrada_) {
      cerrada_ = true;
      if (entrada_) {
        retencion_.soltar(ventanas::kPrincipal);
      } else if (desdeLista_) {
        // The list is looked up before the hold is released, then rebuilt, and closed when MODELOS
        // is left empty.
        auto *lista = qobject_cast<modelo1 *>(app_.ventanas().abierta(ventanas::kModelosCarta));
        retencion_.soltar(ventanas::kModelosCarta);
        if (lista) {
          lista->rehacerLista();
          if (app_.tablas().MODELOS.RecordCount() == 0)
            lista->close();
        }
      }
    }
    QWidget::closeEvent(e);
  });
}
