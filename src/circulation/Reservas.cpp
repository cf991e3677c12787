/*
 * Lists the reservers of the document in DocumentoActual and lets the librarian lend it to one or
 * delete one reservation. cargar fills the grid and filas_ in the same order, so one row index
 * picks the same reservation in both. A click or arrow move records the choice in elegida_ and in
 * the shared SocioActual and CursoActual, and the two action buttons act on that choice. A
 * successful lend hands the new loan to the Comprobar window and closes this one.
 */
#include "circulation/Reservas.h"

#include "app/aplicacion.h"
#include "circulation/Comprobar.h"
#include "circulation/devolucion.h"
#include "circulation/etiquetas_documento.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/rejilla.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

Reservas::Reservas(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app) {
  setObjectName(QStringLiteral("Reservas"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(7200), ui::px(5040));
  Frame1 = new QGroupBox(app_.TextoMensaje(378), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(120, 60, 6960, 4260));
  // The document block needs Frame1 as its parent, so it is built only after Frame1 exists; the
  // optional lets it be created here instead of in the initializer list.
  bloque_.emplace(Frame1, 160, 300, 6640);
  LTitulo = bloque_->LTitulo;
  LSubtitulo = bloque_->LSubtitulo;
  LTOriginal = bloque_->LTOriginal;
  LAutores = bloque_->LAutores;
  LRegistro = bloque_->LRegistro;
  Flex = new QTableWidget(Frame1);
  Flex->setObjectName(QStringLiteral("Flex"));
  Flex->setGeometry(ui::cajaTwips(160, 1680, 6640, 2400));
  Flex->setColumnCount(4);
  Flex->verticalHeader()->hide();
  Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Flex->setSelectionBehavior(QAbstractItemView::SelectRows);
  Flex->setSelectionMode(QAbstractItemView::SingleSelection);
  Flex->setHorizontalHeaderLabels({app_.TextoMensaje(350), app_.TextoMensaje(349), {}, {}});
  QFont negrita = Flex->horizontalHeader()->font();
  negrita.setBold(true);
  Flex->horizontalHeader()->setFont(negrita);
  Flex->setColumnWidth(0, ui::px(3600));
  Flex->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  Flex->setColumnHidden(2, true); // the member's number
  Flex->setColumnHidden(3, true); // the reservation's course key
  ui::alElegirFila(Flex, [this](int fila) { Flex_Click(fila); });
  // Moving through the reservers with the arrows chooses one as a click does.
  ui::conectar(Flex, &QTableWidget::currentCellChanged, this,
               [this](int fila, int, int anterior, int) {
                 // Only moves to a new row while the grid has focus count. Current-cell changes
                 // made by code while focus is elsewhere, and moves between columns of one row,
                 // choose nothing.
                 if (fila != anterior && Flex->hasFocus())
                   Flex_Click(fila);
               });

  BtnPrestarlo = ui::boton(this, QStringLiteral("BtnPrestarlo"), 110);
  BtnPrestarlo->setText(app_.TextoMensaje(379));
  BtnPrestarlo->setGeometry(ui::cajaTwips(2340, 4440, 1500, 480));
  // Prestarlo is the default button, yet it stays disabled until a row is chosen.
  BtnPrestarlo->setDefault(true);
  BtnEliminar = ui::boton(this, QStringLiteral("BtnEliminar"), 111);
  BtnEliminar->setText(app_.TextoMensaje(119));
  BtnEliminar->setGeometry(ui::cajaTwips(3960, 4440, 1500, 480));
  BtnEliminar->setAutoDefault(false);
  BtnSalir = ui::boton(this, QStringLiteral("BtnSalir"), 102);
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnSalir->setGeometry(ui::cajaTwips(5580, 4440, 1500, 480));
  BtnSalir->setAutoDefault(false);
  ui::conectar(BtnPrestarlo, &QPushButton::clicked, this, &Reservas::BtnPrestarlo_Click);
  ui::conectar(BtnEliminar, &QPushButton::clicked, this, &Reservas::BtnEliminar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &Reservas::BtnSalir_Click);

  setWindowTitle(app_.TextoMensaje(377));
  cargar();
  ui::colocar(this);
}

void Reservas::cargar() {
  // Reads the shared current document on every load, so reloading for another returned document
  // replaces the list; elegir(false) then drops any earlier choice.
  nuli_ = app_.estado.DocumentoActual;
  bloque_->mostrar(circulacion::bloqueDocumento(app_, nuli_));
  filas_ = circulacion::reservasDe(app_, nuli_);
  Flex->clearContents();
  Flex->setRowCount(int(filas_.size()));
  for (int i = 0; i < int(filas_.size()); ++i) {
    const circulacion::Reserva &r = filas_[size_t(i)];
    const QString celdas[] = {r.APEL, r.NOMB, QString::number(r.NUSO), r.CURS};
    for (int j = 0; j < 4; ++j)
      Flex->setItem(i, j, new QTableWidgetItem(celdas[j]));
  }
  elegir(false);
}

// Turning the choice off also forgets elegida_ and the grid selection, so the buttons and the
// index never disagree.
void Reservas::elegir(bool si) {
  BtnPrestarlo->setEnabled(si);
  BtnEliminar->setEnabled(si);
  if (!si) {
    elegida_ = -1;
    Flex->clearSelection();
  }
}

void Reservas::avisar(const QString &texto) {
  ui::mensaje(this, texto, windowTitle(), ui::Icono::Critico);
}

void Reservas::Flex_Click(int fila) {
  // Rows outside filas_, such as -1 for no current row, are ignored.
  if (fila < 0 || fila >= int(filas_.size()))
    return;
  elegida_ = fila;
  app_.estado.SocioActual = filas_[size_t(fila)].NUSO;
  app_.estado.CursoActual = filas_[size_t(fila)].CURS;
  elegir(true);
}

void Reservas::BtnPrestarlo_Click() {
  if (elegida_ < 0)
    return;
  const circulacion::Reserva r = filas_[size_t(elegida_)];
  const circulacion::Resultado res =
      circulacion::prestarReservado(app_, circulacion::vistoLibre(nuli_, r.NUSO), r.CURS);
  // A failed lend shows the engine's text and leaves the list and the choice as they were.
  if (!res.hecho()) {
    avisar(res.texto);
    return;
  }
  // The new loan in the who-has-it box, which closes itself in this context.
  app_.estado.Contexto = Contexto::Reserva;
  if (auto *c = qobject_cast<Comprobar *>(app_.ventanas().mostrar(ventanas::kComprobar))) {
    // Dates start as today and the proposed due date and are replaced by the stored loan's FEPE
    // and FEDE when prestamoDe finds it. If the shown window is not a Comprobar, nothing is filled
    // in.
    QDate prestado = app_.hoy(), vence = circulacion::vencimientoPropuesto(app_);
    if (const auto p = circulacion::prestamoDe(app_.conexion(), nuli_)) {
      prestado = p->FEPE;
      vence = p->FEDE;
    }
    c->mostrarPrestamo(circulacion::lineasSocio(app_, r.NOMB, r.APEL, r.NUSO, r.CURS),
                       circulacion::lineasFechas(app_, prestado, vence));
  }
  close();
}

void Reservas::BtnEliminar_Click() {
  if (elegida_ < 0)
    return;
  const circulacion::Resultado res =
      circulacion::borrarReserva(app_, nuli_, filas_[size_t(elegida_)].NUSO);
  if (!res.hecho()) {
    avisar(res.texto);
    return;
  }
  // filas_ and the grid lose the same index, which keeps them aligned. The choice is cleared
  // because its row is gone, and the window closes once no reserver remains.
  filas_.erase(filas_.begin() + elegida_);
  Flex->removeRow(elegida_);
  elegir(false);
  if (filas_.empty())
    close();
}

void Reservas::BtnSalir_Click() {
  close();
}

void Reservas::reject() {
  // Esc goes through close(), so closeEvent runs and the dialog deletes itself.
  ui::atender([&] { close(); });
}

// A return opens it beside whatever else is open and it holds nothing: its
// closing gives back no window, the main window least of all, which a loan
// road may be holding.
void Reservas::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
