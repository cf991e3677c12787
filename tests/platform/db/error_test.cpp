#include "platform/db/error.h"

#include <gtest/gtest.h>
#include <stdexcept>

// What follows a message after a failure: the engine's code and text, or the
// text of any other failure, accents and all.
TEST(TextoDe, ElCodigoYElTextoDelMotorOElTextoDelFallo) {
  EXPECT_EQ(db::textoDe(db::Error(5, QStringLiteral("database is locked"))),
            "5 database is locked");
  EXPECT_EQ(db::textoDe(db::Error(db::SinRegistroActual, QString::fromUtf8("Ningún registro"))),
            QString::fromUtf8("3021 Ningún registro"));
  EXPECT_EQ(db::textoDe(std::runtime_error("No se puede escribir «datos.rpt»")),
            QString::fromUtf8("No se puede escribir «datos.rpt»"));
}
