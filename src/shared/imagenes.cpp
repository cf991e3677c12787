/*
 * Builds the GIF and JPG names for a record number and finds, lists or removes those files in a
 * folder, matching names in any letter case.
 */
#include "shared/imagenes.h"

#include <QDir>
#include <QFile>

namespace imagenes {

namespace {
// Negative numbers and numbers over eight digits get no name.
bool tieneNombre(qint64 n) {
  return n >= 0 && n <= kMayorNumero;
}
} // namespace

QString nombreGif(qint64 n) {
  if (!tieneNombre(n))
    return {};
  // Pads to eight digits: 6 gives "00000006.GIF", while nombreJpg gives "6.JPG".
  return QStringLiteral("%1.GIF").arg(n, 8, 10, QLatin1Char('0'));
}

QString nombreJpg(qint64 n) {
  if (!tieneNombre(n))
    return {};
  return QStringLiteral("%1.JPG").arg(n);
}

QStringList coincidencias(const QString &carpeta, const QString &nombre) {
  if (nombre.isEmpty() || carpeta.isEmpty())
    return {};
  // The names passed here are digits, letters and a dot: as a name filter
  // they match only themselves, and a filter without QDir::CaseSensitive
  // ignores letter case.
  const QDir d(carpeta);
  // QDir::Hidden also lists hidden files; the list is sorted by name.
  QStringList hallados = d.entryList({nombre}, QDir::Files | QDir::Hidden, QDir::Name);
  QStringList rutas;
  // The exact spelling is removed from the list and put first; the case-insensitive matches that
  // remain, such as "00000006.gif", follow.
  if (hallados.removeAll(nombre) > 0)
    rutas << d.filePath(nombre);
  for (const QString &h : std::as_const(hallados))
    if (h.compare(nombre, Qt::CaseInsensitive) == 0)
      rutas << d.filePath(h);
  return rutas;
}

QString buscar(const QString &carpeta, const QString &nombre) {
  const QStringList r = coincidencias(carpeta, nombre);
  return r.isEmpty() ? QString() : r.first();
}

Archivos archivosDe(const QString &carpeta, qint64 n) {
  return {buscar(carpeta, nombreGif(n)), buscar(carpeta, nombreJpg(n))};
}

QStringList borrar(const QString &carpeta, qint64 desde, qint64 hasta) {
  QStringList fallos;
  // The range is inclusive, and desde > hasta removes nothing. Numbers with no name give empty
  // names, for which coincidencias returns nothing.
  for (qint64 n = desde; n <= hasta; ++n)
    for (const QString &nombre : {nombreGif(n), nombreJpg(n)})
      for (const QString &ruta : coincidencias(carpeta, nombre))
        if (!QFile::remove(ruta))
          fallos << ruta;
  return fallos;
}

} // namespace imagenes
