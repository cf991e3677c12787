/*
 * Lists every user by name in a one-column table and opens the chosen one in the profile editor. A
 * row click reveals the hidden password prompt and accept button. Accepting checks the typed
 * password against the administrator's, moves the USUARIOS cursor onto the chosen user and asks
 * the window registry for the "Usuario" editor in change mode. While open, retencion_ holds the
 * main window. Every way of closing (either button, Esc, the title bar) ends in closeEvent, which
 * puts the cursor back on the signed-in user.
 */
#include "access/VerUsuarios.h"
#include "access/Usuario.h"
#include "access/perfiles.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/rejilla.h"
#include "platform/ui/seleccion.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

VerUsuarios::VerUsuarios(Aplicacion &app, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("VerUsuarios"));
  // Qt deletes the window when it closes, so each showing builds a new one and reads the user list
  // afresh.
  setAttribute(Qt::WA_DeleteOnClose);

  Flex = new QTableWidget(this);
  Flex->setObjectName(QStringLiteral("Flex"));
  Flex->setColumnCount(1);
  Flex->verticalHeader()->hide();
  Flex->horizontalHeader()->setStretchLastSection(true);
  Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Flex->setSelectionBehavior(QAbstractItemView::SelectRows);
  Flex->setSelectionMode(QAbstractItemView::SingleSelection);
  Flex->setFixedSize(240, 220);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setEchoMode(QLineEdit::Password);
  Text1->setMaxLength(contrasena::kLongitudMaxima);
  ui::seleccionarAlEntrar(Text1);
  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 101);
  BtnAceptar->setDefault(true);
  btnSalir = ui::boton(this, QStringLiteral("btnSalir"), 102);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &VerUsuarios::BtnAceptar_Click);
  ui::conectar(btnSalir, &QPushButton::clicked, this, &VerUsuarios::btnSalir_Click);
  ui::alElegirFila(Flex, [this](int) { Flex_Click(); });

  auto *clave = new QVBoxLayout;
  clave->addWidget(Label1);
  clave->addWidget(Text1);
  auto *botones = new QHBoxLayout;
  botones->addLayout(clave);
  botones->addStretch();
  botones->addWidget(BtnAceptar);
  botones->addWidget(btnSalir);
  auto *raiz = new QVBoxLayout(this);
  raiz->addWidget(Flex);
  raiz->addLayout(botones);

  // Form_Load
  setWindowTitle(app_.TextoMensaje(998));
  Label1->setText(app_.TextoMensaje(24));
  BtnAceptar->setText(app_.TextoMensaje(18));
  btnSalir->setText(app_.TextoMensaje(19));
  // Taken only once the widgets exist, and released with retencion_ when the window is destroyed.
  retencion_.tomar(ventanas::kPrincipal);
  Flex->setHorizontalHeaderLabels({app_.TextoMensaje(16)});
  const QStringList nombres = perfiles::usuarios(app_);
  Flex->setRowCount(int(nombres.size()));
  for (int i = 0; i < nombres.size(); ++i)
    Flex->setItem(i, 0, new QTableWidgetItem(nombres[i]));
  // The prompt shows on a row click: its place is kept while it is hidden, so
  // the window is sized for it and nothing moves when it appears.
  for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Text1),
                     static_cast<QWidget *>(BtnAceptar)}) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
    w->hide();
  }
  // At least 280×330, or larger when the layout asks for more; fixed, so the revealed prompt
  // cannot resize it.
  setFixedSize(sizeHint().expandedTo(QSize(280, 330)));
  ui::colocar(this);
}

void VerUsuarios::Flex_Click() {
  Label1->show();
  Text1->show();
  BtnAceptar->show();
  Text1->setFocus();
}

void VerUsuarios::BtnAceptar_Click() {
  // Nothing happens until a row click has revealed the prompt, or when the table has no users.
  if (BtnAceptar->isHidden() || Flex->rowCount() == 0)
    return;
  // With no current row (currentRow() gives -1), the first row is used.
  const int fila = std::max(0, Flex->currentRow());
  const QString nombre = Flex->item(fila, 0)->text();
  // The administrator's own row is refused in any capitalization, before any password is asked.
  if (nombre.compare(perfiles::kAdministrador, Qt::CaseInsensitive) == 0) {
    ui::mensaje(this, app_.TextoMensaje(1), QString::fromLatin1(ui::kTituloPrograma));
    return;
  }
  // A wrong password clears the field and keeps the list open. The check itself leaves the cursor
  // on the signed-in user, which is why the chosen row is sought only after it.
  if (!perfiles::claveAdministradorCorrecta(app_, Text1->text())) {
    Text1->clear();
    Text1->setFocus();
    return;
  }
  // When the name is no longer in the table, the cursor is already back on the signed-in user and
  // the list stays open.
  if (!perfiles::situarEnPerfil(app_, nombre))
    return;
  // The editor reads the chosen row while it is made; an editor already open
  // on another profile is closed by the registry first, which asks before a
  // profile typed and not saved is dropped. Kept, it stays, and so does the
  // list.
  app_.estado.ModoUsuario = Edicion::Cambio;
  auto *u = qobject_cast<Usuario *>(app_.ventanas().mostrar(QStringLiteral("Usuario")));
  // No editor, a new-user editor, or an editor kept on another name means the chosen user was not
  // opened, so the cursor is restored.
  if (!u || u->esNuevo() || u->perfil().usuario != nombre) {
    perfiles::volverAlUsuarioActual(app_);
    return;
  }
  // Closing moves the cursor back to the signed-in user, which the editor no longer needs.
  close();
}

void VerUsuarios::btnSalir_Click() {
  close();
}

void VerUsuarios::reject() {
  // Esc goes through close(), not a plain hide, so closeEvent restores the cursor on this path as
  // well.
  ui::atender([&] { close(); });
}

void VerUsuarios::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    perfiles::volverAlUsuarioActual(app_);
    e->accept();
  });
}
