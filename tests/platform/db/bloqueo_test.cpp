// A lock held by another process: waited for as every statement waits, and
// when it does not come free it is said as a file in use, never as a wrong
// key; a compaction that meets it leaves the connection as it was.
#include "db_prueba.h"
#include "platform/db/apertura.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "support/texto_motor.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another process runs `antes` (a transaction left open), keeps it `ms`, then
// runs `despues`; returns once `antes` has run. The child exits 0 when every
// statement went through.
pid_t otroProceso(const QString &ruta, const QByteArray &clave, const char *antes, int ms,
                  const char *despues) {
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
    sqlite3_busy_timeout(db, 30000);
    const int rc = sqlite3_exec(db, antes, nullptr, nullptr, nullptr);
    const char c = rc == SQLITE_OK ? 's' : 'n';
    (void)!::write(tubo[1], &c, 1);
    ::usleep(useconds_t(ms) * 1000);
    const int rc2 = sqlite3_exec(db, despues, nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    ::_exit(rc == SQLITE_OK && rc2 == SQLITE_OK ? 0 : 1);
  }
  ::close(tubo[1]);
  char c = 0;
  (void)!::read(tubo[0], &c, 1);
  ::close(tubo[0]);
  EXPECT_EQ(c, 's');
  return pid;
}

// Another process takes the file's write lock and keeps it `ms`; returns once
// the lock is held.
pid_t bloquear(const QString &ruta, const QByteArray &clave, int ms) {
  return otroProceso(ruta, clave, "BEGIN EXCLUSIVE", ms, "COMMIT");
}

int terminado(pid_t pid) {
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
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
  b.c.fijarEspera(3000);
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
    EXPECT_EQ(e.codigo() & 0xff, SQLITE_BUSY) << prueba::textoDelMotor(e).toStdString();
    EXPECT_FALSE(prueba::textoDelMotor(e).contains("clave"))
        << prueba::textoDelMotor(e).toStdString();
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
  b.c.fijarEspera(3000);
  b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
  b.c.Execute("INSERT INTO LIBROS VALUES (1), (2)");
  const pid_t pid = bloquear(b.principal(), b.kp, 6000);
  try {
    db::compactar(b.c, {b.kp, b.ku});
    ADD_FAILURE() << "se ha compactado";
  } catch (const db::Error &e) {
    EXPECT_EQ(e.codigo() & 0xff, SQLITE_BUSY) << prueba::textoDelMotor(e).toStdString();
  }
  EXPECT_TRUE(b.c.abierta());
  esperar(pid);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 2);
  EXPECT_FALSE(QFile::exists(db::nombreTemporal(b.principal())));
  // And the next compaction, with the file free, goes through.
  EXPECT_NO_THROW(db::compactar(b.c, {b.kp, b.ku}));
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 2);
}

// A save waited 3 s for another desk's search to end and then failed; a long
// search on a slow computer holds its read lock longer than that. A save now
// waits for a read that takes well over those 3 s.
TEST(Bloqueo, UnaEscrituraEsperaAQueTermineUnaBusquedaLarga) {
  prueba::BaseTemporal b;
  EXPECT_GE(b.c.espera(), 5 * 3000);
  b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
  b.c.Execute("INSERT INTO LIBROS VALUES (1)");
  // The other desk's search: a read transaction that has read and goes on.
  const pid_t pid =
      otroProceso(b.principal(), b.kp, "BEGIN; SELECT count(*) FROM LIBROS;", 5000, "COMMIT");
  QElapsedTimer t;
  t.start();
  {
    db::Transaccion tr(b.c);
    b.c.Execute("INSERT INTO LIBROS VALUES (2)");
    EXPECT_NO_THROW(tr.confirmar());
  }
  EXPECT_GE(t.elapsed(), 3500) << "la escritura ha esperado a la lectura";
  EXPECT_EQ(terminado(pid), 0);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 2);
}

// A compaction beside another connection's write in progress: it said "done",
// and the other connection's commit then went into the file it had replaced,
// so the change was lost. The compaction now holds the file's own exclusive
// lock from the copy to the rename: it waits for the write and compacts
// after it, or, when the write does not end in time, refuses as a file in use
// and leaves the file to the other connection, whose commit then stands.
TEST(Bloqueo, UnaCompactacionJuntoAUnaEscrituraEnCursoNoPierdeElCambio) {
  const char *escritura = "BEGIN IMMEDIATE; INSERT INTO LIBROS VALUES (99);";
  {
    SCOPED_TRACE("la escritura termina mientras la compactación espera");
    prueba::BaseTemporal b;
    b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
    b.c.Execute("INSERT INTO LIBROS VALUES (1), (2)");
    const pid_t pid = otroProceso(b.principal(), b.kp, escritura, 1500, "COMMIT");
    EXPECT_NO_THROW(db::compactar(b.c, {b.kp, b.ku}));
    EXPECT_EQ(terminado(pid), 0) << "el otro proceso ha confirmado";
    EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS WHERE NULI = 99").toInt(), 1);
    b.c.cerrar();
    b.abrir();
    EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 3);
  }
  {
    SCOPED_TRACE("la escritura sigue cuando se acaba la espera");
    prueba::BaseTemporal b;
    b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
    b.c.Execute("INSERT INTO LIBROS VALUES (1), (2)");
    b.c.fijarEspera(800);
    const pid_t pid = otroProceso(b.principal(), b.kp, escritura, 2500, "COMMIT");
    try {
      db::compactar(b.c, {b.kp, b.ku});
      ADD_FAILURE() << "se ha compactado";
    } catch (const db::Error &e) {
      EXPECT_EQ(e.codigo() & 0xff, SQLITE_BUSY) << prueba::textoDelMotor(e).toStdString();
    }
    EXPECT_TRUE(b.c.abierta());
    EXPECT_FALSE(QFile::exists(db::nombreTemporal(b.principal())));
    // The refused compaction keeps no lock: the other commit goes through,
    // into the file the program goes on using.
    EXPECT_EQ(terminado(pid), 0) << "el otro proceso ha confirmado";
    EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 3);
    b.c.Execute("INSERT INTO LIBROS VALUES (4)");
  }
}

