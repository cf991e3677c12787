/*
 * The main window. The constructor makes a lock on the program folder if none is given, builds the
 * menus, toolbar and status bar, and filters the whole application's key events for Insert. cargar
 * must be called after construction. It finishes pending changes, runs the start maintenance, sets
 * the captions, warns when there is no printer and shows the window maximized. Menu items reach
 * despacho_ by array name and index, and toolbar buttons by their key. Every item is kept in
 * items_ under the name acceso::nombreItem gives, which item() rebuilds for lookups. Closing asks
 * message 84 once; descargar then runs the exit maintenance unless mantenido_ is set, closes the
 * databases and windows, and ends the program.
 */
#include "main/Principal.h"
#include "access/derechos.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "main/bloqueo.h"
#include "main/despacho.h"
#include "main/mantenimiento.h"
#include "main/menus.h"
#include "platform/texto/fechas.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/fin.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <optional>

namespace {

constexpr int kLadoBarra = 32; // the toolbar's pictures, in pixels

// The state of a keyboard light (caps or num lock) as the kernel shows it; no
// value where the system does not show it.
std::optional<bool> luzTeclado(const char *nombre) {
  // Entries are the kernel's LED folders whose names end in "::" and the light's name, such as
  // "input0::capslock". No match gives no value, one with brightness above 0 gives true, and
  // anything else gives false.
  const QDir d(QStringLiteral("/sys/class/leds"));
  const QStringList luces =
      d.entryList({QStringLiteral("*::") + QLatin1String(nombre)}, QDir::Dirs | QDir::System);
  if (luces.isEmpty())
    return std::nullopt;
  for (const QString &l : luces) {
    QFile f(d.filePath(l + QStringLiteral("/brightness")));
    // A brightness file that cannot be opened counts as off.
    if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() > 0)
      return true;
  }
  return false;
}

} // namespace

Principal::Principal(Aplicacion &app, std::unique_ptr<BloqueoBase> bloqueo, QWidget *padre)
    : QMainWindow(padre), app_(app), bloqueo_(std::move(bloqueo)), despacho_(app, *this) {
  setObjectName(QStringLiteral("Principal"));
  if (!bloqueo_)
    bloqueo_ = std::make_unique<BloqueoBase>(app_.carpeta());
  // Drawn while the menus are built, for the window's first paint.
  ui::adelantarIconos(principal::imagenesBarra(), qRound(kLadoBarra * qApp->devicePixelRatio()));
  construirMenus();
  construirBarra();
  construirEstado();
  // The filter is on the application, not the window, so Insert toggles the mode whatever widget
  // has the focus.
  qApp->installEventFilter(this);
}

Principal::~Principal() = default;

void Principal::construirMenus() {
  using namespace principal;
  QList<QMenu *> menus;
  // Item arrays first, submenus included, so a parent item can take its submenu.
  const QList<Arreglo> &arreglos = arreglosMenu();
  // One QMenu per array, in the same order, so the indices in a.submenus and Cabecera::arreglo
  // address menus directly.
  for (qsizetype k = 0; k < arreglos.size(); ++k) {
    auto *m = new QMenu(this);
    m->setSeparatorsCollapsible(false); // a separator shows exactly by its right
    menus << m;
  }
  for (int k = 0; k < int(arreglos.size()); ++k) {
    const Arreglo &a = arreglos[k];
    QMenu *m = menus[k];
    for (int i = a.primero; i <= a.ultimo; ++i) {
      QAction *act = nullptr;
      // An item listed as a submenu's parent takes that submenu's action and gets no triggered
      // handler of its own.
      for (const auto &s : a.submenus)
        if (s.first == i)
          act = menus[s.second]->menuAction();
      if (!act) {
        act = new QAction(this);
        // Separators are still named and registered in items_, so the rights can find them by name
        // like any item.
        act->setSeparator(a.esSeparador(i));
        const QString nombre = a.nombre;
        ui::conectar(act, &QAction::triggered, this, [this, nombre, i] {
          // mHerr(0) is the checkable toolbar item. Setting its check back to barra_ before
          // dispatching leaves the check to follow barra_ and not the click.
          if (nombre == QLatin1String("mHerr") && i == 0)
            item(nombre, 0)->setChecked(barra_); // the click toggled it already
          despacho_.ejecutar(nombre, i);
        });
      }
      act->setObjectName(acceso::nombreItem(a.nombre, i));
      // The key is the action's object name; a second item with the same name would replace the
      // first in items_.
      items_.insert(act->objectName(), act);
      m->addAction(act);
    }
  }
  for (int k = 0; k < int(arreglos.size()); ++k)
    if (k >= int(cabecerasMenu().size()))
      menus[k]->setObjectName(arreglos[k].nombre); // "MnuCDUCDU", "mSocios", "mImpr"
  // Headers go on the menu bar in cabecerasMenu order, under the names cabecera() later finds with
  // findChild.
  for (const Cabecera &c : cabecerasMenu()) {
    QMenu *m = menus[c.arreglo];
    m->setObjectName(c.nombre);
    menuBar()->addMenu(m);
  }
  // mnuDEMO sits on the menu bar after the headers; its text and visibility are set in
  // EtiquetasMenu.
  mnuDEMO = menuBar()->addAction(QString());
  mnuDEMO->setObjectName(QStringLiteral("mnuDEMO"));
  ui::conectar(mnuDEMO, &QAction::triggered, this, [this] { despacho_.mnuDEMO_Click(); });

  // The toolbar starts visible, so its item starts checked, matching barra_.
  QAction *barra = item(QStringLiteral("mHerr"), 0);
  barra->setCheckable(true);
  barra->setChecked(true);
  item(QStringLiteral("mGestión"), 8)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  item(QStringLiteral("mAyud"), 0)->setShortcut(QKeySequence(Qt::Key_F1));
}

