// The catalogue editor's references tab, the deletion of the document shown
// and the opening of the renumbering window.
#include "catalogue/IntroLibros.h"
#include "catalogue/documentos.h"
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

void IntroLibros::listarEnlaces() {
  List3->clear();
  List4->clear();
  for (const catalogo::Referencia &r :
       catalogo::referenciasDe(app_.conexion(), registro(), catalogo::OrdenEnlaces::Guardado)) {
    List3->addItem(r.texto);
    List4->addItem(QString::number(r.numero));
  }
}

void IntroLibros::vaciarBusqueda() {
  Text1->clear();
  Text1->setFocus();
  List1->clear();
  List2->clear();
}

// Blanks alone are no reference: nothing to look up or create.
void IntroLibros::Text1_Change() {
  BtnBuscar->setEnabled(!catalogo::textoReferencia(Text1->text()).isEmpty());
}

void IntroLibros::BtnBuscar_Click() {
  const QString t = catalogo::textoReferencia(Text1->text());
  if (t.isEmpty())
    return;
  List1->clear();
  List2->clear();
  db::Conexion &c = app_.conexion();
  if (!catalogo::referenciaExacta(c, t)) {
    const QString T = t.toUpper();
    const QString pregunta = msg(122) + T + QLatin1Char(' ') + msg(425) + QStringLiteral(". ") +
                             msg(123) + T + QLatin1Char(' ') + msg(314) + QLatin1Char('.');
    if (ui::mensaje(this, pregunta, msg(ui::kMensajeAtencion), ui::Icono::Pregunta,
                    ui::Botones::SiNo) == ui::Respuesta::Si) {
      catalogo::crearYEnlazar(c, registro(), t);
      listarEnlaces();
      vaciarBusqueda();
      BtnBuscar->setEnabled(false);
      return;
    }
  }
  const catalogo::Listado l = catalogo::referenciasQueEmpiezan(c, t);
  for (const catalogo::Referencia &r : l.filas) {
    List1->addItem(r.texto);
    List2->addItem(QString::number(r.numero));
  }
  if (l.hastaElFinal)
    Text1->setFocus();
  else
    BtnBuscar->setEnabled(false);
}

void IntroLibros::List1_Click(int fila) {
  if (fila < 0 || fila >= List1->count())
    return;
  const qint64 nuli = registro();
  app_.estado.DocumentoActual = nuli;
  const QString s = List1->item(fila)->text();
  const catalogo::ResultadoEnlace r = catalogo::enlazar(app_.conexion(), nuli, s);
  switch (r.estado) {
  case catalogo::Enlace::NoExiste:
    return;
  case catalogo::Enlace::Hecho:
    listarEnlaces();
    vaciarBusqueda();
    return;
  case catalogo::Enlace::YaEnlazada:
    ui::mensaje(this, msg(320) + texto(1) + msg(321) + texto(3) + msg(322) + s.toUpper(),
                msg(ui::kMensajeAtencion), ui::Icono::Exclamacion);
    Text1->setFocus();
    Text1->clear();
    return;
  }
}

void IntroLibros::List3_Click() {
  BtnEliminarR->show();
}

void IntroLibros::BtnEliminarR_Click() {
  const int fila = List3->currentRow();
  if (fila < 0 || fila >= List4->count())
    return;
  if (ui::mensaje(this, msg(124) + List3->item(fila)->text().toUpper() + QLatin1Char('?'),
                  windowTitle(), ui::Icono::Exclamacion, ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  catalogo::desenlazar(app_.conexion(), registro(), List4->item(fila)->text().toLongLong());
  // From the table, not by removing the row: the lists never drift from it.
  listarEnlaces();
  BtnEliminarR->hide();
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
  const qint64 nuli = registro();
  // Refused before the question: the answer could not be carried out.
  if (const int m = catalogo::impedimentoBorrado(app_, nuli)) {
    ui::mensaje(this, msg(m), windowTitle(), ui::Icono::Exclamacion);
    return;
  }
  if (ui::mensaje(this, msg(295) + texto(1).toUpper() + QLatin1Char('?'), windowTitle(),
                  ui::Icono::Pregunta, ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  const catalogo::Borrado b = catalogo::borrarDocumento(app_, nuli);
  switch (b.estado) {
  case catalogo::Borrado::Rechazado:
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
  if (QWidget *w = app_.ventanas().ventana(QStringLiteral("CambiarRegistro"))) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

void IntroLibros::numeroCambiado(qint64 nuevo) {
  const QString n = QString::number(nuevo);
  Text[0]->setText(n);
  cambios_.fijar(Text[0]);
  Label12->setText(n);
  Label13->setText(n);
  LRegistro->setText(msg(98) + QStringLiteral(": ") + n);
}
