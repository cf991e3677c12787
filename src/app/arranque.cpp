#include "app/arranque.h"
#include "app/NuevoAdministrador.h"
#include "app/PrimeraInstalacion.h"
#include "app/VentanaMantenimiento.h"
#include "app/aplicacion.h"
#include "app/avisos_mantenimiento.h"
#include "app/contrasenas.h"
#include "app/frmSplash.h"
#include "app/idioma_qt.h"
#include "app/instalar.h"
#include "app/textos_error.h"
#include "app/textos_inicio.h"
#include "data/datos.h"
#include "platform/archivo/archivo.h"
#include "platform/db/adelanto.h"
#include "platform/db/mantenimiento.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/impresoras.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

// The librarian's name a new installation writes (datos.rpt item 24).
constexpr int kMensajeBibliotecarioNuevo = 1162;
// A repair's report a stop kept from being shown, said at the next start.
constexpr int kMensajeReparacionCortada = 1275;

const QString kTitulo = QStringLiteral("Norvi32");

// The texts written here in Spanish are those shown before any language is
// known, or about the message table itself.
void avisar(const QString &texto) {
  ui::mensaje(nullptr, texto, kTitulo, ui::Icono::Critico);
}

// An error after which the start cannot go on: said once, in the interface
// language (a file not written names the file, anything else is a fault of
// the program).
FinArranque terminarConError(const Aplicacion &app, const std::exception &e) {
  avisar(textos_error::motor(app, e));
  return FinArranque::Error;
}

// The first start: what the installation needs is asked before anything is
// written, then the installation is made whole or not at all. On Seguir the
// folder holds a whole installation, which the start then opens as any other.
FinArranque instalarNueva(Aplicacion &app, const Arranque &arr,
                          std::unique_ptr<frmSplash> &splash) {
  app.ajustes = Ajustes::porDefecto(arr.idiomaNuevo);
  // The window's boxes have Qt's buttons too.
  traducirQt(app);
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
  // The librarian's name starts as a placeholder in the school's language.
  app.ajustes.NombreBibliotecario =
      app.mensajes().texto(app.ajustes.IdiomaInterfaz, kMensajeBibliotecarioNuevo);
  try {
    app.instalacion =
        instalar::crear(app.carpeta(), d, app.ajustes,
                        arr.carpetaRecursos.isEmpty() ? QCoreApplication::applicationDirPath()
                                                      : arr.carpetaRecursos,
                        app.hoy());
  } catch (const std::exception &e) {
    return terminarConError(app, e);
  }
  return FinArranque::Seguir;
}

// Offers the repair of a damaged database at start and makes it; nothing
// when the file stays as it is, or was replaced but its steps after the
// repair failed (said already). The report is the caller's to show
// (decirReparacion), once the file has opened again.
// `deOtro`: the failure said as that of another file replaced at this start
// (usuariosQueFallan), where it is that file's; nothing where it is not.
using DeOtro = std::function<std::optional<QString>()>;
std::optional<db::Reparacion> ofrecerReparacion(Aplicacion &app, const Arranque &arr,
                                                const QString &ruta,
                                                const std::function<db::Reparacion()> &reparar,
                                                const DeOtro &deOtro = {}) {
  using A = AvisoMantenimiento;
  // A file cut inside its first page has no row a repair could give back:
  // said before it is rebuilt empty.
  const QString pregunta =
      db::cortadaEnSuPrimeraPagina(ruta)
          ? app.TextoMensaje(1272).arg(ruta, QString::number(QFileInfo(ruta).size()))
          : aviso(app, A::DanadaAlEmpezar).arg(ruta);
  if (ui::mensaje(nullptr, pregunta, kTitulo, ui::Icono::Pregunta, ui::Botones::SiNo) !=
      ui::Respuesta::Si) {
    avisar(aviso(app, A::DanadaSinReparar).arg(ruta));
    return std::nullopt;
  }
  // The rebuilt file takes the old one's name: what another copy of the
  // program still wrote to the old one would be lost.
  const std::shared_ptr<void> solo = arr.soloEsta ? arr.soloEsta() : nullptr;
  if (arr.soloEsta && !solo) {
    avisar(app.TextoMensaje(640) + '\n' + aviso(app, A::DanadaSinReparar).arg(ruta));
    return std::nullopt;
  }
  try {
    const AvanceVisible avance(app);
    return reparar();
  } catch (const std::exception &e) {
    app.conexion().cerrar();
    const std::optional<QString> otro = deOtro ? deOtro() : std::nullopt;
    if (otro)
      avisar(*otro);
    // Failed once the rebuilt file had taken the name, whatever failed: the
    // next start takes the steps left.
    if (const std::optional<QString> dicho = textoSustituida(app, ruta, e)) {
      avisar(*dicho);
      return std::nullopt;
    }
    // Said as the other file's: this one was not replaced, and the next
    // start offers its repair again as it still is.
    if (otro)
      return std::nullopt;
    const auto *d = dynamic_cast<const db::Error *>(&e);
    if (!d)
      throw;
    if (dynamic_cast<const db::ErrorMantenimiento *>(d))
      avisar(textoError(app, *d) + '\n' + aviso(app, A::DanadaSinReparar).arg(ruta));
    else if (db::diceDano(*d))
      avisar(app.TextoMensaje(1070).arg(QDir::toNativeSeparators(ruta)));
    else
      avisar(textos_error::motor(app, e) + '\n' + aviso(app, A::DanadaSinReparar).arg(ruta));
    return std::nullopt;
  }
}

