#include "app/instalar.h"
#include "app/contrasenas.h"
#include "app/nucleo.h"
#include "app/textos_inicio.h"
#include "data/datos.h"
#include "platform/archivo/archivo.h"
#include "platform/db/conexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace instalar {

namespace {

const char *const kBases[] = {archivos::kUsuarios, archivos::kPrincipal};

void avisar(const Paso &paso, const char *p) {
  if (paso)
    paso(p);
}

// rename(2): replaces in one step, and fails rather than copy.
void renombrar(const QString &desde, const QString &hacia) {
  if (std::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hacia).constData()) != 0)
    throw std::runtime_error(
        QStringLiteral("No se puede renombrar %1 como %2").arg(desde, hacia).toStdString());
}

void copiarCarpeta(const QString &desde, const QString &hacia) {
  QDir d(desde);
  if (!d.exists())
    return;
  QDir().mkpath(hacia);
  for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString destino = QDir(hacia).filePath(f.fileName());
    if (f.isDir())
      copiarCarpeta(f.filePath(), destino);
    else if (!QFile::exists(destino))
      archivo::copiar(f.filePath(), destino);
  }
}

// The files a new installation takes from the program's own folder when it is
// set up somewhere else: report templates and help pages.
void copiarRecursos(const QString &desde, const QString &hacia) {
  if (QDir(desde).absolutePath() == QDir(hacia).absolutePath())
    return;
  static const QStringList propios{"datos.rpt", "Imprimir.rpt", "Demo.rpt"};
  for (const QFileInfo &f : QDir(desde).entryInfoList({"*.rpt", "*.gif", "*.GIF"}, QDir::Files))
    if (!propios.contains(f.fileName(), Qt::CaseInsensitive) &&
        !QFile::exists(QDir(hacia).filePath(f.fileName())))
      archivo::copiar(f.filePath(), QDir(hacia).filePath(f.fileName()));
  for (const char *sub : {"ayuda", "Portadas"})
    copiarCarpeta(QDir(desde).filePath(sub), QDir(hacia).filePath(sub));
}

// What a start that died before step 3 left: never part of an installation.
void borrarRestos(const QDir &c) {
  for (const char *b : kBases)
    for (const QString &sufijo : {QString(), QStringLiteral("-journal")})
      QFile::remove(c.filePath(temporal(b) + sufijo));
  QFile::remove(c.filePath(temporal(Instalacion::kArchivo)));
}

} // namespace

std::optional<Fallo> comprobar(const Formulario &f) {
  // Top to bottom, as the boxes stand. A key of blanks is no key: the
  // prompt trims what is typed.
  if (f.centro.trimmed().isEmpty())
    return Fallo{QStringLiteral("TCentro"), inicio::CentroVacio};
  if (f.contrasena.isEmpty())
    return Fallo{QStringLiteral("TContrasena"), inicio::ContrasenaVacia};
  if (f.repeticionContrasena.isEmpty())
    return Fallo{QStringLiteral("TContrasena2"), inicio::RepeticionContrasenaVacia};
  if (f.contrasena != f.repeticionContrasena)
    return Fallo{QStringLiteral("TContrasena"), inicio::ContrasenasDistintas, true};
  if (contrasena::claveAcceso(f.clave).isEmpty())
    return Fallo{QStringLiteral("TClave"), inicio::ClaveVacia};
  if (contrasena::claveAcceso(f.repeticionClave).isEmpty())
    return Fallo{QStringLiteral("TClave2"), inicio::RepeticionClaveVacia};
  if (contrasena::claveAcceso(f.clave) != contrasena::claveAcceso(f.repeticionClave))
    return Fallo{QStringLiteral("TClave"), inicio::ClavesDistintas, true};
  return std::nullopt;
}

DatosInstalacion datos(const Formulario &f) {
  return {f.centro.trimmed(), f.contrasena, contrasena::claveAcceso(f.clave)};
}

QString temporal(const QString &archivo) {
  return archivo + QStringLiteral(".nueva");
}

Carpeta examinar(const QString &carpeta) {
  const QDir c(carpeta);
  const int hay = int(QFile::exists(c.filePath(archivos::kPrincipal))) +
                  int(QFile::exists(c.filePath(archivos::kUsuarios))) +
                  int(QFile::exists(c.filePath(Instalacion::kArchivo)));
  return hay == 0 ? Carpeta::Nueva : hay == 3 ? Carpeta::Completa : Carpeta::Incompleta;
}

void terminarPendiente(const QString &carpeta) {
  const QDir c(carpeta);
  const QString ini = c.filePath(Instalacion::kArchivo);
  const QString iniNueva = c.filePath(temporal(Instalacion::kArchivo));
  if (!QFile::exists(iniNueva) && examinar(carpeta) == Carpeta::Nueva) {
    // A first start that failed before the installation was decided.
    borrarRestos(c);
    return;
  }
  if (QFile::exists(ini) || !QFile::exists(iniNueva))
    return;
  for (const char *b : kBases)
    if (!QFile::exists(c.filePath(b)) && QFile::exists(c.filePath(temporal(b))))
      renombrar(c.filePath(temporal(b)), c.filePath(b));
  if (QFile::exists(c.filePath(archivos::kPrincipal)) &&
      QFile::exists(c.filePath(archivos::kUsuarios)))
    renombrar(iniNueva, ini);
}

