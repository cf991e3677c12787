/*
 * Edits the program's settings in a fixed-size dialog built in code. The constructor builds the
 * controls, takes hold of the main window through retencion_, sets the texts in the interface
 * language and fills the boxes from the current settings, keeping that first reading in cargado_.
 * Saving reads the boxes back with formulario, validates them, may ask about a member date, and
 * passes the form with cargado_ to parametros::guardar. A successful save emits guardado and
 * closes the window. Extra key and focus handling comes from an event filter on the text boxes and
 * from keyPressEvent.
 */
#include "settings/Parametros.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/textos_error.h"
#include "platform/texto/cp1252.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"
#include "platform/ui/texto_ajustes.h"
#include "shared/valores.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every text box starts with the settings-text validator, which reports rejected characters
// through rechazados. A width of 0 leaves the box free to stretch.
QLineEdit *caja(QWidget *padre, const char *nombre, int ancho,
                const std::function<void(const QString &)> &rechazados) {
  auto *e = new QLineEdit(padre);
  e->setObjectName(QString::fromUtf8(nombre));
  if (ancho)
    e->setFixedWidth(ancho);
  e->setValidator(new ui::TextoDeAjustes(e, rechazados));
  return e;
}

// A number box takes only what its number can be written with.
void numerica(QLineEdit *e, const QString &patron) {
  // The validator being replaced is deleted first, so a box holds one validator at a time. The
  // regular-expression validator must match the whole text: with "[0-9]*", typing "12a" is refused
  // at the "a".
  delete e->validator();
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
}

QLabel *etiqueta(QWidget *padre, const char *nombre) {
  auto *l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QGroupBox *marco(QWidget *padre, const char *nombre) {
  auto *g = new QGroupBox(padre);
  g->setObjectName(QString::fromLatin1(nombre));
  ui::tituloEnNegrita(g);
  return g;
}

} // namespace

// The window flags give a title bar without the default window buttons. The window is deleted when
// closed, so each opening builds a new one.
Parametros::Parametros(Aplicacion &app, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QString::fromUtf8("Parámetros"));
  setAttribute(Qt::WA_DeleteOnClose);
  construir();
  // Form_Load
  retencion_.tomar(ventanas::kPrincipal);
  // rotular needs every control made by construir. The texts are set before rellenar so that the
  // fixed size below fits both texts and values.
  rotular();
  // A default for the fine choice; rellenar then checks one of the two buttons in any case.
  Pesetas1->setChecked(true);
  rellenar(parametros::desdeAjustes(app_.ajustes, locale_));
  // The size is fixed from the filled layout, and the window is centred on its screen's available
  // area.
  setFixedSize(sizeHint());
  if (QScreen *s = screen())
    move(s->availableGeometry().center() - rect().center());
}

Parametros::~Parametros() = default;

