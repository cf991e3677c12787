/*
 * Builds and runs the catalogue consultation window. A bar of nine tabs sets the kind of
 * criterion, and each tab shows either the free text box Text1 or a pick list (Combo1, or Combo6
 * with Combo7 for types) whose choices only write a code into Text1. BtnAceptar_Click always
 * searches with Text1's text through consulta::buscar, fills Flex and locks the criteria until
 * BtnNuevaBusca_Click unlocks them and goes back to tab index 4. Flex_Click hands the row's
 * registration number to the shared state for the record card or, in loan-history mode, prints
 * that document's history instead.
 */
#include "search/Consultas.h"
#include "app/frontera.h"
#include "search/rejilla.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "catalogue/tipos.h"
#include "platform/db/error.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/rejilla.h"
#include "platform/ui/seleccion.h"
#include "search/consulta_informes.h"
#include "shared/combos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

namespace {

using consulta::Pestana;

// Tab captions, tabs 1 to 9.
const int kPestanas[] = {265, 266, 237, 140, 331, 116, 608, 533, 527};

// Takes the font by value and returns the changed copy, so the widget whose font was passed keeps
// it until setFont is called.
QFont grande(QFont f, bool negrita = false) {
  f.setPointSizeF(9.75);
  f.setBold(negrita);
  return f;
}

} // namespace

