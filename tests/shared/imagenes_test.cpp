/*
 * Tests the picture helpers. nombreGif writes a number as eight zero-padded digits with .GIF, and
 * nombreJpg writes it unpadded with .JPG. Numbers outside 0 to 99999999 get no name. archivosDe
 * looks in a folder for a number's two files, ignoring case but preferring the exact spelling.
 * borrar deletes every case spelling of those names over an inclusive range of numbers. Each test
 * builds its files in a fresh prueba::CarpetaTemporal.
 */
#include "shared/imagenes.h"

#include "support/carpeta_temporal.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Makes the parent folder first, since Portadas and Socios do not exist yet. An ASSERT here leaves
// only this helper.
void crear(const QString &ruta) {
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
  f.write("x");
}

struct CasoNombre {
  qint64 n;
  const char *gif;
  const char *jpg;
};

const CasoNombre kNombres[] = {
    {6, "00000006.GIF", "6.JPG"},
    {42, "00000042.GIF", "42.JPG"},
    {0, "00000000.GIF", "0.JPG"},
    {12345678, "12345678.GIF", "12345678.JPG"},
    {99999999, "99999999.GIF", "99999999.JPG"},
    // Nine digits would not fit the padded name: no picture at all, so that
    // 123456789 never takes the picture of 12345678 or of anything else.
    {123456789, "", ""},
    {-6, "", ""},
};

TEST(Imagenes, NombresDelNumero) {
  for (const CasoNombre &c : kNombres) {
    EXPECT_EQ(imagenes::nombreGif(c.n), QString::fromLatin1(c.gif)) << c.n;
    EXPECT_EQ(imagenes::nombreJpg(c.n), QString::fromLatin1(c.jpg)) << c.n;
  }
}

struct CasoBusqueda {
  const char *que;
  QStringList archivos; // files present in Portadas
  qint64 n;
  const char *gif; // expected file name found, "" for none
  const char *jpg;
};

// When both spellings are present, the exact GIF spelling wins. A padded JPG or an unpadded GIF is
// not the number's file. A nine-digit number finds nothing, even beside files that share its
// digits.
const CasoBusqueda kBusquedas[] = {
    {"nombres en mayúsculas", {"00000006.GIF", "6.JPG"}, 6, "00000006.GIF", "6.JPG"},
    {"nombres en minúsculas", {"00000006.gif", "6.jpg"}, 6, "00000006.gif", "6.jpg"},
    {"mezcla de mayúsculas", {"00000042.Gif", "42.jPg"}, 42, "00000042.Gif", "42.jPg"},
    {"solo GIF", {"00000042.GIF"}, 42, "00000042.GIF", ""},
    {"solo JPG", {"42.JPG"}, 42, "", "42.JPG"},
    {"ninguno", {"00000007.GIF", "7.JPG"}, 6, "", ""},
    {"el nombre sin ceros no es el GIF", {"6.GIF", "00000006.JPG"}, 6, "", ""},
    {"la escritura exacta va primero", {"00000006.gif", "00000006.GIF"}, 6, "00000006.GIF", ""},
    {"nueve cifras no tienen imagen",
     {"12345678.GIF", "123456789.JPG", "23456789.GIF"},
     123456789,
     "",
     ""},
};

TEST(Imagenes, ArchivosSinDistinguirMayusculas) {
  for (const CasoBusqueda &c : kBusquedas) {
    prueba::CarpetaTemporal t;
    const QString portadas = t.archivo(QStringLiteral("Portadas"));
    for (const QString &a : c.archivos)
      crear(QDir(portadas).filePath(a));
    // Full paths inside the folder, empty for a file not found.
    const imagenes::Archivos r = imagenes::archivosDe(portadas, c.n);
    const auto esperado = [&](const char *nombre) {
      return *nombre ? QDir(portadas).filePath(QString::fromLatin1(nombre)) : QString();
    };
    EXPECT_EQ(r.gif, esperado(c.gif)) << c.que;
    EXPECT_EQ(r.jpg, esperado(c.jpg)) << c.que;
  }
}

TEST(Imagenes, SinCarpetaPortadasNoHayNada) {
  prueba::CarpetaTemporal t;
  const imagenes::Archivos r = imagenes::archivosDe(t.archivo(QStringLiteral("Portadas")), 6);
  EXPECT_TRUE(r.gif.isEmpty());
  EXPECT_TRUE(r.jpg.isEmpty());
  // A missing folder deletes nothing, and borrar returns an empty result.
  EXPECT_TRUE(imagenes::borrar(t.archivo(QStringLiteral("Portadas")), 1, 10).isEmpty());
}

TEST(Imagenes, BorrarQuitaTodasLasEscriturasDelIntervaloYNadaMas) {
  prueba::CarpetaTemporal t;
  const QDir d(t.archivo(QStringLiteral("Socios")));
  // Both ends of the range 1 to 5 are inside, and every case spelling of each number goes.
  const QStringList dentro{"00000001.GIF", "00000001.gif", "1.jpg", "00000005.GiF", "5.JPG"};
  // Kept: numbers past the range, an unpadded GIF, a padded JPG and an unrelated file.
  const QStringList fuera{"00000006.GIF", "6.jpg", "1.GIF", "00000001.JPG", "10.JPG", "nota.txt"};
  for (const QString &a : dentro + fuera)
    crear(d.filePath(a));
  EXPECT_TRUE(imagenes::borrar(d.path(), 1, 5).isEmpty());
  for (const QString &a : dentro)
    EXPECT_FALSE(QFile::exists(d.filePath(a))) << a.toStdString();
  for (const QString &a : fuera)
    EXPECT_TRUE(QFile::exists(d.filePath(a))) << a.toStdString();
}

} // namespace
