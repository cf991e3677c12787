/*
 * Runs the quick desk dialog as a state machine. Enter, Esc, button clicks and edits of nLibro
 * become Evento values, and ocurre finds the row for the current state and event in kTransiciones,
 * runs its Accion through hacer and moves to the row's target state only when the action succeeds.
 * The number and member steps (circulacion::pasoLibro, pasoSocio) only classify the input and park
 * their results in members and label properties; the actions show those results or call the saves.
 * ocupado_ keeps an action's own box changes from raising events, and cerrada_ stops all events
 * once closing begins.
 */
#include "circulation/Rapido.h"

#include "app/aplicacion.h"
#include "circulation/prestamos.h"
#include "circulation/rapido_pasos.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace rapido {

namespace {
using E = Estado;
using V = Evento;
using A = Accion;
// Any edit of nLibro ends a loan shown or a member step, so that Enter never
// acts on a document other than the one the box holds, and only a number
// the number step found free and lendable is lent.
constexpr Transicion kTransiciones[] = {
    {E::Esperando, V::IntroLibroCero, E::Esperando, A::FocoLibro},
    {E::Esperando, V::IntroLibroPrestado, E::PrestamoVisto, A::MostrarPrestamo},
    {E::Esperando, V::IntroLibroLibre, E::PasoSocio, A::PedirSocio},
    {E::Esperando, V::IntroLibroRehusado, E::Esperando, A::Rehusar},
    {E::Esperando, V::LibroVaciado, E::Esperando, A::Vaciar},
    {E::Esperando, V::Salir, E::Cerrada, A::Cerrar},
    {E::PrestamoVisto, V::Devolver, E::Esperando, A::GuardarDevolucion},
    {E::PrestamoVisto, V::Renovar, E::Esperando, A::GuardarRenovacion},
    {E::PrestamoVisto, V::LibroVaciado, E::Esperando, A::Vaciar},
    {E::PrestamoVisto, V::LibroEditado, E::Esperando, A::Vaciar},
    {E::PrestamoVisto, V::Salir, E::Cerrada, A::Cerrar},
    {E::PasoSocio, V::IntroSocioNada, E::PasoSocio, A::FocoSocio},
    {E::PasoSocio, V::IntroSocioNoExiste, E::PasoSocio, A::RehusarSocio},
    {E::PasoSocio, V::IntroSocioPrestar, E::Esperando, A::GuardarPrestamo},
    {E::PasoSocio, V::IntroSocioNegado, E::Esperando, A::DejarSocio},
    {E::PasoSocio, V::EscSocio, E::Esperando, A::DejarSocio},
    {E::PasoSocio, V::IntroLibroCero, E::PasoSocio, A::FocoLibro},
    {E::PasoSocio, V::IntroLibroPrestado, E::PrestamoVisto, A::MostrarPrestamo},
    {E::PasoSocio, V::IntroLibroLibre, E::PasoSocio, A::PedirSocio},
    {E::PasoSocio, V::IntroLibroRehusado, E::Esperando, A::Rehusar},
    {E::PasoSocio, V::LibroVaciado, E::Esperando, A::Vaciar},
    {E::PasoSocio, V::LibroEditado, E::Esperando, A::Vaciar},
    {E::PasoSocio, V::Salir, E::Cerrada, A::Cerrar},
};
} // namespace

// ocurre searches these rows in order and uses the first match; the table has static storage, so
// the returned span never dangles.
std::span<const Transicion> transiciones() {
  return kTransiciones;
}

} // namespace rapido

using rapido::Accion;
using Paso = rapido::Estado;
using rapido::Evento;

