#include "app/nucleo.h"
#include "data/datos.h"

#include <QDir>

Nucleo::Nucleo(const QString &carpeta) : carpeta_(QDir(carpeta).absolutePath()) {
  // Another desk on the same folder empties and fills the report work table
  // at any moment: each desk's reports read a table of its own.
  conexion_.fijarPropias(datos::tablasPropias());
}

Nucleo::~Nucleo() {
  CerrarBasesDatos();
}

QString Nucleo::ruta(const QString &archivo) const {
  return QDir(carpeta_).filePath(archivo);
}

void Nucleo::AbrirBasesDatos() {
  CerrarBasesDatos();
  abrirConexion();
  abrirCursores();
}

void Nucleo::abrirConexion() {
  conexion_.abrir(ruta(archivos::kPrincipal), instalacion.claves.principal,
                  ruta(archivos::kUsuarios), instalacion.claves.usuarios);
}

void Nucleo::abrirCursores() {
  // One snapshot for all of them: the files are locked and checked once, not
  // at each of the hundred statements the cursors run to learn their tables,
  // and another desk's write is seen by all of them or by none.
  db::Lectura lectura(conexion_);
  tablas_ = std::make_unique<Cursores>(conexion_, ajustes.IdiomaInterfaz);
  pendientes_ = false;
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
  pendientes_ = false;
  conexion_.cerrar();
}

Cursores &Nucleo::tablas() {
  // What a maintenance could not open again (another desk held the file,
  // and the user had stopped waiting for it) opens at its first use.
  if (!tablas_ && pendientes_) {
    if (!conexion_.abierta())
      abrirConexion();
    abrirCursores();
  }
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
  // Opening the cursors again reads the file: after the user has stopped
  // waiting for another desk's lock, it would meet the same lock and ask
  // again. They are opened at their first use then.
  const db::UnaSolaEspera una(conexion_);
  tablas_.reset();
  pendientes_ = false;
  // The connection is open again after it, failed or not; the cursors are new.
  auto r = [&] {
    // A failure travels as it is (a compaction's or repair's own reason
    // too): textos_error::motor says it in the interface language.
    try {
      return rehacer();
    } catch (...) {
      pendientes_ = true;
      try {
        if (conexion_.abierta())
          abrirCursores();
      } catch (...) {
      }
      throw;
    }
  }();
  pendientes_ = true;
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
    datos::terminarReparacion(conexion_, r, obs);
    // What the steps after the repair made again begins somewhere too.
    db::guardarRaices(conexion_, QStringLiteral("main"), conexion_.rutaPrincipal(),
                      instalacion.claves.principal);
    return r;
  });
}

db::Reparacion Nucleo::RepararAlEmpezar(const db::Observador &obs) {
  const QString p = ruta(archivos::kPrincipal), u = ruta(archivos::kUsuarios);
  const db::Claves &k = instalacion.claves;
  const int idioma = ajustes.IdiomaInterfaz;
  CerrarBasesDatos();
  db::Reparacion r = db::repararArchivo(
      conexion_, p, u, k, [idioma](db::Conexion &c) { return datos::esquemaConocido(c, idioma); },
      datos::versionActual(), obs);
  // Only a rebuilt file leaves the connection opened the ordinary way.
  if (!r.reconstruida) {
    conexion_.abrir(p, k.principal, u, k.usuarios);
    datos::completarEsquema(conexion_);
  }
  datos::terminarReparacion(conexion_, r, obs);
  return r;
}
