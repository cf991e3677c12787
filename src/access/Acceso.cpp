/*
 * Builds and runs the login window: a frame with the user and password boxes above three buttons,
 * whose clicks and Enter keys lead to the accept, change-password and quit handlers. abrir() must
 * follow construction: it fills the captions from the message texts, disables the main window and
 * clears ClaveAceptada. Accepting checks the user with acceso::comprobarUsuario, starts the
 * session, closes the login, applies the profile's visibility to the main window's menus and
 * actions by object name, and enables the main window again. Failed checks from either button
 * share one counter for the window's life, and the third shuts the databases and ends the program.
 */
#include "access/Acceso.h"
#include "access/CContrasena.h"
#include "access/derechos.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/fin.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rights shown on the main window's objects by name: a header is the QMenu
// of that name (its menu action shows or hides it), an item or a button the
// QAction.
void aplicarDerechos(const acceso::Perfil &p, QWidget *principal) {
  if (!principal)
    return;
  for (const acceso::Visibilidad &v : acceso::visibilidad(p)) {
    if (v.tipo == acceso::Visibilidad::Cabecera) {
      // A Cabecera entry is looked up only as a QMenu and never falls back to a QAction. An entry
      // whose object is not found is skipped without notice.
      if (auto *m = principal->findChild<QMenu *>(v.nombre))
        m->menuAction()->setVisible(v.visible);
    } else if (auto *a = principal->findChild<QAction *>(v.nombre)) {
      a->setVisible(v.visible);
    }
  }
}

} // namespace

// These flags give the window a title bar but no close box. WA_DeleteOnClose deletes it once a
// close is accepted.
Acceso::Acceso(Aplicacion &app, QWidget *padre)
    : QWidget(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("Acceso"));
  setAttribute(Qt::WA_DeleteOnClose);
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setEchoMode(QLineEdit::Password);
  // The password box is capped at the program's password maximum, the same cap CContrasena puts on
  // its boxes.
  Text2->setMaxLength(contrasena::kLongitudMaxima);
  Label2->setBuddy(Text1);
  Label1->setBuddy(Text2);
  auto *marco = new QVBoxLayout(Frame1);
  marco->addWidget(Label2);
  marco->addWidget(Text1);
  marco->addWidget(Label1);
  marco->addWidget(Text2);

  BtnCContrasena = new QPushButton(this);
  BtnCContrasena->setObjectName(QStringLiteral("BtnCContraseña"));
  Command2 = new QPushButton(this);
  Command2->setObjectName(QStringLiteral("Command2"));
  BtnAcep2 = new QPushButton(this);
  BtnAcep2->setObjectName(QStringLiteral("BtnAcep2"));
  auto *botones = new QHBoxLayout;
  // Turning off auto-default keeps Enter from going to a default button, so keyPressEvent alone
  // decides what Enter does.
  for (QPushButton *b : {BtnCContrasena, Command2, BtnAcep2}) {
    b->setAutoDefault(false);
    botones->addWidget(b);
  }
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(Frame1);
  todo->addLayout(botones);
  setFixedWidth(380);
  setTabOrder(Text1, Text2);
  setTabOrder(Text2, BtnCContrasena);
  setTabOrder(BtnCContrasena, Command2);
  setTabOrder(Command2, BtnAcep2);

  // Both accept and change-password need a user name, so an empty Text1 disables them both.
  ui::conectar(Text1, &QLineEdit::textChanged, this, [this](const QString &t) {
    BtnAcep2->setEnabled(!t.isEmpty());
    BtnCContrasena->setEnabled(!t.isEmpty());
  });
  // returnPressed ignores the accept button's enabled state, so Enter in either box runs the check
  // even with an empty user name.
  ui::conectar(Text1, &QLineEdit::returnPressed, this, &Acceso::BtnAcep2_Click);
  ui::conectar(Text2, &QLineEdit::returnPressed, this, &Acceso::BtnAcep2_Click);
  ui::conectar(BtnAcep2, &QPushButton::clicked, this, &Acceso::BtnAcep2_Click);
  ui::conectar(BtnCContrasena, &QPushButton::clicked, this, &Acceso::BtnCContrasena_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &Acceso::Command2_Click);
}

// The main window is looked up by its registered name each time it is needed. The result is null
// when that window is not open.
QWidget *Acceso::principal() const {
  return app_.ventanas().abierta(ventanas::kPrincipal);
}

