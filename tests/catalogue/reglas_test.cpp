// The entry rules of the catalogue editor as plain functions: call-number
// letters, the date form, the adaptation letter and the numbering by class.
#include "catalogue/reglas.h"

#include "app/aplicacion.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the text, the title letters expected and the author letters expected: the first
// three characters as seen, counting spaces, with an emoji as one character and a letter with its
// combining accent as one, and fewer when the text is shorter.
TEST(Reglas, LetrasDeTituloYAutor) {
  const struct {
    const char *texto, *leti, *sigl;
  } casos[] = {
      {"Cien años", "cie", "CIE"},
      {"La casa", "la ", "LA "},
      {" El", " el", " EL"},
      {"Ñu", "ñu", "ÑU"},
      {"", "", ""},
      {"A b c", "a b", "A B"},
      // Half a character outside the Basic Multilingual Plane was stored as "?".
      {"ab😀 nuevo", "ab😀", "AB😀"},
      {"xy😀z", "xy😀", "XY😀"},
      {"😀😀😀😀", "😀😀😀", "😀😀😀"},
      {"Jo\u0301se", "jo\u0301s", "JO\u0301S"},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.texto);
    // Both functions get the same text, so the cases expect the author letters to be the title
    // letters in capitals; "Ñu" shows the case change reaching letters outside ASCII.
    EXPECT_EQ(catalogo::letrasTitulo(QString::fromUtf8(k.texto)), QString::fromUtf8(k.leti));
    EXPECT_EQ(catalogo::letrasAutor(QString::fromUtf8(k.texto)), QString::fromUtf8(k.sigl));
  }
}

// Only a day/month/year that is a real date loses its leading zeros; 31/2/2004, a word and the
// empty text come back as given.
TEST(Reglas, FechaEscritaSinCerosDelante) {
  const struct {
    const char *texto, *escrita;
  } casos[] = {
      {"03/02/2004", "3/2/2004"}, {"3/2/2004", "3/2/2004"}, {"31/12/1999", "31/12/1999"},
      {"31/2/2004", "31/2/2004"}, {"mañana", "mañana"},     {"", ""},
  };
  for (const auto &k : casos)
    EXPECT_EQ(catalogo::fechaEscrita(QString::fromUtf8(k.texto)), QString::fromUtf8(k.escrita))
        << k.texto;
}

TEST(Reglas, MarcaDeAdaptacion) {
  // Only a single s, in either case, marks an adaptation; empty text, other letters and a doubled
  // S do not.
  for (const char *s : {"s", "S"})
    EXPECT_TRUE(catalogo::marcaAdaptacion(s)) << s;
  for (const char *s : {"", "N", "n", "x", "SS"})
    EXPECT_FALSE(catalogo::marcaAdaptacion(s)) << s;
}

// The numbers in the catalogue, then the class and the proposal.
TEST(Reglas, NumeroPorClase) {
  // The fifteen numbers 820001 to 820015, so the next free one in block 82 is 820016.
  QList<qint64> bloque82;
  for (qint64 n = 820001; n <= 820015; ++n)
    bloque82 << n;
  const struct {
    const char *nombre;
    QList<qint64> numeros;
    const char *clase;
    std::optional<qint64> propuesto;
  } casos[] = {
      {"empty catalogue", {}, "82-3", 820001},
      {"fifteen of block 82 and the first of 83", bloque82 + QList<qint64>{830001}, "821.134",
       820016},
      {"every number in block 83 or above", {830001, 830002, 900001}, "82", 820001},
      {"block 82 holds the highest numbers", {5, 820001, 820002}, "82", 820003},
      {"one document of the block", {820007}, "82", 820008},
      {"a class of one digit", {30001, 30002}, "3", 30003},
      {"a decimal class", {30001}, "3.1", 30002},
      {"a class with a leading zero", {4, 40009}, "04", 40010},
      {"a class in parentheses", {1, 2}, "(460)", std::nullopt},
      {"an empty class", {1}, "", std::nullopt},
      {"a small catalogue without blocks", {1, 2, 3}, "5", 50001},
  };
  // The cases expect the block to come from the class's leading digits, two at most and without a
  // leading zero ("821.134" gives 82, "04" gives 4, "3.1" gives 3). The proposal is one more than
  // the highest number inside that block, or block × 10000 + 1 when the block holds none. A class
  // that is empty or starts with a parenthesis gets no proposal.
  for (const auto &k : casos) {
    SCOPED_TRACE(k.nombre);
    // A new temporary application for each case keeps one case's rows out of the next.
    prueba::AppTemporal t(prueba::OpcionesApp{1, QDate(2024, 3, 10), false});
    db::Conexion &c = t->conexion();
    // Emptied first so that only the case's numbers are in LIBROS, whatever the temporary
    // catalogue starts with.
    c.Execute("DELETE FROM LIBROS");
    for (qint64 n : k.numeros)
      c.Execute("INSERT INTO LIBROS (NULI) VALUES (?1)", {n});
    EXPECT_EQ(catalogo::numeroPorClase(c, QString::fromUtf8(k.clase)), k.propuesto);
  }
}

} // namespace
