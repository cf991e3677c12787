/*
 * Checks the rules that shape a catalogue card apart from its body text. These are the coloured
 * band chosen from the NUCO value and the band's caption, the rating marks after a film's title,
 * whether the lend button shows, which cover file is picked, and the icon for each document type.
 * Each test feeds a busqueda function either a Fila built inline or a temporary folder of dummy
 * files, and compares the result with a table of expected values. The last test reads the images
 * kept in the program folder, so it depends on that folder's contents.
 */
#include "search/textos_ficha.h"

#include "support/carpeta_temporal.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using busqueda::Fila;

// Background expected for any class that has no colour of its own in the table.
const QColor kGris(192, 192, 192);

// One band case: the NUCO value put in the row, the background it must give, and whether the
// caption text must be white.
struct CasoBanda {
  const char *nuco;
  QColor fondo;
  bool blanco;
};

// Every class of the table, by its first character and after "(", and the
// classes that keep the design colours.
const CasoBanda kBandas[] = {
    {"0", QColor(128, 128, 0), true},
    {"1", QColor(192, 0, 192), true},
    {"2", QColor(255, 192, 255), false},
    {"3", QColor(255, 128, 0), true},
    {"4", QColor(128, 64, 0), true},
    {"5", QColor(0, 0, 192), true},
    {"6", QColor(0, 192, 192), true},
    {"7", QColor(0, 192, 0), true},
    {"821.134.2", QColor(255, 255, 192), false},
    {"9", QColor(0, 128, 0), true},
    {"N", QColor(255, 224, 192), false},
    {"T", QColor(255, 224, 192), false},
    {"P", QColor(255, 224, 192), false},
    {"(460)", QColor(128, 64, 0), true},
    {"(8)", QColor(255, 255, 192), false},
    {"(9)", QColor(0, 128, 0), true},
    {"(N)", QColor(255, 224, 192), false},
    {"(T)", QColor(255, 224, 192), false},
    {"(P)", QColor(255, 224, 192), false},
    {"((4))", kGris, false},
    {"(=60)", kGris, false},
    {"(", kGris, false},
    {"n", kGris, false},
    {"p", kGris, false},
    {"A", kGris, false},
    {"", kGris, false},
    {" 5", kGris, false},
};

// Each case runs bandaDe on a row holding only NUCO, and the streamed NUCO names the failing case.
// Going by the table, the class is read from the first character, or from the first character
// after a single "(". So "821.134.2" and "(8)" share a colour, and "(460)" matches "4". A doubled
// "(", "(=60)", a lone "(", lowercase letters, other capitals, an empty value and a leading blank
// all fall back to grey.
TEST(BandaFicha, ColoresDeLaClase) {
  for (const CasoBanda &c : kBandas) {
    const busqueda::Banda b = busqueda::bandaDe({{"NUCO", c.nuco}});
    EXPECT_EQ(b.fondo, c.fondo) << c.nuco;
    EXPECT_EQ(b.textoBlanco, c.blanco) << c.nuco;
  }
}

TEST(BandaFicha, SinColorPropioVuelveAlDisenoTrasUnaFichaDeColor) {
  // The card of a class outside the table looks the same whatever card was
  // shown before it.
  (void)busqueda::bandaDe({{"NUCO", "5"}});
  // "((" adds a doubled parenthesis with nothing after it to the grey cases already in the table.
  for (const char *nuco : {"(=60)", "n", "", "(("}) {
    const busqueda::Banda b = busqueda::bandaDe({{"NUCO", nuco}});
    EXPECT_EQ(b.fondo, kGris) << nuco;
    EXPECT_FALSE(b.textoBlanco) << nuco;
  }
}

// The caption is "\n\r" and three blanks, then SIGL, NUCO and LETI separated by two blanks each. A
// missing field leaves its place empty, so without NUCO four blanks stand between GAR and cie, and
// an empty row gives seven blanks.
TEST(BandaFicha, Rotulo) {
  EXPECT_EQ(busqueda::bandaDe({{"SIGL", "GAR"}, {"NUCO", "86"}, {"LETI", "cie"}}).texto,
            QStringLiteral("\n\r   GAR  86  cie"));
  EXPECT_EQ(busqueda::bandaDe({{"SIGL", "GAR"}, {"LETI", "cie"}}).texto,
            QStringLiteral("\n\r   GAR    cie"));
  EXPECT_EQ(busqueda::bandaDe({}).texto, QStringLiteral("\n\r       "));
}

