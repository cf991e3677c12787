#pragma once
// The installation file: what belongs to this installation and to no settings
// window. It holds the two database keys, so it is readable by its owner only
// and its values are never logged, shown or passed to a report.
#include "platform/db/mantenimiento.h"

#include <QString>

struct Instalacion {
  db::Claves claves;
  QString webSoporte;            // opened by the help menu's support item
  QString webAutor, webPrograma; // the About box's two pages
  QString herramientaTraspaso;   // file name of the data-transfer tool
  // A mail server's own certificate (PEM), trusted besides the system's:
  // [correo] certificado=, a path (relative to the program folder or
  // absolute). Empty in a new installation.
  QString certificadoCorreo;

  static constexpr const char *kArchivo = "norvi32.ini";

  // Throws std::runtime_error when it is missing or lacks a key.
  static Instalacion leer(const QString &carpeta);
  static Instalacion leerArchivo(const QString &ruta);
  // A new installation's values, with fresh random keys, not yet written.
  static Instalacion nueva();
  // nueva(), written to the folder.
  static Instalacion crear(const QString &carpeta);
  void escribir(const QString &carpeta) const;
  // Written whole to `ruta` (a temporary file renamed over it, see
  // archivo::escribir), owner-only from the first byte. Throws archivo::Error.
  void escribirEn(const QString &ruta) const;
};