// Starts in Esperando with only the number box shown; WA_DeleteOnClose makes the dialog delete
// itself when closed, so no pointer to it should outlive close.
Rapido::Rapido(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Rapido"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(6600), ui::px(3900));
  Frame1 = new QGroupBox(app_.TextoMensaje(72), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(120, 60, 6360, 3120));
  auto etiqueta = [this](const char *nombre, int mensaje, QRect caja) {
    auto *l = new QLabel(mensaje ? app_.TextoMensaje(mensaje) : QString(), Frame1);
    l->setObjectName(QLatin1String(nombre));
    l->setTextFormat(Qt::PlainText); // titles and names as stored, never markup
    l->setGeometry(caja);
    return l;
  };
  // Both boxes start at "0" and send their key presses through eventFilter, which turns Enter and
  // Esc into events here instead of the dialog's default handling.
  auto caja = [this](const char *nombre, QRect r) {
    auto *c = new QLineEdit(QStringLiteral("0"), Frame1);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(r);
    c->installEventFilter(this);
    ui::seleccionarAlEntrar(c);
    return c;
  };
  Label1 = etiqueta("Label1", 98, ui::cajaTwips(240, 330, 2400, 270));
  nLibro = caja("nLibro", ui::cajaTwips(2700, 300, 1500, 330));
  Label3 = etiqueta("Label3", 355, ui::cajaTwips(240, 750, 2400, 270));
  nSocio = caja("nSocio", ui::cajaTwips(2700, 720, 1500, 330));
  Label2 = etiqueta("Label2", 0, ui::cajaTwips(240, 1200, 5880, 540));
  Label4 = etiqueta("Label4", 0, ui::cajaTwips(240, 1800, 5880, 1200));
  for (QLabel *l : {Label2, Label4}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  BtnRenovar = ui::boton(this, QStringLiteral("BtnRenovar"), 133);
  BtnRenovar->setText(app_.TextoMensaje(162));
  BtnRenovar->setGeometry(ui::cajaTwips(1860, 3300, 1500, 480));
  BtnPrestar = ui::boton(this, QStringLiteral("BtnPrestar"), 134);
  BtnPrestar->setText(app_.TextoMensaje(163));
  BtnPrestar->setGeometry(ui::cajaTwips(3420, 3300, 1500, 480));
  BtnSalir = ui::boton(this, QStringLiteral("BtnSalir"), 102);
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnSalir->setGeometry(ui::cajaTwips(4980, 3300, 1500, 480));
  // Enter is handled by the boxes themselves; the return shows as the
  // default while a loan is shown.
  for (QPushButton *b : {BtnRenovar, BtnPrestar, BtnSalir})
    b->setAutoDefault(false);
  ui::conectar(BtnPrestar, &QPushButton::clicked, this, &Rapido::BtnPrestar_Click);
  ui::conectar(BtnRenovar, &QPushButton::clicked, this, &Rapido::BtnRenovar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &Rapido::BtnSalir_Click);
  // textChanged also fires for setText and clear. Calls made inside an action are dropped by
  // ocupado_ in ocurre, so in practice only the librarian emptying the box raises LibroVaciado.
  ui::conectar(nLibro, &QLineEdit::textChanged, this, [this](const QString &t) {
    if (t.isEmpty())
      ocurre(Evento::LibroVaciado);
  });
  // textEdited fires only for user edits. An edit that empties the box is left to the textChanged
  // handler, so each emptying raises one event, not two.
  ui::conectar(nLibro, &QLineEdit::textEdited, this, [this](const QString &t) {
    if (!t.isEmpty())
      ocurre(Evento::LibroEditado);
  });

  // The load.
  setWindowTitle(app_.TextoMensaje(72));
  Label3->hide();
  nSocio->hide();
  BtnPrestar->hide();
  BtnRenovar->hide();
  ui::colocar(this);
  // Holds the main window for as long as this one is open; what holding means is up to
  // ui::Retencion.
  retencion_.tomar(ventanas::kPrincipal);
  enfocar(nLibro);
}

void Rapido::enfocar(QLineEdit *caja) {
  caja->setFocus();
  caja->selectAll();
}

bool Rapido::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if ((o == nLibro || o == nSocio) && e->type() == QEvent::KeyPress) {
          const int tecla = static_cast<QKeyEvent *>(e)->key();
          if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter in nSocio always runs the member step. In nLibro it returns the shown loan
            // while in PrestamoVisto, and otherwise runs the number step. Returning true keeps the
            // key from the box and the dialog.
            if (o == nSocio)
              BtnSocio_Click();
            else if (estado_ == Paso::PrestamoVisto)
              ocurre(Evento::Devolver);
            else
              BtnAceptar_Click();
            return true;
          }
          if (tecla == Qt::Key_Escape) {
            ocurre(o == nSocio ? Evento::EscSocio : Evento::Salir);
            return true;
          }
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void Rapido::BtnAceptar_Click() {
  // Keeps what each outcome needs: the loan for a return or renewal, and the free document's
  // number for a lend. Label texts go into the "siguiente" property, so the labels change only
  // when the transition's action runs. texto_ is set on every outcome so that Rehusar can show it.
  const circulacion::PasoLibro p = circulacion::pasoLibro(app_, nLibro->text());
  texto_ = p.texto;
  switch (p.que) {
  case circulacion::PasoLibro::Que::Nada:
    ocurre(Evento::IntroLibroCero);
    return;
  case circulacion::PasoLibro::Que::Prestado:
    prestamo_ = p.visto;
    Label2->setProperty("siguiente", p.documento);
    Label4->setProperty("siguiente", p.prestamo);
    ocurre(Evento::IntroLibroPrestado);
    return;
  case circulacion::PasoLibro::Que::Libre:
    nuliLibre_ = p.nuli;
    Label2->setProperty("siguiente", p.documento);
    ocurre(Evento::IntroLibroLibre);
    return;
  case circulacion::PasoLibro::Que::Rehusado:
    ocurre(Evento::IntroLibroRehusado);
    return;
  }
}

void Rapido::BtnSocio_Click() {
  if (estado_ != Paso::PasoSocio)
    return;
  const circulacion::PasoSocio p = circulacion::pasoSocio(app_, nSocio->text());
  nuso_ = p.nuso;
  texto_ = p.texto;
  aceptados_ = p.aceptados;
  switch (p.que) {
  case circulacion::PasoSocio::Que::Nada:
    ocurre(Evento::IntroSocioNada);
    return;
  case circulacion::PasoSocio::Que::NoExiste:
    ocurre(Evento::IntroSocioNoExiste);
    return;
  case circulacion::PasoSocio::Que::Prestar:
    ocurre(Evento::IntroSocioPrestar);
    return;
  case circulacion::PasoSocio::Que::Preguntar:
    // Yes goes on as a plain lend; any other answer leaves the member step through
    // IntroSocioNegado.
    ocurre(ui::mensaje(this, p.texto, windowTitle(), ui::Icono::Pregunta, ui::Botones::SiNo) ==
                   ui::Respuesta::Si
               ? Evento::IntroSocioPrestar
               : Evento::IntroSocioNegado);
    return;
  }
}

// Raises Devolver, the same event Enter in nLibro raises in PrestamoVisto; in any other state it
// has no row and does nothing.
void Rapido::BtnPrestar_Click() {
  ocurre(Evento::Devolver);
}

void Rapido::BtnRenovar_Click() {
  ocurre(Evento::Renovar);
}

void Rapido::BtnSalir_Click() {
  ocurre(Evento::Salir);
}

void Rapido::reject() {
  ui::atender([&] { ocurre(Evento::Salir); });
}

void Rapido::ocurre(Evento ev) {
  if (ocupado_ || cerrada_)
    return; // the action's own changes to the boxes are not events
  // A state and event with no row, which includes every event in Cerrada, changes nothing.
  for (const rapido::Transicion &t : rapido::transiciones()) {
    if (t.desde != estado_ || t.evento != ev)
      continue;
    // ocupado_ is raised around the action so that its clear and setText calls, which emit
    // textChanged, cannot start a nested transition. A failed action returns false and the state
    // stays put: a refused return leaves PrestamoVisto and the shown loan in place.
    ocupado_ = true;
    const bool hecho = hacer(t.accion);
    ocupado_ = false;
    if (hecho)
      estado_ = t.hacia;
    return;
  }
}

// Resets the display to the bare number box but keeps the text in nLibro and nSocio. It also drops
// BtnPrestar as the default button.
void Rapido::vaciar() {
  Label2->clear();
  Label4->clear();
  Label3->hide();
  nSocio->hide();
  BtnPrestar->hide();
  BtnRenovar->hide();
  BtnPrestar->setDefault(false);
}

void Rapido::error(const QString &texto) {
  ui::mensaje(this, texto, app_.TextoMensaje(ui::kMensajeAtencion), ui::Icono::Critico);
}

// Returns whether the action completed. Apart from an Accion outside the switch, only the three
// save actions return false, each after showing the engine's text.
bool Rapido::hacer(Accion a) {
  switch (a) {
  case Accion::FocoLibro:
    enfocar(nLibro);
    return true;
  case Accion::FocoSocio:
    enfocar(nSocio);
    return true;
  case Accion::MostrarPrestamo:
    Label2->setText(Label2->property("siguiente").toString());
    Label4->setText(Label4->property("siguiente").toString());
    Label3->hide();
    nSocio->hide();
    BtnPrestar->show();
    BtnRenovar->show();
    BtnPrestar->setDefault(true);
    return true;
  case Accion::PedirSocio:
    Label2->setText(Label2->property("siguiente").toString());
    Label4->clear();
    Label3->show();
    nSocio->show();
    enfocar(nSocio);
    return true;
  case Accion::Rehusar:
    error(texto_);
    vaciar();
    nLibro->clear();
    enfocar(nLibro);
    return true;
  case Accion::GuardarDevolucion: {
    const circulacion::Resultado r = circulacion::devolver(app_, prestamo_);
    if (!r.hecho()) {
      error(r.texto);
      return false;
    }
    // nLibro shows the returned document's number; this setText raises no event because ocupado_
    // is set.
    nLibro->setText(QString::number(prestamo_.NULI));
    // The next free document proposes the member just served.
    nSocio->setText(QString::number(prestamo_.NUSO));
    vaciar();
    return true;
  }
  case Accion::GuardarRenovacion: {
    const circulacion::Resultado r = circulacion::renovarRapido(app_, prestamo_);
    if (!r.hecho()) {
      error(r.texto);
      return false;
    }
    vaciar();
    return true;
  }
  case Accion::Vaciar:
    vaciar();
    return true;
  case Accion::RehusarSocio:
    error(texto_);
    // Clears nSocio but stays in PasoSocio, so another member can be typed for the same document.
    nSocio->clear();
    enfocar(nSocio);
    return true;
  case Accion::GuardarPrestamo: {
    circulacion::Resultado r =
        circulacion::prestarRapido(app_, circulacion::vistoLibre(nuliLibre_, nuso_, aceptados_));
    // Another desk lent to the member meanwhile: the question is asked now,
    // and any answer but Yes gives the member step up as it does there.
    while (r.mensaje == circulacion::kLimiteAlcanzado) {
      // Each loan-limit refusal asks again. An answer other than Yes runs DejarSocio and returns
      // its true, so the row's target Esperando applies. Yes takes the count the engine reports in
      // r.partes as the new aceptados_ and retries, which can repeat if the limit is met again.
      if (ui::mensaje(this, r.texto, windowTitle(), ui::Icono::Pregunta, ui::Botones::SiNo) !=
          ui::Respuesta::Si)
        return hacer(Accion::DejarSocio);
      aceptados_ = r.partes.value(0).toInt();
      r = circulacion::prestarRapido(app_, circulacion::vistoLibre(nuliLibre_, nuso_, aceptados_));
    }
    // Any other failure shows its text and returns false, which keeps PasoSocio and the member
    // number for another try.
    if (!r.hecho()) {
      error(r.texto);
      return false;
    }
    vaciar();
    nLibro->setText(QStringLiteral("0"));
    enfocar(nLibro);
    return true;
  }
  case Accion::DejarSocio:
    nSocio->setText(QStringLiteral("0"));
    nSocio->hide();
    Label3->hide();
    enfocar(nLibro);
    return true;
  case Accion::Cerrar:
    // close() runs closeEvent before returning, which sets cerrada_ and estado_; ocurre then sets
    // estado_ to Cerrada again from the row.
    close();
    return true;
  }
  return false;
}

// Marks the window closed whichever path closed it, so ocurre ignores any event during or after
// closing.
void Rapido::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    if (!cerrada_) {
      cerrada_ = true;
      estado_ = Paso::Cerrada;
    }
    QWidget::closeEvent(e);
  });
}