// The stored integer holds red in its lowest byte, green in the next and blue in the third:
// 0x0080FF gives red 255, green 128, blue 0.
TEST(BandaFicha, ColorGuardadoEnOrdenAzulVerdeRojo) {
  EXPECT_EQ(busqueda::colorGuardado(0x0080FF), QColor(255, 128, 0));
  EXPECT_EQ(busqueda::colorGuardado(0xFFFFFF), QColor(Qt::white));
}

struct CasoValoracion {
  QVariant valo;
  const char *titulo;
};

// A TIPO 10 row gets the VALO number as that many "+" marks in parentheses after two blanks. Here
// 2.5 gives two marks and 3.5 gives four, and a leading number is read out of " 4 estrellas".
// Zero, negative or non-numeric values give "(o)" after three blanks, counts stop at ten, and an
// empty or null VALO leaves the title alone.
const CasoValoracion kValoraciones[] = {
    {"3", "Bienvenido  (+++)"},
    {"2.5", "Bienvenido  (++)"},
    {"3.5", "Bienvenido  (++++)"},
    {" 4 estrellas", "Bienvenido  (++++)"},
    {"0", "Bienvenido   (o)"},
    {"abc", "Bienvenido   (o)"},
    {"", "Bienvenido"},
    {QVariant(), "Bienvenido"},
    {"-2", "Bienvenido   (o)"},
    {"9999999", "Bienvenido  (++++++++++)"},
    {"10", "Bienvenido  (++++++++++)"},
};

TEST(ValoracionPelicula, TrasElTitulo) {
  for (const CasoValoracion &c : kValoraciones) {
    EXPECT_EQ(busqueda::tituloDe({{"TIPO", 10}, {"TITU", "Bienvenido"}, {"VALO", c.valo}}),
              QString::fromUtf8(c.titulo))
        << c.valo.toString().toStdString();
  }
  // Only a film carries it.
  EXPECT_EQ(busqueda::tituloDe({{"TIPO", 0}, {"TITU", "Bienvenido"}, {"VALO", "3"}}),
            QStringLiteral("Bienvenido"));
}

struct CasoPrestar {
  const char *que;
  Fila fila;
  bool puedePrestar;
  busqueda::BotonPrestar boton;
};

// A nonzero DESI, or a NOTA of "Baja", "no se presta" or "Nota de compra", gives Ocultar even for
// a user without the right. Otherwise the user's right gives Mostrar, and its absence gives
// Mantener.
TEST(BotonPrestar, SegunDocumentoYUsuario) {
  using B = busqueda::BotonPrestar;
  const CasoPrestar casos[] = {
      {"prestable, usuario con derecho", {{"DESI", 0}}, true, B::Mostrar},
      {"prestable, usuario sin derecho", {{"DESI", 0}}, false, B::Mantener},
      {"desiderata 1", {{"DESI", 1}}, true, B::Ocultar},
      {"desiderata -1", {{"DESI", -1}}, true, B::Ocultar},
      {"Baja", {{"NOTA", "Baja"}}, true, B::Ocultar},
      {"no se presta", {{"NOTA", "no se presta"}}, true, B::Ocultar},
      {"Nota de compra", {{"NOTA", "Nota de compra"}}, true, B::Ocultar},
      {"Buen estado", {{"NOTA", "Buen estado"}}, true, B::Mostrar},
      {"Baja sin derecho", {{"NOTA", "Baja"}}, false, B::Ocultar},
  };
  for (const CasoPrestar &c : casos)
    EXPECT_EQ(busqueda::botonPrestar(c.fila, c.puedePrestar), c.boton) << c.que;
}

