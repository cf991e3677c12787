#include "app/PrimeraInstalacion.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/textos_inicio.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/mayusculas.h"
#include "platform/ui/texto_ajustes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto) {
  auto *l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QLineEdit *caja(QWidget *padre, const char *nombre, bool secreta, int maximo) {
  auto *e = new QLineEdit(padre);
  e->setObjectName(QString::fromLatin1(nombre));
  if (secreta)
    e->setEchoMode(QLineEdit::Password);
  if (maximo > 0)
    e->setMaxLength(maximo);
  return e;
}
} // namespace

PrimeraInstalacion::PrimeraInstalacion(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("PrimeraInstalacion"));
  setModal(true);
  auto parte = [this](int i) { return app_.TextoParte(inicio::kMensaje, i); };
  auto m = [this](int n) { return app_.TextoMensaje(n); };
  setWindowTitle(parte(inicio::Titulo));

  LblPresentacion = etiqueta(this, "LblPresentacion", parte(inicio::Presentacion));
  LblPresentacion->setWordWrap(true);
  LblCentro = etiqueta(this, "LblCentro", m(139));
  TCentro = caja(this, "TCentro", false, 0);
  // The name goes into datos.rpt, which holds no double quote: refused
  // where it is typed, as the settings window refuses it.
  TCentro->setValidator(new ui::TextoDeAjustes(
      TCentro,
      ui::avisarRechazo(
          this, [this](const QString &malos) { return app_.TextoParte(703, 0).arg(malos); },
          [this] { return app_.TextoMensaje(112); })));
  LblContrasena = etiqueta(this, "LblContrasena", m(24));
  TContrasena = caja(this, "TContrasena", true, contrasena::kLongitudMaxima);
  LblContrasena2 = etiqueta(this, "LblContrasena2", m(884));
  TContrasena2 = caja(this, "TContrasena2", true, contrasena::kLongitudMaxima);
  LblClave = etiqueta(this, "LblClave", m(15));
  TClave = caja(this, "TClave", true, contrasena::kLongitudClaveAcceso);
  LblClave2 = etiqueta(this, "LblClave2", parte(inicio::RepetirClaveAcceso));
  TClave2 = caja(this, "TClave2", true, contrasena::kLongitudClaveAcceso);
  for (QLineEdit *e : {TClave, TClave2})
    e->setValidator(new ui::Mayusculas(e));
  LblExplicacion = etiqueta(this, "LblExplicacion", parte(inicio::ExplicacionClave));
  LblExplicacion->setWordWrap(true);

  auto *rejilla = new QGridLayout;
  int fila = 0;
  for (auto [l, e] : {std::pair{LblCentro, TCentro},
                      {LblContrasena, TContrasena},
                      {LblContrasena2, TContrasena2},
                      {LblClave, TClave},
                      {LblClave2, TClave2}}) {
    l->setBuddy(e);
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(e, fila++, 1);
  }
  rejilla->addWidget(LblExplicacion, fila, 0, 1, 2);
  rejilla->setColumnStretch(1, 1);

  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 101);
  BtnAceptar->setText(m(18));
  BtnCancelar = ui::boton(this, QStringLiteral("BtnCancelar"), 102);
  BtnCancelar->setText(m(172));
  BtnAceptar->setDefault(true);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BtnAceptar);
  botones->addWidget(BtnCancelar);

  auto *todo = new QVBoxLayout(this);
  todo->addWidget(LblPresentacion);
  todo->addSpacing(6);
  todo->addLayout(rejilla);
  todo->addSpacing(6);
  todo->addLayout(botones);
  setMinimumWidth(460);
  QWidget *orden[] = {TCentro, TContrasena, TContrasena2, TClave, TClave2, BtnAceptar, BtnCancelar};
  for (size_t k = 1; k < std::size(orden); ++k)
    setTabOrder(orden[k - 1], orden[k]);

  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &PrimeraInstalacion::BtnAceptar_Click);
  ui::conectar(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  ui::colocar(this);
}

instalar::Formulario PrimeraInstalacion::formulario() const {
  return {TCentro->text(), TContrasena->text(), TContrasena2->text(), TClave->text(),
          TClave2->text()};
}

void PrimeraInstalacion::BtnAceptar_Click() {
  const auto fallo = instalar::comprobar(formulario());
  if (!fallo) {
    accept();
    return;
  }
  ui::mensaje(this, app_.TextoParte(inicio::kMensaje, fallo->texto), windowTitle(),
              ui::Icono::Exclamacion);
  auto *caja = findChild<QLineEdit *>(fallo->control);
  if (fallo->vaciarPar) {
    caja->clear();
    (caja == TContrasena ? TContrasena2 : TClave2)->clear();
  }
  caja->setFocus();
}

bool PrimeraInstalacion::pedir(DatosInstalacion &d) {
  TCentro->setFocus();
  if (exec() != QDialog::Accepted)
    return false;
  d = instalar::datos(formulario());
  return true;
}
