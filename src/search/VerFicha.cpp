/*
 * Shows one catalogue document as a record card: buscarDocumento reads a busqueda::DatosFicha into
 * datos_, mostrarDatos stacks its lines beside the cover and fills the references tab, and
 * PrestadoA then fills the contents tab and sets the loan state, warnings and height. On loading,
 * the card copies OrigenFicha and DocumentoActual into origen_ and nuli_ and acts on those
 * afterwards. Previous and next move the current row of the originating list's grid and call that
 * list's Flex_Click, which writes the new DocumentoActual for the card to read. Lending passes
 * through the shared state to the member finder.
 */
#include "search/VerFicha.h"
#include "app/frontera.h"
#include "circulation/Comprobar.h"

#include "access/Clave.h"
#include "access/derechos.h"
#include "app/aplicacion.h"
#include "platform/db/tabla.h"
#include "platform/informes/formula.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "search/datos_ficha.h"
#include "search/lista_resultados.h"
#include "search/textos_ficha.h"
#include "shared/ejecutar_informe.h"
#include "shared/imagenes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// "That document is no longer on loan: it was returned meanwhile."
constexpr int kYaNoPrestado = 1239;

QLabel *etiqueta(QWidget *padre, const char *nombre) {
  auto *l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

// A wrapping, top-left label that shows its text as plain text, so catalogue text is never read as
// markup.
QLabel *linea(QWidget *padre, const char *nombre, bool negrita = false, bool cursiva = false) {
  QLabel *l = etiqueta(padre, nombre);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setBold(negrita);
  f.setItalic(cursiva);
  l->setFont(f);
  return l;
}

} // namespace

