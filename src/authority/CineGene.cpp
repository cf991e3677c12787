// The window: its layout, the opening by mode, the list, the search, a row
// click, the picker and the closing. The buttons that change entries are in
// CineGene_edicion.cpp.
#include "authority/CineGene.h"
#include "authority/botones.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/rejilla.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace autoridad;

namespace {

// The buttons are taller than one line of caption needs, so a caption split
// in two lines keeps the picture above it.
constexpr int kAltoBoton = 800, kMasAlto = kAltoBoton - 565;

// Every button shares one row 3915 twips down. BtnModificar, BtnAceptar, BtnAnadir and BtnBuscar
// share x 7760, and the handlers' show and hide calls decide which of them is seen.
QToolButton *boton(QWidget *padre, const QString &nombre, int x) {
  return botonGrafico(padre, nombre, ui::cajaTwips(x, 3915, 1460, kAltoBoton));
}

QLineEdit *cajaTexto(QWidget *padre, const char *nombre, const QRect &r, int maximo) {
  auto *t = new QLineEdit(padre);
  t->setObjectName(QLatin1String(nombre));
  t->setGeometry(r);
  t->setMaxLength(maximo);
  return t;
}

} // namespace

CineGene::CineGene(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("CineGene"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  construir();
}

CineGene::~CineGene() = default;

void CineGene::construir() {
  // The height grows by kMasAlto (800 - 565 = 235 twips) to fit the taller buttons: 4575 + 235 =
  // 4810 twips.
  setFixedSize(ui::px(9285), ui::px(4575 + kMasAlto));
  QFont normal = font();
  normal.setPointSizeF(9.75);
  setFont(normal);

  SSFrame1 = new QGroupBox(this);
  SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
  SSFrame1->setGeometry(ui::cajaTwips(120, 0, 9015, 3780));
  // Only the frame's caption is bold.
  ui::tituloEnNegrita(SSFrame1);

  // Text1 (search or new name) and Text2 (a chosen entry's name) share one place, as do the code
  // boxes Text3 and Text4. These limits stand only until Form_Load applies the field sizes of an
  // open file.
  Text1 = cajaTexto(SSFrame1, "Text1", ui::cajaTwips(120, 480, 5055, 360), 80);
  Text2 = cajaTexto(SSFrame1, "Text2", ui::cajaTwips(120, 480, 5055, 360), 80);
  Text3 = cajaTexto(SSFrame1, "Text3", ui::cajaTwips(5280, 480, 3615, 375), 33);
  Text4 = cajaTexto(SSFrame1, "Text4", ui::cajaTwips(5280, 480, 3615, 375), 33);
  Text3->hide();
  Text4->hide();

  // Three columns: name (with the entry's key in its UserRole), code and number, filled by
  // ponerFila.
  Flex = ui::rejilla(SSFrame1, QStringLiteral("Flex"), ui::cajaTwips(105, 840, 5055, 2850), 3);
  Flex->setHorizontalHeaderLabels({QString(), QString(), QString()});
  // Disabled until a list or search puts rows in it.
  Flex->setEnabled(false);
  // The corner between the two scroll bars takes the window's colour.
  auto *esquina = new QWidget(Flex);
  esquina->setAutoFillBackground(true);
  Flex->setCornerWidget(esquina);

  BtnCambiarReferencias = boton(this, QStringLiteral("BtnCambiarReferencias"), 105);
  BtnCambiarCDU = boton(this, QStringLiteral("BtnCambiarCDU"), 120);
  BtnImprimir = boton(this, QStringLiteral("BtnImprimir"), 1640);
  BtnEliminar = boton(this, QStringLiteral("BtnEliminar"), 3180);
  BtnCancelar = boton(this, QStringLiteral("BtnCancelar"), 4700);
  BtnSalir = boton(this, QStringLiteral("BtnSalir"), 6240);
  BtnModificar = boton(this, QStringLiteral("BtnModificar"), 7760);
  BtnAceptar = boton(this, QStringLiteral("BtnAceptar"), 7760);
  BtnAnadir = boton(this, QString::fromUtf8("BtnAñadir"), 7760);
  BtnBuscar = boton(this, QStringLiteral("BtnBuscar"), 7760);
  // Hidden until a mode or an event calls for them; Imprimir and Salir are the only ones shown
  // from the start.
  for (QToolButton *b : {BtnCambiarReferencias, BtnCambiarCDU, BtnEliminar, BtnCancelar,
                         BtnModificar, BtnAceptar, BtnAnadir, BtnBuscar})
    b->hide();

  ui::conectar(Text1, &QLineEdit::textChanged, this, &CineGene::Text1_Change);
  // The filter sees Enter before the line edit does, so Enter in the search box is handled by
  // eventFilter rather than keyPressEvent.
  Text1->installEventFilter(this);
  ui::alElegirFila(Flex, [this](int fila) { Flex_Click(fila); });
  ui::conectar(BtnBuscar, &QToolButton::clicked, this, &CineGene::BtnBuscar_Click);
  ui::conectar(BtnSalir, &QToolButton::clicked, this, &CineGene::BtnSalir_Click);
  ui::conectar(BtnAnadir, &QToolButton::clicked, this, &CineGene::BtnAnadir_Click);
  ui::conectar(BtnModificar, &QToolButton::clicked, this, &CineGene::BtnModificar_Click);
  ui::conectar(BtnAceptar, &QToolButton::clicked, this, &CineGene::BtnAceptar_Click);
  ui::conectar(BtnEliminar, &QToolButton::clicked, this, &CineGene::BtnEliminar_Click);
  ui::conectar(BtnCancelar, &QToolButton::clicked, this, &CineGene::BtnCancelar_Click);
  ui::conectar(BtnImprimir, &QToolButton::clicked, this, &CineGene::BtnImprimir_Click);
  ui::conectar(BtnCambiarReferencias, &QToolButton::clicked, this,
               &CineGene::BtnCambiarReferencias_Click);
  ui::conectar(BtnCambiarCDU, &QToolButton::clicked, this, &CineGene::BtnCambiarCDU_Click);
}

QString CineGene::texto(int n) const {
  return app_.TextoMensaje(n);
}

void CineGene::showEvent(QShowEvent *e) {
  ui::atender([&] {
    QDialog::showEvent(e);
    if (!cargada_) {
      cargada_ = true;
      Form_Load();
    }
  });
}

void CineGene::Form_Load() {
  const Edicion intro = app_.estado.ModoIntro;
  // Alta or Cambio in ModoIntro makes this window a picker for the editor, which changes what
  // closing resets and which window is held.
  selector_ = intro == Edicion::Alta || intro == Edicion::Cambio;
  // modoDe gives no mode for an unknown Contexto; then no Fichero is made, the boxes keep their
  // build-time limits and no list is read.
  modo_ = modoDe(app_.estado.Contexto);
  if (modo_)
    fichero_ = std::make_unique<Fichero>(app_, *modo_);

  Flex->setEnabled(false);
  if (fichero_) {
    // Each box takes what its field stores; a field without a size, none.
    auto limite = [](int n) { return n > 0 ? n : 32767; };
    Text1->setMaxLength(limite(fichero_->largoNombreNuevo()));
    Text2->setMaxLength(limite(fichero_->largoNombre()));
    Text3->setMaxLength(limite(fichero_->largoCodigo()));
    Text4->setMaxLength(limite(fichero_->largoCodigo()));
  }
  Text2->hide();
  rotular();
  // A PorBusqueda table shows nothing until a search; the others list every entry at once.
  if (modo_ && modo_->lista != Lista::PorBusqueda)
    protegido([this] { llenarLista(); });

  ui::colocar(this);
  // The picker holds the editor it picks for; the authority window, the
  // main window.
  retencion_.tomar(selector_ ? ventanas::kEditorLibros : ventanas::kPrincipal);
  // The window opens with the search box shown and the name and course-flag boxes hidden.
  PrepararBusqueda();
  Text1->setFocus();
}

void CineGene::rotular() {
  BtnImprimir->setIcon(ui::icono(122));
  if (modo_) {
    autoridad::rotular(BtnImprimir, texto(modo_->msgImprimir));
    const bool cdu = modo_->modo == Modo::CDU;
    // The CDU picker takes its own caption and frame title; CDU maintenance uses the mode's texts.
    const int titulo = cdu && selector_ ? kTituloSelectorCDU : modo_->msgTitulo;
    const int marco = cdu && selector_ ? kMarcoSelectorCDU : modo_->msgMarco;
    setWindowTitle(texto(titulo));
    SSFrame1->setTitle(texto(marco));

    auto cabecera = [this](int col, const QString &t) {
      auto *item = new QTableWidgetItem(t);
      QFont f = Flex->font();
      f.setBold(true);
      item->setFont(f);
      Flex->setHorizontalHeaderItem(col, item);
    };
    // A fixed heading is UTF-8 text used as it stands; otherwise the mode's message gives it.
    cabecera(0, modo_->cabeceraFija ? QString::fromUtf8(modo_->cabeceraFija)
                                    : texto(modo_->msgCabecera));
    const QFontMetrics fm = Flex->fontMetrics();
    auto blancos = [&fm](int n) { return fm.horizontalAdvance(QString(n, QLatin1Char(' '))); };
    // The code lies beyond the visible width of the list; a course shows its
    // group flag beside it and hides its number. Widths are counted in blanks
    // of the list's type, and the grid's own width bounds them from below,
    // since a blank's width depends on the type.
    if (modo_->modo == Modo::Cursos) {
      cabecera(1, texto(316));
      Flex->setColumnWidth(0, blancos(57));
      Flex->setColumnWidth(1, qMax(blancos(25), Flex->width() - blancos(57)));
    } else {
      // Example: if 110 blanks measure 440 px and the grid is 500 px wide, the name column takes
      // 500 px and pushes the code out of view.
      Flex->setColumnWidth(0, qMax(blancos(110), Flex->width()));
    }
    if (modo_->modo == Modo::Referencias) {
      autoridad::rotular(BtnCambiarReferencias, texto(842) + ' ' + texto(224));
      BtnCambiarReferencias->show();
    } else if (cdu) {
      autoridad::rotular(BtnCambiarCDU, texto(842) + ' ' + texto(140));
      BtnCambiarCDU->show();
    }
  }
  // One table gives each common button its message and icon, applied in order by the loop below.
  const struct {
    QToolButton *b;
    int msg, icono;
  } botones[] = {{BtnAceptar, 18, 101},    {BtnCancelar, 172, 105}, {BtnAnadir, 170, 101},
                 {BtnModificar, 171, 125}, {BtnEliminar, 119, 111}, {BtnSalir, 19, 102},
                 {BtnBuscar, 118, 103}};
  for (const auto &b : botones) {
    b.b->setIcon(ui::icono(b.icono));
    autoridad::rotular(b.b, texto(b.msg));
  }
}

void CineGene::llenarLista() {
  const QList<Entrada> filas = fichero_->listaInicial();
  // An empty table offers only Añadir and leaves the grid disabled.
  if (filas.isEmpty()) {
    BtnAnadir->show();
    return;
  }
  Flex->setEnabled(true);
  for (const Entrada &e : filas)
    anadirFila(e);
}

void CineGene::anadirFila(const Entrada &e) {
  const int fila = Flex->rowCount();
  Flex->insertRow(fila);
  ponerFila(fila, e);
}

void CineGene::ponerFila(int fila, const Entrada &e) {
  auto *nombre = new QTableWidgetItem(e.nombre);
  // The key travels in the name cell, so entradaDeFila can rebuild the entry from its row alone.
  nombre->setData(Qt::UserRole, e.clave);
  Flex->setItem(fila, 0, nombre);
  Flex->setItem(fila, 1, new QTableWidgetItem(e.codigo));
  Flex->setItem(fila, 2, new QTableWidgetItem(e.numero));
}

Entrada CineGene::entradaDeFila(int fila) const {
  auto celda = [&](int col) {
    const QTableWidgetItem *i = Flex->item(fila, col);
    return i ? i->text() : QString();
  };
  const QTableWidgetItem *i = Flex->item(fila, 0);
  // A row without a name cell gives key 0 and empty texts.
  return {i ? i->data(Qt::UserRole).toLongLong() : 0, celda(0), celda(1), celda(2)};
}

void CineGene::vaciarLista() {
  Flex->setRowCount(0);
  // No row stays chosen once the rows are gone.
  FilaElegida = -1;
}

void CineGene::Text1_Change(const QString &t) {
  if (!modo_)
    return;
  const bool hay = !t.isEmpty();
  // Each list kind answers the search text differently. Courses preset Text4 to "N" and prepare an
  // addition, or hide Añadir and Text4 when the box empties. A search list shows Buscar, or hides
  // Añadir when it empties. A name list prepares an addition, or hides the four edit buttons when
  // it empties.
  switch (modo_->lista) {
  case Lista::Cursos:
    if (hay) {
      Text4->show();
      Text4->setText(QStringLiteral("N"));
      BtnModificar->hide();
      BtnEliminar->hide();
      Text1->show();
      PrepararAlta();
    } else {
      BtnAnadir->hide();
      Text4->hide();
    }
    break;
  case Lista::PorBusqueda:
    if (hay)
      BtnBuscar->show();
    else
      BtnAnadir->hide();
    break;
  case Lista::Nombres:
    if (hay) {
      BtnModificar->hide();
      BtnEliminar->hide();
      Text1->show();
      PrepararAlta();
    } else {
      for (QToolButton *b : {BtnAnadir, BtnModificar, BtnEliminar, BtnAceptar})
        b->hide();
    }
    break;
  }
}

bool CineGene::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // Enter in the search box searches, in every mode, once.
        if (o == Text1 && e->type() == QEvent::KeyPress) {
          const int k = static_cast<QKeyEvent *>(e)->key();
          if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnBuscar_Click();
            // Consuming the key keeps it from the line edit and from keyPressEvent, which would
            // otherwise call BtnBuscar_Click a second time.
            return true;
          }
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void CineGene::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    // BtnBuscar is the default button: Enter elsewhere presses it while shown.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Enter never reaches QDialog::keyPressEvent, even with Buscar hidden, so it cannot trigger
      // the dialog's own default handling.
      if (!BtnBuscar->isHidden() && BtnBuscar->isEnabled())
        BtnBuscar_Click();
      return;
    }
    QDialog::keyPressEvent(e);
  });
}

