#include "platform/db/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// What a failure was is read from its kind, never from the engine's codes
// above this layer: each code the program meets has its kind, a code of our
// own whose low byte looks like one of the engine's is none of them, and a
// statement too deep for the engine is told by its words.
TEST(ErrorDelMotor, CadaCodigoTieneSuTipo) {
  using T = db::Error::Tipo;
  const struct {
    int codigo;
    const char *texto;
    T tipo;
  } casos[] = {
      {SQLITE_BUSY, "database is locked", T::Ocupada},
      {SQLITE_LOCKED, "database table is locked", T::Ocupada},
      {SQLITE_BUSY_SNAPSHOT, "database is locked", T::Ocupada},
      {SQLITE_FULL, "database or disk is full", T::Llena},
      {SQLITE_READONLY, "attempt to write a readonly database", T::SoloLectura},
      {SQLITE_IOERR_SHORT_READ, "disk I/O error", T::Disco},
      {SQLITE_CORRUPT, "database disk image is malformed", T::Danada},
      {SQLITE_NOTADB, "file is not a database", T::NoEsBase},
      {SQLITE_CANTOPEN, "unable to open database file", T::NoSeAbre},
      {SQLITE_ABORT, "query aborted", T::Anulada},
      {SQLITE_SCHEMA, "database schema has changed", T::EsquemaCambiado},
      {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed", T::Restriccion},
      {SQLITE_ERROR, "parser stack overflow", T::SentenciaHonda},
      {SQLITE_ERROR, "Expression tree is too large (maximum depth 1000)", T::SentenciaHonda},
      {SQLITE_ERROR, "no such table: X", T::Otro},
      // 3078 & 0xff is SQLITE_LOCKED, 3900 is past every kind: ours, not the engine's.
      {db::TablaDesconocida, "Tabla desconocida", T::Otro},
      {db::SinRegistroActual, "Ningún registro", T::Otro},
      {3900, "Versión posterior", T::Otro},
      {0x10000 | SQLITE_CORRUPT, "", T::Otro},
  };
  for (const auto &c : casos)
    EXPECT_EQ(db::Error(c.codigo, QString::fromUtf8(c.texto)).tipo(), c.tipo)
        << c.codigo << ' ' << c.texto;
  // An error the program raises in the engine's terms reads back as its kind.
  for (T t : {T::Ocupada, T::Llena, T::SoloLectura, T::Disco, T::Danada, T::NoEsBase, T::NoSeAbre,
              T::Anulada, T::EsquemaCambiado, T::Restriccion})
    EXPECT_EQ(db::Error(db::Error::codigoDe(t), QString()).tipo(), t) << int(t);
  EXPECT_EQ(db::Error::codigoDe(T::Otro), 0);
}
