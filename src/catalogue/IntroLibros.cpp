// The catalogue editor: its controls, the opening by mode, the tabs and the
// closing. The boxes' entry rules, the choice of the document type, the load
// and save of a document and the references tab are in the IntroLibros_*.cpp
// beside it.
#include "catalogue/IntroLibros.h"
#include "catalogue/ficha.h"
#include "catalogue/frmAdaptacion.h"
#include "catalogue/prompt.h"
#include "catalogue/tipos.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "shared/Calendar2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Window, tab frames and the row of buttons, in twips.
constexpr int kAncho = 9600, kAlto = 6780;
constexpr int kMarcoY = 420, kMarcoAncho = 9360, kMarcoAlto = 5620;
constexpr int kBotonesY = 6160, kBotonAlto = 480;
constexpr int kAltoEtiqueta = 240;

template <typename T> T *nombrar(T *w, const QString &nombre) {
  w->setObjectName(nombre);
  return w;
}

} // namespace

IntroLibros::IntroLibros(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("IntroLibros"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  construir();
  Form_Load();
}

IntroLibros::~IntroLibros() {
  Form_Unload();
}

QString IntroLibros::msg(int n) const {
  return app_.TextoMensaje(n);
}

QString IntroLibros::texto(int i) const {
  return i == 26 ? Text26->toPlainText() : Text[i]->text();
}

void IntroLibros::ponerTexto(int i, const QString &s) {
  if (i == 26) {
    Text26->setPlainText(s);
    contenidoGuardado_ = s;
    contenidoMostrado_ = Text26->toPlainText();
  } else
    Text[i]->setText(s);
}

void IntroLibros::construir() {
  setFixedSize(ui::px(kAncho), ui::px(kAlto));

  TabStrip1 = nombrar(new QTabBar(this), QStringLiteral("TabStrip1"));
  TabStrip1->setGeometry(ui::cajaTwips(120, 60, kMarcoAncho, 360));
  TabStrip1->setExpanding(false);
  TabStrip1->setDrawBase(false);
  for (int i = 0; i < 4; ++i) {
    TabStrip1->addTab(QString());
    Frame1[i] = nombrar(new QGroupBox(this), QStringLiteral("Frame1(%1)").arg(i));
    Frame1[i]->setGeometry(ui::cajaTwips(120, kMarcoY, kMarcoAncho, kMarcoAlto));
    Frame1[i]->setVisible(i == 0);
  }

  auto etiqueta = [](QWidget *padre, const QString &nombre, int x, int y, int ancho) {
    auto *l = nombrar(new QLabel(padre), nombre);
    l->setGeometry(ui::cajaTwips(x, y, ancho, kAltoEtiqueta));
    return l;
  };
  // Label1(n) at (x, y) and Text(n) below it.
  auto campo = [&](int frame, int n, int x, int y, int ancho, int maximo, int anchoEtiqueta = 0) {
    Label1[n] = etiqueta(Frame1[frame], QStringLiteral("Label1(%1)").arg(n), x, y,
                         anchoEtiqueta ? anchoEtiqueta : ancho);
    Text[n] = nombrar(new QLineEdit(Frame1[frame]), QStringLiteral("Text(%1)").arg(n));
    Text[n]->setGeometry(ui::cajaTwips(x, y + kAltoEtiqueta, ancho, kAltoCaja));
    if (maximo)
      Text[n]->setMaxLength(maximo);
  };
  auto combo = [&](QWidget *padre, const QString &nombre, int x, int y, int ancho, bool escribir) {
    auto *c = nombrar(new QComboBox(padre), nombre);
    c->setGeometry(ui::cajaTwips(x, y, ancho, kAltoCaja + 30));
    c->setEditable(escribir);
    if (escribir)
      c->setInsertPolicy(QComboBox::NoInsert);
    return c;
  };
  const int f1 = 0, f2 = 1;
  using namespace catalogo::sitio;

  // Tab 1: the title area. The title box starts beside the sub-type combo
  // and takes its place for the supports that have no sub-types.
  Label1[27] = etiqueta(Frame1[f1], QStringLiteral("Label1(27)"), 120, 120, 2000);
  Combo1 = combo(Frame1[f1], QStringLiteral("Combo1"), 120, 360, 2000, false);
  campo(f1, 0, 2240, 120, 1900, 0);
  campo(f1, 10, 4260, 120, 1400, 0);
  campo(f1, 14, 5780, 120, 1200, 7);
  ChDesi = nombrar(new QCheckBox(Frame1[f1]), QStringLiteral("ChDesi"));
  ChDesi->setGeometry(ui::cajaTwips(7120, 380, 300, kAltoCaja));
  Label4 = etiqueta(Frame1[f1], QStringLiteral("Label4"), 7420, 390, 1475);
  Label3 = etiqueta(Frame1[f1], QStringLiteral("Label3"), 120, 780, 3020);
  Combo2 = combo(Frame1[f1], QStringLiteral("Combo2"), 120, 1020, 3020, false);
  campo(f1, 1, kTituloIzquierdaCorto, 780, kTituloAnchoCorto, 125);
  campo(f1, 2, 120, 1440, 4275, 75);
  campo(f1, 3, 4500, 1440, 4295, 75);
  campo(f1, 4, 120, 2100, 4275, 75);
  campo(f1, 5, 4500, 2100, 4295, 50);
  campo(f1, 6, 120, 2760, 8775, 100, 6000);
  campo(f1, 7, 8160, 2760, 735, 1, 735);
  // The adaptation caption is wider than its one-letter box: it ends where
  // the box ends.
  Label1[7]->setGeometry(ui::cajaTwips(7300, 2760, 1595, kAltoEtiqueta));
  Label1[7]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text[7]->setAlignment(Qt::AlignCenter);
  Text[7]->setText(QStringLiteral("N"));
  campo(f1, 8, 120, 3420, 5235, 50);
  campo(f1, 9, 5460, 3420, 3335, 13);
  campo(f1, 11, 120, 4080, 1200, 3);
  campo(f1, 12, 1440, 4080, 2300, 33, 700);
  Label2 = etiqueta(Frame1[f1], QStringLiteral("Label2"), 2140, 4080, 1600);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  campo(f1, 13, 3860, 4080, 800, 3);
  Label1[28] = etiqueta(Frame1[f1], QStringLiteral("Label1(28)"), 4780, 4080, 4115);
  Publico = combo(Frame1[f1], QString::fromUtf8("Público"), 4780, 4320, 4115, false);
  Label1[29] = etiqueta(Frame1[f1], QStringLiteral("Label1(29)"), 120, 4740, 4275);
  for (int g = 1; g <= 4; ++g) {
    Genero[g] = combo(Frame1[f1], QString::fromUtf8("Género(%1)").arg(g), 120, 4980, 4275, true);
    Genero[g]->hide();
  }
  Genero[0] = nullptr;
  // A click opens the date picker; a date can be typed as well, in the forms
  // the editor writes out on leaving the box ("5-6-05" is 5/6/2005).
  Calendar2::admitirTecleo(app_, Text[10]);

  // Tab 2: the edition area.
  Label10 = etiqueta(Frame1[f2], QStringLiteral("Label10"), 240, 180, 6900);
  Label12 = etiqueta(Frame1[f2], QStringLiteral("Label12"), 7300, 180, 1595);
  campo(f2, 15, 240, 690, 3800, 45);
  campo(f2, 16, 4160, 690, 3600, 60);
  campo(f2, 17, 7880, 690, 1015, 5);
  campo(f2, 18, kIzquierdaEdicion, kArribaEtiquetaEdicion, 1700, 9);
  Fotografia = combo(Frame1[f2], QString::fromUtf8("Fotografía"), kIzquierdaEdicion, kFilaEdicion,
                     1700, true);
  Sonido = combo(Frame1[f2], QStringLiteral("Sonido"), kIzquierdaEdicion, kFilaEdicion, 1700, true);
  campo(f2, 19, 2060, kArribaEtiquetaEdicion, 1200, 13);
  campo(f2, 20, 3380, kArribaEtiquetaEdicion, 1500, 20);
  campo(f2, 21, kIzquierdaTamano, kArribaEtiquetaEdicion, 1700, 20);
  LFormato = etiqueta(Frame1[f2], QStringLiteral("LFormato"), kIzquierdaFormatoJunto,
                      kArribaEtiquetaEdicion, 2075);
  Formato =
      combo(Frame1[f2], QStringLiteral("Formato"), kIzquierdaTamano, kFilaEdicion, 2075, false);
  campo(f2, 22, 240, 2130, 4200, 75);
  campo(f2, 23, 4560, 2130, 4335, 150);
  campo(f2, 24, 240, 2850, 3000, 40);
  campo(f2, 25, 3360, 2850, 3400, 75);
  Label1[30] = etiqueta(Frame1[f2], QStringLiteral("Label1(30)"), 6880, 2850, 2015);
  Idioma = combo(Frame1[f2], QStringLiteral("Idioma"), 6880, 3090, 2015, false);
  // The program attaches no cover itself: the user copies the file in, so
  // the editor names it.
  LPortada = etiqueta(Frame1[f2], QStringLiteral("LPortada"), 240, 3720, 8655);
  LPortada->resize(LPortada->width(), ui::px(2 * kAltoEtiqueta));
  LPortada->setWordWrap(true);
  LPortada->setTextFormat(Qt::PlainText);
  LPortada->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Fotografia->hide();
  Sonido->hide();
  Formato->hide();
  LFormato->hide();
  for (QLabel *l : {Label10, Label12}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // Tab 3: the contents.
  Label11 = etiqueta(Frame1[2], QStringLiteral("Label11"), 240, 180, 6900);
  Label13 = etiqueta(Frame1[2], QStringLiteral("Label13"), 7300, 180, 1595);
  Label1[26] = etiqueta(Frame1[2], QStringLiteral("Label1(26)"), 240, 600, 8655);
  Text26 = nombrar(new QPlainTextEdit(Frame1[2]), QStringLiteral("Text(26)"));
  Text26->setGeometry(ui::cajaTwips(240, 840, 8880, 4620));
  Text26->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (QLabel *l : {Label11, Label13}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // Tab 4: the references.
  QGroupBox *f4 = Frame1[3];
  LTitulo = etiqueta(f4, QStringLiteral("LTitulo"), 240, 180, 6900);
  LSubtitulo = etiqueta(f4, QStringLiteral("LSubtitulo"), 240, 420, 6900);
  LTOriginal = etiqueta(f4, QStringLiteral("LTOriginal"), 240, 660, 6900);
  LAutores = etiqueta(f4, QStringLiteral("LAutores"), 240, 900, 6900);
  for (QLabel *l : {LTitulo, LSubtitulo, LTOriginal, LAutores})
    l->setWordWrap(true);
  QFont negrita = LTitulo->font();
  negrita.setBold(true);
  LTitulo->setFont(negrita);
  LRegistro = etiqueta(f4, QStringLiteral("LRegistro"), 8895 - kAnchoRegistro, 180, kAnchoRegistro);
  LRegistro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LRegistro->setFont(negrita);
  Label1[31] = etiqueta(f4, QStringLiteral("Label1(31)"), 240, 1800, 3600);
  Text1 = nombrar(new QLineEdit(f4), QStringLiteral("Text1"));
  Text1->setGeometry(ui::cajaTwips(240, 2040, 3600, kAltoCaja));
  Text1->setMaxLength(33);
  List1 = nombrar(new QListWidget(f4), QStringLiteral("List1"));
  List1->setGeometry(ui::cajaTwips(240, 2460, 3600, 3000));
  Label5 = etiqueta(f4, QStringLiteral("Label5"), 4200, 1800, 4900);
  List3 = nombrar(new QListWidget(f4), QStringLiteral("List3"));
  List3->setGeometry(ui::cajaTwips(4200, 2040, 4900, 3420));
  List2 = nombrar(new QListWidget(f4), QStringLiteral("List2"));
  List4 = nombrar(new QListWidget(f4), QStringLiteral("List4"));
  List2->hide();
  List4->hide();

  // The buttons.
  auto boton = [this](const char *nombre, int icono, int x, int ancho) {
    QPushButton *b = ui::boton(this, QLatin1String(nombre), icono);
    b->setGeometry(ui::cajaTwips(x, kBotonesY, ancho, kBotonAlto));
    return b;
  };
  BtnAnterior = boton("BtnAnterior", 121, 120, 540);
  BtnSiguiente = boton("BtnSiguiente", 120, 720, 540);
  // Renumbering (modify) and going to the references (entry) share a place,
  // as deleting a document and unlinking a reference, and saving and looking
  // a reference up.
  BtnRegistro = boton("BtnRegistro", 143, 1380, 2100);
  BtnReferenciar = boton("BtnReferenciar", 123, 1380, 2100);
  BtnEliminar = boton("BtnEliminar", 111, 3600, 1400);
  BtnEliminarR = boton("BtnEliminarR", 111, 3600, 1400);
  BtnOtroLibro = boton("BtnOtroLibro", 124, 5120, 1350);
  BtnSalir = boton("BtnSalir", 102, 6590, 1300);
  BtnAceptar = boton("BtnAceptar", 101, 8010, 1470);
  BtnBuscar = boton("BtnBuscar", 103, 8010, 1470);
  BtnRegistro->hide();
  BtnEliminarR->hide();
  BtnBuscar->hide();

  ui::conectar(Combo1, &QComboBox::activated, this, [this] {
    if (tipoElegible(catalogo::tipoDe(Combo1->currentIndex(), 0)))
      Combo1_Click();
  });
  ui::conectar(Combo2, &QComboBox::activated, this, [this] {
    if (tipoElegible(catalogo::tipoDe(Combo1->currentIndex(), Combo2->currentIndex())))
      Combo2_Click();
  });
  // A wheel notch over a list the librarian is not in must not change the
  // document's type: the wheel only gives them the focus it takes to do so.
  for (QComboBox *c : {Combo1, Combo2})
    c->setFocusPolicy(Qt::StrongFocus);
  ui::conectar(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
  ui::conectar(BtnSalir, &QPushButton::clicked, this, [this] { BtnSalir_Click(); });
  ui::conectar(BtnAnterior, &QPushButton::clicked, this, [this] { BtnAnterior_Click(); });
  ui::conectar(BtnSiguiente, &QPushButton::clicked, this, [this] { BtnSiguiente_Click(); });
  ui::conectar(BtnOtroLibro, &QPushButton::clicked, this, [this] { BtnOtroLibro_Click(); });
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptar_Click(); });
  catalogo::PanelReferencias::Ventana v;
  v.documento = [this] {
    return modo_ == Edicion::Alta
               ? nuevo_
               : catalogo::Documento{cargado_.fila.numero(), cargado_.fila.rowid};
  };
  v.preguntaCrear = [this](const QString &T) {
    return msg(122) + T + QLatin1Char(' ') + msg(425) + QStringLiteral(". ") + msg(123) + T +
           QLatin1Char(' ') + msg(314) + QLatin1Char('.');
  };
  v.titulo = [this] { return texto(1); };
  v.autor = [this] { return texto(3); };
  v.ofrecerDesenlazar = [this](bool si) { BtnEliminarR->setVisible(si); };
  v.antesDeEnlazar = [this] { app_.estado.DocumentoActual = registro(); };
  referencias_ = std::make_unique<catalogo::PanelReferencias>(
      app_, this,
      catalogo::PanelReferencias::Controles{Text1, BtnBuscar, List1, List2, List3, List4,
                                            BtnEliminarR},
      catalogo::OrdenEnlaces::Guardado, std::move(v));
  ui::conectar(BtnReferenciar, &QPushButton::clicked, this, [this] { BtnReferenciar_Click(); });
  ui::conectar(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminar_Click(); });
  ui::conectar(BtnRegistro, &QPushButton::clicked, this, [this] { BtnRegistro_Click(); });
  for (int g = 1; g <= 4; ++g) {
    // Only typing that empties the box hides the save; a choice from the list,
    // the empty entry too, shows it.
    ui::conectar(Genero[g], &QComboBox::activated, this, [this] { BtnAceptar->show(); });
    ui::conectar(Genero[g]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
      if (t.isEmpty())
        BtnAceptar->hide();
    });
  }
  for (int i = 0; i < 26; ++i) {
    Text[i]->installEventFilter(this);
  }
  ui::conectar(Text[0], &QLineEdit::textChanged, this, [this] { mostrarPortada(); });
  // A registration number is a whole number: a sign, a decimal point or a
  // letter never reaches the box, typed or pasted.
  Text[0]->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Text[0]));
  Label2->hide();
  // The window sees Enter and Esc before any of its controls.
  for (QWidget *w : findChildren<QWidget *>()) {
    w->installEventFilter(this);
    // Enter never presses a button by itself: it moves on.
    if (auto *b = qobject_cast<QPushButton *>(w))
      b->setAutoDefault(false);
  }
  QList<QWidget *> vigilados{Text.begin(), Text.end()};
  vigilados << Text26 << Combo1 << Combo2 << Publico << Idioma << Formato << Fotografia << Sonido
            << Genero[1] << Genero[2] << Genero[3] << Genero[4] << ChDesi;
  cambios_.vigilar(vigilados);
}