void Parametros::construir() {
  // One rejection handler serves every box. It shows message 703, with the rejected characters in
  // place of its lowest placeholder, under the title of message 112.
  const auto rechazados = ui::avisarRechazo(
      this, [this](const QString &malos) { return app_.TextoParte(703, 0).arg(malos); },
      [this] { return app_.TextoMensaje(112); });
  // This lambda hides the namespace function of the same name, which is why ::caja is written out
  // inside it.
  const auto caja = [&](QWidget *padre, const char *nombre, int ancho = 0) {
    return ::caja(padre, nombre, ancho, rechazados);
  };
  Frame4 = marco(this, "Frame4");
  Label12 = etiqueta(Frame4, "Label12");
  TCentro = caja(Frame4, "TCentro");
  // The centre is shown, not edited, and its window-coloured background sets it apart from the
  // editable boxes.
  TCentro->setReadOnly(true);
  TCentro->setBackgroundRole(QPalette::Window);
  TCentro->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
  auto *l4 = new QHBoxLayout(Frame4);
  l4->addWidget(Label12);
  l4->addWidget(TCentro, 1);

  Frame1 = marco(this, "Frame1");
  Label1 = etiqueta(Frame1, "Label1");
  TClave = caja(Frame1, "TClave", 110);
  TClave->setEchoMode(QLineEdit::Password);
  // The key box swaps the default validator for one with the key's own letter set, and its length
  // is capped at the access-key length.
  delete TClave->validator();
  TClave->setValidator(
      new ui::TextoDeAjustes(TClave, rechazados, ui::TextoDeAjustes::Letras::Clave));
  TClave->setMaxLength(contrasena::kLongitudClaveAcceso);
  auto *l1 = new QVBoxLayout(Frame1);
  l1->addWidget(Label1);
  l1->addWidget(TClave);

  Frame7 = marco(this, "Frame7");
  Label4 = etiqueta(Frame7, "Label4");
  TPrestamo = caja(Frame7, "TPrestamo", 28);
  Label5 = etiqueta(Frame7, "Label5");
  TRenovacion = caja(Frame7, "TRenovacion", 28);
  auto *l7 = new QGridLayout(Frame7);
  l7->addWidget(Label4, 0, 0);
  l7->addWidget(TPrestamo, 0, 1);
  l7->addWidget(Label5, 1, 0);
  l7->addWidget(TRenovacion, 1, 1);

  Frame8 = marco(this, "Frame8");
  Label3 = etiqueta(Frame8, "Label3");
  TColegio = caja(Frame8, "TColegio", 28);
  auto *l8 = new QGridLayout(Frame8);
  l8->addWidget(Label3, 0, 0);
  l8->addWidget(TColegio, 0, 1);
  l8->setRowStretch(1, 1);

  Frame2 = marco(this, "Frame2");
  Label6 = etiqueta(Frame2, "Label6");
  TDiasPrestamo = caja(Frame2, "TDiasPrestamo", 60);
  Label7 = etiqueta(Frame2, "Label7");
  TMulta = caja(Frame2, "TMulta", 60);
  // Pesetas0 gets no text of its own from rotular; TMoneda beside it names the currency. Checking
  // Pesetas0 is read as a fine in money, and the group ids 0 and 1 match the button names.
  Pesetas0 = new QRadioButton(Frame2);
  Pesetas0->setObjectName(QStringLiteral("Pesetas(0)"));
  TMoneda = caja(Frame2, "TMoneda", 90);
  Pesetas1 = new QRadioButton(Frame2);
  Pesetas1->setObjectName(QStringLiteral("Pesetas(1)"));
  grupoMulta = new QButtonGroup(this);
  grupoMulta->addButton(Pesetas0, 0);
  grupoMulta->addButton(Pesetas1, 1);
  auto *l2 = new QGridLayout(Frame2);
  l2->addWidget(Label6, 0, 0);
  l2->addWidget(TDiasPrestamo, 0, 1);
  l2->addWidget(Label7, 1, 0);
  l2->addWidget(TMulta, 1, 1);
  auto *moneda = new QHBoxLayout;
  moneda->addWidget(Pesetas0);
  moneda->addWidget(TMoneda);
  moneda->addStretch();
  l2->addLayout(moneda, 2, 0, 1, 2);
  l2->addWidget(Pesetas1, 3, 0, 1, 2);

  Frame9 = marco(this, "Frame9");
  Label10 = etiqueta(Frame9, "Label10");
  TSmtp = caja(Frame9, "TSmtp");
  Label13 = etiqueta(Frame9, "Label13");
  TUser = caja(Frame9, "TUser");
  Label14 = etiqueta(Frame9, "Label14");
  TEmail = caja(Frame9, "TEmail");
  auto *l9 = new QGridLayout(Frame9);
  l9->addWidget(Label10, 0, 0);
  l9->addWidget(TSmtp, 0, 1);
  l9->addWidget(Label13, 1, 0);
  l9->addWidget(TUser, 1, 1);
  l9->addWidget(Label14, 2, 0);
  l9->addWidget(TEmail, 2, 1);
  l9->setRowStretch(3, 1);

  Frame6 = marco(this, "Frame6");
  OpCastellano = new QRadioButton(Frame6);
  OpCastellano->setObjectName(QStringLiteral("OpCastellano"));
  OpCatalan = new QRadioButton(Frame6);
  OpCatalan->setObjectName(QString::fromUtf8("OpCatalán"));
  OpGallego = new QRadioButton(Frame6);
  OpGallego->setObjectName(QStringLiteral("OpGallego"));
  // Language 4 has no texts: never offered, only kept when the file has it.
  OpVasco = new QRadioButton(Frame6);
  OpVasco->setObjectName(QStringLiteral("OpVasco"));
  OpVasco->setVisible(false);
  grupoIdioma = new QButtonGroup(this);
  grupoIdioma->addButton(OpCastellano, 1);
  grupoIdioma->addButton(OpCatalan, 2);
  grupoIdioma->addButton(OpGallego, 3);
  // The hidden button still has id 4 in the group, so rellenar can check it and formulario reads 4
  // back.
  grupoIdioma->addButton(OpVasco, 4);
  auto *l6 = new QHBoxLayout(Frame6);
  l6->addWidget(OpCastellano);
  l6->addWidget(OpCatalan);
  l6->addWidget(OpGallego);
  l6->addWidget(OpVasco);
  l6->addStretch();

  Frame5 = marco(this, "Frame5");
  Label11 = etiqueta(Frame5, "Label11");
  TTejuelo = caja(Frame5, "TTejuelo", 120);
  TTejuelo->setMaxLength(13);
  auto marcar = [&](const char *nombre) {
    auto *c = new QCheckBox(Frame5);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
  };
  ChNC = marcar("ChNC");
  ChCDU = marcar("ChCDU");
  ChSigl = marcar("ChSigl");
  ChTit = marcar("ChTit");
  ChReg = marcar("ChReg");
  auto *l5 = new QGridLayout(Frame5);
  l5->addWidget(Label11, 0, 0);
  l5->addWidget(TTejuelo, 0, 1);
  // The five check boxes take one full-width row each, below the caption and box.
  int fila = 1;
  for (QCheckBox *c : {ChNC, ChCDU, ChSigl, ChTit, ChReg})
    l5->addWidget(c, fila++, 0, 1, 2);
  l5->setVerticalSpacing(2);

  Frame3 = marco(this, "Frame3");
  Label2 = etiqueta(Frame3, "Label2");
  TDiasSocio = caja(Frame3, "TDiasSocio", 90);
  Label8 = etiqueta(Frame3, "Label8");
  TLibrosPrestan = caja(Frame3, "TLibrosPrestan", 60);
  Label9 = etiqueta(Frame3, "Label9");
  TAdulto = caja(Frame3, "TAdulto", 60);
  auto *l3 = new QGridLayout(Frame3);
  l3->addWidget(Label2, 0, 0, 1, 2);
  l3->addWidget(TDiasSocio, 1, 1);
  l3->addWidget(Label8, 2, 0);
  l3->addWidget(TLibrosPrestan, 2, 1);
  l3->addWidget(Label9, 3, 0);
  l3->addWidget(TAdulto, 3, 1);
  l3->setRowStretch(4, 1);

  auto boton = [&](const char *nombre, int icon) {
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(ui::icono(icon));
    b->setIconSize(QSize(24, 24));
    b->setMinimumWidth(80);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
  };
  BtnSalir = boton("BtnSalir", 102);
  BtnGuardar = boton("BtnGuardar", 101);
  ui::conectar(BtnSalir, &QToolButton::clicked, this, &Parametros::BtnSalir_Click);
  ui::conectar(BtnGuardar, &QToolButton::clicked, this, &Parametros::BtnGuardar_Click);

  // The rows, top to bottom: Frame4; Frame1, Frame7 and Frame8; Frame2 beside Frame9, which takes
  // the spare width; Frame6; Frame5 beside Frame3; then the two buttons pushed to the right.
  auto *raiz = new QVBoxLayout(this);
  raiz->addWidget(Frame4);
  auto *f1 = new QHBoxLayout;
  f1->addWidget(Frame1);
  f1->addWidget(Frame7);
  f1->addWidget(Frame8);
  raiz->addLayout(f1);
  auto *f2 = new QHBoxLayout;
  f2->addWidget(Frame2);
  f2->addWidget(Frame9, 1);
  raiz->addLayout(f2);
  raiz->addWidget(Frame6);
  auto *f3 = new QHBoxLayout;
  f3->addWidget(Frame5);
  f3->addWidget(Frame3, 1);
  raiz->addLayout(f3);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BtnSalir);
  botones->addWidget(BtnGuardar);
  raiz->addLayout(botones);

  // Tab order as the librarian has always gone through the window.
  QList<QWidget *> orden{
      TCentro,  TClave,     TPrestamo,      TRenovacion,  TDiasPrestamo, TMulta,    Pesetas0,
      Pesetas1, TDiasSocio, TLibrosPrestan, TAdulto,      TTejuelo,      ChNC,      ChCDU,
      ChSigl,   ChTit,      ChReg,          OpCastellano, OpCatalan,     OpGallego, TColegio,
      BtnSalir, BtnGuardar, TMoneda,        TSmtp,        TUser,         TEmail};
  // Each control is chained to the next, so Tab runs down the list, and the two buttons come
  // before TMoneda and the Internet boxes.
  for (qsizetype i = 0; i + 1 < orden.size(); ++i)
    setTabOrder(orden[i], orden[i + 1]);
  // Every listed control gets StrongFocus, so it takes focus both by Tab and by a click.
  for (QWidget *w : orden)
    if (w != BtnSalir && w != BtnGuardar)
      w->setFocusPolicy(Qt::StrongFocus);
  BtnSalir->setFocusPolicy(Qt::StrongFocus);
  BtnGuardar->setFocusPolicy(Qt::StrongFocus);

  // These boxes get the event filter. Only TPrestamo, TRenovacion, TColegio and TMulta are acted
  // on there; the rest pass straight through.
  for (QLineEdit *e : {TCentro, TClave, TPrestamo, TRenovacion, TColegio, TDiasPrestamo, TMulta,
                       TDiasSocio, TLibrosPrestan, TMoneda})
    e->installEventFilter(this);
  // The key box is typed afresh; the others select their text on entry.
  for (QLineEdit *e : {TCentro, TPrestamo, TRenovacion, TColegio, TDiasPrestamo, TMulta, TDiasSocio,
                       TLibrosPrestan, TMoneda})
    ui::seleccionarAlEntrar(e);

  // Digits only: "12" passes, and any other character is refused.
  for (QLineEdit *e : {TDiasPrestamo, TLibrosPrestan, TAdulto})
    numerica(e, QStringLiteral("[0-9]*"));
  // A number of days or a date, day first.
  numerica(TDiasSocio, QStringLiteral("[0-9/.-]*"));
  // The fine's validator depends on the locale, so it is set last, once TMulta exists.
  fijarLocale(locale_);
}

