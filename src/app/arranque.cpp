#include "app/arranque.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/frmSplash.h"
#include "data/datos.h"
#include "platform/ui/cuadros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <memory>
#include <stdexcept>

namespace {

const QString kTitulo = QStringLiteral("Norvi32");

// The texts written here in Spanish are those shown before any language is
// known, or about the message table itself.
void avisar(const QString &texto) { ui::mensaje(nullptr, texto, kTitulo, ui::Icono::Critico); }

void copiarCarpeta(const QString &desde, const QString &hacia) {
  QDir d(desde);
  if (!d.exists())
    return;
  QDir().mkpath(hacia);
  for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString destino = QDir(hacia).filePath(f.fileName());
    if (f.isDir())
      copiarCarpeta(f.filePath(), destino);
    else
      QFile::copy(f.filePath(), destino);
  }
}

// The files a new installation takes from the program's own folder when it is
// set up somewhere else: report templates and help pages.
void copiarRecursos(const QString &desde, const QString &hacia) {
  if (QDir(desde).absolutePath() == QDir(hacia).absolutePath())
    return;
  static const QStringList propios{"datos.rpt", "Imprimir.rpt", "Demo.rpt"};
  for (const QFileInfo &f : QDir(desde).entryInfoList({"*.rpt", "*.gif", "*.GIF"}, QDir::Files))
    if (!propios.contains(f.fileName(), Qt::CaseInsensitive))
      QFile::copy(f.filePath(), QDir(hacia).filePath(f.fileName()));
  for (const char *sub : {"ayuda", "Portadas"})
    copiarCarpeta(QDir(desde).filePath(sub), QDir(hacia).filePath(sub));
}

// The administrator's password, asked twice at the first start.
bool pedirClaveAdministrador(Aplicacion &app, QString &clave) {
  for (;;) {
    QString a, b;
    if (!ui::pedirTexto(nullptr, kTitulo, app.TextoMensaje(24), a, true, contrasena::kLongitudMaxima))
      return false;
    if (!ui::pedirTexto(nullptr, kTitulo, app.TextoMensaje(24), b, true, contrasena::kLongitudMaxima))
      return false;
    if (!a.isEmpty() && a == b) {
      clave = a;
      return true;
    }
    ui::mensaje(nullptr, app.TextoMensaje(26), kTitulo, ui::Icono::Exclamacion);
  }
}

bool hayUsuarios(Aplicacion &app) {
  return app.conexion().escalar("SELECT count(*) FROM usuarios.USUARIOS").toLongLong() > 0;
}

} // namespace

int idiomaDelSistema() {
  switch (QLocale::system().language()) {
  case QLocale::Catalan: return 2;
  case QLocale::Galician: return 3;
  default: return 1;
  }
}