void IntroLibros::rotular() {
  const int pestanas[] = {587, 588, 589, 169};
  for (int i = 0; i < 4; ++i)
    TabStrip1->setTabText(i, msg(pestanas[i]));
  for (const catalogo::Rotulo &r : catalogo::rotulosFijos())
    if (auto *l = findChild<QLabel *>(QString::fromUtf8(r.control)))
      l->setText(msg(r.mensaje));
  const struct {
    QPushButton *b;
    int mensaje;
  } botones[] = {{BtnAceptar, 18},   {BtnSalir, 19},   {BtnOtroLibro, 108}, {BtnReferenciar, 319},
                 {BtnEliminar, 119}, {BtnBuscar, 118}, {BtnEliminarR, 119}};
  for (const auto &b : botones)
    b.b->setText(msg(b.mensaje));
  BtnAnterior->setToolTip(msg(287));
  BtnSiguiente->setToolTip(msg(288));
}

void IntroLibros::Form_Load() {
  modo_ = app_.estado.ModoIntro;
  retencion_.tomar(ventanas::kPrincipal);
  // Loaded, not shown; its boxes are part of the document.
  if (auto *a = qobject_cast<frmAdaptacion *>(app_.ventanas().ventana(ventanas::kAdaptacion)))
    cambios_.vigilar(a->cajas());
  ui::colocar(this);
  rotular();
  {
    const QSignalBlocker b(TabStrip1);
    TabStrip1->setCurrentIndex(0);
  }
  llenarGeneros();
  if (modo_ == Edicion::Alta)
    cargarIntro();
  else if (modo_ == Edicion::Cambio)
    cargarModif();
  cambios_.fijar();
}

