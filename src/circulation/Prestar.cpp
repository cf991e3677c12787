/*
 * Builds the lend-or-reserve window for the document in DocumentoActual and the member in
 * SocioActual, copying both, the operation and the finder's warning code into its own fields at
 * construction. In a school, the date field and the action button stay hidden until a course is
 * activated and, for a course whose hidden twin entry is "S", until a group and then a shift are
 * picked; elsewhere the due date is proposed at once. The action handler checks the right and the
 * date, then saves through the engine, asking again whenever the member's limit is met. A refusal
 * caused by the document's loan changing re-reads that loan and may swap the action between lend
 * and reserve. Each close redraws the record card, but only while that card shows this document.
 */
#include "circulation/Prestar.h"

#include "access/derechos.h"
#include "app/aplicacion.h"
#include "circulation/curso.h"
#include "circulation/devolucion.h"
#include "circulation/etiquetas_documento.h"
#include "circulation/ficha_prestamo.h"
#include "circulation/prestamos.h"
#include "members/socios.h"
#include "platform/texto/fechas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "shared/Calendar2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>

namespace {
// The message number shown when the user no longer has the right to lend at the moment of saving.
constexpr int kSinDerecho = 392;
// The member frame and the photo at its right, in twips.
constexpr int kAnchoMarco = 7560;
// The photo box sits 160 twips inside the member frame's right edge, starting at 7560 − 1335 − 160
// = 6065 twips.
constexpr int kAnchoFoto = 1335, kAltoFoto = 1800;

// Labels show plain text, so member names and addresses are never read as markup; negrita makes
// the label bold.
QLabel *etiqueta(QWidget *padre, const char *nombre, bool negrita = false) {
  auto *l = new QLabel(padre);
  l->setObjectName(QString::fromUtf8(nombre));
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setBold(negrita);
  l->setFont(f);
  return l;
}
} // namespace

