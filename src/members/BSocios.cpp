/*
 * A member finder: the user types a member number or the start of the surnames, and the grid lists
 * the matches. `BtnAceptar_Click` resets the grid and sends the text to `buscarNumero` or
 * `buscarApellidos`. A direct number hit or a row click reaches `elegir`, which dispatches on the
 * purpose captured by `cargar`. Before opening the next window by name, the finder writes the
 * purpose, member, document and operation back into `app_.estado`, and `posicionar` moves the
 * shared SOCIOS cursor. `retencion_` holds the main window, and on the loan road the record card,
 * while the finder is open.
 */
#include "members/BSocios.h"
#include "app/frontera.h"

#include "access/derechos.h"
#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "members/buscador.h"
#include "members/socios.h"
#include "platform/db/error.h"
#include "platform/db/tabla.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/rejilla.h"
#include "platform/ui/seleccion.h"
#include "shared/combos.h"
#include "shared/informes_comunes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {
// Message number placed before the searched text when no member is found.
constexpr int kNoExiste = 346;
// The right of the menu item for a new member, which creating one from the
// loan road needs as well.
constexpr int kAltaSocios = 16;
} // namespace

BSocios::BSocios(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("BSocios"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // Sizes and positions are in twips, converted to pixels by `ui::px` and `ui::cajaTwips`.
  setFixedSize(ui::px(8265), ui::px(5835));
  SSFrame1 = new QGroupBox(this);
  SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
  SSFrame1->setGeometry(ui::cajaTwips(120, 120, 8055, 4935));
  Text1 = new QLineEdit(SSFrame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(ui::cajaTwips(120, 600, 7815, 360));
  QFont grande = Text1->font();
  // Scales the box font by 9.75/8.25; for example, an 8.25 pt default becomes 9.75 pt.
  grande.setPointSizeF(grande.pointSizeF() * 9.75 / 8.25);
  Text1->setFont(grande);
  ui::seleccionarAlEntrar(Text1);
  Flex = ui::rejilla(SSFrame1, QStringLiteral("Flex"), ui::cajaTwips(120, 1080, 7815, 3735), 0);
  QFont negrita = Flex->horizontalHeader()->font();
  negrita.setBold(true);
  Flex->horizontalHeader()->setFont(negrita);
  // Row choices go through `Flex_Click`, which ignores the grid while it is disabled.
  ui::alElegirFila(Flex, [this](int fila) { Flex_Click(fila); });

  BtnSalir = ui::boton(this, QStringLiteral("BtnSalir"), 102);
  BtnSalir->setGeometry(ui::cajaTwips(4680, 5160, 1692, 565));
  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 103);
  BtnAceptar->setGeometry(ui::cajaTwips(6480, 5160, 1692, 565));
  for (QPushButton *b : {BtnSalir, BtnAceptar}) {
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
  }
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(ui::cajaTwips(240, 5100, 4335, 255));
  Label1->hide();
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setGeometry(ui::cajaTwips(240, 5360, 4335, 360));
  Combo1->hide();
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &BSocios::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &QDialog::close);
  // Typing enables Aceptar and makes it the default button. Emptying the box only drops the
  // default; Aceptar with an empty box just refocuses it.
  ui::conectar(Text1, &QLineEdit::textChanged, this, [this](const QString &t) {
    if (!t.isEmpty())
      ActivarBuscar();
    else
      BtnAceptar->setDefault(false);
  });

  setWindowTitle(app_.TextoMensaje(342));
  SSFrame1->setTitle(app_.TextoMensaje(343));
  BtnAceptar->setText(app_.TextoMensaje(118));
  BtnSalir->setText(app_.TextoMensaje(19));
  Label1->setText(app_.TextoMensaje(399));
  // `cargar` runs once here. When the registry's `Recargar` reopening shows the finder again,
  // `cargar` runs again for the new purpose.
  cargar();
  ui::colocar(this);
}