FinArranque Main(Aplicacion &app, const Arranque &arr) {
  std::unique_ptr<frmSplash> splash;
  if (!ui::hayContestador()) {
    splash = std::make_unique<frmSplash>();
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
  }
  try {
    app.fijarMensajes(Mensajes::integrada());
  } catch (const std::exception &e) {
    avisar(QString::fromUtf8(e.what()));
    return FinArranque::Error;
  }

  const bool hayPrincipal = QFile::exists(app.ruta(archivos::kPrincipal));
  const bool hayUsuariosMdb = QFile::exists(app.ruta(archivos::kUsuarios));
  const bool hayInstalacion = QFile::exists(app.ruta(Instalacion::kArchivo));
  const bool nueva = !hayPrincipal && !hayUsuariosMdb && !hayInstalacion;
  if (!nueva && !(hayPrincipal && hayUsuariosMdb && hayInstalacion)) {
    avisar(QStringLiteral("La carpeta %1 tiene una instalación incompleta: faltan %2. No se ha "
                          "cambiado nada.")
               .arg(app.carpeta(),
                    QStringList{hayPrincipal ? "" : archivos::kPrincipal,
                                hayUsuariosMdb ? "" : archivos::kUsuarios,
                                hayInstalacion ? "" : Instalacion::kArchivo}
                        .filter(QRegularExpression(".")).join(", ")));
    return FinArranque::Error;
  }

  // Imprimir.rpt: a missing or damaged file leaves the three choices empty.
  if (nueva && !QFile::exists(app.ruta(archivos::kImprimir))) {
    try {
      archivos::escribirImprimir(app.ruta(archivos::kImprimir), app.ajustes);
    } catch (const std::exception &) {
    }
  }
  archivos::leerImprimir(app.ruta(archivos::kImprimir), app.ajustes);

  // datos.rpt
  const QString rutaDatos = app.ruta(archivos::kDatos);
  LecturaDatos l = archivos::leerDatos(rutaDatos, app.ajustes);
  switch (l.estado) {
  case EstadoDatos::Correcto:
    break;
  case EstadoDatos::Falta:
    if (!nueva) {
      avisar(QStringLiteral("Falta el archivo de configuración %1. Sin él el programa no sabe en "
                            "qué idioma trabajar; cópielo de una copia de seguridad.")
                 .arg(rutaDatos));
      return FinArranque::Error;
    }
    app.ajustes = [&] {
      Ajustes a = Ajustes::porDefecto(arr.idiomaNuevo);
      a.InformeTejuelos = app.ajustes.InformeTejuelos;
      a.InformeCarnets = app.ajustes.InformeCarnets;
      a.InformeCodigos = app.ajustes.InformeCodigos;
      return a;
    }();
    try {
      archivos::escribirDatos(rutaDatos, app.ajustes);
    } catch (const std::exception &e) {
      avisar(QString::fromUtf8(e.what()));
      return FinArranque::Error;
    }
    break;
  case EstadoDatos::Antiguo:
    try {
      archivos::actualizarDatosAntiguos(rutaDatos, app.ajustes);
    } catch (const std::exception &e) {
      avisar(QString::fromUtf8(e.what()));
      return FinArranque::Error;
    }
    ui::mensaje(nullptr, app.TextoMensaje(48), kTitulo);
    return FinArranque::Terminar;
  case EstadoDatos::Danado:
    // The file stays as it is; the program goes on with what it read when
    // the language is among what it read.
    if (app.ajustes.IdiomaInterfaz < 1 || app.ajustes.IdiomaInterfaz > 3 || l.leidos < 18) {
      avisar(QStringLiteral("El archivo de configuración %1 está dañado: %2. No se ha cambiado.")
                 .arg(rutaDatos, l.error));
      return FinArranque::Error;
    }
    avisar(app.TextoMensaje(675).arg(
        rutaDatos, archivos::explicarDanos(l, app.mensajes(), app.ajustes.IdiomaInterfaz)));
    break;
  }
  if (app.ajustes.IdiomaInterfaz < 1 || app.ajustes.IdiomaInterfaz > 3) {
    avisar(QStringLiteral("El idioma %1 del archivo %2 no tiene textos; debe ser 1 (español), 2 "
                          "(catalán) o 3 (gallego).")
               .arg(app.ajustes.IdiomaInterfaz)
               .arg(rutaDatos));
    return FinArranque::Error;
  }

  // From here on an error is shown once and the program ends.
  try {
    if (nueva) {
      app.instalacion = Instalacion::crear(app.carpeta());
      copiarRecursos(arr.carpetaRecursos.isEmpty() ? QCoreApplication::applicationDirPath()
                                                   : arr.carpetaRecursos,
                     app.carpeta());
    } else {
      app.instalacion = Instalacion::leer(app.carpeta());
    }
    app.conexion().abrir(app.ruta(archivos::kPrincipal), app.instalacion.claves.principal,
                         app.ruta(archivos::kUsuarios), app.instalacion.claves.usuarios);
    const int antes = int(app.conexion().escalar("PRAGMA main.user_version").toLongLong());
    datos::migrar(app.conexion());
    if (antes == 0) {
      datos::cargarDatosIniciales(app.conexion());
      datos::cargarDatosDemo(app.conexion(), app.hoy());
      QFile marca(app.ruta(archivos::kMarcaDemo));
      if (marca.open(QIODevice::WriteOnly))
        marca.close();
    }
    if (!hayUsuarios(app)) {
      QString clave;
      if (!pedirClaveAdministrador(app, clave))
        return FinArranque::Terminar;
      datos::crearAdministrador(app.conexion(), contrasena::hash(clave), app.hoy());
    }
    app.AbrirBasesDatos();
    splash.reset();
    if (arr.mostrarPrincipal)
      arr.mostrarPrincipal(app);
  } catch (const db::Error &e) {
    avisar(QStringLiteral("%1 %2").arg(e.codigo()).arg(e.texto()));
    return FinArranque::Error;
  } catch (const std::exception &e) {
    avisar(QString::fromUtf8(e.what()));
    return FinArranque::Error;
  }
  return FinArranque::Seguir;
}
