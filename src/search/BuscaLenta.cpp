/*
 * A non-modal slow-search window with two condition rows in lados_. Each row has a field list
 * plus, depending on the field's kind, a text box, name and code lists from a code table, or
 * support and sub-type lists that write a numeric type into the text box. Typing in the first box
 * reveals the connector list Combo4, and a real connector reveals the second field list.
 * BtnAceptar packs both rows, conector_ and segundaElegida_ into a busqueda::Eleccion, runs
 * busqueda::Buscar and adds the rows to Flex. Clicking a row sets DocumentoActual and shows the
 * card window unless one is already open. BtnNuevaBusca puts every control back with signals
 * blocked, so no handler reacts to the reset.
 */
#include "search/BuscaLenta.h"
#include "app/frontera.h"

#include "search/rejilla.h"
#include <algorithm>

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
#include "shared/combos.h"
#include "shared/ejecutar_informe.h"
#include "shared/informes_comunes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace {} // namespace

BuscaLenta::BuscaLenta(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("BuscaLenta"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(14700), ui::px(6600));
  setWindowTitle(app_.TextoMensaje(398));

  for (int lado = 0; lado < 2; ++lado) {
    // The two rows share the same horizontal layout and differ only in height: 180 twips for the
    // first row, 600 for the second.
    const int y = lado == 0 ? 180 : 600;
    Lado &l = lados_[lado];
    l.campos = nuevaLista(this, lado == 0 ? QStringLiteral("Combo3") : QStringLiteral("Combo5"),
                          ui::cajaTwips(120, y, 3300, 330), Aparicion::Oculta);
    l.campos->setPlaceholderText(app_.TextoMensaje(399));
    // The list is filled before the signals below are connected, so the index changes caused by
    // filling reach no handler.
    LlenarCamposBuscaLenta(l.campos);
    l.texto = new QLineEdit(this);
    l.texto->setObjectName(lado == 0 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
    l.texto->setGeometry(ui::cajaTwips(3540, y, 4200, 330));
    l.texto->hide();
    l.nombres = nuevaLista(this, QStringLiteral("Combo1(%1)").arg(lado * 2),
                           ui::cajaTwips(3540, y, 4200, 330), Aparicion::Oculta);
    l.codigos = nuevaLista(this, QStringLiteral("Combo1(%1)").arg(lado * 2 + 1),
                           ui::cajaTwips(7800, y, 600, 330), Aparicion::Oculta);
    l.soporte = nuevaLista(this, lado == 0 ? QStringLiteral("Combo6") : QStringLiteral("Combo8"),
                           ui::cajaTwips(3540, y, 2000, 330), Aparicion::Oculta);
    llenarSoporte(l.soporte);
    l.subtipo = nuevaLista(this, lado == 0 ? QStringLiteral("Combo7") : QStringLiteral("Combo9"),
                           ui::cajaTwips(5640, y, 2100, 330), Aparicion::Oculta);
    // Combo1 exposes row lado's name and code lists at positions lado*2 and lado*2+1, the position
    // elegirCampo passes to the table fillers.
    Combo1[lado * 2] = l.nombres;
    Combo1[lado * 2 + 1] = l.codigos;

    ui::conectar(l.campos, &QComboBox::currentIndexChanged, this,
                 [this, lado](int i) { elegirCampo(lado, i); });
    ui::conectar(l.nombres, &QComboBox::currentIndexChanged, this,
                 [this, lado](int i) { elegirNombre(lado, i); });
    // A click on the support already shown ("Libro" at first) still offers its
    // sub-types.
    ui::conectar(l.soporte, &QComboBox::currentIndexChanged, this,
                 [this, lado](int i) { elegirSoporte(lado, i); });
    ui::conectar(l.soporte, &QComboBox::activated, this,
                 [this, lado](int i) { elegirSoporte(lado, i); });
    ui::conectar(l.subtipo, &QComboBox::currentIndexChanged, this,
                 [this, lado](int i) { elegirSubtipo(lado, i); });
  }
  Combo3 = lados_[0].campos;
  Combo5 = lados_[1].campos;
  Text1 = lados_[0].texto;
  Text2 = lados_[1].texto;
  Combo6 = lados_[0].soporte;
  Combo7 = lados_[0].subtipo;
  Combo8 = lados_[1].soporte;
  Combo9 = lados_[1].subtipo;
  // Only Text1 is watched; Text2's keys reach the dialog unfiltered.
  Text1->installEventFilter(this);
  ui::conectar(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });

  Combo4 = nuevaLista(this, QStringLiteral("Combo4"), ui::cajaTwips(7860, 180, 1800, 330),
                      Aparicion::Oculta);
  Combo4->setPlaceholderText(app_.TextoMensaje(832));
  Combo4->addItems({app_.TextoMensaje(835), app_.TextoMensaje(834), app_.TextoMensaje(833)});
  // Adding items makes the first one current. Setting -1 brings the placeholder back, so no
  // connector shows as chosen.
  Combo4->setCurrentIndex(-1);
  ui::conectar(Combo4, &QComboBox::currentIndexChanged, this, [this](int i) { elegirConector(i); });
  // A field list is as wide as its longest entry in the interface language
  // (the author field names every role it holds); what follows it on its
  // row moves over.
  const int anchoCampos = std::max(Combo3->width(), Combo3->sizeHint().width());
  // corrimiento is never negative. A 220-pixel list whose hint is 260 pixels grows to 260, and
  // every control to its right moves 40 pixels.
  const int corrimiento = anchoCampos - Combo3->width();
  for (Lado &l : lados_) {
    l.campos->resize(anchoCampos, l.campos->height());
    for (QWidget *w :
         std::initializer_list<QWidget *>{l.texto, l.nombres, l.codigos, l.soporte, l.subtipo})
      w->move(w->x() + corrimiento, w->y());
  }
  Combo4->move(Combo4->x() + corrimiento, Combo4->y());

  // Flex_Click reads the document number from column 4 of this five-column grid.
  Flex = ui::rejilla(this, QStringLiteral("Flex"), ui::cajaTwips(120, 1080, 14460, 4560), 5);
  ui::alElegirFila(Flex, [this](int) { Flex_Click(); });

  BtnImprimir = ui::boton(this, QStringLiteral("BtnImprimir"), 122);
  BtnImprimir->setText(app_.TextoMensaje(836));
  BtnImprimir->setGeometry(ui::cajaTwips(120, 5880, 1500, 480));
  BtnNuevaBusca = ui::boton(this, QStringLiteral("BtnNuevaBusca"), 124);
  BtnNuevaBusca->setText(app_.TextoMensaje(108));
  BtnNuevaBusca->setGeometry(ui::cajaTwips(9840, 5880, 1500, 480));
  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 103);
  BtnAceptar->setText(app_.TextoMensaje(118));
  BtnAceptar->setGeometry(ui::cajaTwips(11460, 5880, 1500, 480));
  BtnAceptar->setDefault(true);
  BtnSalir = ui::boton(this, QStringLiteral("BtnSalir"), 102);
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnSalir->setGeometry(ui::cajaTwips(13080, 5880, 1500, 480));
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &BuscaLenta::BtnAceptar_Click);
  ui::conectar(BtnNuevaBusca, &QPushButton::clicked, this, &BuscaLenta::BtnNuevaBusca_Click);
  ui::conectar(BtnImprimir, &QPushButton::clicked, this, &BuscaLenta::BtnImprimir_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &BuscaLenta::close);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  app_.estado.OrigenFicha = OrigenFicha::BuscaLenta;
  prepararRejilla();
  // At first only the field list and the grid show. Aceptar appears once a first field is chosen;
  // the other two buttons appear after a search.
  for (QPushButton *b : {BtnImprimir, BtnNuevaBusca, BtnAceptar})
    b->hide();
  Combo3->show();
  ui::colocar(this);
}

