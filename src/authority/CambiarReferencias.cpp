/*
 * Fills two lists from the entries of one table (subject references or CDU classes) and asks the
 * replacement to move every document from the entry chosen first to the one chosen second. Nothing
 * is read in the constructor: Form_Load runs on the first show, reads Contexto to pick the mode
 * and texts, then fills the lists. Each choice in a name list moves its code box and decides again
 * whether Aceptar may be pressed. If another desk changed an entry, the window names it, reads the
 * lists again and chooses the same pair by value.
 */
#include "authority/CambiarReferencias.h"
#include "authority/CineGene.h"
#include "authority/reemplazo.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "shared/combos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

using namespace autoridad;

namespace {

// What the window says of an entry another desk deleted or changed since the
// lists were read (a reference; a CDU subject with its class), that the lists
// were read again, and how many documents a replacement moved.
constexpr int kReferenciaCambiada = 1260, kMateriaCambiada = 1261, kListasReleidas = 1262,
              kDocumentosCambiados = 1263;

// A code box follows the list beside it and takes no input of its own.
void bloquear(QComboBox *c) {
  // The mouse passes through and focus never lands here, so only the name list's handler changes
  // this box's index.
  c->setAttribute(Qt::WA_TransparentForMouseEvents);
  c->setFocusPolicy(Qt::NoFocus);
}

// Every button sits on one row, 2160 twips down, at the given left edge, with a bold 8.25-point
// caption beside its icon.
QToolButton *boton(QWidget *padre, const char *nombre, int x, int icono) {
  auto *b = new QToolButton(padre);
  b->setObjectName(QLatin1String(nombre));
  b->setGeometry(ui::cajaTwips(x, 2160, 1695, 565));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setIcon(ui::icono(icono));
  QFont f = b->font();
  f.setPointSizeF(8.25);
  f.setBold(true);
  b->setFont(f);
  return b;
}

} // namespace

CambiarReferencias::CambiarReferencias(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("CambiarReferencias"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  construir();
}

void CambiarReferencias::construir() {
  setFixedSize(ui::px(7530), ui::px(2865));
  QFont normal = font();
  normal.setPointSizeF(9.75);
  setFont(normal);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(120, 120, 7215, 1935));
  ui::tituloEnNegrita(Frame1);
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(ui::cajaTwips(120, 330, 6975, 270));
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(ui::cajaTwips(120, 1050, 6975, 270));
  // Name list and code box share indexes: llenarListas adds each entry to both in the same order,
  // so index i names one entry in both.
  Combo1 = nuevaLista(Frame1, "Combo1", ui::cajaTwips(120, 600, 5205, 360), Aparicion::Visible);
  Combo2 = nuevaLista(Frame1, "Combo2", ui::cajaTwips(5400, 600, 1695, 360), Aparicion::Visible);
  Combo3 = nuevaLista(Frame1, "Combo3", ui::cajaTwips(120, 1320, 5205, 360), Aparicion::Visible);
  Combo4 = nuevaLista(Frame1, "Combo4", ui::cajaTwips(5400, 1320, 1695, 360), Aparicion::Visible);
  bloquear(Combo2);
  bloquear(Combo4);

  BtnSalir = boton(this, "BtnSalir", 3840, 102);
  BtnAceptar = boton(this, "BtnAceptar", 5640, 101);

  // Only a choice from a list moves the code beside it.
  ui::conectar(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
    Combo2->setCurrentIndex(i);
    actualizarAceptar();
  });
  ui::conectar(Combo3, &QComboBox::currentIndexChanged, this, [this](int i) {
    Combo4->setCurrentIndex(i);
    actualizarAceptar();
  });
  ui::conectar(BtnAceptar, &QToolButton::clicked, this, &CambiarReferencias::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QToolButton::clicked, this, &CambiarReferencias::BtnSalir_Click);
}

void CambiarReferencias::showEvent(QShowEvent *e) {
  ui::atender([&] {
    QDialog::showEvent(e);
    // showEvent fires on every show; cargada_ keeps Form_Load to the first, when the opener has
    // already set Contexto.
    if (!cargada_) {
      cargada_ = true;
      Form_Load();
    }
  });
}

