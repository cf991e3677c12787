/*
 * Builds and runs the password-change window opened from the login, and registers the factories of
 * the access windows. abrir() fills the captions, puts the current USUARIOS row's user name in a
 * read-only line and empties the three password boxes. Accepting requires three things: the
 * current-password box must match what was typed in the login, the new password must be typed the
 * same twice, and it must not be empty. The password is then saved with acceso::guardarContrasena
 * and copied into the login's password box. closeEvent shows the login again on every close of
 * this window.
 */
#include "access/CContrasena.h"
#include "access/Acceso.h"
#include "access/Clave.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/textos_error.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/seleccion.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CContrasena::CContrasena(Aplicacion &app, QWidget *padre)
    : QWidget(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("CContraseña"));
  setAttribute(Qt::WA_DeleteOnClose);
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  // Text1 only displays the user name; being read-only, frameless, transparent and out of the tab
  // chain, it looks like a label.
  Text1->setReadOnly(true);
  Text1->setFrame(false);
  Text1->setMaxLength(20);
  Text1->setFocusPolicy(Qt::NoFocus);
  Text1->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; font-weight: bold; }"));
  auto *rejilla = new QGridLayout(Frame1);
  rejilla->addWidget(Text1, 0, 0, 1, 2);
  int fila = 1;
  // caja builds one labelled password box in the next grid row. fila advances with each call, so
  // the three calls land in rows 1 to 3 below the name in row 0.
  auto caja = [&](QLineEdit *&t, QLabel *&l, const char *nt, const char *nl) {
    l = new QLabel(Frame1);
    l->setObjectName(QString::fromLatin1(nl));
    t = new QLineEdit(Frame1);
    t->setObjectName(QString::fromLatin1(nt));
    t->setEchoMode(QLineEdit::Password);
    t->setMaxLength(contrasena::kLongitudMaxima);
    // Entering a password box selects its whole text.
    ui::seleccionarAlEntrar(t);
    l->setBuddy(t);
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(t, fila, 1);
    ++fila;
  };
  // Text4 holds the current password, Text2 the new one and Text3 its repeat; the order of these
  // calls sets their rows.
  caja(Text4, Label1, "Text4", "Label1");
  caja(Text2, Label2, "Text2", "Label2");
  caja(Text3, Label3, "Text3", "Label3");

  btnSalir = new QPushButton(this);
  btnSalir->setObjectName(QStringLiteral("btnSalir"));
  BtnAceptar = new QPushButton(this);
  BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  for (QPushButton *b : {btnSalir, BtnAceptar}) {
    b->setAutoDefault(false);
    botones->addWidget(b);
  }
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(Frame1);
  todo->addLayout(botones);
  setFixedWidth(420);
  setTabOrder(Text4, Text2);
  setTabOrder(Text2, Text3);
  setTabOrder(Text3, btnSalir);
  setTabOrder(btnSalir, BtnAceptar);

  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &CContrasena::BtnAceptar_Click);
  // The exit button only closes the window; closeEvent then brings the login back.
  ui::conectar(btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

// The login is looked up by its registered name. The result is null if the login is no longer
// open, or if that name holds a window of another type.
Acceso *CContrasena::acceso() const {
  return qobject_cast<Acceso *>(app_.ventanas().abierta(QStringLiteral("Acceso")));
}

void CContrasena::abrir() {
  setWindowTitle(app_.TextoMensaje(23));
  BtnAceptar->setText(app_.TextoMensaje(18));
  BtnAceptar->setIcon(ui::icono(101));
  btnSalir->setText(app_.TextoMensaje(19));
  btnSalir->setIcon(ui::icono(102));
  Label1->setText(app_.TextoMensaje(887));
  Label2->setText(app_.TextoMensaje(888));
  Label3->setText(app_.TextoMensaje(884));
  // With no current USUARIOS row the name line is empty, and that empty name is what the save
  // receives.
  Text1->setText(app_.tablas().USUARIOS.hayActual()
                     ? app_.tablas().USUARIOS.campo(QStringLiteral("Usuario")).toString()
                     : QString());
  // The boxes are cleared on every open, so reopening never shows an earlier attempt.
  Text4->clear();
  Text2->clear();
  Text3->clear();
  adjustSize();
  ui::colocar(this);
  show();
  raise();
  activateWindow();
  Text4->setFocus();
}

void CContrasena::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    switch (e->key()) {
    case Qt::Key_Escape:
      btnSalir->click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The boxes have no returnPressed connection, so this is the only path by which Enter
      // accepts: it clicks a focused button, or else the accept button.
      if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
        b->click();
      else
        BtnAceptar->click();
      return;
    default:
      QWidget::keyPressEvent(e);
    }
  });
}

void CContrasena::BtnAceptar_Click() {
  Acceso *a = acceso();
  // If the login is gone, the expected current password is empty, so only an empty Text4 passes
  // that part of the test.
  const QString conQueEntro = a ? a->Text2->text() : QString();
  // An empty new password is refused like a mistyped one: it would let anyone
  // in under this name.
  if (Text4->text() != conQueEntro || Text2->text() != Text3->text() || Text2->text().isEmpty()) {
    // Any of the three failures gives the same message, clears all three boxes and puts the focus
    // back on the current password.
    ui::mensaje(this, acceso::textos(app_), 26, ui::Titulo::Programa, ui::Icono::Critico);
    Text4->clear();
    Text2->clear();
    Text3->clear();
    Text4->setFocus();
    return;
  }
  // On a database error the window stays open with the boxes as typed, so the user can try again
  // or exit.
  try {
    acceso::guardarContrasena(app_, Text1->text(), Text2->text());
  } catch (const db::Error &e) {
    ui::mensaje(this, textos_error::motor(app_, e), QString::fromLatin1(ui::kTituloPrograma),
                ui::Icono::Critico);
    return;
  }
  // The login's password box receives the new password, so accepting there afterwards checks
  // against the password just saved.
  if (a)
    a->Text2->setText(Text2->text());
  close();
}

void CContrasena::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // The base close runs first and then the login is shown. This happens on every close, also
    // when the user gives up through Exit after a failed save.
    QWidget::closeEvent(e);
    if (Acceso *a = acceso()) {
      a->show();
      a->raise();
      a->activateWindow();
    }
  });
}

namespace acceso {
// Each name is registered only once, and a later call leaves existing factories in place. The
// factories capture app by reference, so app must outlive them.
void registrarVentanas(Aplicacion &app) {
  auto &r = app.ventanas();
  if (!r.conoce(QStringLiteral("Acceso")))
    r.registrar(QStringLiteral("Acceso"), [&app] { return new Acceso(app); });
  if (!r.conoce(QStringLiteral("CContraseña")))
    r.registrar(QStringLiteral("CContraseña"), [&app] { return new CContrasena(app); });
  if (!r.conoce(QStringLiteral("Clave")))
    r.registrar(QStringLiteral("Clave"), [&app] { return new Clave(app); });
}
} // namespace acceso