// What the repair of `ruta` did, said; a stop from here on has nothing left
// to say. `hastaAbrirse`: a rebuilt file keeps its record, as said, until
// the start has opened it (usuariosQueFallan).
void decirReparacion(Aplicacion &app, const QString &ruta, const db::Reparacion &r,
                     bool hastaAbrirse = false) {
  ui::mensaje(nullptr, textoReparacion(app, r), kTitulo, ui::Icono::Exclamacion);
  if (hastaAbrirse && r.reconstruida)
    try {
      db::anotarReparacion(ruta, r, false, true);
      return;
    } catch (const db::Error &) {
      // Without it a failure to open the file is said as any other.
    }
  db::olvidarReparacion(ruta);
}

// A failure of the start after the users file was replaced at it, and before
// the start has opened it: opening it again is a step after its repair, so
// where the users file alone does not open or read whole, the failure is
// its own, said as a replaced file with its report and with what the file
// itself gave (the failure met may be the library file's, damaged too), and
// its record is left for the next start to finish. Nothing where the users
// file reads.
std::optional<QString> usuariosQueFallan(Aplicacion &app, bool sustituido) {
  const QString u = app.ruta(archivos::kUsuarios);
  const db::Claves &k = app.instalacion.claves;
  const std::exception_ptr falla =
      sustituido ? db::fallaDeUsuarios(u, k.usuarios, k.salUsuarios, app.conexion().comoEsperar())
                 : nullptr;
  if (!falla)
    return std::nullopt;
  try {
    std::rethrow_exception(falla);
  } catch (const std::exception &e) {
    return textoSustituida(app, u, e);
  }
}

// Opens both databases, brings them to this version of the program and opens
// the cursors on that same connection, which read every table's first rows.
void abrirYLeer(Aplicacion &app) {
  const db::Claves &k = app.instalacion.claves;
  app.CerrarBasesDatos();
  app.conexion().abrir(app.ruta(archivos::kPrincipal), k.principal, app.ruta(archivos::kUsuarios),
                       k.usuarios);
  datos::migrar(app.conexion());
  // Where each table begins, kept beside each file for a repair of its
  // definitions: learnt here by an installation made before, and after a
  // migration or a stop before a compaction could write them.
  db::guardarRaices(app.conexion(), QStringLiteral("main"), app.ruta(archivos::kPrincipal),
                    k.principal);
  db::guardarRaices(app.conexion(), QStringLiteral("usuarios"), app.ruta(archivos::kUsuarios),
                    k.usuarios);
  app.AbrirCursores();
  // Both files read: a journal left by a failed commit was played back.
  db::borrarSuperdiariosSueltos(app.ruta(archivos::kPrincipal), app.ruta(archivos::kUsuarios));
}

// The salt of each file kept beside its key: written at the installation,
// learnt here by an installation made before, and kept up to date. A folder
// that cannot be written keeps what it has.
void guardarSales(Aplicacion &app) {
  db::Claves &k = app.instalacion.claves;
  const QByteArray p = db::salDe(app.ruta(archivos::kPrincipal)),
                   u = db::salDe(app.ruta(archivos::kUsuarios));
  if (p.isEmpty() || u.isEmpty() || (p == k.salPrincipal && u == k.salUsuarios))
    return;
  Instalacion nueva = app.instalacion;
  nueva.claves.salPrincipal = p;
  nueva.claves.salUsuarios = u;
  try {
    nueva.escribir(app.carpeta());
    k.salPrincipal = p;
    k.salUsuarios = u;
  } catch (const std::exception &) {
  }
}