void CineGene::BtnBuscar_Click() {
  protegido([this] { buscar(); });
}

void CineGene::buscar() {
  // x counts the rows a search found; it stays 0 outside PorBusqueda, so in maintenance Buscar
  // there prepares an addition.
  int x = 0;
  if (modo_ && modo_->lista == Lista::PorBusqueda) {
    // The list shows this search alone, so every row stays the entry it names.
    vaciarLista();
    busqueda_ = Text1->text();
    // A mode always comes with a Fichero (Form_Load makes one for every mode found), so fichero_
    // is set here.
    const Busqueda b = fichero_->buscar(*busqueda_);
    const bool cdu = modo_->modo == Modo::CDU;
    if (!b.tablaVacia) {
      // A CDU search that finds nothing in a table with rows: in maintenance, Añadir replaces
      // Buscar with the code box open; the picker offers nothing.
      if (cdu && !b.hallada) {
        // A class after the last one: "Añadir" takes the place of "Buscar",
        // which would cover it.
        if (!selector_) {
          PrepararAlta();
          Text3->setEnabled(true);
          BtnBuscar->hide();
        }
        Flex->setEnabled(false);
        return;
      }
      for (const Entrada &e : b.filas)
        anadirFila(e);
      x = int(b.filas.size());
      // The CDU picker never offers an addition; other modes offer one beside the rows found.
      if (!cdu || !selector_)
        PrepararAlta();
      if (cdu && !selector_)
        Text3->setEnabled(true);
      Flex->setEnabled(x > 0);
    }
  }
  // Example: a maintenance search with 0 rows hides Modificar and Eliminar and opens Añadir with
  // an empty, enabled code box.
  if (!selector_ && x == 0) {
    BtnModificar->hide();
    BtnEliminar->hide();
    PrepararAlta();
    Text3->setEnabled(true);
  }
  BtnBuscar->hide();
}