VerFicha::VerFicha(Aplicacion &app, QWidget *padre)
    : QWidget(padre), app_(app), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("VerFicha"));
  Frame2 = new QWidget(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  LSiglas = linea(Frame2, "LSiglas", true);
  LSiglas->setAutoFillBackground(true);
  LSiglas->setMinimumHeight(ui::px(700));
  LRegistro = etiqueta(Frame2, "LRegistro");
  QFont negrita = LRegistro->font();
  negrita.setBold(true);
  LRegistro->setFont(negrita);
  LRegistro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1 = etiqueta(Frame2, "Label1");
  Label1->hide();
  // The registration number stands at the right end of the band, over it.
  auto *banda = new QGridLayout(Frame2);
  banda->setContentsMargins(0, 0, 0, 0);
  banda->addWidget(LSiglas, 0, 0);
  banda->addWidget(LRegistro, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
  LRegistro->setContentsMargins(0, 0, ui::px(120), 0);
  banda->addWidget(Label1, 1, 0);

  TabStrip1 = new QTabWidget(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  Frame1_0 = new QWidget;
  Frame1_0->setObjectName(QStringLiteral("Frame1(0)"));
  Frame1_1 = new QWidget;
  Frame1_1->setObjectName(QStringLiteral("Frame1(1)"));
  Frame1_2 = new QWidget;
  Frame1_2->setObjectName(QStringLiteral("Frame1(2)"));
  for (QWidget *w : {Frame1_0, Frame1_1, Frame1_2})
    TabStrip1->addTab(w, QString());
  TabStrip1->setTabText(0, app_.TextoMensaje(594));
  TabStrip1->setTabText(1, app_.TextoMensaje(595));
  TabStrip1->setTabText(2, app_.TextoMensaje(224));

  Picture2 = etiqueta(Frame1_0, "Picture2");
  Picture2->move(ui::px(120), ui::px(40));
  Image1 = etiqueta(Frame1_0, "Image1");
  Image1->setScaledContents(true);
  Image1->setGeometry(ui::cajaTwips(120, 40, kAnchoPortada, kAltoPortada));
  Picture3 = etiqueta(Frame1_0, "Picture3");
  Picture3->setGeometry(ui::cajaTwips(120, 2400, 480, 480));

  LTitulo = linea(Frame1_0, "LTitulo", true);
  LSubtitulo = linea(Frame1_0, "LSubtitulo", true);
  LTOriginal = linea(Frame1_0, "LTOriginal", false, true);
  LAutores = linea(Frame1_0, "LAutores", true);
  LCuerpo = linea(Frame1_0, "LCuerpo");
  LColeccion = linea(Frame1_0, "LColeccion");
  LObservaciones = linea(Frame1_0, "LObservaciones");
  LUbicacion = linea(Frame1_0, "LUbicacion");
  LNotas = linea(Frame1_0, "LNotas");
  // The red warnings and the large "Prestado" under the cover.
  Label2 = linea(Frame1_0, "Label2", true);
  Label2->setGeometry(ui::cajaTwips(1800, 4860, 6600, 480));
  Label2->hide();
  Label5 = etiqueta(Frame1_0, "Label5");
  QFont grande = Label5->font();
  grande.setBold(true);
  grande.setPointSize(16);
  Label5->setFont(grande);
  Label5->setGeometry(ui::cajaTwips(60, 3000, 1700, 600));
  Label5->hide();
  for (QLabel *l : {Label1, Label2, Label5}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
  }

  Label7 = linea(Frame1_2, "Label7", true);
  List1 = new QListWidget(Frame1_2);
  List1->setObjectName(QStringLiteral("List1"));
  auto *refes = new QVBoxLayout(Frame1_2);
  refes->addWidget(Label7);
  refes->addWidget(List1);

  Label4 = linea(Frame1_1, "Label4", true);
  Label4->setGeometry(ui::cajaTwips(120, 120, 8400, 300));
  TContenido = new QPlainTextEdit(Frame1_1);
  TContenido->setObjectName(QStringLiteral("TContenido"));
  TContenido->setReadOnly(true);
  TContenido->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TContenido->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TContenido->setGeometry(ui::cajaTwips(120, 520, 8400, 4700));

  BtnAnterior = ui::boton(this, QStringLiteral("BtnAnterior"), 121);
  BtnAnterior->setToolTip(app_.TextoMensaje(287));
  BtnAnterior->setFixedSize(ui::px(480), ui::px(480));
  BtnSiguiente = ui::boton(this, QStringLiteral("BtnSiguiente"), 120);
  BtnSiguiente->setToolTip(app_.TextoMensaje(288));
  BtnSiguiente->setFixedSize(ui::px(480), ui::px(480));
  BtnImprimir = ui::boton(this, QStringLiteral("BtnImprimir"), 122);
  BtnImprimir->setText(app_.TextoMensaje(836));
  BtnImprimir->hide();
  BtnSalir = ui::boton(this, QStringLiteral("BtnSalir"), 102);
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnComprobar = ui::boton(this, QStringLiteral("BtnComprobar"), 103);
  BtnComprobar->setText(app_.TextoMensaje(423));
  Command1 = ui::boton(this, QStringLiteral("Command1"), 110);
  Command1->setText(app_.TextoMensaje(379));
  for (QPushButton *b : {BtnImprimir, BtnSalir, BtnComprobar, Command1})
    b->setMinimumWidth(ui::px(1500));
  auto *botones = new QHBoxLayout;
  botones->addWidget(BtnAnterior);
  botones->addWidget(BtnSiguiente);
  botones->addStretch();
  botones->addWidget(BtnImprimir);
  botones->addWidget(BtnSalir);
  botones->addWidget(BtnComprobar);
  botones->addWidget(Command1);
  ui::conectar(BtnAnterior, &QPushButton::clicked, this, &VerFicha::BtnAnterior_Click);
  ui::conectar(BtnSiguiente, &QPushButton::clicked, this, &VerFicha::BtnSiguiente_Click);
  ui::conectar(BtnComprobar, &QPushButton::clicked, this, &VerFicha::BtnComprobar_Click);
  ui::conectar(BtnImprimir, &QPushButton::clicked, this, &VerFicha::BtnImprimir_Click);
  ui::conectar(Command1, &QPushButton::clicked, this, &VerFicha::Command1_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &VerFicha::BtnSalir_Click);
  // The card sees every key before its controls: Esc closes it from any tab,
  // Enter lends.
  qApp->installEventFilter(this);

  auto *todo = new QVBoxLayout(this);
  todo->addWidget(Frame2);
  todo->addWidget(TabStrip1, 1);
  todo->addLayout(botones);
  Frame1_0->setMinimumSize(ui::px(8700), ui::px(5400));

  // The lend button shows only for users with the lending right; Form_Load and mostrarDatos set it
  // again.
  Command1->setVisible(acceso::puedePrestar(app_));
}

VerFicha::~VerFicha() = default;

// A card is built only when LIBROS, searched by its Registro index, holds the document in
// DocumentoActual; otherwise message 302 is shown and null returned with no window made. The card
// deletes itself on close and is loaded before it is returned.
VerFicha *VerFicha::crear(Aplicacion &app) {
  db::Tabla &l = app.tablas().LIBROS;
  l.setIndex(QStringLiteral("Registro"));
  l.Seek(QStringLiteral("="), app.estado.DocumentoActual);
  if (l.NoMatch()) {
    ui::mensaje(nullptr, app.TextoMensaje(302), app.TextoMensaje(422), ui::Icono::Exclamacion);
    return nullptr;
  }
  auto *v = new VerFicha(app);
  v->setAttribute(Qt::WA_DeleteOnClose);
  v->Form_Load();
  return v;
}

void VerFicha::Form_Load() {
  // A fixed dialog border without a close box: the close button and Esc close it.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(app_.TextoMensaje(422));
  Label5->hide();
  Command1->setVisible(acceso::puedePrestar(app_));
  // The first tab's caption is emptied before the size is fixed, so a long search description
  // cannot widen the card; rotularPrimeraPestana fits it afterwards.
  TabStrip1->setTabText(0, QString());
  TabStrip1->setCurrentIndex(0);
  // The list and the document are the card's own from here on: what another
  // window sets meanwhile never turns its buttons to another document.
  const Estado &e = app_.estado;
  origen_ = e.OrigenFicha;
  nuli_ = e.DocumentoActual;
  QString primera = app_.TextoMensaje(594);
  // A card opened from a list takes its first caption from that list (the consultation's tab title
  // or the slow search's description) and holds the list window while open, so its grid stays
  // there for moving.
  if (origen_ == OrigenFicha::Consultas || origen_ == OrigenFicha::BuscaLenta) {
    primera = origen_ == OrigenFicha::Consultas ? e.TituloFicha : e.DescripcionBusqueda;
    if (const char *l = nombreLista())
      retencion_.tomar(QLatin1String(l));
  }
  // If the document cannot be read nothing is drawn, but the card is still sized and returned.
  if (buscarDocumento(nuli_)) {
    mostrarDatos();
    PrestadoA();
  }
  adjustSize();
  setFixedSize(size());
  // From here on ajustarAltura refits the whole card when it grows, not only the first tab's
  // minimum.
  fijada_ = true;
  rotularPrimeraPestana(primera);
  ui::colocar(this);
}

void VerFicha::rotularPrimeraPestana(const QString &texto) {
  // A search description can be longer than the card is wide: cut short, it
  // leaves the other tabs whole and reachable, and the whole of it is the
  // tab's tip.
  layout()->activate();
  QTabBar *barra = TabStrip1->tabBar();
  barra->setTabText(0, QString());
  // Tab 0 is measured empty, so its rect is only its frame; libre is what is left after that
  // frame, px(60) of slack and every other tab. E.g. a 600-pixel widget, an empty tab of 30, other
  // tabs of 100 and 120 and a slack of 4 leave 346 pixels for the text.
  int libre = TabStrip1->width() - barra->tabRect(0).width() - ui::px(60);
  for (int i = 1; i < barra->count(); ++i)
    libre -= barra->tabRect(i).width();
  const QString visto = barra->fontMetrics().elidedText(texto, Qt::ElideRight, libre);
  // A "&" of the description is shown, not taken as the tab's shortcut.
  barra->setTabText(0, QString(visto).replace(QLatin1Char('&'), QStringLiteral("&&")));
  // The full text appears as a tip only when the caption was cut.
  barra->setTabToolTip(0, visto == texto ? QString() : texto);
}

void VerFicha::ajustarAltura() {
  // The lines of a fuller document than the first one shown would run
  // below the card: the card grows to hold them, and never shrinks while
  // open, so its buttons stay where they were.
  int fin = finLineas_;
  if (!Label2->isHidden()) {
    Label2->move(Label2->x(), std::max(ui::px(4860), ui::px(finLineas_ + 60)));
    fin = (Label2->y() + Label2->height()) * 15;
  } else {
    Label2->move(Label2->x(), ui::px(4860));
  }
  // 120 twips of margin below the lines or Label2; a height no larger than the first tab's current
  // minimum changes nothing.
  const int alto = ui::px(fin + 120);
  if (alto <= Frame1_0->minimumHeight())
    return;
  Frame1_0->setMinimumHeight(alto);
  // Before Form_Load fixes the size, raising the tab's minimum is enough, since the adjustSize
  // there picks it up.
  if (!fijada_)
    return;
  // The fixed size is lifted so adjustSize can grow the card, then fixed again at the new size.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  adjustSize();
  setFixedSize(size());
}

// A failed read returns false and leaves datos_ as it was, so the card still holds the document it
// shows; mover and mostrarPrestamoDe rely on this.
bool VerFicha::buscarDocumento(qint64 registro) {
  std::optional<busqueda::DatosFicha> d = busqueda::leerFicha(app_, registro);
  if (!d)
    return false;
  datos_ = std::make_unique<busqueda::DatosFicha>(std::move(*d));
  return true;
}

const char *VerFicha::nombreLista() const {
  if (origen_ == OrigenFicha::BuscaLenta)
    return "BuscaLenta";
  if (origen_ == OrigenFicha::Consultas)
    return "Consultas";
  return nullptr;
}

QWidget *VerFicha::lista() const {
  const char *l = nombreLista();
  // Null when the card has no list origin or that list window is no longer open.
  return l ? app_.ventanas().abierta(QLatin1String(l)) : nullptr;
}

QTableWidget *VerFicha::rejilla() const {
  // Any open list window that implements busqueda::ListaResultados gives its grid; otherwise the
  // card has none to move through.
  auto *l = dynamic_cast<busqueda::ListaResultados *>(lista());
  return l ? l->rejillaResultados() : nullptr;
}

void VerFicha::pulsarLista() {
  if (auto *l = dynamic_cast<busqueda::ListaResultados *>(lista()))
    l->Flex_Click();
}

void VerFicha::mostrarPrestamoDe(qint64 nuli) {
  if (!buscarDocumento(nuli))
    return;
  // nuli_ changes only once the document was read, so a failed read leaves the card as it was.
  nuli_ = nuli;
  mostrarDatos();
  PrestadoA();
}

// Writes "P" into column 0 of the list's current row, creating the cell when there is none, and
// moves the current cell to that column; a closed list or a grid with no current row is left
// alone.
void VerFicha::marcarPrestado() {
  QTableWidget *flex = rejilla();
  if (!flex || flex->currentRow() < 0)
    return;
  const int fila = flex->currentRow();
  flex->setCurrentCell(fila, 0);
  if (QTableWidgetItem *celda = flex->item(fila, 0))
    celda->setText(QStringLiteral("P"));
  else
    flex->setItem(fila, 0, new QTableWidgetItem(QStringLiteral("P")));
}

void VerFicha::BtnAnterior_Click() {
  mover(-1);
}
void VerFicha::BtnSiguiente_Click() {
  mover(1);
}

void VerFicha::mover(int paso) {
  QTableWidget *flex = rejilla();
  // Row r of the list is the grid's row r - 1; 0 is its heading.
  const int r = flex ? flex->currentRow() + 1 : 0;
  // Backwards stops at list row 1, forwards at FilasResultado or when the list is closed. E.g.
  // with 3 hits and grid row 2 current, r is 3, so next is refused and previous selects grid row
  // 1. Without a grid r is 0, so both directions stop here and flex is never used.
  const bool fuera = paso < 0 ? r <= 1 : (r >= app_.estado.FilasResultado || !flex);
  if (fuera) {
    ui::mensaje(this, app_.TextoMensaje(402), paso < 0 ? app_.TextoMensaje(427) : windowTitle(),
                ui::Icono::Critico);
    return;
  }
  const qint64 antes = nuli_;
  const int columna = qMax(0, flex->currentColumn());
  flex->setCurrentCell(r - 1 + paso, columna);
  // The card's own origin is put back into the shared state, which other windows may have changed,
  // before the list's Flex_Click writes the new DocumentoActual; Consultas::Flex_Click returns
  // there without opening a second card.
  app_.estado.OrigenFicha = origen_;
  pulsarLista();
  if (!buscarDocumento(app_.estado.DocumentoActual)) {
    // A document deleted since the search: the card and the list's row stay
    // on the one shown.
    ui::mensaje(this, app_.TextoMensaje(302), windowTitle(), ui::Icono::Exclamacion);
    flex->setCurrentCell(r - 1, columna);
    app_.estado.DocumentoActual = antes;
    buscarDocumento(antes);
    return;
  }
  nuli_ = app_.estado.DocumentoActual;
  mostrarDatos();
  PrestadoA();
}

void VerFicha::PrestadoA() {
  if (!datos_)
    return; // nothing read yet
  // The contents tab repeats the title at its wrapped height, with the contents text placed just
  // below it.
  Label4->setText(LTitulo->text());
  Label4->resize(Label4->width(), Label4->heightForWidth(Label4->width()));
  if (datos_->contenido) {
    TContenido->move(TContenido->x(), Label4->y() + Label4->height() + ui::px(100));
    TContenido->setPlainText(*datos_->contenido);
    // Printing is offered only for a document with contents and when a printer exists.
    BtnImprimir->setVisible(ui::numeroImpresoras() > 0);
  } else {
    TContenido->clear();
    BtnImprimir->hide();
  }

  const busqueda::Prestamo &p = datos_->prestamo;
  // A loan read error is shown, and the card still goes on with what the read returned.
  if (!p.error.isEmpty())
    ui::mensaje(this, p.error, app_.TextoMensaje(112), ui::Icono::Critico);
  // Command1's caption is what Command1_Click tests: message 379 means lend, 424 reserve. Checking
  // who has the document is enabled only while it is on loan.
  if (!p.hay) {
    Label5->hide();
    Command1->setText(app_.TextoMensaje(379));
    Command1->setIcon(ui::icono(110));
    BtnComprobar->setEnabled(false);
  } else {
    Label5->setText(app_.TextoMensaje(847));
    Command1->setText(app_.TextoMensaje(424));
    Command1->setIcon(ui::icono(126));
    BtnComprobar->setEnabled(true);
    app_.estado.CursoActual = p.curso;
  }

  Label1->hide();
  Label2->hide();
  const bool colegio = app_.ajustes.EsColegio == QLatin1String("S");
  const bool sinSocios = datos_->sinSocios;
  const bool sinCursos = datos_->sinCursos;
  // With no members, or in school mode with no courses, the lend button and the on-loan label are
  // hidden and the matching red warnings shown.
  if (sinSocios || (colegio && sinCursos)) {
    Label5->hide();
    Command1->hide();
    if (colegio && sinCursos) {
      Label1->setText(app_.TextoMensaje(456));
      Label1->show();
    }
    if (sinSocios) {
      Label2->setText(app_.TextoMensaje(305));
      Label2->show();
    }
  }
  // Last, since Label2's visibility decides how far the card must reach.
  ajustarAltura();
}

void VerFicha::BtnComprobar_Click() {
  // The loan is read afresh from nuli_ rather than taken from datos_.
  const busqueda::Prestamo p = busqueda::leerPrestamo(app_, nuli_);
  if (!p.hay) {
    // Returned at another desk or window since the card showed the loan: it
    // says so and shows the document free, as a card opened now would.
    ui::mensaje(this, app_.TextoMensaje(kYaNoPrestado), windowTitle(), ui::Icono::Informacion);
    if (datos_) {
      datos_->prestamo = p;
      PrestadoA();
    }
    return;
  }
  // The box of the card: it holds the card while it is up.
  app_.estado.Contexto = Contexto::Ninguno;
  auto *caja = qobject_cast<Comprobar *>(app_.ventanas().mostrar(ventanas::kComprobar));
  if (!caja)
    return; // the who-has-it box is not part of this build
  const bool colegio = app_.ajustes.EsColegio == QLatin1String("S");
  // The member's name falls back to message 753 when no member record was found, and the course
  // line is passed only in school mode.
  caja->mostrarPrestamo(circulacion::lineasSocio(
                            app_, p.socioHallado ? p.nombre : app_.TextoMensaje(753), p.apellidos,
                            p.socio, colegio ? std::optional<QString>(p.curso) : std::nullopt),
                        circulacion::lineasFechas(app_, p.fepe, p.fede));
}

void VerFicha::BtnImprimir_Click() {
  const qint64 nuli = nuli_;
  TrabajoInforme t;
  t.plantilla = QStringLiteral("resumen.rpt");
  // The report is limited to this card's document, e.g. nuli_ 1234 gives the selection
  // "{Libros.NULI} =1234", with the centre's name as its heading formula.
  t.seleccion = QStringLiteral("{Libros.NULI} =") + QString::number(nuli);
  t.formulas = {informes::formulaTexto(QStringLiteral("Cabecera"), app_.ajustes.NombreCentro)};
  mostrar(this, EjecutarInforme(app_, t).resultado(), windowTitle());
}

void VerFicha::Command1_Click() {
  // The right is read afresh: the users cursor may stand on anyone by now.
  if (!acceso::puedePrestar(app_))
    return;
  Estado &e = app_.estado;
  // The operation follows the caption PrestadoA set; any other caption leaves TipoOperacion as it
  // was.
  if (Command1->text() == app_.TextoMensaje(379))
    e.TipoOperacion = TipoOperacion::Prestar;
  else if (Command1->text() == app_.TextoMensaje(424))
    e.TipoOperacion = TipoOperacion::Reservar;
  // Proposito is cleared while the password is asked and becomes Prestamo only once it is
  // accepted; unless ClavePrestamo is "S", no password is asked.
  e.Proposito = Proposito::Ninguno;
  if (app_.ajustes.ClavePrestamo == QLatin1String("S"))
    acceso::pedirClave(app_);
  else
    e.ClaveAceptada = true;
  if (!e.ClaveAceptada)
    return;
  e.Proposito = Proposito::Prestamo;
  // The finder takes the card's own document; it holds the card while it is
  // open, so the card cannot move to another one meanwhile.
  e.DocumentoActual = nuli_;
  e.OrigenFicha = origen_;
  app_.ventanas().mostrar(ventanas::kBuscadorSocios);
  // ClaveAceptada is reset after the finder is shown, so the next lending asks again.
  e.ClaveAceptada = false;
}

void VerFicha::BtnSalir_Click() {
  close();
}

bool VerFicha::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // With the filter on the whole application, anything but a key press to a widget passes on
        // untouched.
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
          return QWidget::eventFilter(o, e);
        auto *w = static_cast<QWidget *>(o);
        // A card held by a window further along its road (disabled) takes no
        // key: that window acts on it when it closes.
        if ((w != this && !isAncestorOf(w)) || !isEnabled())
          return QWidget::eventFilter(o, e);
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Escape) {
          BtnSalir_Click();
          return true;
        }
        // Enter is always consumed, lending only while the lend button is shown and enabled, so no
        // default button acts on it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
          if (Command1->isVisible() && Command1->isEnabled())
            Command1_Click();
          return true;
        }
        return QWidget::eventFilter(o, e);
      },
      true);
}