// A repair stopped after its rebuilt file took the name (a power cut before
// its report): its steps after the repair are taken, and what it lost is
// said, once; where its report was said and only those steps had failed,
// they are taken and nothing is said. The work files a stopped repair or a
// compaction stopped before its rename left are removed. Only by a copy of
// the program alone: another one may be in the middle of that very repair or
// compaction, its record and work files its own; a later start does it then.
void terminarTrabajosCortados(Aplicacion &app, const Arranque &arr) {
  const QString p = app.ruta(archivos::kPrincipal), u = app.ruta(archivos::kUsuarios);
  if (!db::hayRestosDeReparacion(u) && !db::hayRestosDeReparacion(p) &&
      !db::hayRestosDeCompactacion(p))
    return;
  const std::shared_ptr<void> solo = arr.soloEsta ? arr.soloEsta() : nullptr;
  if (arr.soloEsta && !solo)
    return;
  // The file is as it was before that compaction: its copy is worth nothing.
  db::borrarRestosDeCompactacion(p);
  const db::Claves &k = app.instalacion.claves;
  for (const QString &ruta : {u, p}) {
    std::optional<db::ReparacionSinDecir> s = db::reparacionSinDecir(ruta);
    db::borrarRestosDeReparacion(ruta);
    if (!s)
      continue;
    if (ruta == p && !s->revisada) {
      try {
        app.conexion().abrir(p, k.principal, u, k.usuarios);
        datos::terminarReparacion(app.conexion(), s->reparacion);
      } catch (const db::Error &) {
        // Damage met again is said and offered as any other; what the
        // repair lost is said all the same.
      }
      app.CerrarBasesDatos();
    }
    // Said already where only the steps after it had failed.
    if (!s->dicha)
      ui::mensaje(nullptr,
                  app.TextoMensaje(kMensajeReparacionCortada).arg(QDir::toNativeSeparators(ruta)) +
                      '\n' + textoReparacion(app, s->reparacion),
                  kTitulo, ui::Icono::Exclamacion);
    db::olvidarReparacion(ruta);
  }
}

// Opens both databases. A damaged one, told from a wrong key, is offered for
// repair, whichever step of the start meets the damage; so is a main file in
// which the engine met damage while the program last worked. The users file
// first: the main file's repair opens it too. False when a file stays as it
// is (said already).
bool abrirBases(Aplicacion &app, const Arranque &arr) {
  const QString p = app.ruta(archivos::kPrincipal), u = app.ruta(archivos::kUsuarios);
  const db::Claves &k = app.instalacion.claves;
  // Before either file is opened, another desk's lock is waited for as the
  // program's connection waits: shown, and stopped by the user.
  const db::ComoEsperar esperar = app.conexion().comoEsperar();
  terminarTrabajosCortados(app, arr);
  // A users file of which no user comes back is given a new Administrador,
  // once the settings' access key is given right. So is an empty or cut one:
  // opened, it would become a file with no user, and anyone able to write the
  // folder could reset the Administrador that way.
  auto nuevoAdministrador = [&app, &u]() -> std::optional<QString> {
    NuevoAdministrador w(app);
    const std::optional<QString> tecleada = w.pedir(QDir::toNativeSeparators(u));
    if (!tecleada)
      return std::nullopt;
    return contrasena::hash(*tecleada);
  };
  bool usuariosSustituidos = false;
  if (db::usuariosDanados(u, k.usuarios, k.salUsuarios, esperar)) {
    const std::optional<db::Reparacion> r = ofrecerReparacion(app, arr, u, [&] {
      return datos::repararUsuarios(u, k.usuarios, k.salUsuarios, nuevoAdministrador);
    });
    if (!r)
      return false;
    decirReparacion(app, u, *r, true);
    usuariosSustituidos = r->reconstruida;
  }
  // Its record is done with once the start has gone past its opening, unless
  // a failure was said as its own (usuariosQueFallan): the next start finishes
  // it then.
  struct Olvidar {
    QString ruta;
    bool olvidar;
    ~Olvidar() {
      if (olvidar)
        db::olvidarReparacion(ruta);
    }
  } olvidarUsuarios{u, usuariosSustituidos};
  const auto deUsuarios = [&] {
    std::optional<QString> dicho = usuariosQueFallan(app, usuariosSustituidos);
    if (dicho)
      olvidarUsuarios.olvidar = false;
    return dicho;
  };
  db::olvidarDano(u); // read whole just now
  // A main file cut inside its first page is never opened: an empty one would
  // become a new database.
  const bool danada =
      db::cortadaEnSuPrimeraPagina(p) ||
      (db::danoSenalado(p) &&
       db::examinarEntero(p, k.principal, k.salPrincipal, esperar) == db::EstadoArchivo::Danado);
  if (!danada) {
    db::olvidarDano(p);
    try {
      abrirYLeer(app);
      guardarSales(app);
      return true;
    } catch (const std::exception &e) {
      app.CerrarBasesDatos();
      if (const std::optional<QString> dicho = deUsuarios()) {
        avisar(*dicho);
        return false;
      }
      const auto *d = dynamic_cast<const db::Error *>(&e);
      if (!d || !db::vieneDeDano(*d, p, k.principal, k.salPrincipal, esperar))
        throw;
    }
  }
  const std::optional<db::Reparacion> r = ofrecerReparacion(
      app, arr, p, [&] { return app.RepararAlEmpezar(); }, deUsuarios);
  if (!r)
    return false;
  try {
    abrirYLeer(app);
  } catch (const std::exception &e) {
    app.CerrarBasesDatos();
    const std::optional<QString> usuarios = deUsuarios();
    if (usuarios)
      avisar(*usuarios);
    // Opening the file again is a step after the repair too: a rebuilt file
    // has replaced the damaged one whatever stops it from opening, damage
    // met again included, and is said so with what the repair did, its
    // record left for the next start.
    if (r->reconstruida)
      if (const std::optional<QString> dicho = textoSustituida(app, p, e)) {
        avisar(*dicho);
        return false;
      }
    if (usuarios)
      return false;
    const auto *d = dynamic_cast<const db::Error *>(&e);
    if (!d || !db::vieneDeDano(*d, p, k.principal, k.salPrincipal, esperar))
      throw;
    // Whatever the repair could not mend: the file and what to do, never an
    // advice to start again that would meet the same.
    avisar(app.TextoMensaje(1070).arg(QDir::toNativeSeparators(p)));
    return false;
  }
  decirReparacion(app, p, *r);
  guardarSales(app);
  return true;
}

