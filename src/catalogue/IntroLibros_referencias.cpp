// The catalogue editor's references tab and its header, the deletion of the
// document shown and the opening of the renumbering window.
#include "catalogue/IntroLibros.h"
#include "catalogue/documentos.h"
#include "catalogue/panel_referencias.h"
#include "catalogue/referencias.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

qint64 IntroLibros::registro() const {
  return texto(0).trimmed().toLongLong();
}

void IntroLibros::BtnBuscar_Click() {
  referencias_->buscar();
}

void IntroLibros::List1_Click(int fila) {
  referencias_->elegir(fila);
}

void IntroLibros::BtnReferenciar_Click() {
  TabStrip1->setEnabled(true);
  BtnAceptar->setEnabled(false);
  BtnOtroLibro->setEnabled(true);
  BtnReferenciar->setEnabled(false);
  Frame1[3]->show();
  TabStrip1->setCurrentIndex(3);
  MostrarReferencias();
}

void IntroLibros::BtnEliminar_Click() {
  const qint64 nuli = cargado_.fila.numero();
  // Refused before the question: the answer could not be carried out.
  if (const int m = catalogo::impedimentoBorrado(app_, nuli)) {
    ui::mensaje(this, msg(m), windowTitle(), ui::Icono::Exclamacion);
    return;
  }
  if (ui::mensaje(this, msg(295) + texto(1).toUpper() + QLatin1Char('?'), windowTitle(),
                  ui::Icono::Pregunta, ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  const catalogo::Borrado b = catalogo::borrarDocumento(app_, cargado_.fila);
  switch (b.estado) {
  case catalogo::Borrado::Rechazado:
    // Changed at another desk: its user sees it as it is now before deleting it.
    if (b.mensaje == 1201) {
      AsignarLibro();
      cambios_.fijar();
    }
    ui::mensaje(this, msg(b.mensaje), windowTitle(), ui::Icono::Exclamacion);
    return;
  case catalogo::Borrado::Error:
    ui::mensaje(this, msg(700) + QLatin1Char('\n') + b.texto, windowTitle(), ui::Icono::Critico);
    return;
  case catalogo::Borrado::Hecho:
    break;
  }
  if (!b.portadas.isEmpty())
    ui::mensaje(this, msg(689) + b.portadas.join(QStringLiteral(", ")), windowTitle(),
                ui::Icono::Exclamacion);
  if (!b.quedan) {
    close();
    return;
  }
  AsignarLibro();
  cambios_.fijar();
  BtnEliminarR->hide();
}

void IntroLibros::BtnRegistro_Click() {
  // The window reads the number box and disables the editor while it is open.
  app_.ventanas().mostrar(QStringLiteral("CambiarRegistro"));
}

void IntroLibros::numeroCambiado(qint64 nuevo) {
  const QString n = QString::number(nuevo);
  Text[0]->setText(n);
  cambios_.fijar(Text[0]);
  // The renumbering left the cursor on the document under its new number.
  const catalogo::Valores antes = cargado_.valores;
  recordarCarga();
  cargado_.valores = antes;
  cargado_.valores.texto[0] = n;
  Label12->setText(n);
  Label13->setText(n);
  LRegistro->setText(msg(98) + QStringLiteral(": ") + n);
  colocarCabecera();
}

void IntroLibros::MostrarReferencias() {
  referencias_->listarEnlaces();
  LTitulo->setText(texto(1).trimmed());
  for (const auto &[label, caja] : {std::pair{LSubtitulo, 2}, {LTOriginal, 6}}) {
    const QString t = texto(caja).trimmed();
    label->setVisible(!t.isEmpty());
    label->setText(t);
  }
  QString autores;
  for (int i : {3, 4, 5})
    if (!texto(i).trimmed().isEmpty())
      autores += texto(i).trimmed() + QStringLiteral(". ");
  LAutores->setVisible(!autores.isEmpty());
  LAutores->setText(autores);
  LRegistro->setText(texto(0));
  colocarCabecera();
}

void IntroLibros::colocarCabecera() {
  // The number keeps its right edge and takes the room its text needs (a
  // renumbering writes it with its caption); the lines give way to it.
  const int derecha = LRegistro->geometry().right();
  const int ancho = std::max(ui::px(kAnchoRegistro), LRegistro->sizeHint().width());
  LRegistro->setGeometry(derecha + 1 - ancho, LRegistro->y(), ancho, LRegistro->height());
  const int anchoLineas = LRegistro->x() - ui::px(160) - LTitulo->x();
  // The title, then the subtitle, the original title and the authors that
  // are not empty, each below the last one shown.
  int y = LTitulo->y();
  for (QLabel *l : {LTitulo, LSubtitulo, LTOriginal, LAutores}) {
    if (l != LTitulo && l->isHidden())
      continue;
    const int alto = l->heightForWidth(anchoLineas);
    l->setGeometry(l->x(), y, anchoLineas, alto > 0 ? alto : l->sizeHint().height());
    y += l->height();
  }
}