void CambiarReferencias::Form_Load() {
  auto t = [this](int n) { return app_.TextoMensaje(n); };
  BtnAceptar->setText(t(18));
  BtnSalir->setText(t(19));
  const Contexto contexto = app_.estado.Contexto;
  // Any other Contexto leaves the lists empty and Aceptar disabled.
  valido_ = contexto == Contexto::Referencias || contexto == Contexto::CDU;
  if (contexto == Contexto::Referencias) {
    modo_ = Modo::Referencias;
    setWindowTitle(t(842) + ' ' + t(225));
    Label1->setText(t(188));
    Label2->setText(t(189));
    // Reference mode shows names alone; the code boxes are still filled, so indexes stay paired.
    Combo2->hide();
    Combo4->hide();
  } else if (contexto == Contexto::CDU) {
    modo_ = Modo::CDU;
    setWindowTitle(t(705));
    Label1->setText(t(34));
    Label2->setText(t(426));
  }
  Frame1->setTitle(windowTitle());
  if (valido_) {
    try {
      llenarListas();
    } catch (const db::Error &e) {
      // The lists were cleared before the read, so a failure leaves them empty and Aceptar
      // disabled.
      ui::mensaje(this, textos_error::motor(app_, e), windowTitle(), ui::Icono::Critico);
    }
  }
  actualizarAceptar();

  // Centred on the screen the window is on, or the primary screen when it has none yet.
  if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
  retencion_.tomar(ventanas::kPrincipal);
}

void CambiarReferencias::llenarListas() {
  // Cleared first so a reread starts every list at index 0 and a failed read leaves none half
  // filled.
  for (QComboBox *c : {Combo1, Combo2, Combo3, Combo4})
    c->clear();
  entradas_ = entradasReemplazo(app_, modo_);
  for (const Entrada &e : entradas_) {
    Combo1->addItem(e.nombre);
    Combo3->addItem(e.nombre);
    Combo2->addItem(e.codigo);
    Combo4->addItem(e.codigo);
  }
}

void CambiarReferencias::elegir(QComboBox *nombres, const Entrada &e) {
  // None when it is no longer on file as it was chosen: the code box beside
  // it follows.
  nombres->setCurrentIndex(int(entradas_.indexOf(e)));
}

void CambiarReferencias::actualizarAceptar() {
  const int a = Combo1->currentIndex(), b = Combo3->currentIndex();
  // The && stops before entradas_[a] is read when either index is out of range. Example: a=2, b=2
  // is one entry, so Aceptar stays disabled; a=-1 also disables it.
  const bool hay = valido_ && a >= 0 && b >= 0 && a < entradas_.size() && b < entradas_.size();
  BtnAceptar->setEnabled(hay && !mismaEntrada(modo_, entradas_[a], entradas_[b]));
}

void CambiarReferencias::BtnAceptar_Click() {
  // The slot is public and may be called without a click, so the button's state is checked again.
  if (!BtnAceptar->isEnabled())
    return;
  // Copies: the lists may be read again below.
  const Entrada vieja = entradas_[Combo1->currentIndex()];
  const Entrada nueva = entradas_[Combo3->currentIndex()];
  auto t = [this](int n) { return app_.TextoMensaje(n); };
  const bool refe = modo_ == Modo::Referencias;
  try {
    const Reemplazo r = reemplazar(app_, modo_, vieja, nueva);
    // Motivo::Cambiada: nothing was moved. Each changed entry is one line: a reference by its
    // name, a CDU subject with its name and class.
    if (r.motivo == Motivo::Cambiada) {
      QStringList lineas;
      for (const Entrada &e : r.cambiadas)
        lineas << (refe ? t(kReferenciaCambiada).arg(e.nombre)
                        : t(kMateriaCambiada).arg(e.nombre, e.codigo));
      lineas << t(kListasReleidas);
      // Reread before reselecting by value: entries still on file as they were stay chosen, the
      // others are left unchosen.
      llenarListas();
      elegir(Combo1, vieja);
      elegir(Combo3, nueva);
      ui::mensaje(this, lineas.join(QStringLiteral("\r\n")), windowTitle(), ui::Icono::Exclamacion);
      return;
    }
    // A result neither ok nor Cambiada ends here without a message.
    if (!r.ok())
      return;
    // Texts 890/891 (references) or 892/893 (CDU) frame the old and new names;
    // kDocumentosCambiados takes the count r.documentos.
    ui::mensaje(this,
                t(refe ? 890 : 892) + vieja.nombre + t(refe ? 891 : 893) + nueva.nombre +
                    QStringLiteral("\r\n") + t(kDocumentosCambiados).arg(r.documentos),
                t(160), ui::Icono::Informacion);
  } catch (const db::Error &e) {
    // Nothing was changed: the replacement is one transaction.
    ui::mensaje(this, textos_error::motor(app_, e), windowTitle(), ui::Icono::Critico);
  }
}

void CambiarReferencias::BtnSalir_Click() {
  close();
}

void CambiarReferencias::reject() {
  // Escape goes through the same closing path as Salir.
  ui::atender([&] { BtnSalir_Click(); });
}

void CambiarReferencias::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Only a window that ran Form_Load resets Contexto; one closed before being shown leaves it as
    // its opener set it.
    if (cargada_)
      app_.estado.Contexto = Contexto::Ninguno;
    e->accept();
  });
}