void IntroLibros::llenarGeneros() {
  for (int g = 1; g <= 4; ++g) {
    Genero[g]->clear();
    Genero[g]->addItem(QString()); // a document without a genre
    Genero[g]->addItems(catalogo::nombresGenero(app_.conexion(), g));
    Genero[g]->setCurrentIndex(-1);
    Genero[g]->clearEditText();
  }
}

// A list-only lookup combo: its empty entry for code 0, then the names.
void IntroLibros::llenarLista(QComboBox *c, const QStringList &nombres) {
  c->clear();
  c->addItem(QString());
  c->addItems(nombres);
}

void IntroLibros::llenarOpciones(QComboBox *c, int a, int b) {
  c->clear();
  c->addItems({msg(a), msg(b)});
}

void IntroLibros::cargarIntro() {
  BtnSiguiente->hide();
  BtnAnterior->hide();
  BtnEliminar->hide();
  BtnOtroLibro->setEnabled(false);
  BtnReferenciar->setEnabled(false);
  BtnBuscar->setEnabled(false);
  setWindowTitle(msg(86));
  db::Conexion &c = app_.conexion();
  // The first name of each list, as a new document's default.
  const struct {
    QComboBox *combo;
    catalogo::Lista lista;
  } listas[] = {{Publico, catalogo::Lista::Publicos},
                {Idioma, catalogo::Lista::Idiomas},
                {Formato, catalogo::Lista::Formatos}};
  for (const auto &l : listas) {
    const QStringList n = catalogo::nombres(c, l.lista);
    llenarLista(l.combo, n);
    l.combo->setCurrentIndex(n.isEmpty() ? 0 : 1);
  }
  llenarOpciones(Sonido, 544, 545);
  llenarOpciones(Fotografia, 540, 541);
  Sonido->setCurrentIndex(0);
  Fotografia->setCurrentIndex(0);

  db::Tabla &libros = app_.tablas().LIBROS;
  const catalogo::Plantilla p = catalogo::plantilla(c, libros, app_.hoy());
  for (int i = 0; i <= 26; ++i)
    ponerTexto(i, p.texto[i]);
  ChDesi->setChecked(p.desiderata);
  Combo1->clear();
  for (int n : catalogo::kSoportes)
    Combo1->addItem(msg(n));
  const auto combos = catalogo::combosDe(p.tipo);
  elegirSoporte(combos->soporte);
  if (combos->subtipo > 0)
    elegirSubtipo(combos->subtipo);
  MostrarReferencias();
}