Consultas::Consultas(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Consultas"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(app_.TextoMensaje(438));

  TabStrip1 = new QTabBar(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  TabStrip1->setExpanding(false);
  TabStrip1->setUsesScrollButtons(false);
  for (int n : kPestanas)
    TabStrip1->addTab(app_.TextoMensaje(n));
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  Frame1->setGeometry(ui::cajaTwips(135, 990, 8775, 4245));

  LOpcion = new QLabel(Frame1);
  LOpcion->setObjectName(QStringLiteral("LOpcion"));
  LOpcion->setFont(grande(font(), true));
  LOpcion->setGeometry(ui::cajaTwips(120, 200, 8580, 270));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setFont(grande(font()));
  Text1->setGeometry(ui::cajaTwips(120, 480, 8580, 360));
  Text1->hide();
  // Combo1[1] is never shown: at the same index as each name in Combo1[0] it holds that entry's
  // code, which Combo1_Click copies into Text1.
  Combo1[1] = nuevaLista(Frame1, QStringLiteral("Combo1(1)"), ui::cajaTwips(120, 1680, 6975, 360),
                         Aparicion::Oculta);
  Combo1[0] = nuevaLista(Frame1, QStringLiteral("Combo1(0)"), ui::cajaTwips(120, 480, 8580, 360),
                         Aparicion::Oculta);
  // Editable so the user can type to reach a name; NoInsert keeps typed text from becoming a new
  // entry with no code beside it.
  Combo1[0]->setEditable(true);
  Combo1[0]->setInsertPolicy(QComboBox::NoInsert);
  Combo1[0]->setFont(grande(font()));
  Combo6 = nuevaLista(Frame1, QStringLiteral("Combo6"), ui::cajaTwips(120, 480, 2280, 360),
                      Aparicion::Oculta);
  Combo6->setFont(grande(font()));
  for (int n : catalogo::kSoportes)
    Combo6->addItem(app_.TextoMensaje(n));
  Combo7 = nuevaLista(Frame1, QStringLiteral("Combo7"), ui::cajaTwips(2520, 480, 3750, 360),
                      Aparicion::Oculta);
  Combo7->setFont(grande(font()));

  Flex = ui::rejilla(Frame1, QStringLiteral("Flex"), ui::cajaTwips(120, 960, 8550, 3165), 5);
  ui::alElegirFila(Flex, [this](int) { Flex_Click(); });

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(grande(font()));
  Label1->setGeometry(ui::cajaTwips(120, 5340, 3495, 300));
  Label1->hide();
  Combo2 = nuevaLista(this, QStringLiteral("Combo2"), ui::cajaTwips(120, 5640, 3495, 360),
                      Aparicion::Oculta);
  Combo2->setFont(grande(font()));

  BtnImprimir = ui::boton(this, QStringLiteral("BtnImprimir"), 122);
  BtnImprimir->setText(app_.TextoMensaje(836));
  BtnImprimir->setGeometry(ui::cajaTwips(3795, 5460, 1692, 570));
  BtnImprimir->hide();
  BtnCancelar = ui::boton(this, QStringLiteral("BtnCancelar"), 102);
  BtnCancelar->setText(app_.TextoMensaje(19));
  BtnCancelar->setGeometry(ui::cajaTwips(5595, 5460, 1692, 570));
  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 103);
  BtnAceptar->setText(app_.TextoMensaje(118));
  BtnAceptar->setGeometry(ui::cajaTwips(7395, 5460, 1692, 570));
  BtnNuevaBusca = ui::boton(this, QStringLiteral("BtnNuevaBusca"), 124);
  BtnNuevaBusca->setText(app_.TextoMensaje(108));
  // BtnNuevaBusca sits on the very spot of BtnAceptar; bloquear shows exactly one of the two.
  BtnNuevaBusca->setGeometry(ui::cajaTwips(7395, 5460, 1692, 570));
  BtnNuevaBusca->setDefault(true);
  BtnNuevaBusca->hide();
  for (QPushButton *b : {BtnImprimir, BtnCancelar, BtnAceptar, BtnNuevaBusca}) {
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    // With no auto-default button, Enter is left to eventFilter, which decides whether it
    // searches.
    b->setAutoDefault(false);
  }
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &Consultas::BtnAceptar_Click);
  ui::conectar(BtnNuevaBusca, &QPushButton::clicked, this, &Consultas::BtnNuevaBusca_Click);
  ui::conectar(BtnImprimir, &QPushButton::clicked, this, &Consultas::BtnImprimir_Click);
  ui::conectar(BtnCancelar, &QPushButton::clicked, this, &Consultas::close);

  // The window is as the layout asks, and wider only when the nine tab
  // captions of the language need it: a tab is never cut.
  TabStrip1->ensurePolished();
  // If the tabs' size hint needs 40 pixels more than the base width leaves after the 15- and
  // 450-twip margins, ancho is the base plus 40 and mas is 40; otherwise mas is 0 and nothing
  // below moves.
  const int tabs = TabStrip1->sizeHint().width();
  const int ancho = qMax(ui::px(9135), ui::px(15) + tabs + ui::px(450));
  const int mas = ancho - ui::px(9135);
  setFixedSize(ancho, ui::px(6180));
  // The bar is at least as wide as its tabs, and otherwise spans the base width plus the extra.
  TabStrip1->setGeometry(ui::px(15), ui::px(30), qMax(tabs, ui::px(9030) + mas),
                         TabStrip1->sizeHint().height());
  // The frame starts two pixels below wherever the bar ends, because the bar's height comes from
  // its size hint rather than a fixed twip value.
  Frame1->move(ui::px(135), TabStrip1->geometry().bottom() + 2);
  // A wider window gives its width to the criterion and the grid.
  Frame1->resize(Frame1->width() + mas, Frame1->height());
  for (QWidget *w : std::initializer_list<QWidget *>{Text1, Combo1[0], Flex})
    w->resize(w->width() + mas, w->height());
  for (QWidget *w :
       std::initializer_list<QWidget *>{BtnImprimir, BtnCancelar, BtnAceptar, BtnNuevaBusca})
    w->move(w->x() + mas, w->y());

  // A mouse press marks the coming tab change as a click; TabStrip1_Click reads and clears the
  // mark, so a change with no mark while the bar has focus is taken as arrow keys.
  ui::conectar(TabStrip1, &QTabBar::tabBarClicked, this, [this](int) { clicada_ = true; });
  ui::conectar(TabStrip1, &QTabBar::currentChanged, this, &Consultas::TabStrip1_Click);
  ui::conectar(Combo1[0], &QComboBox::currentIndexChanged, this, &Consultas::Combo1_Click);
  ui::conectar(Combo6, &QComboBox::currentIndexChanged, this, &Consultas::Combo6_Click);
  // A click on the support already shown ("Libro" at first) still offers its
  // sub-types.
  ui::conectar(Combo6, &QComboBox::activated, this, &Consultas::Combo6_Click);
  ui::conectar(Combo7, &QComboBox::currentIndexChanged, this, &Consultas::Combo7_Click);
  // Enter on these controls is decided in eventFilter.
  for (QWidget *w : std::initializer_list<QWidget *>{Text1, Combo1[0], Combo6, Combo7, TabStrip1})
    w->installEventFilter(this);
  ui::seleccionarAlEntrar(Text1);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  // VerFicha reads OrigenFicha when it loads, to find this window's grid for its previous and next
  // buttons and to caption its first tab with TituloFicha.
  app_.estado.OrigenFicha = OrigenFicha::Consultas;
  // In loan-history mode a row click prints instead of opening the card, and the index of Combo2's
  // three choices is passed to consulta::ImprimirHistoria.
  if (historia()) {
    Label1->setText(app_.TextoMensaje(865));
    Label1->show();
    Combo2->addItems(
        {app_.TextoMensaje(304), app_.TextoMensaje(355),
         app_.TextoMensaje(284) + app_.TextoMensaje(321) + app_.TextoMensaje(66).toLower()});
    Combo2->setCurrentIndex(0);
    Combo2->show();
  }
  ui::colocar(this);
  {
    // The bar starts on index 0, so setting index 4 would emit currentChanged; with it blocked,
    // the one explicit call below runs the tab set-up exactly once, with clicada_ false and the
    // bar not focused, so it is not taken for arrow keys.
    const QSignalBlocker b(TabStrip1);
    TabStrip1->setCurrentIndex(4);
  }
  TabStrip1_Click(4);
}