void CineGene::Flex_Click(int fila) {
  if (fila < 0 || fila >= Flex->rowCount())
    return;
  // The row, not the clicked cell, names the entry.
  const Entrada e = entradaDeFila(fila);
  // Clearing first makes Text1_Change run for an empty box and then for the name. The shows and
  // hides after this override what those runs did, such as the Añadir a name list shows.
  Text1->clear();
  Text1->setText(e.nombre);
  Text3->setText(e.codigo);
  Text1->setEnabled(false);
  Text3->setEnabled(false);
  FilaElegida = fila;
  elegida_ = e;
  BtnBuscar->hide();
  BtnAnadir->hide();
  BtnModificar->show();
  BtnCancelar->show();
  BtnEliminar->show();
  if (!modo_)
    return;
  // A fallback entry stays: documents of deleted entries get its code.
  BtnEliminar->setEnabled(!fichero_->esSustituta(e));

  switch (modo_->modo) {
  case Modo::CDU:
    if (selector_) {
      // If the editor is not open or does not take a class, nothing is written, but the picker
      // still closes.
      if (auto *editor =
              dynamic_cast<selector::Destino *>(app_.ventanas().abierta(ventanas::kEditorLibros)))
        editor->ponerCDU(e.codigo);
      BtnSalir_Click();
    }
    return;
  case Modo::Cursos:
    // A course shows its code in both code boxes and keeps its key in CursoElegido for the edit
    // handlers.
    Text3->setText(e.codigo);
    Text4->setText(e.codigo);
    Text4->setEnabled(false);
    CursoElegido = e.clave;
    break;
  default:
    break;
  }
  // The chosen name moves to the disabled Text2 so Text1 stays free for searching; CDU never
  // reaches this.
  Text1->hide();
  Text2->setText(e.nombre);
  Text2->setEnabled(false);
  Text2->show();
}

void CineGene::PrepararAlta() {
  BtnAnadir->show();
  if (modo_ && modo_->modo == Modo::CDU) {
    Text3->show();
    // Only CDU asks for a code with a new entry, and the box starts empty.
    Text3->clear();
  } else {
    Text3->hide();
  }
}

void CineGene::PrepararEdicion() {
  Text1->hide();
  Text2->show();
  Text3->hide();
  // The second code box shows only in CDU mode, or when no mode was found.
  Text4->setVisible(modo_ && modo_->modo == Modo::CDU);
}

void CineGene::PrepararBusqueda() {
  Text1->show();
  Text2->hide();
  Text4->hide();
}

void CineGene::BtnSalir_Click() {
  close();
}

void CineGene::reject() {
  ui::atender([&] { BtnSalir_Click(); });
}

void CineGene::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    if (cargada_) {
      // The picker leaves Proposito and Contexto to the editor that opened it; maintenance resets
      // both, and only after Form_Load ran.
      if (!selector_) {
        app_.estado.Proposito = Proposito::Ninguno;
        app_.estado.Contexto = Contexto::Ninguno;
      }
    }
    e->accept();
  });
}