namespace {

Instalacion crearDesdeCero(const QDir &c, const DatosInstalacion &d, Ajustes &ajustes,
                           const QString &recursos, QDate hoy, const Paso &paso) {
  const QString carpeta = c.path();
  Instalacion ins = Instalacion::nueva();
  // Hashing takes a moment: before anything is written.
  const QString hashAdministrador = contrasena::hash(d.claveAdministrador);
  ajustes.NombreCentro = archivos::limpiarTexto(d.NombreCentro.trimmed());
  ajustes.ClaveAcceso = contrasena::hash(contrasena::claveAcceso(d.claveAcceso));

  // 1. Both databases, whole or not at all.
  {
    db::Conexion con;
    con.abrir(c.filePath(temporal(archivos::kPrincipal)), ins.claves.principal,
              c.filePath(temporal(archivos::kUsuarios)), ins.claves.usuarios);
    datos::crearInstalacion(
        con, hashAdministrador, hoy, [&](const char *p) { avisar(paso, p); },
        ajustes.IdiomaInterfaz);
    con.cerrar();
  }
  // Kept beside the keys: what tells a damaged first page from a wrong key.
  ins.claves.salPrincipal = db::salDe(c.filePath(temporal(archivos::kPrincipal)));
  ins.claves.salUsuarios = db::salDe(c.filePath(temporal(archivos::kUsuarios)));
  avisar(paso, "bases");

  // 2. Settings files, written whole each; a leftover of an earlier try is
  // replaced, a report choice already there is kept.
  // The shipped templates are the first choice, so that the first label or
  // card run opens no file chooser.
  ajustes.InformeTejuelos = QStringLiteral("Tj65.rpt");
  ajustes.InformeCarnets = QStringLiteral("CntSocio.rpt");
  ajustes.InformeCodigos = QStringLiteral("Brc24.rpt");
  if (!QFile::exists(c.filePath(archivos::kImprimir)))
    archivos::escribirImprimir(c.filePath(archivos::kImprimir), ajustes);
  archivos::escribirDatos(c.filePath(archivos::kDatos), ajustes);
  archivo::escribir(c.filePath(archivos::kMarcaDemo), {});
  copiarRecursos(recursos, carpeta);
  // The program only reads covers and photos put there by the user.
  for (const char *sub : {"Portadas", "Socios"})
    c.mkpath(QLatin1String(sub));
  avisar(paso, "ajustes");

  // 3. The installation is decided, once its file is proven to give back both
  // keys: without them the databases renamed next could never be opened again.
  ins.escribirEn(c.filePath(temporal(Instalacion::kArchivo)));
  const Instalacion leida = Instalacion::leerArchivo(c.filePath(temporal(Instalacion::kArchivo)));
  if (leida.claves.principal != ins.claves.principal ||
      leida.claves.usuarios != ins.claves.usuarios ||
      leida.claves.salPrincipal != ins.claves.salPrincipal ||
      leida.claves.salUsuarios != ins.claves.salUsuarios)
    throw std::runtime_error(QStringLiteral("El archivo %1 no guarda las claves escritas")
                                 .arg(c.filePath(temporal(Instalacion::kArchivo)))
                                 .toStdString());
  avisar(paso, "pendiente");

  // 4. Every file under its own name, the installation file last.
  renombrar(c.filePath(temporal(archivos::kUsuarios)), c.filePath(archivos::kUsuarios));
  avisar(paso, "usuarios");
  renombrar(c.filePath(temporal(archivos::kPrincipal)), c.filePath(archivos::kPrincipal));
  avisar(paso, "principal");
  renombrar(c.filePath(temporal(Instalacion::kArchivo)), c.filePath(Instalacion::kArchivo));
  avisar(paso, "fin");
  return ins;
}

} // namespace

Instalacion crear(const QString &carpeta, const DatosInstalacion &d, Ajustes &ajustes,
                  const QString &recursos, QDate hoy, const Paso &paso) {
  const QDir c(carpeta);
  if (examinar(carpeta) != Carpeta::Nueva)
    throw std::runtime_error(
        QStringLiteral("La carpeta %1 ya tiene una instalación").arg(carpeta).toStdString());
  avisar(paso, "inicio");
  borrarRestos(c);
  try {
    return crearDesdeCero(c, d, ajustes, recursos, hoy, paso);
  } catch (...) {
    // Until the installation file is written nothing of it counts, and what
    // was written of the databases (170 KB) would stay for good.
    if (!QFile::exists(c.filePath(temporal(Instalacion::kArchivo))))
      borrarRestos(c);
    throw;
  }
}

} // namespace instalar