void BSocios::cargar() {
  // The purpose is the window's own from here on: what another window sets
  // meanwhile does not turn a loan's choice into something else.
  const Estado &e = app_.estado;
  // The shared values are copied once, so later changes by other windows do not change what a
  // choice does.
  proposito_ = e.Proposito;
  documento_ = e.DocumentoActual;
  operacion_ = e.TipoOperacion;
  reiniciarRejilla();
  const bool historial = proposito_ == Proposito::HistorialSocio;
  Label1->setVisible(historial);
  Combo1->setVisible(historial);
  // The fields are added only once; without the count check, each reload for the history would
  // append them and the final item again.
  if (historial && Combo1->count() == 0) {
    LlenarCamposBusqueda(app_, *Combo1);
    Combo1->addItem(app_.TextoMensaje(165));
  }
  // Index 0 selects the first field for the history; -1 leaves no selection otherwise. `historial`
  // passes this index to the report.
  Combo1->setCurrentIndex(historial ? 0 : -1);
  // The main window waits for the finder; on the loan road the record card
  // waits too, for the member of its document.
  retencion_.tomar(ventanas::kPrincipal);
  // A reload for any other purpose releases a card hold that an earlier loan-road showing took.
  if (proposito_ == Proposito::Prestamo)
    retencion_.tomar(ventanas::kFicha);
  else
    retencion_.soltar(ventanas::kFicha);
  // Clearing the box emits an empty `textChanged`, which only drops the default, so Aceptar stays
  // disabled until text is typed.
  BtnAceptar->setEnabled(false);
  BtnAceptar->setDefault(false);
  Text1->clear();
  Text1->setFocus();
}

void BSocios::reiniciarRejilla() {
  Flex->clear();
  Flex->setRowCount(0);
  Flex->setColumnCount(3);
  Flex->setHorizontalHeaderLabels(
      {app_.TextoMensaje(818), app_.TextoMensaje(350), app_.TextoMensaje(349)});
  // The number's heading is longer in some languages than its 800 twips:
  // the surnames give way to it.
  const QHeaderView *cab = Flex->horizontalHeader();
  // The column takes the larger of 800 twips and the heading's width plus 12 px. For example, a
  // heading measuring 70 px wider than 800 twips gives an 82 px column, and the surnames get
  // `ui::px(5800)` minus 82.
  const int numero = std::max(
      ui::px(800), QFontMetrics(cab->font()).horizontalAdvance(app_.TextoMensaje(818)) + 12);
  Flex->setColumnWidth(0, numero);
  Flex->setColumnWidth(1, ui::px(5800) - numero);
  Flex->horizontalHeader()->setStretchLastSection(true);
  // The grid stays disabled until a search succeeds, so clicks on it are ignored until then.
  Flex->setEnabled(false);
}

// Cells hold text only; `Flex_Click` reads the member number back from column 0.
void BSocios::agregarFila(qint64 nuso, const QString &apel, const QString &nomb) {
  const int f = Flex->rowCount();
  Flex->insertRow(f);
  const QString celdas[] = {QString::number(nuso), apel, nomb};
  for (int c = 0; c < 3; ++c)
    Flex->setItem(f, c, new QTableWidgetItem(celdas[c]));
}

void BSocios::vaciarBusqueda() {
  Text1->clear();
}

void BSocios::seleccionarBusqueda() {
  Text1->setFocus();
  Text1->setSelection(0, 20);
}

// A number of 0 or less empties the box and adds no row.
void BSocios::mostrarSocio(qint64 nuso, const QString &apel, const QString &nomb) {
  Text1->setText(nuso > 0 ? QString::number(nuso) : QString());
  if (nuso > 0)
    agregarFila(nuso, apel, nomb);
}

void BSocios::ActivarBuscar() {
  BtnAceptar->setEnabled(true);
  BtnAceptar->setDefault(true);
}

void BSocios::DesactivarBuscar() {
  BtnAceptar->setEnabled(false);
}

void BSocios::enfocar() {
  Text1->setFocus();
}

void BSocios::avisar(int mensaje) {
  ui::mensaje(this, app_.TextoMensaje(mensaje), windowTitle(), ui::Icono::Exclamacion);
}

void BSocios::noExiste(const QString &texto) {
  ui::mensaje(this, app_.TextoMensaje(kNoExiste) + texto, windowTitle(), ui::Icono::Exclamacion);
  enfocar();
}

QWidget *BSocios::abrir(const char *nombre) {
  return app_.ventanas().mostrar(QLatin1String(nombre));
}

// Text starting with 1–9 is searched as a number; anything else is searched as surnames. For
// example, "123" goes to `buscarNumero`, while "0123" or "Pérez" goes to `buscarApellidos`.
void BSocios::BtnAceptar_Click() {
  const QString texto = Text1->text();
  if (texto.isEmpty()) {
    enfocar();
    return;
  }
  reiniciarRejilla();
  const QChar c = texto.at(0);
  if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
    buscarNumero(texto);
  else
    buscarApellidos(texto);
}

