/*
 * Reads and writes the installation's INI file: the two database keys, their optional salts, the
 * web pages, the transfer tool's name and an optional mail certificate path. leerArchivo throws
 * for a missing file or a malformed key. escribirEn builds the file text itself and writes it
 * owner-only through archivo::escribir. nueva makes random keys for a fresh installation without
 * writing anything.
 */
#include "app/instalacion.h"
#include "platform/archivo/archivo.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

namespace {
bool claveValida(const QByteArray &k) {
  // A key is exactly 64 hex digits; any other length or character makes the file count as damaged.
  if (k.size() != 64)
    return false;
  for (char c : k)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}
// A salt kept beside a key: 16 bytes in hex, or nothing.
QByteArray salValida(const QByteArray &s) {
  // An invalid salt becomes empty instead of failing the read; a valid one is returned lower-case.
  if (s.size() != 32)
    return {};
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return {};
  return s.toLower();
}
} // namespace

Instalacion Instalacion::leer(const QString &carpeta) {
  return leerArchivo(QDir(carpeta).filePath(kArchivo));
}

Instalacion Instalacion::leerArchivo(const QString &ruta) {
  if (!QFile::exists(ruta))
    throw std::runtime_error(
        QStringLiteral("Falta el archivo de la instalación %1").arg(ruta).toStdString());
  QSettings s(ruta, QSettings::IniFormat);
  Instalacion i;
  i.claves.principal = s.value("bases/principal").toByteArray();
  i.claves.usuarios = s.value("bases/usuarios").toByteArray();
  i.claves.salPrincipal = salValida(s.value("bases/salprincipal").toByteArray());
  i.claves.salUsuarios = salValida(s.value("bases/salusuarios").toByteArray());
  // Only the keys are checked; a missing web, tool or certificate entry simply reads as empty.
  if (!claveValida(i.claves.principal) || !claveValida(i.claves.usuarios))
    throw std::runtime_error(
        QStringLiteral("El archivo de la instalación %1 está dañado").arg(ruta).toStdString());
  i.webSoporte = s.value("web/soporte").toString();
  i.webAutor = s.value("web/autor").toString();
  i.webPrograma = s.value("web/programa").toString();
  i.herramientaTraspaso = s.value("programa/traspaso").toString();
  i.certificadoCorreo = s.value("correo/certificado").toString();
  return i;
}

Instalacion Instalacion::nueva() {
  Instalacion i;
  // The salts stay empty here; nothing in nueva sets them.
  i.claves.principal = db::claveAleatoria();
  i.claves.usuarios = db::claveAleatoria();
  i.webSoporte = "https://norvi32.example.org/soporte";
  i.webAutor = "https://norvi32.example.org";
  i.webPrograma = "https://norvi32.example.org/programa";
  i.herramientaTraspaso = "Traspaso.exe";
  return i;
}

Instalacion Instalacion::crear(const QString &carpeta) {
  Instalacion i = nueva();
  i.escribir(carpeta);
  return i;
}

void Instalacion::escribir(const QString &carpeta) const {
  escribirEn(QDir(carpeta).filePath(kArchivo));
}

void Instalacion::escribirEn(const QString &ruta) const {
  QByteArray t;
  // Keys and salts go in as raw bytes and the other values as UTF-8; an empty salt or certificate
  // is left out, and leerArchivo reads it back as empty.
  t += "[bases]\nprincipal=" + claves.principal + "\nusuarios=" + claves.usuarios + "\n";
  if (!claves.salPrincipal.isEmpty())
    t += "salprincipal=" + claves.salPrincipal + "\n";
  if (!claves.salUsuarios.isEmpty())
    t += "salusuarios=" + claves.salUsuarios + "\n";
  t += "\n";
  t += "[web]\nsoporte=" + webSoporte.toUtf8() + "\nautor=" + webAutor.toUtf8() +
       "\nprograma=" + webPrograma.toUtf8() + "\n\n";
  t += "[programa]\ntraspaso=" + herramientaTraspaso.toUtf8() + "\n";
  if (!certificadoCorreo.isEmpty())
    t += "\n[correo]\ncertificado=" + certificadoCorreo.toUtf8() + "\n";
  // Created owner-only from the first byte: the keys are never readable by others.
  archivo::escribir(ruta, t, archivo::Permisos::SoloPropietario);
}