void IntroLibros::cargarModif() {
  BtnReferenciar->hide();
  // Its own shortcut letter: "Cam&biar" is Alt+B, which "&Buscar" of the
  // references takes.
  BtnRegistro->setText(msg(1124));
  BtnRegistro->show();
  BtnBuscar->setEnabled(false);
  setWindowTitle(msg(293));
  retencion_.tomar(ventanas::kPromptLibros);
  AsignarLibro();
  Text[1]->setFocus();
}

void IntroLibros::TabStrip1_Click() {
  const int i = TabStrip1->currentIndex();
  Label10->setText(texto(1));
  Label11->setText(texto(1));
  Label12->setText(texto(0));
  Label13->setText(texto(0));
  const bool referencias = i == 3;
  const bool modif = modo_ == Edicion::Cambio;
  const bool puedeReferenciar = modif || BtnOtroLibro->isEnabled();
  for (int k = 0; k < 4; ++k)
    Frame1[k]->setVisible(k == i && (k != 3 || puedeReferenciar));
  ChDesi->setVisible(i == 0);
  Label4->setVisible(i == 0);
  BtnBuscar->setVisible(referencias);
  BtnAceptar->setVisible(!referencias);
  BtnEliminar->setVisible(!referencias && modif);
  if (!referencias)
    BtnEliminarR->hide(); // they share a place
  if (i == 1)
    Text[15]->setFocus();
  else if (referencias && puedeReferenciar)
    Text1->setFocus();
}

void IntroLibros::reject() {
  ui::atender([&] { close(); });
}

void IntroLibros::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    Form_Unload();
    QWidget::closeEvent(e); // QDialog's would reject() and so close again
  });
}

void IntroLibros::Form_Unload() {
  if (descargada_)
    return;
  descargada_ = true;
  // Gone with the editor: the next editor loads a fresh one.
  if (QWidget *a = app_.ventanas().abierta(ventanas::kAdaptacion)) {
    a->close();
    delete a;
  }
  // What the editor held it lets go; the prompt of a change holds the main
  // window on its own until it closes.
  retencion_.soltar(ventanas::kPrincipal);
  retencion_.soltar(ventanas::kPromptLibros);
  if (modo_ == Edicion::Cambio) {
    if (QWidget *p = app_.ventanas().abierta(ventanas::kPromptLibros)) {
      if (app_.basesAbiertas() && app_.tablas().LIBROS.RecordCount() == 0)
        p->close();
      else if (auto *prompt = dynamic_cast<catalogo::PromptRegistro *>(p))
        prompt->retomar();
    }
  }
}
