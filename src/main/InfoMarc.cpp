/*
 * A small dialog that shows how many documents are marked for printing and, when it can, offers
 * their report. The constructor builds a framed bold label and two buttons, takes kPrincipal into
 * retencion_, fills the captions from message texts, and asks marcados for the label text and
 * whether the report button shows. The count comes from contarMarcados once, when the dialog is
 * built. Every way out (the exit button, Escape through reject, the title bar) ends in close(),
 * and closeEvent always accepts. WA_DeleteOnClose then deletes the dialog and retencion_ with it.
 */
#include "main/InfoMarc.h"
#include "app/aplicacion.h"
#include "main/recuentos.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace principal {

// A count of zero or less gives message 220 and no report. With cuenta 5 the text is message 218,
// then "5", then message 219, and ver is just hayImpresora, so without a printer the count still
// shows but the button stays hidden.
Marcados marcados(Aplicacion &app, qint64 cuenta, bool hayImpresora) {
  if (cuenta <= 0)
    return {app.TextoMensaje(220), false};
  return {app.TextoMensaje(218) + QString::number(cuenta) + app.TextoMensaje(219), hayImpresora};
}

} // namespace principal

InfoMarc::InfoMarc(Aplicacion &app, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("InfoMarc"));
  // The dialog is deleted once closed, so each opening builds a new one and counts again.
  setAttribute(Qt::WA_DeleteOnClose);
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  ui::tituloEnNegrita(Frame1);
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  QFont negrita = Label1->font();
  negrita.setBold(true);
  Label1->setFont(negrita);
  auto *marco = new QVBoxLayout(Frame1);
  marco->addWidget(Label1);
  BtnSalir = new QPushButton(this);
  BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
  BtnSalir->setIcon(ui::icono(102));
  // Enter falls to the report button, the default, and never to exit.
  BtnSalir->setAutoDefault(false);
  SSCommand1 = new QPushButton(this);
  SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
  SSCommand1->setIcon(ui::icono(103));
  SSCommand1->setDefault(true);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &InfoMarc::BtnSalir_Click);
  ui::conectar(SSCommand1, &QPushButton::clicked, this, &InfoMarc::SSCommand1_Click);
  auto *botones = new QHBoxLayout;
  botones->addWidget(BtnSalir);
  botones->addStretch();
  botones->addWidget(SSCommand1);
  auto *raiz = new QVBoxLayout(this);
  raiz->addWidget(Frame1);
  raiz->addLayout(botones);

  // Form_Load
  retencion_.tomar(ventanas::kPrincipal);
  setWindowTitle(app_.TextoMensaje(215));
  Frame1->setTitle(app_.TextoMensaje(216));
  SSCommand1->setText(app_.TextoMensaje(217));
  BtnSalir->setText(app_.TextoMensaje(19));
  const principal::Marcados m =
      principal::marcados(app_, principal::contarMarcados(app_), ui::numeroImpresoras() > 0);
  Label1->setText(m.texto);
  SSCommand1->setVisible(m.ver);
  setFixedSize(4365 / 15, 2355 / 15);
  // With no screen known the dialog keeps the position Qt gives it.
  if (QScreen *s = screen())
    move(s->availableGeometry().center() - rect().center());
}

// The report of the marked documents; the window stays open and its count is
// not taken again.
void InfoMarc::SSCommand1_Click() {
  // The slot is public, so a call made while the button is hidden, with no report possible, does
  // nothing.
  if (SSCommand1->isVisible())
    app_.ventanas().ejecutar(QStringLiteral("ImprimirMarcados"));
}

void InfoMarc::BtnSalir_Click() {
  close();
}

void InfoMarc::reject() {
  // Escape goes through close() so that closeEvent runs, instead of QDialog's reject, which only
  // hides.
  ui::atender([&] { close(); });
}

void InfoMarc::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Not QDialog's, which would ask reject() first.
    e->accept();
  });
}