bool Consultas::historia() const {
  return app_.estado.Proposito == Proposito::HistorialDocumento;
}

// Maps the zero-based tab index onto the Pestana values: index 0 gives 1, index 8 gives 9.
Pestana Consultas::pestana() const {
  return static_cast<Pestana>(TabStrip1->currentIndex() + 1);
}

void Consultas::prepararRejilla() {
  busqueda::prepararRejilla(app_, Flex);
}

// Only the tables named "CDU" and "REFERENC" are known; any other name, or an empty index name,
// returns with both lists as they were. Each record adds its name to Combo1[0] and its code to
// Combo1[1] in one step, so equal indices pair a name with its code.
void Consultas::llenarLista(const QString &tabla, const QString &indice, const QString &nombre,
                            const QString &codigo) {
  db::Tabla *t = nullptr;
  if (tabla == QLatin1String("CDU"))
    t = app_.tablas().CDU.get();
  else if (tabla == QLatin1String("REFERENC"))
    t = &app_.tablas().REFERENC;
  if (!t || indice.isEmpty())
    return;
  // An empty table empties the pick list too: the previous tab's entries
  // would be searched as this tab's codes.
  Combo1[0]->clear();
  Combo1[1]->clear();
  t->setIndex(indice);
  for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
    Combo1[0]->addItem(t->campo(nombre).toString());
    Combo1[1]->addItem(t->campo(codigo).toString());
  }
}

