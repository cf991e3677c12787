#include "app/nucleo.h"
#include "data/datos.h"

#include <QDir>

Nucleo::Nucleo(const QString &carpeta) : carpeta_(QDir(carpeta).absolutePath()) {}

Nucleo::~Nucleo() {
  CerrarBasesDatos();
}

QString Nucleo::ruta(const QString &archivo) const {
  return QDir(carpeta_).filePath(archivo);
}

void Nucleo::AbrirBasesDatos() {
  CerrarBasesDatos();
  conexion_.abrir(ruta(archivos::kPrincipal), instalacion.claves.principal,
                  ruta(archivos::kUsuarios), instalacion.claves.usuarios);
  abrirCursores();
}

void Nucleo::abrirCursores() {
  tablas_ = std::make_unique<Cursores>(conexion_, ajustes.IdiomaInterfaz);
  const QString indice = Cursores::indiceMateria(ajustes.IdiomaInterfaz);
  if (!indice.isEmpty())
    estado.IndiceCDUMateria = indice;
  if (!estado.UsuarioActual.isEmpty()) {
    tablas_->USUARIOS.setIndex("Usuario");
    tablas_->USUARIOS.Seek("=", estado.UsuarioActual);
  }
}

void Nucleo::CerrarBasesDatos() {
  tablas_.reset();
  conexion_.cerrar();
}

Cursores &Nucleo::tablas() {
  if (!tablas_)
    throw db::Error(db::BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  return *tablas_;
}

void Nucleo::reabrirCDU() {
  Cursores &t = tablas();
  const QString tabla = Cursores::tablaCDU(ajustes.IdiomaInterfaz);
  if (tabla.isEmpty())
    return;
  t.CDU = std::make_unique<db::Tabla>(conexion_, tabla);
  estado.IndiceCDUMateria = Cursores::indiceMateria(ajustes.IdiomaInterfaz);
}

template <class F> auto Nucleo::sinCursores(F &&rehacer) {
  // Held first: the shell's hourglass lets pending events (not the user's
  // input) run while the cursors still exist.
  const Guarda detenido = detener();
  tablas_.reset();
  // The connection is open again after it, failed or not; the cursors are new.
  auto r = [&] {
    // A failure travels as it is (a compaction's or repair's own reason
    // too): textos_error::motor says it in the interface language.
    try {
      return rehacer();
    } catch (...) {
      if (conexion_.abierta())
        abrirCursores();
      throw;
    }
  }();
  abrirCursores();
  return r;
}

void Nucleo::CompactarBiblioteca(const db::Observador &obs) {
  sinCursores([&] {
    db::compactar(conexion_, instalacion.claves, obs);
    return true;
  });
}

db::Reparacion Nucleo::RepararBiblioteca(const db::Observador &obs) {
  return sinCursores([&] {
    db::Reparacion r = db::reparar(conexion_, instalacion.claves, obs, {},
                                   datos::esquemaConocido(conexion_, ajustes.IdiomaInterfaz));
    if (r.reconstruida)
      datos::completarEsquema(conexion_);
    return r;
  });
}