void VerFicha::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    if (QWidget *l = lista())
      if (origen_ == OrigenFicha::Consultas)
        l->update();
    QWidget::closeEvent(e);
  });
}

// Places a label at the running position posicion, in twips, and moves posicion past it; an empty
// text hides the label and leaves posicion as it was. E.g. posicion 40 and a label 20 pixels high
// leave posicion at 340.
void VerFicha::apilar(QLabel *l, const QString &texto, int &posicion) {
  if (texto.isEmpty()) {
    l->clear(); // the contents tab copies the title line: no stale text
    l->hide();
    return;
  }
  l->setText(texto);
  const int ancho = ui::px(kAnchoLineas);
  const int alto = l->heightForWidth(ancho);
  l->setGeometry(ui::px(1800), ui::px(posicion), ancho, alto);
  l->show();
  posicion += alto * 15;
}

void VerFicha::FondoDeSignatura() {
  // The band's colour and text come from busqueda::bandaDe; the registration number takes the same
  // text colour, white or the palette's button text, so it reads on the band.
  const busqueda::Banda b = busqueda::bandaDe(datos_->fila);
  QPalette p = LSiglas->palette();
  p.setColor(QPalette::Window, b.fondo);
  const QColor texto = b.textoBlanco ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
  p.setColor(QPalette::WindowText, texto);
  LSiglas->setPalette(p);
  LSiglas->setText(b.texto);
  QPalette r = LRegistro->palette();
  r.setColor(QPalette::WindowText, texto);
  LRegistro->setPalette(r);
}

