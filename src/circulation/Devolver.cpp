/*
 * Builds the return-or-renew window for the document in DocumentoActual. It picks its mode from
 * Proposito once, at construction, and fills the borrower, document, due-date and fine labels from
 * circulacion::vistaDevolucion. The Visto read then is what both buttons hand to the engine, so a
 * save acts on the loan as shown, not on what the state says later. A successful return makes the
 * document and borrower current and, when the document has reservations, hands over to the
 * reservations window. Each button, Esc and the title bar all end in close(), whose closeEvent
 * releases the prompt once and resumes it if it is still showing.
 */
#include "circulation/Devolver.h"
#include "circulation/nLibros.h"

#include "app/aplicacion.h"
#include "circulation/devolucion.h"
#include "circulation/etiquetas_documento.h"
#include "circulation/prestamos.h"
#include "platform/texto/fechas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "shared/Calendar2.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

Devolver::Devolver(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Devolver"));
  // Closing deletes the window, so each opening builds a new one and reads the state again in this
  // constructor.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // Sizes are given in twips and turned into pixels by ui::px, as are the cajaTwips boxes below;
  // the window cannot be resized.
  setFixedSize(ui::px(7200), ui::px(5580));
  auto marco = [this](const char *nombre, int mensaje, int y, int alto) {
    auto *g = new QGroupBox(app_.TextoMensaje(mensaje), this);
    g->setObjectName(QLatin1String(nombre));
    g->setGeometry(ui::cajaTwips(120, y, 6960, alto));
    return g;
  };
  auto etiqueta = [](QWidget *padre, const char *nombre, bool negrita) {
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setTextFormat(Qt::PlainText); // names and fines as stored, never markup
    QFont f = l->font();
    f.setBold(negrita);
    l->setFont(f);
    return l;
  };
  FrLibro = marco("FrLibro", 87, 60, 2280);
  // The document block draws inside FrLibro from x 160, y 300 twips and is 6640 wide, which leaves
  // 160 twips on each side of the 6960-wide frame.
  circulacion::EtiquetasDocumento bloque(FrLibro, 160, 300, 6640);
  LTitulo = bloque.LTitulo;
  LSubtitulo = bloque.LSubtitulo;
  LTOriginal = bloque.LTOriginal;
  LAutores = bloque.LAutores;
  LRegistro = bloque.LRegistro;
  FrAlumno = marco("FrAlumno", 159, 2400, 900);
  LNSocio = etiqueta(FrAlumno, "LNSocio", false);
  // Only the member number's position is fixed here; its width, and the name and course placed
  // after it, are set once the loan is read.
  LNSocio->move(ui::px(160), ui::px(300));
  LAlumnoConLibro = etiqueta(FrAlumno, "LAlumnoConLibro", true);
  LAlumnoCurso = etiqueta(FrAlumno, "LAlumnoCurso", false);
  SSFrame1 = marco("SSFrame1", 160, 3360, 840);
  LDevolver = etiqueta(SSFrame1, "LDevolver", false);
  LDevolver->setGeometry(ui::cajaTwips(160, 260, 6640, 270));
  LMulta = etiqueta(SSFrame1, "LMulta", true);
  LMulta->setGeometry(ui::cajaTwips(160, 530, 6640, 270));
  Label1 = etiqueta(this, "Label1", false);
  Label1->setText(app_.TextoMensaje(161));
  Label1->setGeometry(ui::cajaTwips(120, 4400, 4400, 300));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(ui::cajaTwips(4620, 4360, 1500, 330));
  // The filter sends left clicks on the date field to Text1_Click; see eventFilter.
  Text1->installEventFilter(this);
  // A click opens the date picker; a date can be typed as well.
  Calendar2::admitirTecleo(app_, Text1);

  BtnCancelar = ui::boton(this, QStringLiteral("BtnCancelar"), 102);
  BtnCancelar->setText(app_.TextoMensaje(19));
  BtnCancelar->setGeometry(ui::cajaTwips(3960, 4980, 1500, 480));
  BtnRenovar = ui::boton(this, QStringLiteral("BtnRenovar"), 101);
  BtnRenovar->setText(app_.TextoMensaje(162));
  BtnRenovar->setGeometry(ui::cajaTwips(5580, 4980, 1500, 480));
  BtnDevolver = ui::boton(this, QStringLiteral("BtnDevolver"), 101);
  BtnDevolver->setText(app_.TextoMensaje(163));
  // Return and renew share one place, and the load shows exactly one of them.
  BtnDevolver->setGeometry(BtnRenovar->geometry());
  ui::conectar(BtnDevolver, &QPushButton::clicked, this, &Devolver::BtnDevolver_Click);
  ui::conectar(BtnRenovar, &QPushButton::clicked, this, &Devolver::BtnRenovar_Click);
  ui::conectar(BtnCancelar, &QPushButton::clicked, this, &Devolver::BtnCancelar_Click);

  // The load.
  retencion_.tomar(ventanas::kPromptLibros);
  renovar_ = app_.estado.Proposito == Proposito::Renovacion;
  setWindowTitle(app_.TextoMensaje(renovar_ ? 164 : 158));
  Label1->setVisible(renovar_);
  Text1->setVisible(renovar_);
  BtnRenovar->setVisible(renovar_);
  BtnDevolver->setVisible(!renovar_);
  // Enter renews; in a return the return asks for its own button.
  BtnRenovar->setDefault(renovar_);
  // With autoDefault off, focusing Return or Cancel does not make that button the Enter button.
  BtnDevolver->setAutoDefault(false);
  BtnCancelar->setAutoDefault(false);

  nuli_ = app_.estado.DocumentoActual;
  // Set before the lookup so that, when vistaDevolucion finds no loan, the Visto still names this
  // document and nothing else.
  visto_.NULI = nuli_;
  const auto v = circulacion::vistaDevolucion(app_, nuli_);
  if (v) {
    // A borrower no longer on file still leaves the document, the dates and
    // a proposed renewal to act on.
    app_.estado.SocioActual = v->prestamo.NUSO;
    visto_ = v->visto;
    LNSocio->setText(v->numeroSocio);
    LNSocio->adjustSize();
    // When the number label holds text, the name starts 100 twips past its right edge. For
    // example, a label at x 10 px and 40 px wide has right() 49, so x is 50 plus px(100). With no
    // number, the name takes the number's own place.
    const int x =
        LNSocio->text().isEmpty() ? LNSocio->x() : LNSocio->geometry().right() + 1 + ui::px(100);
    LAlumnoConLibro->setText(v->nombre);
    // The name fills what is left of the frame after x, less a 160-twip right margin; the course
    // line below uses the same x and width.
    LAlumnoConLibro->setGeometry(x, ui::px(300), FrAlumno->width() - x - ui::px(160), ui::px(270));
    LAlumnoCurso->setText(v->curso);
    LAlumnoCurso->setGeometry(x, ui::px(570), LAlumnoConLibro->width(), ui::px(270));
    bloque.mostrar(v->documento);
    LDevolver->setText(v->devolucion);
    LMulta->setText(v->multa);
    if (renovar_)
      Text1->setText(texto::fecha(v->renovacion));
  }
  // This also hides the course line when no loan was found, since its text was never set.
  LAlumnoCurso->setVisible(!LAlumnoCurso->text().isEmpty());
  ui::colocar(this);
  if (renovar_)
    Text1->setFocus();
}

