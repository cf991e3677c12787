#pragma once
// Picture files named after a record's number, in a folder of the program
// folder ("Portadas" for covers, "Socios" for members): the number padded
// with zeros to eight digits and ".GIF", and the bare number and ".JPG".
// Names are built from the number alone, never from a caption, and found
// without regard to letter case: copies from other systems arrive as
// "00000006.gif" as often as "00000006.GIF".
#include <QString>
#include <QStringList>

namespace imagenes {

// The longest number a GIF name can hold; longer numbers have no picture.
inline constexpr qint64 kMayorNumero = 99999999;

// The names for number n, or empty texts when n has no picture name
// (negative or more than eight digits).
QString nombreGif(qint64 n);
QString nombreJpg(qint64 n);

// Every file of carpeta whose name equals nombre in any letter case, exact
// spelling first; empty when the folder or the file does not exist.
QStringList coincidencias(const QString &carpeta, const QString &nombre);

// The path of one file of carpeta named nombre in any letter case, or empty.
QString buscar(const QString &carpeta, const QString &nombre);

// The files of number n that exist in carpeta (full paths, empty when absent).
struct Archivos {
  QString gif;
  QString jpg;
};
Archivos archivosDe(const QString &carpeta, qint64 n);

// Removes every picture file of the numbers desde..hasta from carpeta, in any
// letter case; returns the paths that could not be removed.
QStringList borrar(const QString &carpeta, qint64 desde, qint64 hasta);

} // namespace imagenes