void Parametros::fijarLocale(const QLocale &l) {
  locale_ = l;
  // The fine takes one decimal point: "," or "." whatever the system's, and
  // the system's own when it is another. The class opens with ",": "[." would
  // start a POSIX collating element, which the engine refuses.
  QString puntos = QStringLiteral(",.");
  // For example, a locale using "," keeps ",." and gives the pattern "[0-9]*([,.][0-9]*)?". This
  // takes "2,5" and "2.50" but not "2,5.0". A locale with some other point adds it, escaped.
  if (const QString propio = l.decimalPoint(); !puntos.contains(propio))
    puntos += QRegularExpression::escape(propio);
  numerica(TMulta, QStringLiteral("[0-9]*([%1][0-9]*)?").arg(puntos));
}

void Parametros::rotular() {
  auto m = [this](int n) { return app_.TextoMensaje(n); };
  setWindowTitle(m(125));
  Frame1->setTitle(m(126));
  Label1->setText(m(127));
  Frame7->setTitle(m(128));
  Label4->setText(m(129));
  Label5->setText(m(130));
  Frame8->setTitle(m(840));
  Label3->setText(m(841));
  Frame2->setTitle(m(131));
  Label6->setText(m(132));
  Label7->setText(m(133));
  Pesetas0->setText(QString());
  Pesetas1->setText(m(70));
  // This caption is the same fixed text in every language.
  Frame9->setTitle(QStringLiteral("Internet"));
  Label10->setText(m(69));
  Label13->setText(m(431));
  // The e-mail caption is cut to its first six characters.
  Label14->setText(m(396).left(6));
  Frame6->setTitle(m(141));
  OpCastellano->setText(m(142));
  OpCatalan->setText(m(143));
  OpGallego->setText(m(144));
  OpVasco->setText(m(145));
  Frame5->setTitle(m(137));
  Label11->setText(m(138));
  ChNC->setText(m(139));
  ChCDU->setText(m(140));
  ChSigl->setText(m(104));
  ChTit->setText(m(88));
  ChReg->setText(m(98));
  Frame3->setTitle(m(134));
  Label2->setText(m(135));
  Label8->setText(m(136));
  Label9->setText(m(879));
  // This caption is built from Label11's text, so Label11 must be set above it.
  Label12->setText(Label11->text() + '/' + m(16));
  BtnSalir->setText(m(19));
  BtnGuardar->setText(m(146));
}

