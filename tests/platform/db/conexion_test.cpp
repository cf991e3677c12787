#include "db_prueba.h"
#include "platform/db/adelanto.h"
#include "platform/db/consulta.h"
#include "support/texto_motor.h"

#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

using prueba::BaseTemporal;

TEST(Conexion, ArchivosIlegiblesSinSuClave) {
  BaseTemporal b;
  b.c.Execute("CREATE TABLE T (x TEXT)");
  b.c.Execute("INSERT INTO T VALUES ('secreto')");
  b.c.Execute("CREATE TABLE usuarios.U (x TEXT)");
  b.c.Execute("INSERT INTO usuarios.U VALUES ('secreto')");
  b.c.cerrar();

  for (const QString &f : {b.principal(), b.usuarios()}) {
    QFile a(f);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    QByteArray bytes = a.readAll();
    EXPECT_FALSE(bytes.startsWith("SQLite format 3")) << f.toStdString();
    EXPECT_FALSE(bytes.contains("secreto")) << f.toStdString();
    // The plain engine cannot read it either.
    QProcess p;
    p.start("sqlite3", {f, "SELECT * FROM sqlite_master"});
    p.waitForFinished();
    EXPECT_NE(p.exitCode(), 0);
  }
  // Nor can we with another key, for either file.
  db::Conexion otra;
  EXPECT_THROW(otra.abrir(b.principal(), db::claveAleatoria(), b.usuarios(), b.ku), db::Error);
  EXPECT_THROW(otra.abrir(b.principal(), b.kp, b.usuarios(), db::claveAleatoria()), db::Error);
  otra.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
  EXPECT_EQ(otra.escalar("SELECT x FROM T").toString(), "secreto");
  EXPECT_EQ(otra.escalar("SELECT x FROM usuarios.U").toString(), "secreto");
}

TEST(Conexion, RollbackDeshaceLosDosArchivos) {
  BaseTemporal b;
  b.c.Execute("CREATE TABLE T (x INTEGER)");
  b.c.Execute("CREATE TABLE usuarios.U (x INTEGER)");
  b.c.Execute("INSERT INTO T VALUES (1)");
  b.c.Execute("INSERT INTO usuarios.U VALUES (1)");

  b.c.BeginTrans();
  b.c.Execute("INSERT INTO T VALUES (2)");
  b.c.Execute("UPDATE usuarios.U SET x = 5");
  b.c.Rollback();
  // Reopened from the files, not from a cache.
  b.c.cerrar();
  b.abrir();
  EXPECT_EQ(b.c.escalar("SELECT group_concat(x) FROM T").toString(), "1");
  EXPECT_EQ(b.c.escalar("SELECT group_concat(x) FROM usuarios.U").toString(), "1");

  b.c.BeginTrans();
  b.c.Execute("INSERT INTO T VALUES (2)");
  b.c.Execute("UPDATE usuarios.U SET x = 5");
  b.c.CommitTrans();
  b.c.cerrar();
  b.abrir();
  EXPECT_EQ(b.c.escalar("SELECT group_concat(x) FROM T").toString(), "1,2");
  EXPECT_EQ(b.c.escalar("SELECT x FROM usuarios.U").toInt(), 5);
}

TEST(Conexion, TransaccionAnidadaDeshaceSoloLaInterior) {
  BaseTemporal b;
  b.c.Execute("CREATE TABLE T (x INTEGER)");
  b.c.BeginTrans();
  b.c.Execute("INSERT INTO T VALUES (1)");
  {
    db::Transaccion t(b.c); // not confirmed: rolls back on leaving
    b.c.Execute("INSERT INTO T VALUES (2)");
  }
  b.c.CommitTrans();
  EXPECT_EQ(b.c.escalar("SELECT group_concat(x) FROM T").toString(), "1");
  EXPECT_EQ(b.c.nivelTransaccion(), 0);
}