void BSocios::buscarNumero(const QString &texto) {
  // A number of 0 or less skips the read and counts as not found.
  const qint64 n = socios::numeroBuscado(texto);
  const auto s = n > 0 ? socios::leer(app_.conexion(), n) : std::nullopt;
  if (s)
    posicionar(s->NUSO);
  const Proposito p = proposito_;
  // Writes the finder's own purpose back, replacing whatever another window set meanwhile.
  app_.estado.Proposito = p;
  if (!s) {
    // On the loan road, an unknown number offers to create the member and then empties the box.
    // The refusal message quotes the typed text.
    if (p == Proposito::Prestamo) {
      Flex->setEnabled(true);
      ofrecerAlta(n, false);
      Text1->clear();
      return;
    }
    noExiste(texto);
    return;
  }
  Flex->setEnabled(true);
  agregarFila(s->NUSO, s->APEL, s->NOMB);
  // A claim letter or the current-loans list needs loans on file. Otherwise `tienePrestamos` warns
  // and stops, leaving the row in the grid.
  if (p == Proposito::CartaSocio || p == Proposito::PrestamosSocio) {
    if (!tienePrestamos(s->NUSO))
      return;
    Text1->setText(socios::textoSocio(s->APEL, s->NOMB));
    // The current loans go straight to the report, and the box is emptied for the next search.
    if (p == Proposito::PrestamosSocio) {
      app_.estado.SocioActual = s->NUSO;
      mostrar(this, ImprimirPrestamosSocio(app_, s->NUSO), windowTitle());
      Text1->clear();
      return;
    }
    elegir(s->NUSO);
    return;
  }
  // The history waits for a row click, so the user can first pick a field in `Combo1`.
  if (p == Proposito::HistorialSocio) {
    app_.estado.SocioActual = s->NUSO;
    return; // the row waits for a click
  }
  // The loan and edit routes go on as if the row had been clicked. `Ninguno` only lists the row.
  if (p == Proposito::Prestamo || p == Proposito::ModificarSocio)
    elegir(s->NUSO);
}

void BSocios::buscarApellidos(const QString &texto) {
  ui::Espera espera;
  db::Conexion &c = app_.conexion();
  const std::vector<socios::FilaSocio> filas = socios::porApellidos(c, texto);
  // With no rows but a surname at or after the text, the grid is enabled and stays empty, without
  // the not-found message.
  if (filas.empty() && !socios::hayApellidoDesde(c, texto)) {
    noExiste(texto);
    return;
  }
  Flex->setEnabled(true);
  for (const socios::FilaSocio &f : filas)
    agregarFila(f.NUSO, f.APEL, f.NOMB);
}

// An unparsable cell yields 0 from `toLongLong`.
void BSocios::Flex_Click(int fila) {
  // The heading is not a member; nor is a click outside the rows.
  if (fila < 0 || fila >= Flex->rowCount() || !Flex->isEnabled())
    return;
  const QTableWidgetItem *celda = Flex->item(fila, 0);
  if (!celda)
    return;
  Flex->setCurrentCell(fila, 0);
  elegir(celda->text().toLongLong());
}

// The cursor is moved before dispatching, so each route finds SOCIOS on this member when it is on
// file.
void BSocios::elegir(qint64 nuso) {
  // A member refused (no loans to claim or list) becomes nobody's current
  // member: the windows that wait on the finder keep theirs.
  Estado &e = app_.estado;
  const bool hallado = posicionar(nuso);
  const Proposito p = proposito_;
  e.Proposito = p;
  // The claim and current-loans routes set the current member only after `tienePrestamos` passes,
  // in `carta` and below.
  if (p != Proposito::CartaSocio && p != Proposito::PrestamosSocio)
    e.SocioActual = nuso;
  // The loan road does not check `hallado`; the refusal code from `avisoPrestamo` decides instead.
  if (p == Proposito::Prestamo) {
    elegirPrestamo(nuso);
  } else if (p == Proposito::ModificarSocio) {
    // The editor needs the member's row: one deleted since the search is gone.
    if (!hallado) {
      noExiste(QString::number(nuso));
      return;
    }
    abrirEditor();
  } else if (p == Proposito::CartaSocio) {
    carta(nuso);
  } else if (p == Proposito::PrestamosSocio) {
    if (tienePrestamos(nuso)) {
      e.SocioActual = nuso;
      mostrar(this, ImprimirPrestamosSocio(app_, nuso), windowTitle());
    }
  } else if (p == Proposito::HistorialSocio) {
    historial(nuso);
  }
}

