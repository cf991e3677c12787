#include "db_prueba.h"
#include "platform/db/mantenimiento.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFilas = 3000;

void llenar(db::Conexion &c) {
  c.Execute("CREATE TABLE LIBROS (NULI INTEGER, TITU TEXT COLLATE IDIOMA)");
  c.Execute("CREATE UNIQUE INDEX Registro ON LIBROS (NULI)");
  c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  c.Execute("INSERT INTO usuarios.USUARIOS VALUES ('Administrador')");
  c.BeginTrans();
  for (int i = 1; i <= kFilas; ++i)
    c.Execute("INSERT INTO LIBROS VALUES (?, ?)", {i, QStringLiteral("Título %1 ").arg(i).repeated(4)});
  c.CommitTrans();
  c.Execute("DELETE FROM LIBROS WHERE NULI % 2 = 0"); // leaves free pages to compact
  c.Execute("PRAGMA user_version = 7");
}

void comprobarIntacta(prueba::BaseTemporal &b) {
  b.abrir();
  EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), kFilas / 2);
  EXPECT_EQ(b.c.escalar("SELECT sum(NULI) FROM LIBROS").toLongLong(), qint64(kFilas / 2) * (kFilas / 2));
  EXPECT_EQ(b.c.escalar("SELECT Usuario FROM usuarios.USUARIOS").toString(), "Administrador");
}

} // namespace

TEST(Compactar, DejaElMismoNombreClaveYDatosYSinTemporal) {
  prueba::BaseTemporal b;
  llenar(b.c);
  const qint64 antes = QFileInfo(b.principal()).size();
  db::compactar(b.c, {b.kp, b.ku});
  EXPECT_TRUE(b.c.abierta());
  EXPECT_LT(QFileInfo(b.principal()).size(), antes);
  EXPECT_FALSE(QFile::exists(db::nombreTemporal(b.principal())));
  EXPECT_TRUE(db::nombreTemporal(b.principal()).endsWith("QNT.MDN"));
  EXPECT_EQ(b.c.escalar("PRAGMA user_version").toInt(), 7);
  // The index and its collation came along.
  EXPECT_THROW(b.c.Execute("INSERT INTO LIBROS VALUES (1, 'x')"), db::Error);
  b.c.cerrar();
  comprobarIntacta(b);
}

TEST(Compactar, UnFalloDejaElOriginalYReabre) {
  prueba::BaseTemporal b;
  llenar(b.c);
  // A directory where the copy should go makes the export fail.
  QDir().mkpath(db::nombreTemporal(b.principal()) + "/x");
  QFile::remove(db::nombreTemporal(b.principal()) + "-journal");
  EXPECT_THROW(db::compactar(b.c, {b.kp, b.ku}), db::Error);
  EXPECT_TRUE(b.c.abierta());
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), kFilas / 2);
  b.c.cerrar();
  comprobarIntacta(b);
}

// The process killed at each step: the main file always opens with every row.
TEST(Compactar, MatarElProcesoEnCualquierPasoNoPierdeDatos) {
  for (const char *punto : {"inicio", "exportando", "comprobando", "sustituyendo", "reabriendo"}) {
    prueba::BaseTemporal b;
    llenar(b.c);
    b.c.cerrar();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      db::Conexion c;
      c.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
      db::compactar(c, {b.kp, b.ku}, [&](const char *p) {
        if (std::string(p) == punto)
          ::_exit(3);
      });
      ::_exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 3) << punto;
    SCOPED_TRACE(punto);
    comprobarIntacta(b);
    // And the next compaction works over whatever was left behind.
    db::compactar(b.c, {b.kp, b.ku});
    b.c.cerrar();
    comprobarIntacta(b);
  }
}

TEST(Reparar, BaseSanaSoloSeComprueba) {
  prueba::BaseTemporal b;
  llenar(b.c);
  db::Reparacion r = db::reparar(b.c, {b.kp, b.ku});
  EXPECT_TRUE(r.problemas.isEmpty());
  EXPECT_FALSE(r.reconstruida);
  EXPECT_TRUE(b.c.abierta());
}

TEST(Reparar, ArchivoDanadoSeReconstruyeYGuardaElViejo) {
  prueba::BaseTemporal b;
  llenar(b.c);
  b.c.cerrar();
  {
    // Spoil one page in the middle of the file.
    QFile f(b.principal());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    f.write(QByteArray(1024, '\x5a'));
  }
  b.abrir();
  db::Reparacion r = db::reparar(b.c, {b.kp, b.ku});
  EXPECT_FALSE(r.problemas.isEmpty());
  EXPECT_TRUE(r.reconstruida);
  EXPECT_TRUE(QFile::exists(r.archivoDanado));
  EXPECT_TRUE(b.c.abierta());
  EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
  const int quedan = b.c.escalar("SELECT count(*) FROM LIBROS").toInt();
  EXPECT_GT(quedan, 0);
  EXPECT_LE(quedan, kFilas / 2);
  EXPECT_EQ(b.c.escalar("SELECT Usuario FROM usuarios.USUARIOS").toString(), "Administrador");
}