// Whether the program can write its folder and both databases: a folder on a
// write-protected share, or without the right to write, opens the databases
// read-only.
bool seEscribe(Aplicacion &app) {
  return ::access(QFile::encodeName(app.carpeta()).constData(), W_OK) == 0 &&
         !app.conexion().soloLectura();
}

} // namespace

int idiomaDelSistema() {
  switch (QLocale::system().language()) {
  case QLocale::Catalan:
    return 2;
  case QLocale::Galician:
    return 3;
  default:
    return 1;
  }
}

FinArranque Main(Aplicacion &app, const Arranque &arr) {
  // Beside the splash window's drawing; the databases are opened later.
  const std::shared_ptr<void> cifrado = db::adelantarCifrado();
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
    // No message table to say it with.
    avisar(textos_error::delMotor(e));
    return FinArranque::Error;
  }

  // A start that died when the new installation was already decided finishes it.
  try {
    instalar::terminarPendiente(app.carpeta());
  } catch (const std::exception &e) {
    avisar(textos_error::motor(app, e));
    return FinArranque::Error;
  }
  const bool hayPrincipal = QFile::exists(app.ruta(archivos::kPrincipal));
  const bool hayUsuariosMdb = QFile::exists(app.ruta(archivos::kUsuarios));
  const bool hayInstalacion = QFile::exists(app.ruta(Instalacion::kArchivo));
  const bool nueva = instalar::examinar(app.carpeta()) == instalar::Carpeta::Nueva;
  if (!nueva && !(hayPrincipal && hayUsuariosMdb && hayInstalacion)) {
    avisar(QStringLiteral("La carpeta %1 tiene una instalación incompleta: faltan %2. No se ha "
                          "cambiado nada.")
               .arg(app.carpeta(), QStringList{hayPrincipal ? "" : archivos::kPrincipal,
                                               hayUsuariosMdb ? "" : archivos::kUsuarios,
                                               hayInstalacion ? "" : Instalacion::kArchivo}
                                       .filter(QRegularExpression("."))
                                       .join(", ")));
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

  // The main window counts the printers as it loads.
  const std::shared_ptr<void> impresoras =
      arr.mostrarPrincipal ? ui::adelantarImpresoras() : nullptr;
  // From here on an error is shown once and the program ends.
  try {
    app.instalacion = Instalacion::leer(app.carpeta());
    if (!abrirBases(app, arr))
      return FinArranque::Error;
    // Said once, here: the library can still be consulted, and each change
    // refused says so as it happens.
    if (!seEscribe(app))
      ui::mensaje(nullptr, app.TextoMensaje(1062).arg(QDir::toNativeSeparators(app.carpeta())),
                  kTitulo, ui::Icono::Exclamacion);
    splash.reset();
    if (arr.mostrarPrincipal)
      arr.mostrarPrincipal(app);
  } catch (const std::exception &e) {
    return terminarConError(app, e);
  }
  return FinArranque::Seguir;
}
