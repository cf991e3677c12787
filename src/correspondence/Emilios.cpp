#include "correspondence/Emilios.h"
#include "access/derechos.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "correspondence/comun.h"
#include "correspondence/correos.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using ui::control;

Emilios::Emilios(Aplicacion &app, QWidget *padre)
    : QDialog(padre,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      app_(app), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Emilios"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(7275), ui::px(5790));
  Label1 = control(new QLabel(this), "Label1", 120, 240, 3495, 255);
  Text1 = control(new QLineEdit(this), "Text1", 120, 480, 6975, 355);
  Label2 = control(new QLabel(this), "Label2", 120, 960, 6015, 255);
  Text2 = control(new QPlainTextEdit(this), "Text2", 120, 1200, 6975, 3855);
  Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BtnSalir =
      control(ui::boton(this, QStringLiteral("BtnSalir"), 102), "BtnSalir", 3600, 5160, 1692, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 5400, 5160,
                       1692, 565);
  BtnSalir->setAutoDefault(false);
  BtnAceptar->setAutoDefault(false);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &Emilios::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &QDialog::close);

  setWindowTitle(app_.TextoMensaje(13));
  Label1->setText(app_.TextoMensaje(14));
  Label2->setText(app_.TextoMensaje(12));
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnAceptar->setText(app_.TextoMensaje(18));
  retencion_.tomar(ventanas::kPrincipal);
  ui::colocar(this);
}

void Emilios::BtnAceptar_Click() {
  // The right may have been taken away since the window opened.
  if (!acceso::puede(app_, QStringLiteral("mHerr"), 12)) {
    ui::mensaje(this, acceso::textos(app_), 392, ui::Titulo::Ventana, ui::Icono::Critico);
    return;
  }
  // The whole list is read before the first mail goes: a failed read reaches
  // the error boundary with nothing sent, and the window keeps the mail.
  const QList<correos::Destinatario> socios = correos::destinatarios(app_);
  correos::Envio envio(app_);
  {
    ui::Espera espera;
    for (const correos::Destinatario &s : socios)
      envio.enviar(s.numero, s.nombre, s.direccion, Text1->text(), Text2->toPlainText());
  }
  cartas::informar(this, envio.informe(781));
  close();
}

// Esc would drop a half-typed mail without a word: Salir closes.
void Emilios::reject() {}

// QDialog's would reject() and so close again.
void Emilios::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
