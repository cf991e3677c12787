#include "db_prueba.h"
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contenido(const QString &ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void escribirTal(const QString &ruta, const QByteArray &texto) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texto);
}

} // namespace

// Both sets a compaction keeps while its copy takes the name come back as
// written, every kind of row with its page and the file's page count. What
// is not a list the installation signed gives none, never a set of made-up
// roots: a file that is no list, one of the earlier unsigned form with the
// right roots, a root edited by hand, one signed under another
// installation's key, one cut short. The file says nothing of the key, and
// no key of ours writes none.
TEST(Raices, SoloSeLeenLasFirmadasConLaClaveDelArchivo) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (a INTEGER PRIMARY KEY AUTOINCREMENT, b TEXT UNIQUE)");
  b.c.Execute("CREATE INDEX TB ON T (b)");
  b.c.Execute("INSERT INTO T (b) VALUES ('x')");
  const db::Raices antes = db::raicesDe(b.c, "main");
  QStringList tipos;
  for (const db::Raices::Objeto &o : antes.objetos) {
    tipos << o.tipo + ' ' + o.nombre;
    EXPECT_GT(o.raiz, 1) << o.nombre.toStdString();
    EXPECT_LE(o.raiz, antes.paginas) << o.nombre.toStdString();
  }
  EXPECT_EQ(tipos, (QStringList{"table T", "index sqlite_autoindex_T_1", "table sqlite_sequence",
                                "index TB"}));
  EXPECT_EQ(antes.paginas, b.c.escalar("PRAGMA main.page_count").toLongLong());
  b.c.Execute("CREATE TABLE U (x)");
  const db::Raices despues = db::raicesDe(b.c, "main");
  EXPECT_NE(despues.esquema, antes.esquema);
  EXPECT_GT(despues.paginas, antes.paginas);
  ASSERT_TRUE(db::escribirRaices(b.principal(), b.kp, {despues, antes}));
  EXPECT_EQ(db::leerRaices(b.principal(), b.kp), (QList<db::Raices>{despues, antes}));

  const QString lado = db::archivoDeRaices(b.principal());
  const QByteArray firmado = contenido(lado);
  EXPECT_FALSE(firmado.contains(b.kp));
  EXPECT_FALSE(firmado.contains(QByteArray::fromHex(b.kp)));
  EXPECT_TRUE(db::leerRaices(b.principal(), b.ku).isEmpty());
  // The catalogue's root one page on, its hash left as it was.
  const QRegularExpression kRaizDeT(QStringLiteral("(\"T\",\\s*)(\\d+)"));
  const QRegularExpressionMatch m = kRaizDeT.match(QString::fromUtf8(firmado));
  ASSERT_TRUE(m.hasMatch()) << firmado.toStdString();
  const QByteArray editado = QString::fromUtf8(firmado)
                                 .replace(m.capturedStart(2), m.capturedLength(2),
                                          QString::number(m.captured(2).toLongLong() + 1))
                                 .toUtf8();
  const QByteArray sinFirma = firmado.mid(firmado.indexOf('\n') + 1);
  ASSERT_TRUE(db::escribirRaices(b.principal(), db::claveAleatoria(), {despues, antes}));
  const QByteArray otraInstalacion = contenido(lado);
  const struct Caso {
    const char *nombre;
    QByteArray texto;
  } ajenos[] = {
      {"vacío", ""},
      {"no JSON", "QNT.MDB 3 5 7"},
      {"sin firma", sinFirma},
      {"una raíz cambiada a mano", editado},
      {"de otra instalación", otraInstalacion},
      {"cortado", firmado.left(firmado.size() - 40)},
      {"solo la firma", firmado.left(firmado.indexOf('\n') + 1)},
  };
  for (const Caso &k : ajenos) {
    SCOPED_TRACE(k.nombre);
    ASSERT_NO_FATAL_FAILURE(escribirTal(lado, k.texto));
    EXPECT_TRUE(db::leerRaices(b.principal(), b.kp).isEmpty());
  }
  QFile::remove(lado);
  EXPECT_TRUE(db::leerRaices(b.principal(), b.kp).isEmpty());
  for (const QByteArray &clave : {QByteArray(), QByteArray("clave"), b.kp.left(62)}) {
    EXPECT_FALSE(db::escribirRaices(b.principal(), clave, {despues}));
    EXPECT_FALSE(QFile::exists(lado));
  }
}

