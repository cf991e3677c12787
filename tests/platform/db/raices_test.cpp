#include "db_prueba.h"
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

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
// written, every kind of row with its page; a file that is not such a list
// gives none, never a set of made-up roots.
TEST(Raices, SeLeenComoSeEscribieronYUnArchivoAjenoNoDaNinguna) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (a INTEGER PRIMARY KEY AUTOINCREMENT, b TEXT UNIQUE)");
  b.c.Execute("CREATE INDEX TB ON T (b)");
  b.c.Execute("INSERT INTO T (b) VALUES ('x')");
  const db::Raices antes = db::raicesDe(b.c, "main");
  QStringList tipos;
  for (const db::Raices::Objeto &o : antes.objetos) {
    tipos << o.tipo + ' ' + o.nombre;
    EXPECT_GT(o.raiz, 1) << o.nombre.toStdString();
  }
  EXPECT_EQ(tipos, (QStringList{"table T", "index sqlite_autoindex_T_1", "table sqlite_sequence",
                                "index TB"}));
  b.c.Execute("CREATE TABLE U (x)");
  const db::Raices despues = db::raicesDe(b.c, "main");
  EXPECT_NE(despues.esquema, antes.esquema);
  ASSERT_TRUE(db::escribirRaices(b.principal(), {despues, antes}));
  EXPECT_EQ(db::leerRaices(b.principal()), (QList<db::Raices>{despues, antes}));

  const QString lado = db::archivoDeRaices(b.principal());
  const struct Caso {
    const char *nombre;
    QByteArray texto;
  } ajenos[] = {
      {"vacío", ""},
      {"no JSON", "QNT.MDB 3 5 7"},
      {"un objeto sin página", R"({"juegos":[{"esquema":3,"objetos":[["table","T","T"]]}]})"},
      {"un objeto sin nombre", R"({"juegos":[{"esquema":3,"objetos":[["table","","T",4]]}]})"},
      {"sin número de esquema", R"({"juegos":[{"objetos":[["table","T","T",4]]}]})"},
  };
  for (const Caso &k : ajenos) {
    SCOPED_TRACE(k.nombre);
    ASSERT_NO_FATAL_FAILURE(escribirTal(lado, k.texto));
    EXPECT_TRUE(db::leerRaices(b.principal()).isEmpty());
  }
  QFile::remove(lado);
  EXPECT_TRUE(db::leerRaices(b.principal()).isEmpty());
}

// Kept at every start: written where missing or no longer the file's (a
// schema changed, a file put back from a copy under the same schema number),
// left alone where it is, and never removed with a repair's work files. A
// write that fails stops nothing.
TEST(Raices, SeGuardanSoloCuandoNoSonLasDelArchivo) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (a)");
  b.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  const QString lado = db::archivoDeRaices(b.principal());
  db::guardarRaices(b.c, "main", b.principal());
  db::guardarRaices(b.c, "usuarios", b.usuarios());
  EXPECT_EQ(db::leerRaices(b.principal()), QList<db::Raices>{db::raicesDe(b.c, "main")});
  EXPECT_EQ(db::leerRaices(b.usuarios()), QList<db::Raices>{db::raicesDe(b.c, "usuarios")});

  // The same roots written otherwise: nothing to write.
  const QByteArray compacto = R"({"juegos":[{"esquema":)" +
                              QByteArray::number(db::raicesDe(b.c, "main").esquema) +
                              R"(,"objetos":[["table","T","T",2]]}]})";
  ASSERT_EQ(db::raicesDe(b.c, "main").objetos.value(0).raiz, 2);
  ASSERT_NO_FATAL_FAILURE(escribirTal(lado, compacto));
  db::guardarRaices(b.c, "main", b.principal());
  EXPECT_EQ(contenido(lado), compacto);

  // Another page under the same number, and a new schema: written anew.
  QByteArray otra = compacto;
  otra.replace("\"T\",2]", "\"T\",9]");
  ASSERT_NO_FATAL_FAILURE(escribirTal(lado, otra));
  db::guardarRaices(b.c, "main", b.principal());
  EXPECT_EQ(db::leerRaices(b.principal()), QList<db::Raices>{db::raicesDe(b.c, "main")});
  b.c.Execute("CREATE INDEX TA ON T (a)");
  db::guardarRaices(b.c, "main", b.principal());
  EXPECT_EQ(db::leerRaices(b.principal()), QList<db::Raices>{db::raicesDe(b.c, "main")});

  db::borrarRestosDeReparacion(b.principal());
  EXPECT_TRUE(QFile::exists(lado));

  b.c.Execute("CREATE TABLE V (a)");
  archivo::fijarFalloPrueba(
      [](archivo::Paso p, const QString &) { return p == archivo::Paso::Escribir ? ENOSPC : 0; });
  EXPECT_NO_THROW(db::guardarRaices(b.c, "main", b.principal()));
  archivo::fijarFalloPrueba({});
  EXPECT_EQ(db::leerRaices(b.principal()).value(0).objetos.size(), 2);
}
