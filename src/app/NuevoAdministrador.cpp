/*
 * Builds the modal window that pedir opens when the users file has to be rebuilt with a new
 * administrator. The constructor makes masked boxes and labels, lays them out with
 * montarVentanaInicio, chains the tab order and takes every caption from the message texts.
 * BtnAceptar_Click accepts the window only when every check passes. pedir then returns the first
 * password box, without writing anything.
 */
#include "app/NuevoAdministrador.h"
#include "app/PrimeraInstalacion.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/textos_inicio.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/mayusculas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NuevoAdministrador::NuevoAdministrador(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("NuevoAdministrador"));
  setModal(true);
  auto etiqueta = [this](const char *nombre) {
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
  };
  // Every box masks its text, since all three hold secrets.
  auto caja = [this](const char *nombre, int maximo) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(maximo);
    return e;
  };
  LblPresentacion = etiqueta("LblPresentacion");
  LblPresentacion->setWordWrap(true);
  LblClave = etiqueta("LblClave");
  // The key box is given the same length and the same ui::Mayusculas validator as the key boxes of
  // PrimeraInstalacion, so a key typed here is entered as it was at installation.
  TClave = caja("TClave", contrasena::kLongitudClaveAcceso);
  TClave->setValidator(new ui::Mayusculas(TClave));
  LblContrasena = etiqueta("LblContrasena");
  TContrasena = caja("TContrasena", contrasena::kLongitudMaxima);
  LblContrasena2 = etiqueta("LblContrasena2");
  TContrasena2 = caja("TContrasena2", contrasena::kLongitudMaxima);

  auto *rejilla = new QGridLayout;
  int fila = 0;
  for (auto [l, e] : {std::pair{LblClave, TClave},
                      {LblContrasena, TContrasena},
                      {LblContrasena2, TContrasena2}}) {
    // Each label is its box's buddy, so the label's mnemonic focuses the box; fila numbers the
    // rows 0 to 2.
    l->setBuddy(e);
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(e, fila++, 1);
  }
  rejilla->setColumnStretch(1, 1);
  // This call creates BtnAceptar and BtnCancelar, so it must come before the tab order and the
  // captions that use them.
  montarVentanaInicio(this, LblPresentacion, rejilla, BtnAceptar, BtnCancelar);
  QWidget *orden[] = {TClave, TContrasena, TContrasena2, BtnAceptar, BtnCancelar};
  // Starting at 1, each control is chained after the one before it: TClave, TContrasena,
  // TContrasena2, BtnAceptar, BtnCancelar.
  for (size_t k = 1; k < std::size(orden); ++k)
    setTabOrder(orden[k - 1], orden[k]);

  setWindowTitle(QStringLiteral("Norvi32"));
  LblClave->setText(app_.TextoMensaje(15));
  LblContrasena->setText(app_.TextoMensaje(24));
  LblContrasena2->setText(app_.TextoMensaje(884));
  BtnAceptar->setText(app_.TextoMensaje(18));
  BtnCancelar->setText(app_.TextoMensaje(172));

  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &NuevoAdministrador::BtnAceptar_Click);
  ui::conectar(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  ui::colocar(this);
}

void NuevoAdministrador::BtnAceptar_Click() {
  // A failed check is shown as a warning, and the box to retype gets the focus.
  auto decir = [this](const QString &texto, QLineEdit *caja) {
    ui::mensaje(this, texto, windowTitle(), ui::Icono::Exclamacion);
    caja->setFocus();
  };
  auto parte = [this](int i) { return app_.TextoParte(inicio::kMensaje, i); };
  // The checks run in order and the first failure stops them. A wrong key clears only the key box,
  // so the passwords already typed stay.
  if (!contrasena::claveAccesoCorrecta(TClave->text(), app_.ajustes.ClaveAcceso)) {
    TClave->clear();
    decir(app_.TextoMensaje(1144), TClave);
  } else if (TContrasena->text().isEmpty()) {
    decir(parte(inicio::ContrasenaVacia), TContrasena);
  } else if (TContrasena2->text().isEmpty()) {
    decir(parte(inicio::RepeticionContrasenaVacia), TContrasena2);
  } else if (TContrasena->text() != TContrasena2->text()) {
    // Both password boxes are cleared when they differ, because there is no telling which one was
    // mistyped.
    TContrasena->clear();
    TContrasena2->clear();
    decir(parte(inicio::ContrasenasDistintas), TContrasena);
  } else {
    accept();
  }
}

std::optional<QString> NuevoAdministrador::pedir(const QString &archivo) {
  // The file's name fills %1, and adjustSize lets the window fit the wrapped text.
  LblPresentacion->setText(app_.TextoMensaje(1143).arg(archivo));
  adjustSize();
  TClave->setFocus();
  if (exec() != QDialog::Accepted)
    return std::nullopt;
  // By now this box equals TContrasena2 and is not empty.
  return TContrasena->text();
}