void Acceso::abrir() {
  QApplication::processEvents();
  // The main window stays disabled until a successful accept; quitting and the third failed try
  // end the program instead.
  if (QWidget *p = principal())
    p->setEnabled(false);
  setWindowTitle(app_.TextoMensaje(15));
  Label2->setText(app_.TextoMensaje(16));
  Label1->setText(app_.TextoMensaje(889));
  BtnCContrasena->setText(app_.TextoMensaje(171));
  BtnCContrasena->setIcon(ui::icono(143));
  Command2->setText(app_.TextoMensaje(19));
  Command2->setIcon(ui::icono(102));
  BtnAcep2->setText(app_.TextoMensaje(18));
  BtnAcep2->setIcon(ui::icono(101));
  // This sets the buttons once for whatever Text1 already holds, because the textChanged
  // connection only reacts to later edits.
  BtnAcep2->setEnabled(!Text1->text().isEmpty());
  BtnCContrasena->setEnabled(!Text1->text().isEmpty());
  adjustSize();
  ui::colocar(this);
  show();
  raise();
  activateWindow();
  Text1->setFocus();
  repaint();
  // ClaveAceptada is cleared every time the login opens, so a key accepted earlier does not carry
  // over.
  app_.estado.ClaveAceptada = false;
}

void Acceso::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    switch (e->key()) {
    // Escape opens the password change rather than quitting, and only while a user name is typed;
    // with an empty name it does nothing.
    case Qt::Key_Escape:
      if (BtnCContrasena->isEnabled())
        BtnCContrasena->click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focusWidget() == Text1 || focusWidget() == Text2)
        return; // the boxes run the accept action themselves
      // Outside the two boxes, Enter clicks the focused button if there is one. Otherwise it
      // accepts, but only while accept is enabled.
      if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
        b->click();
      else if (BtnAcep2->isEnabled())
        BtnAcep2->click();
      return;
    default:
      QWidget::keyPressEvent(e);
    }
  });
}

void Acceso::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Only the program closes the login (accept, close button, third try):
    // the window has no close box of its own to be closed by.
    if (!cerrando_) {
      e->ignore();
      return;
    }
    QWidget::closeEvent(e);
  });
}

// One counter covers accept and change-password. Tries 1 and 2 warn and clear only the password,
// keeping the name. Example: two wrong accepts and then a wrong password on change-password end
// the run.
void Acceso::intentoFallido() {
  ++Intentos;
  if (Intentos < 3) {
    ui::mensaje(this, acceso::textos(app_), 21, ui::Titulo::Ventana, ui::Icono::Exclamacion);
    Text2->clear();
    Text2->setFocus();
    return;
  }
  ui::mensaje(this, acceso::textos(app_), 20, ui::Titulo::Ventana, ui::Icono::Critico);
  // cerrando_ must be set before close(), or closeEvent would ignore the close.
  cerrando_ = true;
  close();
  app_.CerrarBasesDatos();
  ui::terminarPrograma();
}

void Acceso::BtnAcep2_Click() {
  const QString nombre = Text1->text();
  // Every result other than Correcta counts as a failed try here, including a name that does not
  // exist, unlike the change-password button.
  if (acceso::comprobarUsuario(app_, nombre, Text2->text()) != acceso::Comprobacion::Correcta) {
    intentoFallido();
    return;
  }
  acceso::iniciarSesion(app_, nombre, Text2->text());
  // The profile comes from whichever USUARIOS row is current once the session has started.
  const acceso::Perfil perfil = acceso::Perfil::deFila(app_.tablas().USUARIOS);
  // The main window is fetched once and used for the rights, the enabling and the focus below; if
  // it is null, each of those steps is skipped.
  QWidget *p = principal();
  cerrando_ = true;
  close();
  aplicarDerechos(perfil, p);
  if (p)
    p->setEnabled(true);
  // The re-dating of the sample loans, when it is part of the program.
  app_.ventanas().ejecutar(QStringLiteral("ActualizarPrestamosDemo"));
  if (p) {
    p->raise();
    p->activateWindow();
    p->setFocus();
  }
}

void Acceso::BtnCContrasena_Click() {
  // An unknown name returns without counting a try; only a wrong password for an existing name
  // counts.
  switch (acceso::comprobarUsuario(app_, Text1->text(), Text2->text())) {
  case acceso::Comprobacion::NoExiste:
    return;
  case acceso::Comprobacion::ClaveErronea:
    intentoFallido();
    return;
  case acceso::Comprobacion::Correcta:
    break;
  }
  // Registration runs on every click but only adds names not yet known.
  acceso::registrarVentanas(app_);
  auto *c = app_.ventanas().ventana<CContrasena>(QStringLiteral("CContraseña"));
  // If the window cannot be obtained, nothing changes and the login stays on screen.
  if (!c)
    return;
  c->abrir();
  // The login hides instead of closing, so the typed name, the password and the try count survive;
  // CContrasena shows the login again when it closes.
  hide();
}

// Quitting asks for no confirmation. It sets cerrando_ so the close is accepted, shuts the
// databases and ends the program.
void Acceso::Command2_Click() {
  cerrando_ = true;
  close();
  app_.CerrarBasesDatos();
  ui::terminarPrograma();
}