bool Devolver::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // Only a left-button release on the date field is caught and consumed; every other event
        // goes to QDialog's filter.
        if (o == Text1 && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
          Text1_Click();
          return true;
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void Devolver::Text1_Click() {
  // The field is hidden in a return, so the picker opens only when renewing.
  if (renovar_)
    Calendar2::Elegir(app_, Text1);
}

void Devolver::avisar(const QString &texto) {
  ui::mensaje(this, texto, windowTitle(), ui::Icono::Critico);
}

void Devolver::BtnDevolver_Click() {
  // A refusal or failure keeps the window open with its text shown.
  const circulacion::Resultado r = circulacion::devolver(app_, visto_);
  if (!r.hecho()) {
    avisar(r.texto);
    return;
  }
  // The returned document and its borrower become current before the reservations window is shown.
  app_.estado.DocumentoActual = nuli_;
  app_.estado.SocioActual = visto_.NUSO;
  // Only when the document has reservations does the reservations window open and the prompt
  // close; otherwise the prompt carries on through closeEvent.
  if (circulacion::tieneReservas(app_.conexion(), nuli_)) {
    app_.ventanas().mostrar(ventanas::kReservas);
    // The reservations window takes over from the prompt.
    if (QWidget *n = app_.ventanas().abierta(ventanas::kPromptLibros))
      n->close();
  }
  close();
}

void Devolver::BtnRenovar_Click() {
  // BtnRenovar is hidden in a return, and a click that still arrives does nothing.
  if (!renovar_)
    return;
  const QDate vence = texto::leerFecha(Text1->text());
  // A date equal to app_.hoy() passes; the day before, or text that does not read as a date, is
  // refused.
  if (!vence.isValid() || vence < app_.hoy()) {
    // No second message is shown when Calendar2::avisada reports one already given for this field;
    // focus goes back to it either way.
    if (!Calendar2::avisada(Text1))
      avisar(circulacion::textoFechaPosterior(app_));
    Text1->setFocus();
    return;
  }
  const circulacion::Resultado r = circulacion::renovar(app_, visto_, vence);
  if (!r.hecho()) {
    avisar(r.texto);
    Text1->setFocus();
    return;
  }
  close();
}

void Devolver::BtnCancelar_Click() {
  // Cancel writes nothing, and closeEvent still releases the prompt.
  close();
}

void Devolver::reject() {
  // Esc goes through close() too, so closeEvent's release and resume run for it just as for the
  // buttons.
  ui::atender([&] { close(); });
}

void Devolver::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // The flag makes the release and resume happen at most once for this window, however many
    // close events arrive.
    if (!cerrada_) {
      cerrada_ = true;
      // The prompt takes the next number, or closes when no loan is left.
      retencion_.soltar(ventanas::kPromptLibros);
      auto *p = qobject_cast<nLibros *>(app_.ventanas().abierta(ventanas::kPromptLibros));
      // close() hides a widget, so a prompt closed after a return with reservations is no longer
      // visible and is not resumed; a prompt that is not open yields nullptr from qobject_cast.
      if (p && p->isVisible())
        p->retomar();
    }
    // This calls QWidget's handler rather than QDialog's, which would call reject() and so close()
    // again.
    QWidget::closeEvent(e);
  });
}
