/*
 * Builds the modal access-key prompt and its free entry point, acceso::pedirClave. pedir() clears
 * ClaveAceptada, runs the dialog with exec() and returns the flag, which only a key accepted by
 * acceso::claveAccesoCorrecta sets. Every show reloads the captions and empties the box through
 * Form_Load, so each prompt starts blank with accept disabled. Wrong keys add to Intentos, which
 * nothing here ever resets, so the window's lifetime decides how many warnings are left.
 */
#include "access/Clave.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/mayusculas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Clave::Clave(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("Clave"));
  setModal(true);
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setEchoMode(QLineEdit::Password);
  Text2->setMaxLength(contrasena::kLongitudClaveAcceso);
  Text2->setValidator(new ui::Mayusculas(Text2));
  Label2->setBuddy(Text2);
  auto *marco = new QVBoxLayout(Frame1);
  marco->addWidget(Label2);
  marco->addWidget(Text2);

  Command1 = new QPushButton(this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2 = new QPushButton(this);
  Command2->setObjectName(QStringLiteral("Command2"));
  for (QPushButton *b : {Command1, Command2})
    b->setAutoDefault(false);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Command1);
  botones->addWidget(Command2);
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(Frame1);
  todo->addLayout(botones);
  setFixedWidth(340);
  setTabOrder(Text2, Command1);
  setTabOrder(Command1, Command2);

  // Accept is enabled only while something is typed. returnPressed still calls Command1_Click
  // directly, so Enter on an empty box runs the check.
  ui::conectar(Text2, &QLineEdit::textChanged, this,
               [this](const QString &t) { Command1->setEnabled(!t.isEmpty()); });
  ui::conectar(Text2, &QLineEdit::returnPressed, this, &Clave::Command1_Click);
  ui::conectar(Command1, &QPushButton::clicked, this, &Clave::Command1_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &Clave::Command2_Click);
}

bool Clave::pedir() {
  // The flag is cleared before exec(), so a true left from an earlier prompt or from the login
  // never counts as acceptance.
  app_.estado.ClaveAceptada = false;
  exec();
  return app_.estado.ClaveAceptada;
}

// Form_Load runs before the base showEvent, so the box is empty and the window placed before it
// appears; the focus goes to the box afterwards.
void Clave::showEvent(QShowEvent *e) {
  ui::atender([&] {
    Form_Load();
    QDialog::showEvent(e);
    Text2->setFocus();
  });
}

void Clave::Form_Load() {
  app_.estado.ClaveAceptada = false;
  setWindowTitle(app_.TextoMensaje(390));
  Label2->setText(app_.TextoMensaje(17));
  Command1->setText(app_.TextoMensaje(18));
  Command1->setIcon(ui::icono(101));
  Command2->setText(app_.TextoMensaje(19));
  Command2->setIcon(ui::icono(102));
  Text2->clear();
  // clear() does not emit textChanged when the box is already empty, so accept is disabled here
  // explicitly.
  Command1->setEnabled(false);
  adjustSize();
  ui::colocar(this);
}

void Clave::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    switch (e->key()) {
    case Qt::Key_Escape:
      // Escape rejects, the same as the cancel button.
      Command2_Click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The key box handles its own Enter; elsewhere Enter is the accept button
      // while it is enabled, and a focused button's own click.
      if (focusWidget() == Text2)
        return;
      if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
        b->click();
      else if (Command1->isEnabled())
        Command1->click();
      return;
    default:
      QDialog::keyPressEvent(e);
    }
  });
}

void Clave::Command1_Click() {
  // The flag is set before accept(), so pedir() reads true once exec() returns.
  if (acceso::claveAccesoCorrecta(app_.ajustes, Text2->text())) {
    app_.estado.ClaveAceptada = true;
    accept();
    return;
  }
  // Example: wrong keys 1 and 2 warn and keep the prompt open. The third, and every later one in
  // this or any later prompt, shows the final message and rejects.
  ++Intentos;
  if (Intentos < 3) {
    ui::mensaje(this, acceso::textos(app_), 393, ui::Titulo::Ventana, ui::Icono::Exclamacion);
    Text2->clear();
    Text2->setFocus();
    return;
  }
  ui::mensaje(this, acceso::textos(app_), 392, ui::Titulo::Ventana, ui::Icono::Critico);
  reject();
}

void Clave::Command2_Click() {
  reject();
}

namespace acceso {
// The factory is registered here if needed, as registrarVentanas also does. If the window cannot
// be obtained, the answer is false and no prompt appears.
bool pedirClave(Aplicacion &app) {
  if (!app.ventanas().conoce(QStringLiteral("Clave")))
    app.ventanas().registrar(QStringLiteral("Clave"), [&app] { return new Clave(app); });
  auto *c = app.ventanas().ventana<Clave>(QStringLiteral("Clave"));
  return c && c->pedir();
}
} // namespace acceso
