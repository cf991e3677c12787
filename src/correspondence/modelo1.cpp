/*
 * Lists the claim-letter models of MODELOS and acts on a click: for EditarModelos it opens the
 * model editor, and for any other purpose it mails and prints the claim of the chosen model.
 * cargar copies the purpose, member and course from the shared state at each load, and Flex_Click
 * writes them back just before it edits or claims. Each row carries the model's number in a hidden
 * column, with the table's marker for the row stored alongside it, so a click can refuse a model
 * deleted or replaced since the list was read. reclamando_ blocks clicks while a claim runs the
 * event loop.
 */
#include "correspondence/modelo1.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "correspondence/cartas.h"
#include "correspondence/comun.h"
#include "correspondence/correos.h"
#include "platform/db/tabla.h"
#include "platform/texto/fechas.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/rejilla.h"
#include "shared/Calendar2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

using ui::control;

modelo1::modelo1(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("modelo1"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(8760), ui::px(6420));

  // The frame's bold title comes from tituloEnNegrita; its children get "font-weight: normal"
  // below, so only the titles stay bold.
  SSFrame1 = control(new QGroupBox(this), "SSFrame1", 120, 60, 8520, 5520);
  ui::tituloEnNegrita(SSFrame1);
  Flex = control(new QTableWidget(SSFrame1), "Flex", 120, 360, 8280, 3120);
  Flex->setColumnCount(3);
  Flex->verticalHeader()->hide();
  Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Flex->setSelectionBehavior(QAbstractItemView::SelectRows);
  Flex->setSelectionMode(QAbstractItemView::SingleSelection);
  Flex->setStyleSheet(QStringLiteral("font-weight: normal;"));
  Frame2 = control(new QGroupBox(SSFrame1), "Frame2", 120, 3600, 4020, 1800);
  Label3 = control(new QLabel(Frame2), "Label3", 120, 300, 3780, 720);
  Label3->setWordWrap(true);
  Text3 = control(new QLineEdit(Frame2), "Text3", 120, 1140, 1500, 360);
  Frame1 = control(new QGroupBox(SSFrame1), "Frame1", 4260, 3600, 4140, 1800);
  Label1 = control(new QLabel(Frame1), "Label1", 120, 360, 3900, 600);
  Label1->setWordWrap(true);
  Command1 = control(ui::boton(Frame1, QStringLiteral("Command1"), 122), "Command1", 2280, 1080,
                     1740, 600);
  Text1 = control(new QLineEdit(this), "Text1", 120, 5700, 600, 300);
  Text1->hide();
  BtnSalir =
      control(ui::boton(this, QStringLiteral("BtnSalir"), 102), "BtnSalir", 5160, 5700, 1692, 600);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 6960, 5700,
                       1692, 600);
  // Only BtnAceptar is the default button, and no button becomes default by taking focus.
  BtnAceptar->setDefault(true);
  BtnAceptar->setAutoDefault(false);
  BtnSalir->setAutoDefault(false);
  Command1->setAutoDefault(false);
  for (QGroupBox *g : {Frame1, Frame2})
    ui::tituloEnNegrita(g);
  Label1->setStyleSheet(QStringLiteral("font-weight: normal;"));
  Label3->setStyleSheet(QStringLiteral("font-weight: normal;"));

  // The filter lets a left-button release on Text3 open the date picker (eventFilter,
  // Text3_Click).
  Text3->installEventFilter(this);
  // A click opens the date picker; a date can be typed as well.
  Calendar2::admitirTecleo(app_, Text3);
  ui::alElegirFila(Flex, [this](int f) { Flex_Click(f); });
  ui::conectar(Command1, &QPushButton::clicked, this, &modelo1::Command1_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &QDialog::close);
  // BtnAceptar shows only while the hidden Text1 holds text; cargar and Flex_Click hide it again.
  ui::conectar(Text1, &QLineEdit::textChanged, this,
               [this](const QString &t) { BtnAceptar->setVisible(!t.isEmpty()); });

  cargar();
  ui::colocar(this);
}

