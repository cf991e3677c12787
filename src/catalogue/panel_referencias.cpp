/*
 * Runs a document's references panel: a search box, the references found, and the references
 * already linked. Each visible list has a hidden twin that holds the reference numbers row for
 * row. Typing enables the search. A search either offers to create and link a reference no entry
 * matches exactly, or lists the entries that start with the text. Clicking a found entry links it,
 * and selecting a linked one offers to unlink it. After every change the linked lists are reloaded
 * from the database. When the document has gone meanwhile, message 1110 is shown.
 */
#include "catalogue/panel_referencias.h"

#include "app/aplicacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

namespace catalogo {

PanelReferencias::PanelReferencias(Aplicacion &app, QWidget *ventana, Controles c,
                                   OrdenEnlaces orden, Ventana v)
    : app_(app), ventana_(ventana), c_(c), orden_(orden), v_(std::move(v)) {
  // The search is enabled only while textoReferencia leaves some text, for example not for a box
  // holding blanks alone.
  ui::conectar(c_.texto, &QLineEdit::textChanged, ventana_, [this] { textoCambiado(); });
  ui::conectar(c_.buscar, &QAbstractButton::clicked, ventana_, [this] { buscar(); });
  ui::conectar(c_.halladas, &QListWidget::itemClicked, ventana_,
               [this](QListWidgetItem *i) { elegir(c_.halladas->row(i)); });
  // Selecting a linked row only turns the unlink offer on. desenlazarElegida turns it off after
  // the lists are reloaded.
  ui::conectar(c_.enlazadas, &QListWidget::itemSelectionChanged, ventana_, [this] {
    if (!c_.enlazadas->selectedItems().isEmpty())
      v_.ofrecerDesenlazar(true);
  });
  ui::conectar(c_.desenlazar, &QAbstractButton::clicked, ventana_, [this] { desenlazarElegida(); });
}

QString PanelReferencias::msg(int n) const {
  return app_.TextoMensaje(n);
}

// Row i of enlazadas and row i of numerosEnlazados describe the same reference, and unlinking
// reads the number by that row.
void PanelReferencias::listarEnlaces() {
  c_.enlazadas->clear();
  c_.numerosEnlazados->clear();
  for (const Referencia &r : referenciasDe(app_.conexion(), v_.documento().numero, orden_)) {
    c_.enlazadas->addItem(r.texto);
    c_.numerosEnlazados->addItem(QString::number(r.numero));
  }
}

void PanelReferencias::vaciarBusqueda() {
  c_.texto->clear();
  c_.texto->setFocus();
  c_.halladas->clear();
  c_.numerosHallados->clear();
}

void PanelReferencias::textoCambiado() {
  c_.buscar->setEnabled(!textoReferencia(c_.texto->text()).isEmpty());
}

void PanelReferencias::buscar() {
  const QString t = textoReferencia(c_.texto->text());
  if (t.isEmpty())
    return;
  c_.halladas->clear();
  c_.numerosHallados->clear();
  db::Conexion &c = app_.conexion();
  // With no exact match the librarian is asked first. Answering No falls through to the listing of
  // references that start with the text.
  if (!referenciaExacta(c, t)) {
    if (ui::mensaje(ventana_, v_.preguntaCrear(t.toUpper()), msg(ui::kMensajeAtencion),
                    ui::Icono::Pregunta, ui::Botones::SiNo) == ui::Respuesta::Si) {
      if (!crearYEnlazar(c, v_.documento(), t)) {
        documentoPerdido();
        return;
      }
      listarEnlaces();
      vaciarBusqueda();
      c_.buscar->setEnabled(false);
      return;
    }
  }
  const Listado l = referenciasQueEmpiezan(c, t);
  for (const Referencia &r : l.filas) {
    c_.halladas->addItem(r.texto);
    c_.numerosHallados->addItem(QString::number(r.numero));
  }
  // When the listing reports hastaElFinal, the focus returns to the text. Otherwise the search
  // stays disabled until the text changes again.
  if (l.hastaElFinal)
    c_.texto->setFocus();
  else
    c_.buscar->setEnabled(false);
}

void PanelReferencias::elegir(int fila) {
  // A stale row index, for example after the list was cleared, is ignored.
  if (fila < 0 || fila >= c_.halladas->count())
    return;
  // The optional hook runs before the link is written.
  if (v_.antesDeEnlazar)
    v_.antesDeEnlazar();
  const QString s = c_.halladas->item(fila)->text();
  const ResultadoEnlace r = enlazar(app_.conexion(), v_.documento(), s);
  switch (r.estado) {
  case Enlace::NoExiste:
    return;
  case Enlace::SinDocumento:
    documentoPerdido();
    return;
  case Enlace::Hecho:
    listarEnlaces();
    vaciarBusqueda();
    return;
  // The found list stays as it is; only the search text is cleared.
  case Enlace::YaEnlazada:
    ui::mensaje(ventana_, msg(320) + v_.titulo() + msg(321) + v_.autor() + msg(322) + s.toUpper(),
                msg(ui::kMensajeAtencion), ui::Icono::Exclamacion);
    c_.texto->setFocus();
    c_.texto->clear();
    return;
  }
}

void PanelReferencias::desenlazarElegida() {
  const int fila = c_.enlazadas->currentRow();
  // The bound is checked against the numbers list, because the number to unlink is read from it.
  if (fila < 0 || fila >= c_.numerosEnlazados->count())
    return;
  if (ui::mensaje(
          ventana_, msg(124) + c_.enlazadas->item(fila)->text().toUpper() + QLatin1Char('?'),
          ventana_->windowTitle(), ui::Icono::Exclamacion, ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  if (!desenlazar(app_.conexion(), v_.documento(),
                  c_.numerosEnlazados->item(fila)->text().toLongLong())) {
    documentoPerdido();
    return;
  }
  // From the table, not by removing the row: the lists never drift from it.
  listarEnlaces();
  v_.ofrecerDesenlazar(false);
}

void PanelReferencias::documentoPerdido() {
  ui::mensaje(ventana_, msg(1110), ventana_->windowTitle(), ui::Icono::Exclamacion);
}

} // namespace catalogo