// Kept at every start: written where missing or no longer the file's (a
// schema changed, a file put back from a copy under the same schema number,
// the file grown), left alone where it is, and never removed with a
// repair's work files. A write that fails stops nothing.
TEST(Raices, SeGuardanSoloCuandoNoSonLasDelArchivo) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (a)");
  b.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  const QString lado = db::archivoDeRaices(b.principal());
  db::guardarRaices(b.c, "main", b.principal(), b.kp);
  db::guardarRaices(b.c, "usuarios", b.usuarios(), b.ku);
  EXPECT_EQ(db::leerRaices(b.principal(), b.kp), QList<db::Raices>{db::raicesDe(b.c, "main")});
  EXPECT_EQ(db::leerRaices(b.usuarios(), b.ku), QList<db::Raices>{db::raicesDe(b.c, "usuarios")});

  // The same roots: nothing to write.
  const QDateTime viejo = QDateTime::currentDateTime().addDays(-3);
  {
    QFile f(lado);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(viejo, QFileDevice::FileModificationTime));
  }
  db::guardarRaices(b.c, "main", b.principal(), b.kp);
  EXPECT_EQ(QFileInfo(lado).lastModified().toSecsSinceEpoch(), viejo.toSecsSinceEpoch());

  // Another page under the same number, a new schema, a file grown: written
  // anew.
  db::Raices otra = db::raicesDe(b.c, "main");
  ASSERT_EQ(otra.objetos.value(0).raiz, 2);
  otra.objetos[0].raiz = 9;
  ASSERT_TRUE(db::escribirRaices(b.principal(), b.kp, {otra}));
  db::guardarRaices(b.c, "main", b.principal(), b.kp);
  EXPECT_EQ(db::leerRaices(b.principal(), b.kp), QList<db::Raices>{db::raicesDe(b.c, "main")});
  b.c.Execute("CREATE INDEX TA ON T (a)");
  db::guardarRaices(b.c, "main", b.principal(), b.kp);
  EXPECT_EQ(db::leerRaices(b.principal(), b.kp), QList<db::Raices>{db::raicesDe(b.c, "main")});
  const qint64 paginas = db::raicesDe(b.c, "main").paginas;
  b.c.Execute("INSERT INTO T (a) VALUES (zeroblob(8000))");
  db::guardarRaices(b.c, "main", b.principal(), b.kp);
  EXPECT_GT(db::leerRaices(b.principal(), b.kp).value(0).paginas, paginas);

  db::borrarRestosDeReparacion(b.principal());
  EXPECT_TRUE(QFile::exists(lado));

  b.c.Execute("CREATE TABLE V (a)");
  archivo::fijarFalloPrueba(
      [](archivo::Paso p, const QString &) { return p == archivo::Paso::Escribir ? ENOSPC : 0; });
  EXPECT_NO_THROW(db::guardarRaices(b.c, "main", b.principal(), b.kp));
  archivo::fijarFalloPrueba({});
  EXPECT_EQ(db::leerRaices(b.principal(), b.kp).value(0).objetos.size(), 2);
}

// A side file that is a link to /dev/zero was read until the memory ran out.
// Only a regular file of bounded size is read: not a device, a pipe (whose
// open would wait for a writer that never comes), a folder, or a file past
// the bound, whatever it holds. A link to a regular file of the
// installation's own is read as that file.
TEST(Raices, UnEnlaceADevZeroSeLeiaHastaAgotarLaMemoria) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (a)");
  const QString lado = db::archivoDeRaices(b.principal());
  const QList<db::Raices> suyas{db::raicesDe(b.c, "main")};
  ASSERT_TRUE(db::escribirRaices(b.carpeta.archivo("guardadas"), b.kp, suyas));
  const QString guardadas = db::archivoDeRaices(b.carpeta.archivo("guardadas"));
  const struct Caso {
    const char *nombre;
    std::function<bool()> hacer;
  } casos[] = {
      {"/dev/zero", [&] { return QFile::link("/dev/zero", lado); }},
      {"tubería", [&] { return ::mkfifo(QFile::encodeName(lado).constData(), 0600) == 0; }},
      {"carpeta", [&] { return QDir().mkdir(lado); }},
      {"más allá del límite",
       [&] {
         QFile f(lado);
         return f.open(QIODevice::WriteOnly) && f.write(QByteArray((1 << 20) + 1, ' ')) > 0;
       }},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    ASSERT_TRUE(k.hacer());
    EXPECT_TRUE(db::leerRaices(b.principal(), b.kp).isEmpty());
    ASSERT_TRUE(QFile::remove(lado) || QDir().rmdir(lado));
  }
  ASSERT_TRUE(QFile::link(guardadas, lado));
  EXPECT_EQ(db::leerRaices(b.principal(), b.kp), suyas);
}