void modelo1::cargar() {
  // The purpose, the member and the course are the window's own from here
  // on: what the caption says is what a click claims, whatever the other
  // windows set meanwhile.
  const Estado &e = app_.estado;
  proposito_ = e.Proposito;
  socio_ = e.SocioActual;
  curso_ = e.CursoActual;
  setWindowTitle(app_.TextoMensaje(272));
  SSFrame1->setTitle(titulo());
  BtnAceptar->setText(app_.TextoMensaje(18));
  BtnSalir->setText(app_.TextoMensaje(19));
  // The printer and date frames are hidden when no printer exists or when models are only edited,
  // since no letter is then printed.
  const bool sinFecha = ui::numeroImpresoras() == 0 || proposito_ == Proposito::EditarModelos;
  Frame1->setHidden(sinFecha);
  Frame2->setHidden(sinFecha);
  Frame1->setTitle(app_.TextoMensaje(270));
  Command1->setText(app_.TextoMensaje(271));
  Label3->setText(app_.TextoMensaje(61));
  Label1->setText(ui::impresoraElegida());
  Text3->setText(texto::fecha(app_.hoy()));
  // Holds the main window while this one is open.
  retencion_.tomar(ventanas::kPrincipal);
  BtnAceptar->hide();
  rehacerLista();
}

QString modelo1::titulo() const {
  if (proposito_ == Proposito::CartaSocio)
    return app_.TextoMensaje(345) + cartas::nombreSocio(app_, socio_);
  if (proposito_ == Proposito::CartasCurso)
    return app_.TextoMensaje(376) + curso_;
  return app_.TextoMensaje(273);
}

void modelo1::cabecera() {
  // clear() also drops the header labels, so the count and labels are set again on every refill.
  Flex->clear();
  Flex->setRowCount(0);
  Flex->setColumnCount(3);
  Flex->setHorizontalHeaderLabels({app_.TextoMensaje(285), app_.TextoMensaje(286), QString()});
  QFont negrita = Flex->horizontalHeader()->font();
  negrita.setBold(true);
  Flex->horizontalHeader()->setFont(negrita);
  // Column 2 stays hidden: it holds the model's number as text and the row's marker under
  // Qt::UserRole.
  Flex->setColumnWidth(0, ui::px(7100) - 40);
  Flex->setColumnWidth(1, ui::px(985));
  Flex->setColumnHidden(2, true);
}

void modelo1::fila(const QString &resumen, const QString &tipo, qint64 numero, qint64 idModelo) {
  // Rows are appended in the table's order, which is the ModeResu index set by rehacerLista.
  const int f = Flex->rowCount();
  Flex->insertRow(f);
  Flex->setItem(f, 0, new QTableWidgetItem(resumen));
  Flex->setItem(f, 1, new QTableWidgetItem(tipo));
  auto *n = new QTableWidgetItem(QString::number(numero));
  n->setData(Qt::UserRole, idModelo);
  Flex->setItem(f, 2, n);
}

void modelo1::rehacerLista() {
  cabecera();
  db::Tabla &t = app_.tablas().MODELOS;
  t.setIndex(QStringLiteral("ModeResu"));
  // An empty table leaves only the header.
  if (t.RecordCount() == 0)
    return;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    // A TIPO of "D" shows message 178; any other value, including an empty one, shows 179.
    const QString tipo = t.campo(QStringLiteral("TIPO")).toString() == QLatin1String("D")
                             ? app_.TextoMensaje(178)
                             : app_.TextoMensaje(179);
    fila(t.campo(QStringLiteral("RESU")).toString(), tipo,
         t.campo(QStringLiteral("NUMO")).toLongLong(), t.marcador());
  }
}