void BuscaLenta::LlenarCamposBuscaLenta(QComboBox *c) {
  const busqueda::Textos t = [this](int n) { return app_.TextoMensaje(n); };
  for (int i = 0; i < busqueda::campos().size(); ++i)
    c->addItem(busqueda::textoCampo(t, i));
  // Undoes the index 0 that the first addItem made current, so the placeholder shows.
  c->setCurrentIndex(-1);
}

void BuscaLenta::llenarSoporte(QComboBox *c) {
  for (int n : catalogo::kSoportes)
    c->addItem(app_.TextoMensaje(n));
}

void BuscaLenta::prepararRejilla() {
  busqueda::prepararRejilla(app_, Flex);
}

void BuscaLenta::elegirCampo(int lado, int indice) {
  // A list with no entry chosen leaves the row as it is.
  if (indice < 0)
    return;
  Lado &l = lados_[lado];
  l.campo = indice;
  // segundaElegida_ is what lets eleccion pass the second row's field; until it is set, that field
  // goes as -1.
  if (lado == 1)
    segundaElegida_ = true;
  for (QWidget *w : std::initializer_list<QWidget *>{l.texto, l.nombres, l.soporte, l.subtipo})
    w->hide();
  const busqueda::Valor v = busqueda::campos()[indice].valor;
  if (busqueda::esTablaDeCodigos(v)) {
    // An empty table leaves the lists as they are, so they are emptied first:
    // no code of another table may stand as this field's value.
    l.nombres->clear();
    l.codigos->clear();
    l.texto->clear();
    const int i = lado * 2;
    switch (v) {
    case busqueda::Valor::Idioma:
      LlenarIdiomas(app_, *this, i);
      break;
    case busqueda::Valor::Calificacion:
      LlenarCalificaciones(app_, *this, i);
      break;
    case busqueda::Valor::GeneroLiterario:
      LlenarGenerosLiterarios(app_, *this, i);
      break;
    case busqueda::Valor::GeneroMusical:
      LlenarGenerosMusicales(app_, *this, i);
      break;
    default:
      LlenarGenerosCine(app_, *this, i);
      break;
    }
    // Brings the code list and the text box in line with the name shown after filling. With an
    // empty table the index is -1 and the text stays cleared.
    elegirNombre(lado, l.nombres->currentIndex());
    l.nombres->show();
  } else if (v == busqueda::Valor::Tipo) {
    {
      const QSignalBlocker b(l.soporte);
      // Blocked so elegirSoporte does not run and offer sub-types. The text "0" stands for the
      // first support with no sub-type: 0 × 10.
      l.soporte->setCurrentIndex(0);
    }
    l.subtipo->clear();
    l.texto->setText(QStringLiteral("0"));
    l.soporte->show();
  } else {
    l.texto->clear();
    l.texto->show();
    l.texto->setFocus();
  }
  if (lado == 0)
    BtnAceptar->show();
}