TEST(Conexion, ParametrosNuncaSonCodigo) {
  BaseTemporal b;
  b.c.Execute("CREATE TABLE T (x TEXT, f TEXT, s INTEGER)");
  const QString hostil = "x'); DROP TABLE T; --";
  b.c.Execute("INSERT INTO T VALUES (?, ?, ?)", {hostil, QDate(2024, 3, 10), true});
  db::Consulta q = b.c.consulta("SELECT x, f, s FROM T WHERE x = ?", {hostil});
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.campo("X").toString(), hostil);
  EXPECT_EQ(q.campo(1).toString(), "2024-03-10");
  EXPECT_EQ(db::fecha(q.campo("f")), QDate(2024, 3, 10));
  EXPECT_EQ(q.campo("s").toInt(), -1);
  q.MoveNext();
  EXPECT_TRUE(q.Eof());
  EXPECT_THROW(q.campo(0), db::Error);
}

TEST(Conexion, ErrorDelMotorLlevaSuTexto) {
  BaseTemporal b;
  try {
    b.c.Execute("SELECT * FROM NoExiste");
    FAIL();
  } catch (const db::Error &e) {
    EXPECT_TRUE(prueba::textoDelMotor(e).contains("NoExiste"));
  }
}

// The engine ends a transaction by itself on some errors. A procedure that
// catches the error and goes on must not see its later writes committed one
// by one outside the transaction it believes open.
TEST(Conexion, TransaccionTerminadaPorElMotorNoSigueEscribiendoSinElla) {
  struct Caso {
    const char *nombre;
    std::function<void(db::Conexion &)> provocar;
  } casos[] = {
      {"conflicto que deshace",
       [](db::Conexion &c) { c.Execute("INSERT OR ROLLBACK INTO T (n) VALUES (1)"); }},
      {"interrupcion",
       [](db::Conexion &c) {
         sqlite3_progress_handler(
             c.nativa(), 1, [](void *) { return 1; }, nullptr);
         struct Fin {
           sqlite3 *db;
           ~Fin() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
         } fin{c.nativa()};
         c.Execute("UPDATE T SET x = 'interrumpido'");
       }},
  };
  for (int anidada = 0; anidada < 2; ++anidada) {
    for (const Caso &caso : casos) {
      BaseTemporal b;
      b.c.Execute("CREATE TABLE T (n INTEGER UNIQUE, x TEXT)");
      b.c.Execute("INSERT INTO T (n) VALUES (1)");
      {
        db::Transaccion fuera(b.c);
        b.c.Execute("INSERT INTO T (n) VALUES (2)");
        std::optional<db::Transaccion> dentro;
        if (anidada)
          dentro.emplace(b.c);
        EXPECT_THROW(caso.provocar(b.c), db::Error) << caso.nombre;
        EXPECT_THROW(b.c.Execute("INSERT INTO T (n) VALUES (3)"), db::Error) << caso.nombre;
        EXPECT_THROW(b.c.BeginTrans(), db::Error) << caso.nombre;
        if (dentro) {
          EXPECT_THROW(dentro->confirmar(), db::Error) << caso.nombre;
        }
        EXPECT_THROW(fuera.confirmar(), db::Error) << caso.nombre;
      }
      EXPECT_EQ(b.c.nivelTransaccion(), 0) << caso.nombre;
      EXPECT_EQ(b.c.escalar("SELECT group_concat(n) FROM T").toString(), "1") << caso.nombre;
      // Once every level is rolled back the connection works as before.
      db::Transaccion t(b.c);
      b.c.Execute("INSERT INTO T (n) VALUES (4)");
      t.confirmar();
      EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T").toInt(), 2) << caso.nombre;
    }
  }
}

// The cipher library started ahead on its thread while files are written and
// read on this one: both go on, and only the first start gets a thread.
TEST(Conexion, ElCifradoAdelantadoNoEstorbaALosArchivos) {
  const std::shared_ptr<void> cifrado = db::adelantarCifrado();
  EXPECT_EQ(cifrado.use_count(), 1);
  EXPECT_EQ(db::adelantarCifrado().use_count(), 0);
  BaseTemporal b;
  b.c.Execute("CREATE TABLE T (x TEXT)");
  b.c.Execute("INSERT INTO T VALUES ('uno')");
  b.c.cerrar();
  b.abrir();
  EXPECT_EQ(b.c.escalar("SELECT x FROM T").toString(), "uno");
}