void modelo1::Flex_Click(int f) {
  // A click that comes while this window's claim is under way (a box or a
  // wait for another desk runs the event loop) would refill the rows its
  // letters are being made from.
  if (reclamando_ || f < 0 || f >= Flex->rowCount() || !Flex->item(f, 2))
    return;
  // A typed letter date that is none is refused before anything is sent.
  const QString tecleada = Text3->text().trimmed();
  // An empty date box is accepted: the claim then uses today (see the fallback after leerFecha
  // below).
  if (proposito_ != Proposito::EditarModelos && !tecleada.isEmpty() &&
      !texto::leerFecha(tecleada).isValid()) {
    // No second message when Calendar2 has already warned about this box.
    if (!Calendar2::avisada(Text3))
      ui::mensaje(this, app_.TextoMensaje(155) + tecleada, windowTitle(), ui::Icono::Exclamacion);
    Text3->setFocus();
    Text3->selectAll();
    return;
  }
  BtnAceptar->hide();
  Estado &e = app_.estado;
  // ModeloActual is set from the row before the model is checked against the table.
  e.ModeloActual = Flex->item(f, 2)->text().toLongLong();
  const qint64 idModelo = Flex->item(f, 2)->data(Qt::UserRole).toLongLong();
  if (proposito_ == Proposito::EditarModelos) {
    // A model another desk deleted since the list was read has no editor
    // to open, and one added there under its number is not the model clicked.
    if (!cartas::irAModeloListado(app_, idModelo, e.ModeloActual)) {
      perdido(Resultado::rehusar(1254, app_.TextoMensaje(1254)));
      return;
    }
    e.Proposito = proposito_;
    app_.ventanas().mostrar(QStringLiteral("AppeCartas"));
    return;
  }
  // Nothing is mailed or printed for a model gone since the list was read.
  const cartas::Eleccion elegido = cartas::modeloReclamado(app_, idModelo, e.ModeloActual);
  if (elegido.resultado.rehusado()) {
    perdido(elegido.resultado);
    return;
  }
  // A failure other than a refusal is shown as critical and leaves the list as it is.
  if (elegido.resultado.fallo()) {
    mostrar(this, elegido.resultado, app_.TextoMensaje(112), ui::Icono::Critico);
    return;
  }
  // The shared state gets the window's own purpose, member and course, so the claim acts on what
  // the caption names.
  e.Proposito = proposito_;
  e.SocioActual = socio_;
  e.CursoActual = curso_;
  reclamando_ = true;
  // Clears reclamando_ on every way out of this method, exceptions included.
  const auto fin = qScopeGuard([this] { reclamando_ = false; });
  // The e-mails first, then the letters for every member with overdue loans,
  // those who got a mail included.
  QDate fecha = texto::leerFecha(Text3->text());
  if (!fecha.isValid())
    fecha = app_.hoy();
  // The wait cursor covers only the mailing; the letters' own boxes come after it is restored.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  correos::Envio::Informe informe;
  const bool enviado = correos::reclamarPorCorreo(app_, fecha, elegido.modelo, informe);
  QApplication::restoreOverrideCursor();
  // The mail report is shown before the letters are made, so its boxes come first.
  cartas::informar(this, informe);
  mostrar(this, cartas::reclamar(app_, fecha, elegido.modelo), app_.TextoMensaje(112),
          ui::Icono::Critico);
  // One member's claim is over once the mail went out.
  if (enviado)
    close();
}

void modelo1::perdido(const Resultado &r) {
  // The list is reread before the message, so the vanished model is already gone from view.
  rehacerLista();
  mostrar(this, r, windowTitle());
}

void modelo1::Text3_Click() {
  Calendar2::Elegir(app_, Text3);
}

void modelo1::Command1_Click() {
  if (ui::elegirImpresora(this, app_.TextoMensaje(270), app_.TextoMensaje(18)))
    Label1->setText(ui::impresoraElegida());
}

bool modelo1::eventFilter(QObject *o, QEvent *e) {
  // The handler runs inside ui::atender; a left-button release on Text3 is consumed, and every
  // other event goes to QDialog's filter.
  return ui::atender(
      [&] {
        if (o == Text3 && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
          Text3_Click();
          return true;
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void modelo1::reject() {
  // Escape goes through close(), so the close path in closeEvent is taken instead of QDialog's own
  // rejection.
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void modelo1::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
