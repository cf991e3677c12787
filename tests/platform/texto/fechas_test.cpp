/*
 * Dates are written as day/month/year with no leading zeros on day or month and a four-digit year,
 * and they read back to the same QDate; a missing date writes as empty text, and malformed input
 * reads as an invalid date.
 */
#include "platform/texto/fechas.h"

#include <gtest/gtest.h>

TEST(Fechas, SeEscribenSinCerosDelanteYSeLeenDeVuelta) {
  struct Caso {
    QDate fecha;
    const char *texto;
  } casos[] = {
      {QDate(2024, 3, 5), "5/3/2024"},
      {QDate(2024, 12, 31), "31/12/2024"},
      {QDate(33, 1, 1), "1/1/0033"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(texto::fecha(c.fecha), QString::fromLatin1(c.texto));
    EXPECT_EQ(texto::leerFecha(QString::fromLatin1(c.texto)), c.fecha) << c.texto;
  }
  // On reading, surrounding blanks and zero-padded day and month are accepted.
  EXPECT_EQ(texto::leerFecha(QStringLiteral(" 05/03/2024 ")), QDate(2024, 3, 5));
}

TEST(Fechas, UnaFechaQueFaltaNoSeEscribeNiSeInventa) {
  EXPECT_EQ(texto::fecha(QDate()), QString());
  for (const char *t : {"", "31/2/2024", "5-3-2024", "5/3/24", "5/3/2024x", "hoy"})
    EXPECT_FALSE(texto::leerFecha(QString::fromLatin1(t)).isValid()) << t;
}
