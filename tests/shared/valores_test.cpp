/*
 * Checks the conversions between typed text and numbers: reading the number a text starts with,
 * reading and writing fines and amounts under a locale, and reading a membership period as a date.
 * Each written text is expected to read back as the same value, so no thousands grouping or
 * exponent may appear. Dates must be day first, with a four-digit year.
 */
#include "shared/valores.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
// The two locales differ in their decimal mark, so every case is checked under both.
const QLocale kEs(QLocale::Spanish, QLocale::Spain);
const QLocale kC = QLocale::c();
} // namespace

// numeroInicial reads the number a text starts with, skipping leading blanks and ignoring what
// follows: "31/12/2005" gives 31, "+4x" gives 4, and no digits give 0. It takes only "." as a
// decimal point, so "0,5" gives 0.
TEST(Valores, NumeroInicialYMulta) {
  struct Caso {
    const char *texto;
    double inicial, multaEs, multaC;
  } casos[] = {
      {"12 días", 12, 12, 12}, {"31/12/2005", 31, 31, 31}, {"", 0, 0, 0},
      {"abc", 0, 0, 0},        {"-3", -3, -3, -3},         {"  7", 7, 7, 7},
      {"1.5", 1.5, 1.5, 1.5},  {"0,5", 0, 0.5, 0.5}, // "," is a decimal point under every locale
      {"2.5", 2.5, 2.5, 2.5},  {"0.4", 0.4, 0.4, 0.4},     {"+4x", 4, 4, 4},
  };
  for (const Caso &c : casos) {
    const QString t = QString::fromUtf8(c.texto);
    EXPECT_DOUBLE_EQ(numeroInicial(t), c.inicial) << c.texto;
    EXPECT_DOUBLE_EQ(numeroMulta(t, kEs), c.multaEs) << c.texto;
    EXPECT_DOUBLE_EQ(numeroMulta(t, kC), c.multaC) << c.texto;
  }
  EXPECT_EQ(textoMulta(0.5, kEs), "0,5");
  EXPECT_EQ(textoMulta(1.5, kC), "1.5");
  // The float's extra binary digits are rounded away, leaving "0,1".
  EXPECT_EQ(textoMulta(double(0.1f), kEs), "0,1");
  EXPECT_EQ(textoMulta(12000, kEs), "12000"); // no grouping to misread later
}

// An amount in exponent form was read back as another number: a daily fine
// of 0,0000001 came back as 1 from its own box.
TEST(Valores, UnaCantidadNuncaLlevaExponente) {
  // Amounts are in cents: 12469157 gives "124691,57", trailing zeros are dropped (150 gives "1,5",
  // 200 gives "2"), and every digit of the largest qint64 is kept.
  const struct {
    qint64 centimos;
    const char *es, *c;
  } importes[] = {
      {0, "0", "0"},
      {5, "0,05", "0.05"},
      {150, "1,5", "1.5"},
      {200, "2", "2"},
      {12469157, "124691,57", "124691.57"},
      {10000000, "100000", "100000"},
      {41017730650, "410177306,5", "410177306.5"},
      {-38, "-0,38", "-0.38"},
      {std::numeric_limits<qint64>::max(), "92233720368547758,07", "92233720368547758.07"},
  };
  for (const auto &k : importes) {
    EXPECT_EQ(textoImporte(k.centimos, kEs), QString::fromUtf8(k.es)) << k.centimos;
    EXPECT_EQ(textoImporte(k.centimos, kC), QString::fromUtf8(k.c)) << k.centimos;
  }
  const struct {
    double multa;
    const char *es;
  } multas[] = {
      {1e-7, "0,0000001"},    {double(0.0000001f), "0,0000001"},
      {32767, "32767"},       {12345678, "12345678"},
      {0.125, "0,125"},       {double(0.3f), "0,3"},
      {99999.99, "99999,99"},
  };
  for (const auto &k : multas) {
    const QString t = textoMulta(k.multa, kEs);
    EXPECT_EQ(t, QString::fromUtf8(k.es)) << k.multa;
    // The written text must read back within a millionth of the fine.
    EXPECT_NEAR(numeroMulta(t, kEs), k.multa, k.multa * 1e-6) << "read back";
  }
}

// A typed number beyond what a double holds exactly became an undefined
// conversion to an integer (1e20 gave the largest integer after a wrap).
TEST(Valores, EnteroInicialDeUnNumeroEnormeQuedaAcotado) {
  // The integer is truncated toward zero (12.9 gives 12, -3.5 gives -3) and bounded by
  // ±9007199254740991, the largest integer a double holds exactly. 9007199254740993 is therefore
  // clamped to that bound.
  const struct {
    const char *texto;
    qint64 entero;
  } casos[] = {
      {"12", 12},
      {"12.9 hojas", 12},
      {"-3.5", -3},
      {"", 0},
      {"9007199254740991", 9007199254740991},
      {"9007199254740993", 9007199254740991},
      {"100000000000000000000", 9007199254740991},
      {"-100000000000000000000", -9007199254740991},
      {"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999",
       9007199254740991},
  };
  for (const auto &c : casos)
    EXPECT_EQ(enteroInicial(QString::fromUtf8(c.texto)), c.entero) << c.texto;
}

TEST(Valores, PeriodoDeSocioComoFecha) {
  EXPECT_EQ(fechaSocio("31/12/2005"), QDate(2005, 12, 31));
  EXPECT_EQ(fechaSocio("5/6/2005"), QDate(2005, 6, 5)); // day first
  EXPECT_EQ(fechaSocio("5-6-2005"), QDate(2005, 6, 5));
  // Plain numbers, impossible days ("31/2/2005"), year-first dates, and years not of four digits
  // are all rejected.
  for (const char *no : {"30", "365", "0", "31/2/2005", "12 días", "2005/6/5", "", "5/6", "5-6-05",
                         "30/06/30", "1/1/030", "1/1/20300"})
    EXPECT_FALSE(fechaSocio(QString::fromUtf8(no))) << no;
}
