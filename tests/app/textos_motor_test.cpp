// Engine failures reach the user in the interface language, saying what to
// do; the English engine text stays out of Spanish, Catalan and Galician.
#include "app/textos_error.h"
#include "platform/db/apertura.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

// What follows a message after a failure no message says, and what the start
// says before the message table is read: the engine's code and text, or the
// text of any other failure, accents and all.
TEST(TextosMotor, DelMotorDiceElCodigoYElTextoDelMotorOElTextoDelFallo) {
  EXPECT_EQ(textos_error::delMotor(db::Error(5, QStringLiteral("database is locked"))),
            "5 database is locked");
  EXPECT_EQ(textos_error::delMotor(
                db::Error(db::SinRegistroActual, QString::fromUtf8("Ningún registro"))),
            QString::fromUtf8("3021 Ningún registro"));
  EXPECT_EQ(textos_error::delMotor(std::runtime_error("No se puede escribir «datos.rpt»")),
            QString::fromUtf8("No se puede escribir «datos.rpt»"));
}

TEST(TextosMotor, CadaCodigoQueElProgramaPuedeEncontrarTieneSuTexto) {
  const struct {
    int codigo;
    const char *ingles;
    int mensaje;
  } casos[] = {
      {SQLITE_BUSY, "database is locked", 1053},
      {SQLITE_LOCKED, "database table is locked", 1053},
      {SQLITE_FULL, "database or disk is full", 1054},
      {SQLITE_READONLY, "attempt to write a readonly database", 1055},
      {SQLITE_IOERR | (3 << 8), "disk I/O error", 1056},
      {SQLITE_CORRUPT, "database disk image is malformed", 1057},
      {SQLITE_NOTADB, "file is encrypted or is not a database", 1058},
      {SQLITE_CANTOPEN, "unable to open database file", 1059},
  };
  for (int idioma : {1, 2, 3}) {
    prueba::AppTemporal t({idioma});
    for (const auto &c : casos) {
      SCOPED_TRACE(c.ingles);
      const QString texto = textos_error::motor(t.app(), db::Error(c.codigo, c.ingles));
      EXPECT_EQ(texto, t->TextoMensaje(c.mensaje));
      EXPECT_FALSE(texto.contains(QLatin1String(c.ingles)));
    }
    // Opening a file names it first.
    const QString abrir = textos_error::motor(
        t.app(), db::ErrorApertura(SQLITE_BUSY, "x", QStringLiteral("/b/QNT.MDB")));
    EXPECT_EQ(abrir, t->TextoMensaje(1060).arg("/b/QNT.MDB") + ' ' + t->TextoMensaje(1053));
    // Anything else keeps the engine's code and text.
    EXPECT_EQ(
        textos_error::motor(t.app(), db::Error(SQLITE_CONSTRAINT, "UNIQUE constraint failed")),
        QStringLiteral("19 UNIQUE constraint failed"));
  }
}
