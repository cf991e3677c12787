#include "app/aplicacion.h"
#include "app/VentanaMantenimiento.h"
#include "app/fcrystal.h"
#include "app/frontera.h"
#include "app/idioma_qt.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera_puesto.h"
#include "platform/ui/manejadores.h"

#include <QApplication>

namespace {
AplicacionQt *frontera() {
  return dynamic_cast<AplicacionQt *>(QCoreApplication::instance());
}

// While the files are replaced no click or key reaches a window: a click
// queued before would run against cursors that are gone, or start a second
// maintenance inside the first. Input that arrives meanwhile is dropped, save
// while the connection waits for another desk: the notice of that wait is
// modal, so it alone gets input then, and it must be able to stop the wait.
class SinEntrada : public QObject {
public:
  explicit SinEntrada(const db::Conexion &c) : c_(c) {
    if (QCoreApplication::instance())
      QCoreApplication::instance()->installEventFilter(this);
  }
  ~SinEntrada() override {
    if (QCoreApplication::instance())
      QCoreApplication::instance()->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    return ui::atender(
        [&] {
          if (c_.esperando())
            return false;
          switch (e->type()) {
          case QEvent::MouseButtonPress:
          case QEvent::MouseButtonRelease:
          case QEvent::MouseButtonDblClick:
          case QEvent::MouseMove:
          case QEvent::Wheel:
          case QEvent::KeyPress:
          case QEvent::KeyRelease:
          case QEvent::Shortcut:
          case QEvent::ShortcutOverride:
          case QEvent::TouchBegin:
          case QEvent::TouchUpdate:
          case QEvent::TouchEnd:
            return true;
          default:
            return false;
          }
        },
        true);
  }

private:
  const db::Conexion &c_;
};

// The hourglass as the core hands it to the rules.
struct EsperaTramo : Nucleo::Tramo {
  ui::Espera espera;
};

// Replacing the files: no input first, then the hourglass, and what the
// maintenance is doing, painted as it goes.
struct Detenido : Nucleo::Tramo {
  explicit Detenido(Nucleo &app) : sinEntrada(app.conexion()), avance(app) {}
  SinEntrada sinEntrada;
  ui::Espera espera;
  AvanceVisible avance;
};

// A wait for another desk's lock, said in the interface language.
struct AvisoVentana : db::AvisoEspera {
  static constexpr int kMensaje = 1154;
  explicit AvisoVentana(const Nucleo &app)
      : caja(app.TextoParte(kMensaje, 0), app.TextoParte(kMensaje, 1),
             QString::fromLatin1(ui::kTituloPrograma)) {}
  bool seguir(int ms) override { return caja.seguir(ms); }
  ui::EsperaPuesto caja;
};

} // namespace

Aplicacion::Aplicacion(const QString &carpeta) : Nucleo(carpeta) {
  if (AplicacionQt *f = frontera())
    f->atender(this);
  // A lock of another desk never freezes the windows: past a moment the wait
  // is said, the windows paint, and the user may stop waiting.
  if (qobject_cast<QApplication *>(QCoreApplication::instance()))
    conexion().fijarAviso([this] { return std::make_unique<AvisoVentana>(*this); });
  ventanas_.fijarConservar(
      [this]() -> std::function<void()> { return [this, copia = estado] { estado = copia; }; });
}

Aplicacion::~Aplicacion() {
  if (AplicacionQt *f = frontera())
    f->dejar(this);
  ventanas_.cerrarTodas();
  CerrarBasesDatos();
  conexion().fijarAviso({}); // it speaks through this object, which is going
  esperas_.clear();
}

Nucleo::Guarda Aplicacion::esperar() {
  return std::make_unique<EsperaTramo>();
}

Nucleo::Guarda Aplicacion::detener() {
  return std::make_unique<Detenido>(*this);
}

void Aplicacion::idiomaCambiado() {
  traducirQt(*this);
}

void Aplicacion::MostrarEspera() {
  esperas_.push_back(std::make_unique<ui::Espera>());
}

void Aplicacion::QuitarEspera() {
  if (!esperas_.empty())
    esperas_.pop_back();
}

ElementoInforme *Aplicacion::nuevoInforme() {
  return &fcrystal(*this).nuevo();
}

FCrystal &fcrystal(Aplicacion &app) {
  ui::RegistroVentanas &r = app.ventanas();
  if (!r.conoce(QStringLiteral("FCrystal")))
    r.registrar(QStringLiteral("FCrystal"), [&app] { return new FCrystal(app); });
  return *r.ventana<FCrystal>(QStringLiteral("FCrystal"));
}