Prestar::Prestar(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Prestar"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // Frames 7560 twips wide at x 120, plus a 120-twip right margin, give the 7800-twip width; the
  // window is fixed at that size.
  setFixedSize(ui::px(kAnchoMarco + 240), ui::px(6560));
  auto marco = [](QWidget *padre, const char *nombre, int x, int y, int ancho, int alto) {
    return ui::control(new QGroupBox(padre), nombre, x, y, ancho, alto);
  };
  SSFrame3 = marco(this, "SSFrame3", 120, 60, kAnchoMarco, 1980);
  // The block keeps 160 twips clear on each side, so it is 7560 − 320 = 7240 twips wide.
  circulacion::EtiquetasDocumento bloque(SSFrame3, 160, 300, kAnchoMarco - 320);
  LTitulo = bloque.LTitulo;
  LSubtitulo = bloque.LSubtitulo;
  LTOriginal = bloque.LTOriginal;
  LAutores = bloque.LAutores;
  // The loan names its document by the card; the number is not repeated here.
  bloque.LRegistro->hide();

  SSFrame4 = marco(this, "SSFrame4", 120, 2100, kAnchoMarco, 2160);
  LNSocio = etiqueta(SSFrame4, "LNSocio");
  LNSocio->move(ui::px(160), ui::px(300));
  LSocio = etiqueta(SSFrame4, "LSocio", true);
  LDireccion = etiqueta(SSFrame4, "LDirección");
  LDireccion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QRect foto = ui::cajaTwips(kAnchoMarco - kAnchoFoto - 160, 240, kAnchoFoto, kAltoFoto);
  Picture1 = etiqueta(SSFrame4, "Picture1");
  // Picture1 and Image1 share the photo box, and mostrarFoto shows one of them.
  Picture1->setGeometry(foto);
  Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1 = etiqueta(SSFrame4, "Image1");
  Image1->setGeometry(foto);
  Image1->setFrameShape(QFrame::Box);
  // Image1 stretches its picture to the box; Picture1 does not scale.
  Image1->setScaledContents(true);

  Frame1 = marco(this, "Frame1", 120, 4320, kAnchoMarco, 1560);
  Combo1_0 = new QComboBox(Frame1);
  Combo1_0->setObjectName(QStringLiteral("Combo1(0)"));
  Combo1_0->setEditable(true);
  // A course can be typed, but typed text is never added to the list.
  Combo1_0->setInsertPolicy(QComboBox::NoInsert);
  Combo1_0->setGeometry(ui::cajaTwips(160, 300, 2600, 345));
  Combo1_1 = new QComboBox(Frame1);
  Combo1_1->setObjectName(QStringLiteral("Combo1(1)"));
  // This is the hidden twin of the course list: its entry at each index holds the flag
  // Combo1_Click reads for the course at the same index in Combo1_0.
  Combo1_1->hide();
  SSFrame1 = marco(Frame1, "SSFrame1", 2880, 180, 4560, 620);
  for (int i = 0; i < 8; ++i) {
    auto *o = new QRadioButton(QString(QChar(u'A' + i)), SSFrame1);
    o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    // There are eight group buttons, A to H, placed 540 twips apart: the last starts at 120 + 7 ×
    // 540 = 3900 and ends at 4440, inside the 4560-wide frame.
    o->setGeometry(ui::cajaTwips(120 + i * 540, 260, 540, 300));
    ui::conectar(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    Option1[size_t(i)] = o;
  }
  SSFrame2 = marco(Frame1, "SSFrame2", 2880, 860, 4560, 620);
  for (int i = 0; i < 3; ++i) {
    auto *o = new QRadioButton(SSFrame2);
    o->setObjectName(QStringLiteral("Option2(%1)").arg(i));
    // There are three shift buttons, placed 1440 twips apart; their texts are messages 360 to 362,
    // set in the load.
    o->setGeometry(ui::cajaTwips(120 + i * 1440, 260, 1420, 300));
    ui::conectar(o, &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    Option2[size_t(i)] = o;
  }
  Label2 = etiqueta(Frame1, "Label2", true);
  Label2->setGeometry(ui::cajaTwips(160, 760, 2600, 270));
  LDevolucion = etiqueta(Frame1, "LDevolucion", true);
  LDevolucion->setGeometry(ui::cajaTwips(160, 1100, 1200, 300));
  TextDevolucion = new QLineEdit(Frame1);
  TextDevolucion->setObjectName(QStringLiteral("TextDevolucion"));
  // A click opens the date picker; a date can be typed as well.
  Calendar2::admitirTecleo(app_, TextDevolucion);
  TextDevolucion->setGeometry(ui::cajaTwips(1400, 1060, 1360, 345));
  TextDevolucion->installEventFilter(this);

  BtnAnular = ui::boton(this, QStringLiteral("BtnAnular"), 102);
  BtnAnular->setGeometry(ui::cajaTwips(kAnchoMarco - 3120, 5980, 1500, 480));
  BtnPrestar = ui::boton(this, QStringLiteral("BtnPrestar"), 110);
  BtnPrestar->setGeometry(ui::cajaTwips(kAnchoMarco - 1500 + 120, 5980, 1500, 480));
  BtnReservar = ui::boton(this, QStringLiteral("BtnReservar"), 126);
  // Lend and reserve share one place, and verAccion shows at most one of them.
  BtnReservar->setGeometry(BtnPrestar->geometry());
  BtnPrestar->setDefault(true);
  ui::conectar(Combo1_0, qOverload<int>(&QComboBox::activated), this, &Prestar::Combo1_Click);
  ui::conectar(BtnPrestar, &QPushButton::clicked, this, &Prestar::BtnPrestar_Click);
  ui::conectar(BtnReservar, &QPushButton::clicked, this, &Prestar::BtnReservar_Click);
  // Cancel goes straight to close(), so closeEvent still redraws the card.
  ui::conectar(BtnAnular, &QPushButton::clicked, this, &QDialog::close);

  // The load.
  const Estado &e = app_.estado;
  setWindowTitle(app_.TextoMensaje(313));
  SSFrame3->setTitle(app_.TextoMensaje(87));
  SSFrame4->setTitle(app_.TextoMensaje(304));
  Frame1->setTitle(app_.TextoMensaje(129));
  SSFrame1->setTitle(app_.TextoMensaje(316));
  SSFrame2->setTitle(app_.TextoMensaje(317));
  for (int i = 0; i < 3; ++i)
    Option2[size_t(i)]->setText(app_.TextoMensaje(360 + i));
  LDevolucion->setText(app_.TextoMensaje(805));
  Label2->setText(app_.TextoMensaje(318));
  BtnPrestar->setText(app_.TextoMensaje(379));
  BtnReservar->setText(app_.TextoMensaje(424));
  BtnAnular->setText(app_.TextoMensaje(19));
  retencion_.tomar(ventanas::kFicha);
  // The operation, document and member are copied now, so later changes to the state do not reach
  // this window.
  reservar_ = e.TipoOperacion == TipoOperacion::Reservar;
  nuli_ = e.DocumentoActual;
  nuso_ = e.SocioActual;
  // This is the document's loan as it stands at opening; it changes only in seguirAlDocumento.
  prestamo_ = circulacion::prestamoDe(app_.conexion(), nuli_);
  // The finder's decision: the loans its warning named, when the librarian
  // lent anyway; otherwise the member was below the limit.
  const int codigo = e.AvisoPrestamo % 10;
  // For example, AvisoPrestamo 13 gives codigo 3, and with PrestamosSocio 4 aceptados_ becomes 3;
  // any code whose last digit is not 1 or 3 leaves -1.
  aceptados_ = codigo == 1 || codigo == 3 ? e.PrestamosSocio - 1 : -1;

  circulacion::BloqueDocumento b = circulacion::bloqueDocumento(app_, nuli_);
  // The register number is blanked before the block is shown, and its label is hidden again
  // afterwards.
  b.registro.clear();
  bloque.mostrar(b);
  bloque.LRegistro->hide();
  mostrarSocio();

  const bool colegio = app_.ajustes.EsColegio == QLatin1String("S");
  if (colegio) {
    // Both lists are filled in step from each course pair, so one index names the same course in
    // both.
    for (const auto &[ocup, sin] : circulacion::cursos(app_.conexion())) {
      Combo1_0->addItem(ocup);
      Combo1_1->addItem(sin);
    }
    // Preselecting with setCurrentIndex does not emit activated, so Combo1_Click does not run: the
    // date and action stay hidden until the user activates a course.
    Combo1_0->setCurrentIndex(Combo1_0->count() > 0 ? 0 : -1);
    Combo1_1->setCurrentIndex(Combo1_1->count() > 0 ? 0 : -1);
  }
  // Everything the course choice controls starts hidden; the non-school branch below shows the
  // date and action again.
  SSFrame1->hide();
  SSFrame2->hide();
  verFecha(false);
  verAccion(false);
  ui::colocar(this);
  if (!colegio) {
    Combo1_0->hide();
    proponerFecha();
    verFecha(true);
    verAccion(true);
    TextDevolucion->setFocus();
  } else {
    Combo1_0->setFocus();
  }
}

void Prestar::mostrarSocio() {
  // A member that cannot be read still shows its number, with the name and address left blank.
  const auto s = socios::leer(app_.conexion(), nuso_);
  LNSocio->setText(QString::number(nuso_));
  LNSocio->adjustSize();
  // The name starts 100 twips past the number's right edge and stops before the photo; its width
  // is 7560 − 1335 − 320 = 5905 twips less that start.
  const int x = LNSocio->geometry().right() + 1 + ui::px(100);
  const int anchoTexto = ui::px(kAnchoMarco - kAnchoFoto - 320) - x;
  LSocio->setText(s ? s->NOMB + QLatin1Char(' ') + s->APEL : QString());
  LSocio->setGeometry(x, LNSocio->y(), anchoTexto, LNSocio->height());
  LDireccion->setText(s ? socios::direccion(*s) : QString());
  // The address runs below the name, down to 120 twips above the frame's bottom.
  const int y = LSocio->geometry().bottom() + 1;
  LDireccion->setGeometry(x, y, anchoTexto, SSFrame4->height() - y - ui::px(120));
  mostrarFoto(nuso_);
}

void Prestar::mostrarFoto(qint64 nuso) {
  // Both places are cleared first, so no earlier picture survives a missing or unreadable file.
  Picture1->clear();
  Image1->clear();
  const QString ruta = socios::fotoPrestamo(app_, nuso);
  // A file that cannot be read as a picture leaves the place empty.
  const QPixmap imagen = ruta.isEmpty() ? QPixmap() : QPixmap(ruta);
  // A GIF, judged only by the path's extension, goes to the unscaled Picture1 and any other
  // picture to the scaled Image1; with no picture, Picture1 stays visible and empty.
  const bool gif = ruta.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
  Picture1->setVisible(imagen.isNull() || gif);
  Image1->setVisible(!imagen.isNull() && !gif);
  if (imagen.isNull())
    return;
  (gif ? Picture1 : Image1)->setPixmap(imagen);
}

void Prestar::verFecha(bool ver) {
  for (QWidget *w : {static_cast<QWidget *>(LDevolucion), static_cast<QWidget *>(Label2),
                     static_cast<QWidget *>(TextDevolucion)})
    w->setVisible(ver);
}

void Prestar::verAccion(bool ver) {
  // Shows the one button that matches reservar_, or neither when ver is false.
  BtnPrestar->setVisible(ver && !reservar_);
  BtnReservar->setVisible(ver && reservar_);
}

void Prestar::proponerFecha() {
  TextDevolucion->setText(texto::fecha(circulacion::vencimientoPropuesto(app_)));
}

void Prestar::Combo1_Click(int indice) {
  // The flag is read from the hidden list at the activated index; an index with no entry gives
  // empty text, which matches neither branch and leaves the frames as they were.
  const QString sin = Combo1_1->itemText(indice);
  // A course with groups hides the date and action until a shift is picked. Moving between two
  // such courses keeps the group and shift codes and their frames; only a course flagged "N"
  // clears them.
  if (sin == QLatin1String("S")) {
    verFecha(false);
    verAccion(false);
    SSFrame1->show();
  } else if (sin == QLatin1String("N")) {
    SSFrame1->hide();
    SSFrame2->hide();
    grupo_.clear();
    turno_.clear();
    verAccion(true);
    verFecha(true);
  }
  // The date is proposed again on every activation, whichever branch ran.
  proponerFecha();
}

void Prestar::Option1_Click(int indice) {
  // The shift frame appears, but the date and action wait for a shift.
  grupo_ = circulacion::codigoGrupo(indice);
  SSFrame2->show();
}

void Prestar::Option2_Click(int indice) {
  static const circulacion::Turno turnos[] = {circulacion::Turno::Dia, circulacion::Turno::Tarde,
                                              circulacion::Turno::Noche};
  // Indexes 0, 1 and 2 map to day, afternoon and night; only the three Option2 buttons call this,
  // so the index stays in range.
  turno_ = circulacion::codigoTurno(turnos[indice]);
  verFecha(true);
  TextDevolucion->setFocus();
  verAccion(true);
}

QString Prestar::claveCurso() const {
  // Outside a school the key is empty. In a school it is the course text followed by the group and
  // shift codes, which are both empty for a course without groups, so the key is the course text
  // alone.
  if (app_.ajustes.EsColegio != QLatin1String("S"))
    return {};
  return Combo1_0->currentText() + grupo_ + turno_;
}

bool Prestar::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // Only a left-button release on the date field is caught and consumed; every other event
        // goes to QDialog's filter.
        if (o == TextDevolucion && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
          TextDevolucion_Click();
          return true;
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void Prestar::TextDevolucion_Click() {
  // The picker opens for a lend and for a reservation alike.
  Calendar2::Elegir(app_, TextDevolucion);
}

bool Prestar::puedeGuardar() {
  // The right is read at the press: it may have been withdrawn meanwhile.
  if (acceso::puedePrestar(app_))
    return true;
  ui::mensaje(this, app_.TextoMensaje(kSinDerecho), windowTitle(), ui::Icono::Critico);
  return false;
}

bool Prestar::escrito(const Resultado &r) {
  // A failure is shown under the program's title, and a refusal under the window's title with the
  // critical icon; any other result counts as written.
  if (r.fallo())
    ui::mensaje(this, r.texto, QString::fromLatin1(ui::kTituloPrograma));
  else if (r.rehusado())
    ui::mensaje(this, r.texto, windowTitle(), ui::Icono::Critico);
  return !r.fallo() && !r.rehusado();
}

void Prestar::BtnPrestar_Click() {
  // Returns at once when the window is reserving, when the button is hidden because a course,
  // group or shift is still to be picked, or when the right to lend is gone.
  if (reservar_ || BtnPrestar->isHidden() || !puedeGuardar())
    return;
  const QDate vence = texto::leerFecha(TextDevolucion->text());
  // A date equal to app_.hoy() passes; an earlier date or unreadable text is refused and the field
  // gets the focus back.
  if (!vence.isValid() || vence < app_.hoy()) {
    ui::mensaje(this, circulacion::textoFechaPosterior(app_), windowTitle(), ui::Icono::Critico);
    TextDevolucion->setFocus();
    return;
  }
  auto r = circulacion::prestar(app_, circulacion::vistoLibre(nuli_, nuso_, aceptados_), vence,
                                claveCurso());
  // Another desk lent to the member meanwhile: the warning's question is
  // asked now, and No ends the loan as it does there.
  while (r.mensaje == circulacion::kLimiteAlcanzado) {
    // No closes the window with nothing written. Yes retries with the count taken from the
    // result's first part, and the loop asks again if the limit is met once more.
    if (ui::mensaje(this, r.texto, app_.TextoMensaje(ui::kMensajeAtencion), ui::Icono::Pregunta,
                    ui::Botones::SiNo) != ui::Respuesta::Si) {
      close();
      return;
    }
    aceptados_ = r.partes.value(0).toInt();
    r = circulacion::prestar(app_, circulacion::vistoLibre(nuli_, nuso_, aceptados_), vence,
                             claveCurso());
  }
  // escrito shows why nothing was written, then seguirAlDocumento adjusts the window when the
  // refusal concerned the document's loan.
  if (!escrito(r)) {
    seguirAlDocumento(r);
    return;
  }
  // Hiding the button makes any later press stop at the guard above while the window closes.
  BtnPrestar->hide();
  // The card is redrawn first, then its result row is marked; both do nothing when the card is
  // closed or shows another document.
  redibujarFicha();
  marcarFila();
  close();
}

void Prestar::BtnReservar_Click() {
  if (!reservar_ || BtnReservar->isHidden() || !puedeGuardar())
    return;
  // The reservation is tied to prestamo_, the loan read at opening or after a change.
  const auto r = circulacion::reservar(app_, circulacion::vistoReserva(nuli_, nuso_, prestamo_),
                                       texto::leerFecha(TextDevolucion->text()), claveCurso());
  if (!escrito(r)) {
    seguirAlDocumento(r);
    return;
  }
  // After a reservation the card is redrawn, but no result row is marked.
  BtnReservar->hide();
  redibujarFicha();
  close();
}

void Prestar::seguirAlDocumento(const Resultado &r) {
  // Another desk lent the document, or it came back, or went to someone
  // else, since this window opened: the user has been told; its action
  // becomes what the document's state allows now, and the card shows that
  // state.
  static constexpr int kCambios[] = {circulacion::kYaPrestado, circulacion::kNoPrestado,
                                     circulacion::kYaDevuelto, circulacion::kPrestadoAOtro,
                                     circulacion::kOtroPrestamo};
  // Any other refusal or failure leaves the window as it was.
  if (std::find(std::begin(kCambios), std::end(kCambios), r.mensaje) == std::end(kCambios))
    return;
  prestamo_ = circulacion::prestamoDe(app_.conexion(), nuli_);
  // For example, a lend refused because the document was lent meanwhile now finds a loan, so
  // reservar_ turns true and Reserve replaces Lend; a reservation refused because the document
  // came back finds none and turns into a lend.
  reservar_ = prestamo_.has_value();
  // The new button appears only while the date field is showing, that is, once the course, group
  // and shift choices are complete.
  verAccion(TextDevolucion->isVisibleTo(this));
  redibujarFicha();
}

circulacion::FichaPrestamo *Prestar::ficha() const {
  // dynamic_cast gives nullptr when no card is open or the open window is not a FichaPrestamo.
  auto *f = dynamic_cast<circulacion::FichaPrestamo *>(app_.ventanas().abierta(ventanas::kFicha));
  return f && f->documento() == nuli_ ? f : nullptr;
}

void Prestar::redibujarFicha() {
  if (circulacion::FichaPrestamo *f = ficha())
    f->mostrarPrestamoDe(nuli_);
}

void Prestar::marcarFila() {
  if (circulacion::FichaPrestamo *f = ficha())
    f->marcarPrestado();
}

void Prestar::reject() {
  // Esc goes through close() too, so closeEvent redraws the card for it as well.
  ui::atender([&] { close(); });
}

void Prestar::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // The card shows the document's loan as it stands now, whatever this
    // window wrote or was refused.
    redibujarFicha();
    // This calls QWidget's handler rather than QDialog's, which would call reject() and so close()
    // again.
    QWidget::closeEvent(e);
  });
}
