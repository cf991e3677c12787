#include "db_prueba.h"
#include "platform/db/adelanto.h"
#include "platform/db/consulta.h"
#include "platform/db/tabla.h"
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

namespace {

// Two desks on one file whose table TRABAJO each desk also has as its own,
// with the rows the file's table held before that.
struct TablaPropia {
  BaseTemporal a;
  db::Conexion b;
  TablaPropia() {
    a.c.Execute("CREATE TABLE TRABAJO (N INTEGER, T TEXT COLLATE IDIOMA DEFAULT '')");
    a.c.Execute("CREATE TABLE LIBROS (N INTEGER)");
    a.c.Execute("INSERT INTO TRABAJO (N) VALUES (1), (2)");
    a.c.Execute("INSERT INTO LIBROS VALUES (10), (20)");
    for (db::Conexion *c : {&a.c, &b}) {
      c->fijarPropias({"CREATE TEMP TABLE TRABAJO (N INTEGER, T TEXT COLLATE IDIOMA DEFAULT '')",
                       "CREATE INDEX temp.TrabajoN ON TRABAJO (N)"});
      c->abrir(a.principal(), a.kp, a.usuarios(), a.ku);
    }
  }
  static QList<qint64> numeros(db::Conexion &c, const char *tabla = "TRABAJO") {
    QList<qint64> r;
    for (const QVariantList &f :
         c.consulta(QStringLiteral("SELECT N FROM %1 ORDER BY N").arg(tabla)).todas())
      r << f[0].toLongLong();
    return r;
  }
};

} // namespace

// A table of the connection's own hides the file's from every statement and
// cursor that names it without a schema; another desk neither sees nor
// changes it, and the file's table keeps its rows.
TEST(Conexion, UnaTablaPropiaTapaLaDelArchivoParaCadaPuesto) {
  TablaPropia t;
  EXPECT_TRUE(t.numeros(t.a.c).isEmpty());
  t.a.c.Execute("INSERT INTO TRABAJO (N) SELECT N FROM LIBROS");
  t.b.Execute("INSERT INTO TRABAJO (N) VALUES (7)");
  EXPECT_EQ(t.numeros(t.a.c), (QList<qint64>{10, 20}));
  EXPECT_EQ(t.numeros(t.b), QList<qint64>{7});
  t.b.Execute("DELETE FROM TRABAJO WHERE N >= 0");
  EXPECT_EQ(t.numeros(t.a.c), (QList<qint64>{10, 20}));
  EXPECT_EQ(t.numeros(t.a.c, "main.TRABAJO"), (QList<qint64>{1, 2}));
  {
    db::Tabla cursor(t.a.c, "trabajo");
    EXPECT_EQ(cursor.esquema(), "temp");
    cursor.setIndex("TrabajoN");
    cursor.Seek(">=", 15);
    ASSERT_FALSE(cursor.NoMatch());
    EXPECT_EQ(cursor.campo("N").toLongLong(), 20);
  }
  // Opened again it is empty; opened to be repaired it is not made.
  t.a.abrir();
  EXPECT_TRUE(t.numeros(t.a.c).isEmpty());
  t.a.c.abrir(t.a.principal(), t.a.kp, t.a.usuarios(), t.a.ku, db::Conexion::Apertura::ParaReparar);
  EXPECT_EQ(t.numeros(t.a.c), (QList<qint64>{1, 2}));
}

// While another desk holds the files' write lock (a save under way), a
// transaction on the connection's own tables reads the files and commits
// without waiting; one that may write the files waits and fails as in use.
TEST(Conexion, UnaTransaccionDeTablasPropiasNoEsperaAlQueGuarda) {
  TablaPropia t;
  db::Transaccion guardando(t.b);
  t.b.Execute("INSERT INTO LIBROS VALUES (30)");
  t.a.c.fijarEspera(50);
  {
    db::Transaccion propia(t.a.c, db::Conexion::Alcance::Propias);
    t.a.c.Execute("DELETE FROM TRABAJO WHERE N >= 0");
    t.a.c.Execute("INSERT INTO TRABAJO (N) SELECT N FROM LIBROS");
    propia.confirmar();
  }
  EXPECT_EQ(t.numeros(t.a.c), (QList<qint64>{10, 20}));
  try {
    db::Transaccion t2(t.a.c);
    ADD_FAILURE() << "a transaction that may write the file took its lock";
  } catch (const db::Error &e) {
    EXPECT_EQ(e.tipo(), db::Error::Tipo::Ocupada);
  }
  // Undone, what it wrote of its own tables is as it was.
  {
    db::Transaccion propia(t.a.c, db::Conexion::Alcance::Propias);
    t.a.c.Execute("DELETE FROM TRABAJO");
  }
  EXPECT_EQ(t.numeros(t.a.c), (QList<qint64>{10, 20}));
}

// The connection's own schema changes (a table or trigger of its own made)
// are not the files': a cursor on a file's table keeps the indexes it read.
TEST(Conexion, ElEsquemaPropioNoEsElDeLosArchivos) {
  TablaPropia t;
  const quint64 principal = t.a.c.esquema("main"), propio = t.a.c.esquema("temp");
  t.a.c.Execute("CREATE TEMP TABLE OTRA (x)");
  EXPECT_EQ(t.a.c.esquema("main"), principal);
  EXPECT_NE(t.a.c.esquema("temp"), propio);
  const quint64 ahora = t.a.c.esquema("temp");
  t.a.c.Execute("CREATE INDEX LibrosN ON LIBROS (N)");
  EXPECT_NE(t.a.c.esquema("main"), principal);
  EXPECT_EQ(t.a.c.esquema("temp"), ahora);
}