void Principal::construirBarra() {
  Toolbar1 = addToolBar(QString());
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setFloatable(false);
  Toolbar1->setIconSize(QSize(kLadoBarra, kLadoBarra));
  // Each button is an action named by its key, which boton() searches for; texts and pictures come
  // later in EtiquetasMenu.
  for (const principal::Boton &b : principal::botonesBarra()) {
    if (b.separadorAntes)
      Toolbar1->addSeparator();
    QAction *a = Toolbar1->addAction(QString());
    a->setObjectName(b.clave);
    const QString clave = b.clave;
    ui::conectar(a, &QAction::triggered, this,
                 [this, clave] { despacho_.Toolbar1_ButtonClick(clave); });
  }
}

void Principal::construirEstado() {
  // Panels 0 to 5 hold the date, time, caps lock, INS, num lock and centre name; only the last
  // stretches.
  for (int n = 0; n < 6; ++n) {
    Panels[n] = new QLabel(this);
    Panels[n]->setObjectName(QStringLiteral("Panels(%1)").arg(n + 1));
    Panels[n]->setFrameShape(QFrame::Panel);
    Panels[n]->setFrameShadow(QFrame::Sunken);
    Panels[n]->setContentsMargins(6, 0, 6, 0);
    statusBar()->addPermanentWidget(Panels[n], n == 5 ? 1 : 0);
  }
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->setSizeGripEnabled(false);
  Panels[3]->setText(QStringLiteral("INS"));
  // Ticks every second, and one update now so the panels are not blank for the first second.
  reloj_ = new QTimer(this);
  ui::conectar(reloj_, &QTimer::timeout, this, &Principal::actualizarEstado);
  reloj_->start(1000);
  actualizarEstado();
}

void Principal::actualizarEstado() {
  Panels[0]->setText(texto::fecha(app_.hoy()));
  Panels[1]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
  // A light the system does not show reads as off rather than as a guess.
  Panels[2]->setEnabled(luzTeclado("capslock").value_or(false));
  Panels[3]->setEnabled(insercion_);
  Panels[4]->setEnabled(luzTeclado("numlock").value_or(false));
}

bool Principal::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // Key presses also reach objects that are not widgets, such as the window behind a widget,
        // so only widget deliveries count. Holding Insert down toggles once, since repeats are
        // ignored.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Insert &&
            o->isWidgetType() && !static_cast<QKeyEvent *>(e)->isAutoRepeat()) {
          insercion_ = !insercion_;
          actualizarEstado();
        }
        // The event is never consumed here; it goes on to its target.
        return QMainWindow::eventFilter(o, e);
      },
      true);
}

QMenu *Principal::cabecera(const QString &nombre) const {
  return findChild<QMenu *>(nombre);
}

// Null when no item was registered under that array and index.
QAction *Principal::item(const QString &arreglo, int indice) const {
  return items_.value(acceso::nombreItem(arreglo, indice));
}

