/*
 * Builds the first-start window, together with the layout that both start windows share. The
 * constructor creates the controls, fills the language list and lays the boxes in a grid.
 * montarVentanaInicio then adds the buttons, and rotular captions everything. Choosing a language
 * reruns traducirQt and rotular. Accepting runs instalar::comprobar over formulario(). pedir turns
 * that same form into DatosInstalacion with instalar::datos only after acceptance, so the checks
 * and the data read the same boxes.
 */
#include "app/PrimeraInstalacion.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/idioma_qt.h"
#include "app/textos_inicio.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/mayusculas.h"
#include "platform/ui/texto_ajustes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto) {
  // Created with a parent, so the dialog owns the label; the object name is what findChild looks
  // up later.
  auto *l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QLineEdit *caja(QWidget *padre, const char *nombre, bool secreta, int maximo) {
  auto *e = new QLineEdit(padre);
  e->setObjectName(QString::fromLatin1(nombre));
  if (secreta)
    e->setEchoMode(QLineEdit::Password);
  // A maximum of 0 or less leaves Qt's default length in place.
  if (maximo > 0)
    e->setMaxLength(maximo);
  return e;
}
} // namespace

void montarVentanaInicio(QDialog *d, QLabel *presentacion, QGridLayout *rejilla,
                         QPushButton *&aceptar, QPushButton *&cancelar) {
  // The buttons are made here and handed back through the references, so the caller's members
  // point at them only after this call.
  aceptar = ui::boton(d, QStringLiteral("BtnAceptar"), 101);
  cancelar = ui::boton(d, QStringLiteral("BtnCancelar"), 102);
  // As the default button, Aceptar is pressed by Enter from any box.
  aceptar->setDefault(true);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(aceptar);
  botones->addWidget(cancelar);
  // Built on d, so this becomes the dialog's layout, holding the explanation, the grid and the
  // button row.
  auto *todo = new QVBoxLayout(d);
  todo->addWidget(presentacion);
  todo->addSpacing(6);
  todo->addLayout(rejilla);
  todo->addSpacing(6);
  todo->addLayout(botones);
  d->setMinimumWidth(460);
}

PrimeraInstalacion::PrimeraInstalacion(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("PrimeraInstalacion"));
  setModal(true);

  LblPresentacion = etiqueta(this, "LblPresentacion", {});
  LblPresentacion->setWordWrap(true);
  LblIdioma = etiqueta(this, "LblIdioma", {});
  CboIdioma = new QComboBox(this);
  CboIdioma->setObjectName(QStringLiteral("CboIdioma"));
  // Each language by its own name, whatever the window speaks: a Catalan
  // school on a Spanish system looks for "Català".
  for (auto [idioma, nombre] : {std::pair{1, 142}, {2, 143}, {3, 144}})
    CboIdioma->addItem(app_.mensajes().texto(idioma, nombre), idioma);
  // findData gives -1 when the setting is none of 1 to 3, and std::max turns that into the first
  // item. The currentIndexChanged signal is connected only later, so this choice does not switch
  // the language.
  CboIdioma->setCurrentIndex(std::max(0, CboIdioma->findData(app_.ajustes.IdiomaInterfaz)));
  LblExplicacionIdioma = etiqueta(this, "LblExplicacionIdioma", {});
  LblExplicacionIdioma->setWordWrap(true);
  LblCentro = etiqueta(this, "LblCentro", {});
  TCentro = caja(this, "TCentro", false, 0);
  // The name goes into datos.rpt, which holds no double quote: refused
  // where it is typed, as the settings window refuses it.
  TCentro->setValidator(new ui::TextoDeAjustes(
      TCentro,
      ui::avisarRechazo(
          this, [this](const QString &malos) { return app_.TextoParte(703, 0).arg(malos); },
          [this] { return app_.TextoMensaje(112); })));
  LblContrasena = etiqueta(this, "LblContrasena", {});
  TContrasena = caja(this, "TContrasena", true, contrasena::kLongitudMaxima);
  LblContrasena2 = etiqueta(this, "LblContrasena2", {});
  TContrasena2 = caja(this, "TContrasena2", true, contrasena::kLongitudMaxima);
  LblClave = etiqueta(this, "LblClave", {});
  TClave = caja(this, "TClave", true, contrasena::kLongitudClaveAcceso);
  LblClave2 = etiqueta(this, "LblClave2", {});
  TClave2 = caja(this, "TClave2", true, contrasena::kLongitudClaveAcceso);
  for (QLineEdit *e : {TClave, TClave2})
    e->setValidator(new ui::Mayusculas(e));
  LblExplicacion = etiqueta(this, "LblExplicacion", {});
  LblExplicacion->setWordWrap(true);

  auto *rejilla = new QGridLayout;
  int fila = 0;
  LblIdioma->setBuddy(CboIdioma);
  rejilla->addWidget(LblIdioma, fila, 0);
  rejilla->addWidget(CboIdioma, fila++, 1);
  // The explanation spans both columns. Row 2 is a 6-pixel gap, the boxes take rows 3 to 7, and
  // LblExplicacion takes row 8.
  rejilla->addWidget(LblExplicacionIdioma, fila++, 0, 1, 2);
  rejilla->setRowMinimumHeight(fila++, 6);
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

  // This has to come before the tab order and rotular, both of which use the buttons it creates.
  montarVentanaInicio(this, LblPresentacion, rejilla, BtnAceptar, BtnCancelar);
  QWidget *orden[] = {CboIdioma, TCentro, TContrasena, TContrasena2,
                      TClave,    TClave2, BtnAceptar,  BtnCancelar};
  for (size_t k = 1; k < std::size(orden); ++k)
    setTabOrder(orden[k - 1], orden[k]);

  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &PrimeraInstalacion::BtnAceptar_Click);
  ui::conectar(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  ui::conectar(CboIdioma, &QComboBox::currentIndexChanged, this,
               &PrimeraInstalacion::CboIdioma_Click);
  // Captions are set here once and then again on each change of language.
  rotular();
  ui::colocar(this);
}