// Seeks on the `SociNuso` index with equality. SOCIOS is shared, so every caller sees the cursor
// moved.
bool BSocios::posicionar(qint64 nuso) {
  db::Tabla &t = app_.tablas().SOCIOS;
  t.setIndex(QStringLiteral("SociNuso"));
  t.Seek(QStringLiteral("="), nuso);
  return !t.NoMatch();
}

void BSocios::elegirPrestamo(qint64 nuso) {
  Estado &e = app_.estado;
  // The warning is reset before it is worked out, so one left by an earlier loan does not carry
  // over.
  e.AvisoPrestamo = 0;
  const auto aviso = socios::avisoPrestamo(app_, nuso);
  if (!aviso) {
    // No refusal code means no such member: offer to create it, quoting the number.
    ofrecerAlta(nuso, true);
    return;
  }
  socios::anotarAviso(e, *aviso);
  // The document and the operation the card opened the finder for, whatever
  // another window set since.
  e.DocumentoActual = documento_;
  e.TipoOperacion = operacion_;
  // Code 0 opens the lend window; any other code opens the lend-anyway warning.
  abrir(aviso->codigo == 0 ? "Prestar" : "MasDeDos");
  // The lend window or the warning takes over; the main window stays
  // disabled behind them.
  close();
}

// Without the right, the offer falls back to the not-found message. It quotes the clicked number
// or the box text, depending on `desdeFila`.
void BSocios::ofrecerAlta(qint64 nuso, bool desdeFila) {
  // Creating a member is for those who may create members.
  if (!acceso::puede(app_, QStringLiteral("mManten"), kAltaSocios)) {
    noExiste(desdeFila ? QString::number(nuso) : Text1->text());
    return;
  }
  if (ui::mensaje(this, app_.TextoMensaje(308), windowTitle(), ui::Icono::Pregunta,
                  ui::Botones::SiNo) != ui::Respuesta::Si) {
    enfocar();
    return;
  }
  // The flag and the creation mode are set before the editor opens. Both are restored when the
  // open yields no window, so a later edit does not start in creation mode.
  const Edicion modoAntes = app_.estado.ModoIntro;
  app_.estado.AltaDesdePrestamo = true;
  app_.estado.ModoIntro = Edicion::Alta;
  // The editor takes the flag as its own and holds the finder while open.
  if (!abrir(ventanas::kEditorSocios.data())) {
    app_.estado.AltaDesdePrestamo = false;
    app_.estado.ModoIntro = modoAntes;
  }
}

// The flag is cleared so the editor edits the chosen member instead of creating one. `ModoIntro`
// is left as it stands.
void BSocios::abrirEditor() {
  app_.estado.AltaDesdePrestamo = false;
  abrir(ventanas::kEditorSocios.data());
}

// True when the member has at least one current loan; otherwise it warns with message 344 and
// refocuses the box.
bool BSocios::tienePrestamos(qint64 nuso) {
  if (socios::prestamosActuales(app_.conexion(), nuso) > 0)
    return true;
  avisar(344);
  enfocar();
  return false;
}

void BSocios::carta(qint64 nuso) {
  if (!tienePrestamos(nuso))
    return;
  // Only a member who is claimed becomes the member of the claims window.
  app_.estado.SocioActual = nuso;
  abrir("modelo1");
}

// An engine error while filling the history shows a message under the program's title and stops.
// Zero rows shows message 870 instead of an empty report.
void BSocios::historial(qint64 nuso) {
  int filas = 0;
  try {
    filas = socios::llenarHistorial(app_.conexion(), nuso);
  } catch (const db::Error &e) {
    ui::mensaje(this, textos_error::motor(app_, e), QString::fromLatin1(ui::kTituloPrograma));
    return;
  }
  if (filas == 0) {
    ui::mensaje(
        this, [this](int n) { return app_.TextoMensaje(n); }, 870, ui::Titulo::Atencion,
        ui::Icono::Exclamacion);
    return;
  }
  // The selected combo index picks the report's field; the last entry is the extra item added in
  // `cargar`.
  mostrar(this, socios::ImprimirHistorialSocio(app_, Combo1->currentIndex()), windowTitle());
}

// Esc and other rejections go through `close()`, so the closing passes through `closeEvent`.
void BSocios::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void BSocios::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
