// The copies of text columns that the "contains" searches compare in memory.
#include "platform/db/copia_textos.h"

#include "db_prueba.h"
#include "platform/db/consulta.h"

#include <QByteArray>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::vector<qint64> enCopia(db::Conexion &c, const char *patron) {
  c.Execute("SAVEPOINT copia");
  std::vector<qint64> r = db::hallarEnCopia(c, "T", "A", patron);
  c.Execute("RELEASE copia");
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<qint64> porElMotor(db::Conexion &c, const char *patron) {
  std::vector<qint64> r;
  for (const QVariantList &f :
       c.consulta("SELECT rowid FROM T WHERE A LIKE ? ORDER BY rowid", {QString(patron)}).todas())
    r.push_back(f[0].toLongLong());
  return r;
}

// Whatever a row holds, the copy gives it to the pattern as the engine's LIKE
// reads it: a NULL matches nothing, a number is its text, a blob its bytes.
TEST(CopiaTextos, CadaValorSeComparaComoLoLeeElLike) {
  prueba::BaseTemporal b;
  db::Conexion &c = b.c;
  c.Execute("CREATE TABLE T (A TEXT)");
  c.Execute("CREATE TABLE U (N INTEGER)");
  const QVariantList valores{QVariant(),  15,    1.5,       QByteArray("Cien"),
                             "Peñíscola", "año", QString(), "cien años"};
  for (const QVariant &v : valores)
    c.Execute("INSERT INTO T (A) VALUES (?)", {v});
  for (const char *patron : {"*", "*1*", "*.5*", "*cien*", "*pen?scola*", "*[a-c]*", "", "*ñ*"}) {
    SCOPED_TRACE(patron);
    EXPECT_EQ(enCopia(c, patron), porElMotor(c, patron));
  }
}

// A connection closed takes its copies along; one opened anew takes them
// again from the file, however the rows were renumbered meanwhile.
TEST(CopiaTextos, UnaConexionNuevaTomaSusPropiasCopias) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (A TEXT)");
  for (const char *t : {"sol", "luna", "sol y luna"})
    b.c.Execute("INSERT INTO T (A) VALUES (?)", {QString(t)});
  EXPECT_EQ(enCopia(b.c, "*luna*"), (std::vector<qint64>{2, 3}));
  b.c.cerrar();
  {
    db::Conexion otra;
    otra.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
    otra.Execute("DELETE FROM T WHERE A = 'sol'");
    otra.Execute("VACUUM");
  }
  b.abrir();
  EXPECT_EQ(enCopia(b.c, "*luna*"), porElMotor(b.c, "*luna*"));
}

} // namespace
