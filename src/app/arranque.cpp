#include "app/arranque.h"
#include "app/aplicacion.h"
#include "app/avisos_mantenimiento.h"
#include "app/contrasenas.h"
#include "app/PrimeraInstalacion.h"
#include "app/frmSplash.h"
#include "app/instalar.h"
#include "app/textos_error.h"
#include "app/textos_inicio.h"
#include "app/idioma_qt.h"
#include "data/datos.h"
#include "platform/archivo/archivo.h"
#include "platform/ui/cuadros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <memory>
#include <stdexcept>

namespace {

const QString kTitulo = QStringLiteral("Norvi32");

// The texts written here in Spanish are those shown before any language is
// known, or about the message table itself.
void avisar(const QString &texto) { ui::mensaje(nullptr, texto, kTitulo, ui::Icono::Critico); }

// An error after which the start cannot go on: said once, with the engine's
// code where it has one.
FinArranque terminarConError(const Aplicacion &app, const std::exception &e) {
  if (dynamic_cast<const db::Error *>(&e))
    avisar(textos_error::motor(app, e));
  else if (auto *a = dynamic_cast<const archivo::Error *>(&e))
    avisar(textos_error::escritura(app, a->ruta(), a->causa(), a->codigo()));
  else if (auto *w = dynamic_cast<const archivos::ErrorEscritura *>(&e))
    avisar(textos_error::escritura(app, w->ruta, w->causa, w->codigo));
  else
    avisar(QString::fromUtf8(e.what()));
  return FinArranque::Error;
}

// The first start: what the installation needs is asked before anything is
// written, then the installation is made whole or not at all. On Seguir the
// folder holds a whole installation, which the start then opens as any other.
FinArranque instalarNueva(Aplicacion &app, const Arranque &arr,
                          std::unique_ptr<frmSplash> &splash) {
  app.ajustes = Ajustes::porDefecto(arr.idiomaNuevo);
  splash.reset();
  DatosInstalacion d;
  {
    PrimeraInstalacion w(app);
    if (!w.pedir(d)) {
      ui::mensaje(nullptr, app.TextoParte(inicio::kMensaje, inicio::NadaInstalado),
                  app.TextoParte(inicio::kMensaje, inicio::Titulo), ui::Icono::Informacion);
      return FinArranque::Terminar;
    }
  }
  try {
    app.instalacion = instalar::crear(app.carpeta(), d, app.ajustes,
                                      arr.carpetaRecursos.isEmpty()
                                          ? QCoreApplication::applicationDirPath()
                                          : arr.carpetaRecursos,
                                      app.hoy());
  } catch (const std::exception &e) {
    return terminarConError(app, e);
  }
  return FinArranque::Seguir;
}

// Opens both databases. A main file that is damaged, told from a wrong key,
// is offered for repair; false when it stays as it is (said already).
bool abrirBases(Aplicacion &app) {
  const QString p = app.ruta(archivos::kPrincipal), u = app.ruta(archivos::kUsuarios);
  const db::Claves &k = app.instalacion.claves;
  try {
    app.conexion().abrir(p, k.principal, u, k.usuarios);
    return true;
  } catch (const db::Error &) {
    if (db::examinar(p, k.principal) != db::EstadoArchivo::Danado)
      throw;
  }
  using A = AvisoMantenimiento;
  if (ui::mensaje(nullptr, aviso(app, A::DanadaAlEmpezar).arg(p), kTitulo, ui::Icono::Pregunta,
                  ui::Botones::SiNo) != ui::Respuesta::Si) {
    avisar(aviso(app, A::DanadaSinReparar).arg(p));
    return false;
  }
  try {
    app.conexion().abrir(p, k.principal, u, k.usuarios, db::Conexion::Apertura::ParaReparar);
    const db::Reparacion r =
        db::reparar(app.conexion(), k, {}, {}, datos::esquemaConocido(app.conexion()));
    // Only a rebuilt file leaves the connection opened the ordinary way.
    if (!r.reconstruida)
      app.conexion().abrir(p, k.principal, u, k.usuarios);
    datos::completarEsquema(app.conexion());
    ui::mensaje(nullptr, textoReparacion(app, r), kTitulo, ui::Icono::Exclamacion);
  } catch (const db::Error &e) {
    app.conexion().cerrar();
    avisar(textoError(app, e) + '\n' + aviso(app, A::DanadaSinReparar).arg(p));
    return false;
  }
  return true;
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

  // A start that died when the new installation was already decided finishes it.
  try {
    instalar::terminarPendiente(app.carpeta());
  } catch (const std::exception &e) {
    avisar(QString::fromUtf8(e.what()));
    return FinArranque::Error;
  }
  const bool hayPrincipal = QFile::exists(app.ruta(archivos::kPrincipal));
  const bool hayUsuariosMdb = QFile::exists(app.ruta(archivos::kUsuarios));
  const bool hayInstalacion = QFile::exists(app.ruta(Instalacion::kArchivo));
  const bool nueva = instalar::examinar(app.carpeta()) == instalar::Carpeta::Nueva;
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
  if (nueva) {
    const FinArranque f = instalarNueva(app, arr, splash);
    if (f != FinArranque::Seguir)
      return f;
  }

  // Imprimir.rpt: a missing or damaged file leaves the three choices empty.
  const QString rutaImprimir = app.ruta(archivos::kImprimir);
  const bool imprimirDanado =
      QFile::exists(rutaImprimir) && !archivos::leerImprimir(rutaImprimir, app.ajustes);

  // datos.rpt
  const QString rutaDatos = app.ruta(archivos::kDatos);
  LecturaDatos l = archivos::leerDatos(rutaDatos, app.ajustes);
  // Language 4 has no texts. The settings window keeps it, so it must not
  // make the program unstartable: this run is in Spanish, and the file keeps
  // its 4 until someone chooses a language there.
  const bool idioma4 = app.ajustes.IdiomaInterfaz == 4 && l.leidos >= 18;
  if (idioma4)
    app.ajustes.IdiomaInterfaz = 1;
  switch (l.estado) {
  case EstadoDatos::Correcto:
    break;
  case EstadoDatos::Falta:
    avisar(QStringLiteral("Falta el archivo de configuración %1. Sin él el programa no sabe en "
                          "qué idioma trabajar; cópielo de una copia de seguridad.")
               .arg(rutaDatos));
    return FinArranque::Error;
  case EstadoDatos::Antiguo:
    try {
      archivos::actualizarDatosAntiguos(rutaDatos, app.ajustes);
    } catch (const std::exception &e) {
      return terminarConError(app, e);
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
  if (idioma4)
    ui::mensaje(nullptr, app.TextoParte(inicio::kMensaje, inicio::Idioma4).arg(rutaDatos), kTitulo,
                ui::Icono::Informacion);
  if (app.ajustes.IdiomaInterfaz < 1 || app.ajustes.IdiomaInterfaz > 3) {
    avisar(QStringLiteral("El idioma %1 del archivo %2 no tiene textos; debe ser 1 (español), 2 "
                          "(catalán) o 3 (gallego).")
               .arg(app.ajustes.IdiomaInterfaz)
               .arg(rutaDatos));
    return FinArranque::Error;
  }
  traducirQt(app);

  if (imprimirDanado)
    ui::mensaje(nullptr, aviso(app, AvisoMantenimiento::ImprimirDanado).arg(rutaImprimir), kTitulo,
                ui::Icono::Exclamacion);

  // An empty database is damage, never a new installation: opened, it would
  // become a new file with no user, and anyone able to write the folder could
  // reset the administrator that way.
  for (const char *base : {archivos::kPrincipal, archivos::kUsuarios})
    if (QFileInfo(app.ruta(base)).size() == 0) {
      avisar(app.TextoParte(inicio::kMensaje, inicio::BaseVacia).arg(app.ruta(base)));
      return FinArranque::Error;
    }

  // From here on an error is shown once and the program ends.
  try {
    app.instalacion = Instalacion::leer(app.carpeta());
    if (!abrirBases(app))
      return FinArranque::Error;
    datos::migrar(app.conexion());
    app.AbrirBasesDatos();
    splash.reset();
    if (arr.mostrarPrincipal)
      arr.mostrarPrincipal(app);
  } catch (const std::exception &e) {
    return terminarConError(app, e);
  }
  return FinArranque::Seguir;
}