// No other connection can begin a write while the copy is made and until it
// has taken the file's name.
TEST(Bloqueo, NadieEscribeEnLaBaseMientrasSeCompacta) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
  b.c.Execute("INSERT INTO LIBROS VALUES (1)");
  QStringList vistos;
  db::compactar(b.c, {b.kp, b.ku}, [&](const char *p) {
    const QString paso = QString::fromLatin1(p);
    if (paso == "inicio" || paso == "reabriendo")
      return;
    sqlite3 *otra = nullptr;
    sqlite3_open_v2(QFile::encodeName(b.principal()).constData(), &otra, SQLITE_OPEN_READWRITE,
                    nullptr);
    const QByteArray k = "x'" + b.kp + "'";
    sqlite3_key(otra, k.constData(), int(k.size()));
    const int rc = sqlite3_exec(otra, "BEGIN IMMEDIATE; INSERT INTO LIBROS VALUES (7); COMMIT",
                                nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    if ((rc & 0xff) == SQLITE_BUSY)
      vistos << paso;
  });
  EXPECT_EQ(vistos, (QStringList{"exportando", "comprobando", "sustituyendo"}));
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), 1);
}

// The check that reads a file alone before it is opened (the users file at
// every start, the main file after damage was met in it) waited up to 3 s
// for another desk with nothing shown, and then called the file it could not
// read undamaged. It now waits as the program's connection does: shown past
// a moment, stopped by the user, and said as the file in use when it could
// not read the file.
TEST(Bloqueo, ElExamenPrevioEsperaComoLaConexion) {
  // A notice that stands for the wait box: it lets the pause go by, and the
  // user stops waiting or not.
  struct Aviso : db::AvisoEspera {
    explicit Aviso(bool parar) : parar(parar) {}
    bool seguir(int ms) override {
      ::usleep(useconds_t(ms) * 1000);
      return !parar;
    }
    bool parar;
  };
  using Examen = std::function<void(const QString &, const QByteArray &, const db::ComoEsperar &)>;
  const std::pair<const char *, Examen> examenes[] = {
      {"examinar",
       [](const QString &r, const QByteArray &k, const db::ComoEsperar &e) {
         EXPECT_EQ(db::examinar(r, k, {}, e), db::EstadoArchivo::SinDano);
       }},
      {"examinarEntero",
       [](const QString &r, const QByteArray &k, const db::ComoEsperar &e) {
         EXPECT_EQ(db::examinarEntero(r, k, {}, e), db::EstadoArchivo::SinDano);
       }},
      {"usuariosDanados",
       [](const QString &r, const QByteArray &k, const db::ComoEsperar &e) {
         EXPECT_FALSE(db::usuariosDanados(r, k, {}, e));
       }},
  };
  for (const auto &[nombre, examen] : examenes) {
    for (const bool parar : {true, false}) {
      SCOPED_TRACE(::testing::Message() << nombre << (parar ? " parado" : " soltado"));
      prueba::BaseTemporal b;
      b.c.Execute("CREATE TABLE LIBROS (NULI INTEGER)");
      b.c.cerrar();
      int avisos = 0;
      const db::ComoEsperar como{60000, [&] {
                                   ++avisos;
                                   return std::make_unique<Aviso>(parar);
                                 }};
      // Held past the moment the wait is shown; let go by itself only when
      // the user goes on waiting.
      const pid_t pid = bloquear(b.principal(), b.kp, parar ? 60000 : 2000);
      bool enUso = false;
      try {
        examen(b.principal(), b.kp, como);
      } catch (const db::Error &e) {
        enUso = (e.codigo() & 0xff) == SQLITE_BUSY;
        const auto *a = dynamic_cast<const db::ErrorApertura *>(&e);
        EXPECT_TRUE(a && a->archivo() == b.principal()) << prueba::textoDelMotor(e).toStdString();
      }
      const bool sostenido = ::waitpid(pid, nullptr, WNOHANG) == 0;
      if (parar)
        ::kill(pid, SIGKILL);
      esperar(pid);
      EXPECT_EQ(avisos, 1) << "the wait is shown once";
      EXPECT_EQ(enUso, parar);
      if (parar) {
        EXPECT_TRUE(sostenido) << "it stopped when the user said, not when the lock went";
      }
    }
  }
}