// Runs when the shown tab changes, and directly from the constructor and BtnNuevaBusca_Click. It
// resets what every tab shares (the card title, Text1, the disabled and emptied grid, the hidden
// type lists), then shows the tab's own criterion control and records it in focoPestana_. A tab
// reached with the arrow keys stops there: the focus stays on the bar and the adaptations tab does
// not search.
void Consultas::TabStrip1_Click(int indice) {
  // clicada_ is cleared at once so a later arrow-key change is not taken for a click.
  const bool conFlechas = TabStrip1->hasFocus() && !clicada_;
  clicada_ = false;
  Estado &e = app_.estado;
  e.TituloFicha = app_.TextoMensaje(331);
  Text1->clear();
  Flex->setEnabled(false);
  Combo6->hide();
  Combo7->hide();
  prepararRejilla();
  const Pestana p = static_cast<Pestana>(indice + 1);
  QWidget *foco = Text1;
  const auto escribir = [this] {
    Text1->show();
    Combo1[0]->hide();
  };
  const auto elegir = [this](auto llenar) {
    {
      // The program's own selections write no code: Text1 stays empty until
      // the user picks.
      const QSignalBlocker b(Combo1[0]);
      llenar();
      // No entry is left selected and the box shows message 258, the same text BtnAceptar_Click
      // warns with when a pick-list tab has no criterion.
      Combo1[0]->setCurrentIndex(-1);
      Combo1[0]->setEditText(app_.TextoMensaje(258));
    }
    Combo1[0]->show();
    Combo1[0]->raise();
  };
  switch (p) {
  case Pestana::Autores:
    LOpcion->setText(app_.TextoMensaje(90));
    e.TituloFicha = app_.TextoMensaje(265);
    escribir();
    break;
  case Pestana::Titulos:
    LOpcion->setText(app_.TextoMensaje(88));
    e.TituloFicha = app_.TextoMensaje(266);
    escribir();
    break;
  case Pestana::Materia:
    LOpcion->setText(app_.TextoMensaje(237));
    e.TituloFicha = app_.TextoMensaje(267);
    elegir([this] {
      llenarLista(QStringLiteral("CDU"), app_.estado.IndiceCDUMateria, QStringLiteral("MATE"),
                  QStringLiteral("NUCO"));
    });
    foco = Combo1[0];
    break;
  case Pestana::CDU:
    LOpcion->setText(app_.TextoMensaje(140));
    e.TituloFicha = app_.TextoMensaje(140);
    escribir();
    break;
  case Pestana::Registro:
    LOpcion->setText(app_.TextoMensaje(331));
    escribir();
    break;
  case Pestana::Referencia:
    LOpcion->setText(app_.TextoMensaje(116));
    e.TituloFicha = app_.TextoMensaje(224);
    elegir([this] {
      llenarLista(QStringLiteral("REFERENC"), QStringLiteral("RefeRefe"), QStringLiteral("REFE"),
                  QStringLiteral("NURE"));
    });
    foco = Combo1[0];
    break;
  case Pestana::Tipo:
    LOpcion->setText(app_.TextoMensaje(608));
    e.TituloFicha = app_.TextoMensaje(608);
    Combo1[0]->hide();
    Text1->hide();
    // Support 0 is selected with its signal blocked and then Combo6_Click(0) is called, which
    // writes "0" into Text1 and fills Combo7, so the tab opens with a usable criterion.
    Combo6->show();
    {
      const QSignalBlocker b(Combo6);
      Combo6->setCurrentIndex(0);
    }
    Combo6_Click(0);
    foco = Combo6;
    break;
  case Pestana::Adaptadas:
    LOpcion->setText(app_.TextoMensaje(533));
    e.TituloFicha = app_.TextoMensaje(757);
    escribir();
    // This tab needs no input: its criterion is always "S" and, unless reached by arrow keys, it
    // searches as soon as it is shown.
    Text1->setText(QStringLiteral("S"));
    break;
  case Pestana::Publico:
    LOpcion->setText(app_.TextoMensaje(527));
    e.TituloFicha = app_.TextoMensaje(758);
    elegir([this] {
      Combo1[0]->clear();
      Combo1[1]->clear();
      LlenarCalificaciones(app_, *this, 0);
    });
    foco = Combo1[0];
    break;
  }
  // Recorded even for arrow-key changes, so Enter on the bar can later send the focus here.
  focoPestana_ = foco;
  if (conFlechas)
    return;
  foco->setFocus();
  if (p == Pestana::Adaptadas)
    BtnAceptar_Click();
}