// A linear search over the toolbar actions; separators have empty names and never match a key.
QAction *Principal::boton(const QString &clave) const {
  for (QAction *a : Toolbar1->actions())
    if (a->objectName() == clave)
      return a;
  return nullptr;
}

QString Principal::centro() const {
  return Panels[5]->text();
}

void Principal::cargar() {
  // What a stopped change left half done, before anything reads it.
  principal::terminarPendientes(
      app_, bloqueo_.get(),
      decirEn(this, ui::titulo(this, ui::Titulo::Atencion, acceso::textos(app_))));
  principal::mostrarMantenimiento(app_, this, principal::mantenimientoInicio(app_, bloqueo_.get()));
  setWindowTitle(QStringLiteral("Norvi32 ") + QStringLiteral(NORVI_VERSION));
  setWindowIcon(ui::icono(141));
  EtiquetasMenu();
  // The no-printer warning comes once per load, before the window is shown.
  if (ui::numeroImpresoras() <= 0)
    ui::mensaje(this, acceso::textos(app_), 11, ui::Titulo::Atencion, ui::Icono::Informacion);
  // centro() reads the centre name back from this panel.
  Panels[5]->setText(app_.ajustes.NombreCentro);
  showMaximized();
  repaint();
}

void Principal::EtiquetasMenu() {
  using namespace principal;
  // The demo item is hidden only when HayDatosDemo is 'N'; any other value shows it.
  mnuDEMO->setVisible(app_.ajustes.HayDatosDemo != QLatin1Char('N'));
  for (const Boton &b : botonesBarra())
    if (QAction *a = boton(b.clave)) {
      const QString t = app_.TextoMensaje(b.mensaje);
      // With espaciado a text "Salir" gives the tooltip " Salir " but the button text "Salir",
      // since the text is the tooltip trimmed.
      a->setToolTip(b.espaciado ? QLatin1Char(' ') + t + QLatin1Char(' ') : t);
      a->setText(a->toolTip().trimmed());
      // b.imagen counts from 1; a number outside the list gives value()'s default.
      a->setIcon(ui::icono(imagenesBarra().value(b.imagen - 1)));
    }
  for (const Arreglo &ar : arreglosMenu())
    for (int i = ar.primero; i <= ar.ultimo; ++i)
      if (const int n = ar.mensaje(i); n > 0)
        if (QAction *a = item(ar.nombre, i); a && !a->isSeparator())
          a->setText(app_.TextoMensaje(n)); // a separator's "-" is its line
  for (const Cabecera &c : cabecerasMenu())
    cabecera(c.nombre)->setTitle(app_.TextoMensaje(c.mensaje));
  mnuDEMO->setText(app_.TextoMensaje(kMensajeDemo));
  // The caps-lock and num-lock panels: parts 4 and 5 of message 703.
  Panels[2]->setText(app_.TextoParte(703, 4));
  Panels[4]->setText(app_.TextoParte(703, 5));
}

void Principal::alternarBarra() {
  // The flag, the item's check and the toolbar change together, so the three never disagree.
  barra_ = !barra_;
  item(QStringLiteral("mHerr"), 0)->setChecked(barra_);
  Toolbar1->setVisible(barra_);
}

void Principal::cerrar() {
  close();
}

void Principal::cerrarTrasMantenimiento() {
  // While set, descargar skips the exit maintenance, which the exit item has just run.
  mantenido_ = true;
  close();
  mantenido_ = false; // an answer No keeps the program: a later exit runs it again
}

void Principal::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // The question is asked only before descargar has run; after that every close is accepted.
    if (!descargado_) {
      if (ui::mensaje(this, acceso::textos(app_), 84, ui::Titulo::Ventana, ui::Icono::Pregunta,
                      ui::Botones::SiNo) != ui::Respuesta::Si) {
        // Ignoring the event keeps the window and the program running.
        e->ignore();
        return;
      }
      descargar();
    }
    e->accept();
  });
}

void Principal::descargar() {
  // Set before the steps below, so a close event reaching this window while they run is accepted
  // without asking again.
  descargado_ = true;
  reloj_->stop();
  app_.MostrarEspera(); // stays until the program ends
  // The exit maintenance runs only with the databases open, and before they are closed on the next
  // line.
  if (app_.basesAbiertas() && !mantenido_)
    principal::mostrarMantenimiento(app_, this,
                                    principal::mantenimientoSalida(app_, bloqueo_.get()), true);
  app_.CerrarBasesDatos();
  app_.ventanas().cerrarTodas(this);
  ui::terminarPrograma();
}
