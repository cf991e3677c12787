// The catalogue editor's references tab, the deletion of the document shown
// and the opening of the renumbering window.
#include "catalogue/IntroLibros.h"
#include "catalogue/documentos.h"
#include "catalogue/panel_referencias.h"
#include "catalogue/referencias.h"

#include "app/aplicacion.h"
#include "platform/ui/cuadros.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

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