void Parametros::rellenar(const parametros::Formulario &f) {
  TCentro->setText(f.centro);
  TClave->setText(f.clave);
  TPrestamo->setText(f.prestamo);
  TRenovacion->setText(f.renovacion);
  TColegio->setText(f.colegio);
  TDiasPrestamo->setText(f.diasPrestamo);
  TMulta->setText(f.multa);
  TMoneda->setText(f.moneda);
  (f.multaEnDinero ? Pesetas0 : Pesetas1)->setChecked(true);
  TSmtp->setText(f.smtp);
  TUser->setText(f.bibliotecario);
  TEmail->setText(f.email);
  // An exclusive group cannot leave all its buttons unchecked, so exclusivity is lifted while they
  // are set. A language number with no button, such as 0, then leaves none checked.
  grupoIdioma->setExclusive(false);
  for (QAbstractButton *b : grupoIdioma->buttons())
    b->setChecked(grupoIdioma->id(b) == f.idioma);
  grupoIdioma->setExclusive(true);
  TTejuelo->setText(f.tejuelo);
  ChNC->setChecked(f.chNC);
  ChCDU->setChecked(f.chCDU);
  ChSigl->setChecked(f.chSigl);
  ChTit->setChecked(f.chTit);
  ChReg->setChecked(f.chReg);
  TDiasSocio->setText(f.diasSocio);
  TLibrosPrestan->setText(f.librosPrestan);
  TAdulto->setText(f.adulto);
  // The snapshot is read back from the boxes after all of them are set, so it holds exactly what
  // they show. That is what a later save compares against.
  cargado_ = formulario();
}