void Consultas::Combo1_Click(int indice) {
  // An index outside the code list, such as -1 while the box shows its prompt, leaves Text1 as it
  // is.
  if (indice < 0 || indice >= Combo1[1]->count())
    return;
  {
    const QSignalBlocker b(Combo1[1]);
    Combo1[1]->setCurrentIndex(indice);
  }
  Text1->setText(Combo1[1]->itemText(indice));
}

void Consultas::Combo6_Click(int indice) {
  if (indice < 0)
    return;
  // The support's code is its index times ten, e.g. index 2 writes "20"; Combo7 is refilled with
  // that support's sub-types with its signals blocked, and hidden when there are none, in which
  // case the criterion stays the multiple of ten.
  Text1->setText(QString::number(indice * 10));
  const QSignalBlocker b(Combo7);
  Combo7->clear();
  const QList<int> subtipos = catalogo::subtipos(indice);
  for (int n : subtipos)
    Combo7->addItem(app_.TextoMensaje(n));
  Combo7->setCurrentIndex(subtipos.isEmpty() ? -1 : 0);
  Combo7->setVisible(!subtipos.isEmpty());
}

void Consultas::Combo7_Click(int indice) {
  if (indice < 0)
    return;
  // A sub-type adds its index to the support's code: support 2 with sub-type 3 gives "23".
  Text1->setText(QString::number(Combo6->currentIndex() * 10 + indice));
}

// true after a search disables the criterion controls and tabs and puts BtnNuevaBusca in
// BtnAceptar's place; false undoes both.
void Consultas::bloquear(bool b) {
  for (QWidget *w : std::initializer_list<QWidget *>{Combo1[0], Combo6, Combo7, Text1, TabStrip1})
    w->setEnabled(!b);
  BtnAceptar->setVisible(!b);
  BtnNuevaBusca->setVisible(b);
}

void Consultas::BtnAceptar_Click() {
  const Pestana p = pestana();
  const ui::Textos textos = [this](int n) { return app_.TextoMensaje(n); };
  const QString criterio = Text1->text();
  // An empty criterion stops the search only on the three pick-list tabs, with message 258, and on
  // the registration tab, silently; every other tab searches with the empty text.
  if (criterio.isEmpty()) {
    if (p == Pestana::Materia || p == Pestana::Referencia || p == Pestana::Publico) {
      ui::mensaje(this, textos, 258, ui::Titulo::Atencion, ui::Icono::Exclamacion);
      Combo1[0]->setFocus();
      return;
    }
    if (p == Pestana::Registro) {
      Text1->setFocus();
      return;
    }
  }
  // FilasResultado is what VerFicha::mover checks forward moves against; it stays 0 unless this
  // search returns.
  app_.estado.FilasResultado = 0;
  QList<consulta::Fila> filas;
  try {
    ui::Espera espera;
    filas = consulta::buscar(app_.conexion(), p, criterio);
  } catch (const std::exception &e) {
    // The marks of the previous search stand; the criteria stay open.
    ui::mensaje(this, textos_error::motor(app_, e), windowTitle(), ui::Icono::Critico);
    return;
  }
  // The grid is rebuilt only once the search has returned, so a failed search leaves the old rows
  // in place.
  prepararRejilla();
  busqueda::anadirFilas(Flex, filas);
  app_.estado.FilasResultado = int(filas.size());
  const bool hay = !filas.isEmpty();
  if (!hay)
    ui::mensaje(this, textos, 410, ui::Titulo::Ventana, ui::Icono::Critico);
  Flex->setEnabled(hay);
  // Printing is offered only with hits, at least one printer, and outside loan-history mode.
  BtnImprimir->setVisible(hay && ui::numeroImpresoras() > 0 && !historia());
  // The criteria lock even when nothing was found; BtnNuevaBusca_Click is the way back.
  bloquear(true);
  // A registration-number search with hits opens the card on the first row at once.
  if (p == Pestana::Registro && hay && !historia()) {
    Flex->setCurrentCell(0, 0);
    Flex_Click();
  }
}

