#include "db_prueba.h"
#include "platform/db/texto_sql.h"

#include <gtest/gtest.h>

namespace {
bool like(const char *p, const char *t) { return db::coincideLike(p, t); }
} // namespace

TEST(Like, PatronesDelSistema) {
  struct Caso {
    const char *patron, *texto;
    bool coincide;
  } casos[] = {
      {"*casa*", "La Casa de los espíritus", true},
      {"la casa*", "La casa de los espíritus", true}, // blanks are characters
      {"*CASA*", "la casa", true},
      {"*ÁRBOL*", "el árbol", true},      // accented capitals fold too
      {"*arbol*", "el árbol", false},     // accents matter: patterns spell them out
      {"*[aá]rbol*", "el árbol", true},
      {"*[aá]rbol*", "el arbol", true},
      {"*[!aá]rbol*", "el árbol", false},
      {"r?to", "rato", true},
      {"r?to", "rto", false},
      {"##/##", "12/34", true},
      {"##/##", "1a/34", false},
      {"[a-c]*", "Barco", true},
      {"[a-c]*", "dado", false},
      {"*[*", "a[b", true},  // an unclosed [ is an ordinary character
      {"a[b", "a[b", true},
      {"a[b", "ab", false},
      {"*", "", true},
      {"", "", true},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"%", "cualquiera", false}, // only our wildcards are wildcards
      {"*ñ*", "ESPAÑA", true},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(like(c.patron, c.texto), c.coincide) << c.patron << " ~ " << c.texto;
}

TEST(Like, EscapeHaceLiteralElComodin) {
  EXPECT_TRUE(db::coincideLike("50!*", "50*", '!'));
  EXPECT_FALSE(db::coincideLike("50!*", "500", '!'));
}

TEST(Colacion, OrdenDeDiccionarioSinMayusculas) {
  EXPECT_EQ(db::compararIdioma("ÁRBOL", "árbol"), 0);
  EXPECT_EQ(db::compararIdioma("Casa", "casa"), 0);
  EXPECT_NE(db::compararIdioma("arbol", "árbol"), 0);
  EXPECT_LT(db::compararIdioma("árbol", "b"), 0); // accented a is still an a
  EXPECT_LT(db::compararIdioma("arbol", "árbol"), 0);
  EXPECT_LT(db::compararIdioma("Zamora", "zapato"), 0);
  EXPECT_GT(db::compararIdioma("abc", "ab"), 0);
}

TEST(Colacion, LaBaseOrdenaYBuscaConElla) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (n TEXT COLLATE IDIOMA)");
  b.c.Execute("CREATE UNIQUE INDEX Nombre ON T (n)");
  for (const char *n : {"zorro", "Ábaco", "barco", "avión", "Edad"})
    b.c.Execute("INSERT INTO T VALUES (?)", {QString::fromUtf8(n)});
  EXPECT_EQ(b.c.escalar("SELECT group_concat(n, ',') FROM (SELECT n FROM T ORDER BY n)").toString(),
            QString::fromUtf8("Ábaco,avión,barco,Edad,zorro"));
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n = 'EDAD'").toInt(), 1);
  // Unique without regard to case, as the engine compares.
  EXPECT_THROW(b.c.Execute("INSERT INTO T VALUES ('ZORRO')"), db::Error);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n LIKE ?", {"*[aá]*"}).toInt(), 4);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n LIKE ? ESCAPE '!'", {"!*"}).toInt(), 0);
}

TEST(Identificador, LasComillasDelNombreNoLoCortan) {
  struct Caso {
    const char *nombre, *sql;
  } casos[] = {
      {"LIBROS", "\"LIBROS\""},
      {"Mi tabla", "\"Mi tabla\""},
      {"a\"b", "\"a\"\"b\""},
      {"\"", "\"\"\"\""},
      {"x\"; DROP TABLE T; --", "\"x\"\"; DROP TABLE T; --\""},
      {"Año", "\"Año\""},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(db::identificador(QString::fromUtf8(c.nombre)), QString::fromUtf8(c.sql)) << c.nombre;

  // The engine reads each quoted name back as the one name it is.
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (n)");
  for (const Caso &c : casos) {
    const QString t = db::identificador(QString::fromUtf8(c.nombre));
    b.c.Execute(QStringLiteral("CREATE TABLE %1 (%1)").arg(t));
    b.c.Execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (1)").arg(t));
    EXPECT_EQ(b.c.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 1) << c.nombre;
  }
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T").toInt(), 0); // still there
}
