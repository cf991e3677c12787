// A lock held by another process: waited for as every statement waits, and
// when it does not come free it is said as a file in use, never as a wrong
// key; a compaction that meets it leaves the connection as it was.
#include "db_prueba.h"
#include "platform/db/apertura.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another process takes the file's write lock and keeps it `ms`; returns once
// the lock is held.
pid_t bloquear(const QString &ruta, const QByteArray &clave, int ms) {
  int tubo[2];
  if (::pipe(tubo) != 0)
    return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tubo[0]);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray k = "x'" + clave + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    const char c = rc == SQLITE_OK ? 's' : 'n';
    (void)!::write(tubo[1], &c, 1);
    ::usleep(useconds_t(ms) * 1000);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    ::_exit(0);
  }
  ::close(tubo[1]);
  char c = 0;
  (void)!::read(tubo[0], &c, 1);
  ::close(tubo[0]);
  EXPECT_EQ(c, 's');
  return pid;
}

void esperar(pid_t pid) {
  int st = 0;
  ::waitpid(pid, &st, 0);
}

} // namespace

// The busy timeout was set after the first read, which failed at once and
// said the key was wrong.
TEST(Bloqueo, UnBloqueoAlAbrirSeEsperaYNoEsUnaClaveIncorrecta) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
  b.c.cerrar();
  // Held less than the wait: the open waits and succeeds.
  pid_t pid = bloquear(b.principal(), b.kp, 1200);
  EXPECT_NO_THROW(b.abrir());
  esperar(pid);
  b.c.cerrar();
  // Held longer: said as a file in use, with the engine's code for it.
  pid = bloquear(b.principal(), b.kp, 6000);
  QElapsedTimer t;
  t.start();
  try {
    b.abrir();
    ADD_FAILURE() << "se ha abierto";
  } catch (const db::Error &e) {
    EXPECT_EQ(e.codigo() & 0xff, SQLITE_BUSY) << e.texto().toStdString();
    EXPECT_FALSE(e.texto().contains("clave")) << e.texto().toStdString();
    ASSERT_NE(dynamic_cast<const db::ErrorApertura *>(&e), nullptr);
    EXPECT_EQ(dynamic_cast<const db::ErrorApertura &>(e).archivo(), b.principal());
  }
  EXPECT_GE(t.elapsed(), 2500);
  esperar(pid);
  EXPECT_NO_THROW(b.abrir());
}

// A compaction that met a lock threw while opening again and left the program
// without a database until a restart.
TEST(Bloqueo, UnaCompactacionQueEncuentraUnBloqueoDejaLaConexionEntera) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
  b.c.Execute("INSERT INTO LIBROS VALUES (1), (2)");
  const pid_t pid = bloquear(b.principal(), b.kp, 6000);
  try {
    db::compactar(b.c, {b.kp, b.ku});
    ADD_FAILURE() << "se ha compactado";
  } catch (const db::Error &e) {
    EXPECT_EQ(e.codigo() & 0xff, SQLITE_BUSY) << e.texto().toStdString();
  }
  EXPECT_TRUE(b.c.abierta());
  esperar(pid);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 2);
  EXPECT_FALSE(QFile::exists(db::nombreTemporal(b.principal())));
  // And the next compaction, with the file free, goes through.
  EXPECT_NO_THROW(db::compactar(b.c, {b.kp, b.ku}));
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 2);
}