void VerFicha::VerDatos() {
  datos_ = std::make_unique<busqueda::DatosFicha>(busqueda::leerFicha(app_));
  mostrarDatos();
}

void VerFicha::mostrarDatos() {
  const busqueda::Fila &f = datos_->fila;
  const int tipo = f.value(QStringLiteral("TIPO")).toInt();
  const busqueda::Lengua lengua{app_.mensajes(), app_.ajustes.IdiomaInterfaz};

  FondoDeSignatura();
  LRegistro->setText(f.value(QStringLiteral("NULI")).toString());
  // A longer number than the last one gets its room now, not at the next
  // event loop pass.
  Frame2->layout()->activate();
  // The references tab is headed by the raw TITU field.
  Label7->setText(f.value(QStringLiteral("TITU")).toString());

  // Lines start 40 twips down and, through apilar, 1800 twips across, to the right of the cover.
  int posicion = 40;
  const QString titulo = busqueda::tituloDe(f);
  if (titulo.trimmed().isEmpty()) {
    LTitulo->clear(); // the contents tab copies it
    LTitulo->hide();
  } else
    apilar(LTitulo, titulo, posicion);
  apilar(LSubtitulo, f.value(QStringLiteral("TIT1")).toString(), posicion);
  // Only types for which busqueda::tieneTituloOriginal is true show the original title, with 50
  // twips of space after it.
  if (busqueda::tieneTituloOriginal(tipo)) {
    apilar(LTOriginal, f.value(QStringLiteral("TORI")).toString(), posicion);
    posicion += 50;
  } else {
    LTOriginal->hide();
  }

  ponerPortada();
  Picture3->setPixmap(QPixmap(imagenes::buscar(app_.carpeta(), busqueda::iconoDe(tipo))));

  const busqueda::Cuerpo c = busqueda::cuerpoDe(tipo, f, datos_->busquedas, lengua);
  apilar(LAutores, c.autores, posicion);
  // The body keeps its place even when it has nothing to say.
  LCuerpo->setText(c.cuerpo);
  const int ancho = ui::px(kAnchoLineas);
  // One font line high when empty, otherwise its wrapped height at the line width.
  const int alto =
      c.cuerpo.isEmpty() ? LCuerpo->fontMetrics().height() : LCuerpo->heightForWidth(ancho);
  LCuerpo->setGeometry(ui::px(1800), ui::px(posicion), ancho, alto);
  LCuerpo->show();
  posicion += alto * 15;
  apilar(LColeccion, c.coleccion, posicion);

  apilar(LObservaciones, f.value(QStringLiteral("OBSE")).toString(), posicion);
  apilar(LUbicacion, f.value(QStringLiteral("UBIC")).toString(), posicion);
  apilar(LNotas, f.value(QStringLiteral("NOTA")).toString(), posicion);
  // finLineas_ is where ajustarAltura places Label2 and measures the card's height from.
  finLineas_ = posicion;

  // Mantener leaves the lend button and the on-loan label as they were; PrestadoA, which the
  // callers run next, settles them by the loan.
  switch (busqueda::botonPrestar(f, acceso::puedePrestar(app_))) {
  case busqueda::BotonPrestar::Ocultar:
    Command1->hide();
    Label5->hide();
    break;
  case busqueda::BotonPrestar::Mostrar:
    Command1->show();
    Label5->show();
    break;
  case busqueda::BotonPrestar::Mantener:
    break;
  }

  ponerReferencias();
  // Disabled until PrestadoA finds the document on loan.
  BtnComprobar->setEnabled(false);
}

void VerFicha::ponerPortada() {
  // The number comes from LIBROS's current record, not from datos_, so the cover follows wherever
  // that table's cursor stands.
  const qint64 n = app_.tablas().LIBROS.campo(QStringLiteral("NULI")).toLongLong();
  const busqueda::Portada p = busqueda::portadaDe(app_.ruta(QStringLiteral("Portadas")), n);
  Image1->clear();
  Picture2->clear();
  // A file that is not a picture leaves the box empty; the card is drawn all
  // the same.
  const QPixmap imagen(p.ruta);
  // A stretched cover fills the fixed kAnchoPortada by kAltoPortada box in Image1; any other is
  // shown at its own size in Picture2.
  if (p.estirada) {
    Image1->setPixmap(imagen);
    Image1->show();
    Picture2->hide();
  } else {
    Picture2->setPixmap(imagen);
    Picture2->adjustSize();
    Picture2->show();
    Image1->hide();
  }
}

void VerFicha::ponerReferencias() {
  List1->clear();
  List1->addItems(datos_->referencias);
}