void PrimeraInstalacion::rotular() {
  auto parte = [this](int i) { return app_.TextoParte(inicio::kMensaje, i); };
  auto m = [this](int n) { return app_.TextoMensaje(n); };
  setWindowTitle(parte(inicio::Titulo));
  LblPresentacion->setText(parte(inicio::Presentacion));
  LblIdioma->setText(m(1120));
  LblExplicacionIdioma->setText(m(1121));
  LblCentro->setText(m(139));
  LblContrasena->setText(m(24));
  LblContrasena2->setText(m(884));
  LblClave->setText(m(15));
  LblClave2->setText(parte(inicio::RepetirClaveAcceso));
  LblExplicacion->setText(parte(inicio::ExplicacionClave));
  BtnAceptar->setText(m(18));
  BtnCancelar->setText(m(172));
  // The window fits the captions of the language.
  adjustSize();
}

void PrimeraInstalacion::CboIdioma_Click(int indice) {
  const int idioma = CboIdioma->itemData(indice).toInt();
  // Data outside 1 to 3, or the language already in use, is ignored, so traducirQt runs only on a
  // real change.
  if (idioma < 1 || idioma > 3 || idioma == app_.ajustes.IdiomaInterfaz)
    return;
  // The setting changes at once and stays changed even if the window is cancelled afterwards.
  app_.ajustes.IdiomaInterfaz = idioma;
  traducirQt(app_);
  rotular();
}

instalar::Formulario PrimeraInstalacion::formulario() const {
  // The fields follow instalar::Formulario's order: the centre, the password and its repeat, then
  // the key and its repeat.
  return {TCentro->text(), TContrasena->text(), TContrasena2->text(), TClave->text(),
          TClave2->text()};
}

void PrimeraInstalacion::BtnAceptar_Click() {
  // An empty result means every check passed. Otherwise fallo holds the message part, the object
  // name of the box at fault and whether the pair is to be emptied.
  const auto fallo = instalar::comprobar(formulario());
  if (!fallo) {
    accept();
    return;
  }
  ui::mensaje(this, app_.TextoParte(inicio::kMensaje, fallo->texto), windowTitle(),
              ui::Icono::Exclamacion);
  // The box is found by the object name given in caja, so fallo->control must match one of those
  // names.
  auto *caja = findChild<QLineEdit *>(fallo->control);
  if (fallo->vaciarPar) {
    caja->clear();
    (caja == TContrasena ? TContrasena2 : TClave2)->clear();
  }
  caja->setFocus();
}

bool PrimeraInstalacion::pedir(DatosInstalacion &d) {
  // The focus goes to the centre box, although the language list comes first in the tab order.
  TCentro->setFocus();
  if (exec() != QDialog::Accepted)
    return false;
  // d is written only on acceptance, so a cancelled window leaves the caller's data as it was.
  d = instalar::datos(formulario());
  return true;
}