// Makes the parent folders, then writes one byte so the file exists. An ASSERT failure here
// returns from this helper only, so the calling test carries on.
void crear(const QString &ruta) {
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// elegido is a file name looked up inside the temporary Portadas folder, and estirada is whether
// that cover must come back stretched.
struct CasoPortada {
  const char *que;
  QStringList archivos;
  qint64 registro;
  const char *elegido; // "" for no file at all
  bool estirada;
};

// A GIF cover is named by the record padded to eight digits, and a JPG by the plain number. When
// both exist the JPG wins, and only a JPG is stretched. Names match in either case. With neither
// file, Norvi32r.GIF in the same folder is used; a nine-digit record finds neither here. With no
// files at all the path is empty.
TEST(PortadaFicha, EleccionDelArchivo) {
  const CasoPortada casos[] = {
      {"solo GIF", {"00000042.GIF", "Norvi32r.GIF"}, 42, "00000042.GIF", false},
      {"solo JPG", {"42.JPG", "Norvi32r.GIF"}, 42, "42.JPG", true},
      {"los dos: gana el JPG", {"00000042.GIF", "42.JPG", "Norvi32r.GIF"}, 42, "42.JPG", true},
      {"ninguno: la de serie", {"00000043.GIF", "Norvi32r.GIF"}, 42, "Norvi32r.GIF", false},
      {"minúsculas", {"00000042.gif", "norvi32r.gif"}, 42, "00000042.gif", false},
      {"nueve cifras: la de serie",
       {"12345678.GIF", "123456789.JPG", "Norvi32r.GIF"},
       123456789,
       "Norvi32r.GIF",
       false},
      {"sin la de serie queda vacía", {}, 42, "", false},
  };
  for (const CasoPortada &c : casos) {
    // Each case gets a fresh temporary folder, so files made for one case cannot satisfy the next.
    prueba::CarpetaTemporal t;
    const QDir d(t.archivo(QStringLiteral("Portadas")));
    for (const QString &a : c.archivos)
      crear(d.filePath(a));
    const busqueda::Portada p = busqueda::portadaDe(d.path(), c.registro);
    EXPECT_EQ(p.ruta, *c.elegido ? d.filePath(QString::fromUtf8(c.elegido)) : QString()) << c.que;
    EXPECT_EQ(p.estirada, c.estirada) << c.que;
  }
}

// Types 30, 31 and 32 share one icon, and type 5, absent from the table, must give an empty name.
TEST(IconoFicha, UnoPorTipo) {
  const std::pair<int, const char *> casos[] = {
      {0, "Lite.gif"},   {1, "perio.gif"},    {2, "Otros.gif"}, {40, "multi.gif"},
      {10, "Cine.gif"},  {20, "CLASICA.gif"}, {21, "POP.GIF"},  {30, "Diapo.gif"},
      {31, "Diapo.gif"}, {32, "Diapo.gif"},   {5, ""}};
  for (const auto &[tipo, icono] : casos)
    EXPECT_EQ(busqueda::iconoDe(tipo), QString::fromLatin1(icono)) << tipo;
}

// NORVI_CARPETA_PROGRAMA is a macro that must name the folder holding the images. Every icon that
// iconoDe names must load there as a 32 by 32 image.
TEST(ImagenesDeSerie, EstanEnLaCarpetaDelProgramaYSonImagenes) {
  const QString programa = QStringLiteral(NORVI_CARPETA_PROGRAMA);
  QStringList nombres;
  for (int tipo : {0, 1, 2, 40, 10, 20, 21, 30})
    nombres << busqueda::iconoDe(tipo);
  for (const QString &n : nombres) {
    const QString ruta = QDir(programa).filePath(n);
    const QImage i(ruta);
    EXPECT_FALSE(i.isNull()) << ruta.toStdString();
    EXPECT_EQ(i.size(), QSize(32, 32)) << ruta.toStdString();
  }
  // With record 0 the test expects the fallback Norvi32r.GIF, which must also load as an image.
  const busqueda::Portada p =
      busqueda::portadaDe(QDir(programa).filePath(QStringLiteral("Portadas")), 0);
  EXPECT_FALSE(QImage(p.ruta).isNull()) << p.ruta.toStdString();
  EXPECT_TRUE(p.ruta.endsWith(QLatin1String("Norvi32r.GIF")));
}

} // namespace
