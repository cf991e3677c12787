#pragma once
// A new installation in the program folder. It is built so that a start that
// dies at any point leaves either what the next start takes for a new
// installation (it then begins again from nothing) or a whole one:
//   1. both databases are built under temporary names in one transaction;
//   2. the settings files, the sample-data marker, the templates and the help
//      pages are written;
//   3. the installation file is written under a temporary name: from here on
//      the installation is decided;
//   4. the databases take their names, and the installation file last.
// A start that finds step 3 done and step 4 not finishes it (terminarPendiente).
#include "app/ajustes.h"
#include "app/instalacion.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// What the first-start window asks.
struct DatosInstalacion {
  QString NombreCentro;
  QString claveAdministrador;
  QString claveAcceso;
};

namespace instalar {

// The boxes of the first-start window, and the first of them that is wrong:
// its objectName, the part of message 701 that says why, and whether the pair
// it belongs to is emptied (two secrets that differ).
struct Formulario {
  QString centro, contrasena, repeticionContrasena, clave, repeticionClave;
};
struct Fallo {
  QString control;
  int texto = 0;
  bool vaciarPar = false;
};
std::optional<Fallo> comprobar(const Formulario &f);
// What a checked form installs.
DatosInstalacion datos(const Formulario &f);

// Called between the steps with the step's name; the tests end the process
// there.
using Paso = std::function<void(const char *paso)>;

// What a program folder holds.
enum class Carpeta {
  Nueva,      // neither database nor the installation file
  Completa,   // both databases and the installation file
  Incompleta, // some of them only
};
Carpeta examinar(const QString &carpeta);

// Finishes an installation that a dying start left after step 3; nothing
// otherwise.
void terminarPendiente(const QString &carpeta);

// Builds the new installation described above in `carpeta`, whose state must
// be Carpeta::Nueva. `ajustes` are the new installation's settings: on return
// they hold the centre's name and the access key's hash, as datos.rpt does.
// The templates and help pages come from `recursos`. Throws db::Error or
// std::runtime_error; what a failure leaves behind is again a new
// installation.
Instalacion crear(const QString &carpeta, const DatosInstalacion &d, Ajustes &ajustes,
                  const QString &recursos, QDate hoy, const Paso &paso = {});

// The temporary names of steps 1 and 3.
QString temporal(const QString &archivo);

} // namespace instalar
