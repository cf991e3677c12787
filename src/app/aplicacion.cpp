#include "app/aplicacion.h"
#include "app/avisos_mantenimiento.h"
#include "app/frontera.h"
#include "data/datos.h"
#include "platform/ui/manejadores.h"

#include <QApplication>
#include <QDir>

namespace {
AplicacionQt *frontera() {
  return dynamic_cast<AplicacionQt *>(QCoreApplication::instance());
}

// While the files are replaced no click or key reaches a window: a click
// queued before would run against cursors that are gone, or start a second
// maintenance inside the first. Input that arrives meanwhile is dropped.
class SinEntrada : public QObject {
public:
  SinEntrada() {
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
};

} // namespace

Aplicacion::Aplicacion(const QString &carpeta) : carpeta_(QDir(carpeta).absolutePath()) {
  if (AplicacionQt *f = frontera())
    f->atender(this);
  ventanas_.fijarConservar(
      [this]() -> std::function<void()> { return [this, copia = estado] { estado = copia; }; });
}

Aplicacion::~Aplicacion() {
  if (AplicacionQt *f = frontera())
    f->dejar(this);
  ventanas_.cerrarTodas();
  CerrarBasesDatos();
  esperas_.clear();
}

QString Aplicacion::ruta(const QString &archivo) const {
  return QDir(carpeta_).filePath(archivo);
}

void Aplicacion::AbrirBasesDatos() {
  CerrarBasesDatos();
  conexion_.abrir(ruta(archivos::kPrincipal), instalacion.claves.principal,
                  ruta(archivos::kUsuarios), instalacion.claves.usuarios);
  abrirCursores();
}

void Aplicacion::abrirCursores() {
  tablas_ = std::make_unique<Cursores>(conexion_, ajustes.IdiomaInterfaz);
  const QString indice = Cursores::indiceMateria(ajustes.IdiomaInterfaz);
  if (!indice.isEmpty())
    estado.IndiceCDUMateria = indice;
  if (!estado.UsuarioActual.isEmpty()) {
    tablas_->USUARIOS.setIndex("Usuario");
    tablas_->USUARIOS.Seek("=", estado.UsuarioActual);
  }
}

void Aplicacion::CerrarBasesDatos() {
  tablas_.reset();
  conexion_.cerrar();
}

Cursores &Aplicacion::tablas() {
  if (!tablas_)
    throw db::Error(db::TablaDesconocida, QStringLiteral("La base de datos no está abierta"));
  return *tablas_;
}

void Aplicacion::reabrirCDU() {
  Cursores &t = tablas();
  const QString tabla = Cursores::tablaCDU(ajustes.IdiomaInterfaz);
  if (tabla.isEmpty())
    return;
  t.CDU = std::make_unique<db::Tabla>(conexion_, tabla);
  estado.IndiceCDUMateria = Cursores::indiceMateria(ajustes.IdiomaInterfaz);
}

void Aplicacion::CompactarBiblioteca(const db::Observador &obs) {
  SinEntrada sinEntrada;
  // The wait first: its pending events run while the cursors still exist.
  ui::Espera espera;
  tablas_.reset();
  // The connection is open again after it, failed or not; the cursors are new.
  try {
    db::compactar(conexion_, instalacion.claves, obs);
  } catch (const db::ErrorMantenimiento &e) {
    if (conexion_.abierta())
      abrirCursores();
    throw db::Error(e.codigo(), textoError(*this, e));
  } catch (...) {
    if (conexion_.abierta())
      abrirCursores();
    throw;
  }
  abrirCursores();
}

db::Reparacion Aplicacion::RepararBiblioteca(const db::Observador &obs) {
  SinEntrada sinEntrada;
  // The wait first: its pending events run while the cursors still exist.
  ui::Espera espera;
  tablas_.reset();
  db::Reparacion r;
  try {
    r = db::reparar(conexion_, instalacion.claves, obs, {}, datos::esquemaConocido(conexion_));
    if (r.reconstruida)
      datos::completarEsquema(conexion_);
  } catch (const db::ErrorMantenimiento &e) {
    if (conexion_.abierta())
      abrirCursores();
    throw db::Error(e.codigo(), textoError(*this, e));
  } catch (...) {
    if (conexion_.abierta())
      abrirCursores();
    throw;
  }
  abrirCursores();
  return r;
}

void Aplicacion::MostrarEspera() {
  esperas_.push_back(std::make_unique<ui::Espera>());
}

void Aplicacion::QuitarEspera() {
  if (!esperas_.empty())
    esperas_.pop_back();
}