void BuscaLenta::elegirNombre(int lado, int indice) {
  Lado &l = lados_[lado];
  if (indice < 0 || indice >= l.codigos->count())
    return;
  l.codigos->setCurrentIndex(indice);
  // The text box carries the code, not the name: choosing the third name puts the third code's
  // text there.
  l.texto->setText(l.codigos->itemText(indice));
}

void BuscaLenta::elegirSoporte(int lado, int indice) {
  if (indice < 0)
    return;
  Lado &l = lados_[lado];
  // The type is the support position times ten: support 2 gives "20" until a sub-type is picked.
  l.texto->setText(QString::number(indice * 10));
  // Blocked so that making the first sub-type current does not overwrite the support's own value.
  // Supports without sub-types hide the list.
  const QSignalBlocker b(l.subtipo);
  l.subtipo->clear();
  const QList<int> subtipos = catalogo::subtipos(indice);
  for (int n : subtipos)
    l.subtipo->addItem(app_.TextoMensaje(n));
  l.subtipo->setCurrentIndex(subtipos.isEmpty() ? -1 : 0);
  l.subtipo->setVisible(!subtipos.isEmpty());
}

void BuscaLenta::elegirSubtipo(int lado, int indice) {
  if (indice < 0)
    return;
  Lado &l = lados_[lado];
  // Support 2 with sub-type 1 gives 21.
  l.texto->setText(QString::number(l.soporte->currentIndex() * 10 + indice));
}

void BuscaLenta::Text1_Change() {
  // Any text keeps the connector list visible; only emptying the box hides it and forgets the
  // connector.
  if (!Text1->text().isEmpty()) {
    Combo4->show();
    return;
  }
  Combo4->hide();
  const QSignalBlocker b(Combo4);
  // Blocked so the reset does not reach elegirConector; conector_ is cleared directly below.
  Combo4->setCurrentIndex(-1);
  conector_ = busqueda::Conector::Ninguno;
}

void BuscaLenta::elegirConector(int indice) {
  // Index 1 is O and 2 is Y. Index 0 or -1 means no connector, and then Combo5 stays as it was.
  conector_ = indice == 1   ? busqueda::Conector::O
              : indice == 2 ? busqueda::Conector::Y
                            : busqueda::Conector::Ninguno;
  if (conector_ != busqueda::Conector::Ninguno)
    Combo5->show();
}

busqueda::Eleccion BuscaLenta::eleccion() const {
  busqueda::Eleccion e;
  e.primera = {lados_[0].campo, Text1->text(), lados_[0].nombres->currentText()};
  // The second row goes with field -1 unless its field list was used since the last reset,
  // whatever Text2 holds.
  e.segunda = {segundaElegida_ ? lados_[1].campo : -1, Text2->text(),
               lados_[1].nombres->currentText()};
  e.conector = conector_;
  return e;
}