parametros::Formulario Parametros::formulario() const {
  parametros::Formulario f;
  f.centro = TCentro->text();
  f.clave = TClave->text();
  f.prestamo = TPrestamo->text();
  f.renovacion = TRenovacion->text();
  f.colegio = TColegio->text();
  f.diasPrestamo = TDiasPrestamo->text();
  f.multa = TMulta->text();
  f.moneda = TMoneda->text();
  f.multaEnDinero = Pesetas0->isChecked();
  f.smtp = TSmtp->text();
  f.bibliotecario = TUser->text();
  f.email = TEmail->text();
  // checkedId is -1 when no language is chosen, and that is read as 0.
  f.idioma = std::max(0, grupoIdioma->checkedId());
  f.tejuelo = TTejuelo->text();
  f.chNC = ChNC->isChecked();
  f.chCDU = ChCDU->isChecked();
  f.chSigl = ChSigl->isChecked();
  f.chTit = ChTit->isChecked();
  f.chReg = ChReg->isChecked();
  f.diasSocio = TDiasSocio->text();
  f.librosPrestan = TLibrosPrestan->text();
  f.adulto = TAdulto->text();
  return f;
}

void Parametros::BtnGuardar_Click() {
  const parametros::Formulario f = formulario();
  // On a failed check, focus goes to the control whose object name validar returns, so those names
  // must match the ones set in construir. An empty message means focus only.
  if (auto fallo = parametros::validar(f, app_, locale_)) {
    QWidget *w = findChild<QWidget *>(fallo->control);
    if (w)
      w->setFocus(Qt::OtherFocusReason);
    if (!fallo->mensaje.isEmpty()) {
      ui::mensaje(this, fallo->mensaje, app_.TextoMensaje(112), ui::Icono::Exclamacion);
      // The message box takes focus while it shows, so focus is put back on the control
      // afterwards.
      if (w)
        w->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
  const Ajustes nuevos = parametros::nuevosAjustes(app_.ajustes, f, locale_);
  // The question is asked in the language just chosen, as the rest of the save.
  auto m = [&](int n) { return app_.mensajes().texto(nuevos.IdiomaInterfaz, n); };
  std::optional<QDate> baja;
  // The question is asked only when fechaSocio gives a date for the new member period. Only a Yes
  // passes that date to guardar.
  if (auto fecha = fechaSocio(nuevos.PeriodoSocio)) {
    if (ui::mensaje(this, m(899) + nuevos.PeriodoSocio + '?', m(112), ui::Icono::Pregunta,
                    ui::Botones::SiNo) == ui::Respuesta::Si)
      baja = fecha;
  }
  parametros::Resultado r;
  try {
    // An exception thrown here is turned into text by textos_error::motor, so it takes the same
    // path as a failed save.
    r = parametros::guardar(app_, cargado_, f, locale_, baja);
  } catch (const std::exception &e) {
    r.error = textos_error::motor(app_, e);
  }
  // On failure the window stays open, with the form as typed.
  if (!r.ok) {
    ui::mensaje(this, app_.TextoMensaje(671) + r.error, app_.TextoMensaje(112), ui::Icono::Critico);
    return;
  }
  // The signal is emitted before close starts the dialog's deletion.
  emit guardado();
  close();
}

void Parametros::BtnSalir_Click() {
  close();
}

void Parametros::TMulta_LostFocus() {
  // The typed fine is parsed with the dialog's locale and written back in the form textoMulta
  // gives it.
  TMulta->setText(textoMulta(numeroMulta(TMulta->text(), locale_), locale_));
}

bool Parametros::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        auto *box = qobject_cast<QLineEdit *>(o);
        if (!box)
          return QDialog::eventFilter(o, e);
        // For these three boxes, a lowercase a-to-z key is sent again with its text in capitals,
        // and returning true swallows the original. Other characters, accented letters included,
        // pass unchanged.
        if (e->type() == QEvent::KeyPress &&
            (box == TPrestamo || box == TRenovacion || box == TColegio)) {
          auto *k = static_cast<QKeyEvent *>(e);
          const QString t = k->text();
          if (t.size() == 1 && t[0] >= 'a' && t[0] <= 'z') {
            QKeyEvent mayus(QEvent::KeyPress, k->key(), k->modifiers(), t.toUpper());
            QCoreApplication::sendEvent(box, &mayus);
            return true;
          }
        } else if (e->type() == QEvent::FocusOut && box == TMulta) {
          TMulta_LostFocus();
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void Parametros::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter saves, unless the exit button has focus, in which case it exits. Escape always
      // exits.
      if (focusWidget() == BtnSalir)
        BtnSalir_Click();
      else
        BtnGuardar_Click();
      return;
    case Qt::Key_Escape:
      BtnSalir_Click();
      return;
    default:
      QDialog::keyPressEvent(e);
    }
  });
}

void Parametros::reject() {
  // Closing, rather than QDialog's own hiding, runs closeEvent and this window's delete-on-close.
  ui::atender([&] { close(); });
}

// QDialog's own closing would call reject(), which closes.
void Parametros::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Not QDialog's, which would ask reject() first.
    e->accept();
  });
}