void Consultas::BtnNuevaBusca_Click() {
  prepararRejilla();
  Text1->clear();
  bloquear(false);
  // setCurrentIndex emits no change when tab 4 is already shown, so the set-up is then called
  // directly; otherwise the currentChanged connection runs it.
  if (TabStrip1->currentIndex() == 4) {
    TabStrip1_Click(4);
  } else {
    TabStrip1->setCurrentIndex(4);
  }
}

void Consultas::BtnImprimir_Click() {
  const Pestana p = pestana();
  QString valor;
  switch (p) {
  case Pestana::Materia:
  case Pestana::Referencia:
  case Pestana::Publico:
    // The heading shows what the user saw, the name instead of its code on pick-list tabs and the
    // support's name on the type tab, while Text1's code still selects the rows.
    valor = Combo1[0]->currentText();
    break;
  case Pestana::Tipo:
    valor = Combo6->currentText();
    break;
  default:
    valor = Text1->text();
    break;
  }
  // A list that cannot be printed says why and leaves the window as it was.
  mostrar(this,
          consulta::ImprimirListado(app_, p, consulta::cabeceraListado(p, LOpcion->text(), valor),
                                    Text1->text()),
          windowTitle());
}

void Consultas::Flex_Click() {
  // Column 4 holds the registration number; a row without that cell, or whose text is not a whole
  // number, is ignored.
  const int fila = Flex->currentRow();
  if (fila < 0 || !Flex->item(fila, 4))
    return;
  bool numero = false;
  const qint64 registro = Flex->item(fila, 4)->text().toLongLong(&numero);
  if (!numero)
    return;
  // Set before anything else: VerFicha::mover calls this method and then reads DocumentoActual to
  // find the document it moved to.
  app_.estado.DocumentoActual = registro;
  try {
    // In loan-history mode a false llenarHistoria shows message 60 and prints nothing; otherwise
    // the report chosen in Combo2 is printed.
    if (historia()) {
      if (!consulta::llenarHistoria(app_.conexion(), registro)) {
        const ui::Textos textos = [this](int n) { return app_.TextoMensaje(n); };
        ui::mensaje(this, textos, 60, ui::Titulo::Atencion, ui::Icono::Exclamacion);
        return;
      }
      mostrar(this, consulta::ImprimirHistoria(app_, Combo2->currentIndex()), windowTitle());
      return;
    }
    // An open card is moving through this list and redraws itself.
    if (app_.ventanas().abierta(ventanas::kFicha))
      return;
    app_.ventanas().mostrar(ventanas::kFicha);
  } catch (const std::exception &e) {
    ui::mensaje(this, textos_error::motor(app_, e), QString());
  }
}

bool Consultas::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (e->type() == QEvent::KeyPress) {
          const int tecla = static_cast<QKeyEvent *>(e)->key();
          if (o == TabStrip1 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            // Enter on the tabs chooses the tab shown: the adaptations tab
            // searches, the others take the focus to their criterion.
            if (pestana() == Pestana::Adaptadas)
              BtnAceptar_Click();
            else if (focoPestana_)
              focoPestana_->setFocus();
            return true;
          }
          // On Text1, Enter searches only while BtnAceptar is shown; either way it is consumed so
          // nothing else acts on it.
          if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Taken here, so no default button runs the search a second time.
            if (o != Text1 || BtnAceptar->isVisible())
              BtnAceptar_Click();
            return true;
          }
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void Consultas::reject() {
  // Esc and other rejections go through close(), so closing always passes through closeEvent just
  // as the cancel button does.
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void Consultas::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