void BuscaLenta::BtnAceptar_Click() {
  // Nothing runs while the first row has no field, as after BtnNuevaBusca.
  if (lados_[0].campo < 0)
    return;
  const ui::Textos textos = [this](int n) { return app_.TextoMensaje(n); };
  busqueda::Resultado r;
  {
    // Scoped so the wait state ends before any message box appears.
    ui::Espera espera;
    r = busqueda::Buscar(app_, eleccion());
  }
  // Message 696 stops the search before the grid is touched. Message 410 still lets the rows it
  // brought be added, then warns.
  if (r.mensaje == 696) {
    ui::mensaje(this, textos, 696, ui::Titulo::Ventana, ui::Icono::Exclamacion);
    return;
  }
  busqueda::anadirFilas(Flex, r.filas);
  if (r.mensaje == 410)
    ui::mensaje(this, textos, 410, ui::Titulo::Ventana, ui::Icono::Critico);
  const bool hay = Flex->rowCount() > 0;
  Flex->setEnabled(hay);
  BtnImprimir->setVisible(hay && ui::numeroImpresoras() > 0);
  // The field lists stay locked until BtnNuevaBusca, so the grid keeps matching the conditions
  // shown.
  Combo3->setEnabled(false);
  Combo5->setEnabled(false);
  BtnNuevaBusca->show();
  BtnAceptar->hide();
}

void BuscaLenta::BtnNuevaBusca_Click() {
  for (Lado &l : lados_) {
    {
      // Each reset is done under a blocker, so elegirCampo and elegirSoporte do not show again the
      // controls being hidden.
      const QSignalBlocker b(l.campos);
      l.campos->setEnabled(true);
      l.campos->setCurrentIndex(-1);
    }
    {
      const QSignalBlocker b(l.soporte);
      l.soporte->setCurrentIndex(0);
    }
    l.soporte->hide();
    l.subtipo->hide();
    l.texto->clear();
    l.texto->hide();
    l.nombres->clear();
    l.codigos->clear();
    l.nombres->hide();
    // -1 makes BtnAceptar_Click ignore the button until a new first field is chosen.
    l.campo = -1;
  }
  BtnImprimir->hide();
  BtnNuevaBusca->hide();
  BtnAceptar->hide();
  Combo4->hide();
  {
    const QSignalBlocker b(Combo4);
    Combo4->setCurrentIndex(-1);
  }
  Combo5->hide();
  conector_ = busqueda::Conector::Ninguno;
  segundaElegida_ = false;
  prepararRejilla();
}

void BuscaLenta::BtnImprimir_Click() {
  TrabajoInforme t;
  t.plantilla = QStringLiteral("lRefer.rpt");
  t.titulo = app_.TextoMensaje(398);
  // The heading is message 832 followed by app_.estado.CabeceraBusqueda, which this window never
  // sets itself.
  t.formulas = formulasListaCatalogo(
      app_, app_.TextoMensaje(832) + QLatin1Char(' ') + app_.estado.CabeceraBusqueda, 237);
  mostrar(this, EjecutarInforme(app_, t).resultado(), windowTitle());
}

void BuscaLenta::Flex_Click() {
  const int fila = Flex->currentRow();
  // Rows without a column-4 item are ignored; a non-numeric text there gives document 0.
  if (fila < 0 || !Flex->item(fila, 4))
    return;
  app_.estado.DocumentoActual = Flex->item(fila, 4)->text().toLongLong();
  // Set before the open-card check, so an already open card finds the new document as well.
  app_.estado.TituloFicha = app_.TextoMensaje(250);
  // An open card is moving through this list and redraws itself.
  if (app_.ventanas().abierta(ventanas::kFicha))
    return;
  try {
    app_.ventanas().mostrar(ventanas::kFicha);
  } catch (const std::exception &e) {
    // A failure to open is shown in this window with the engine's text, and the search stays open.
    ui::mensaje(this, textos_error::motor(app_, e), windowTitle());
  }
}

bool BuscaLenta::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (o == Text1 && e->type() == QEvent::KeyPress) {
          const int tecla = static_cast<QKeyEvent *>(e)->key();
          if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Taken here, so the default button does not run the search a second time.
            if (!Text1->text().isEmpty() && BtnAceptar->isVisible())
              BtnAceptar_Click();
            // Enter is always consumed in Text1, even when the box is empty or after a search, so
            // it never reaches the default button.
            return true;
          }
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void BuscaLenta::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Clears the title that Flex_Click gave the card.
    app_.estado.TituloFicha.clear();
    QWidget::closeEvent(e);
  });
}

void BuscaLenta::reject() {
  // Escape is routed through close, so closeEvent's cleanup runs as well.
  ui::atender([&] { close(); });
}
