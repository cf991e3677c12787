#include "db_prueba.h"
#include "platform/db/texto_sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
bool like(const char *p, const char *t) {
  return db::coincideLike(p, t);
}
} // namespace

TEST(Like, PatronesDelSistema) {
  struct Caso {
    const char *patron, *texto;
    bool coincide;
  } casos[] = {
      {"*casa*", "La Casa de los espíritus", true},
      {"la casa*", "La casa de los espíritus", true}, // blanks are characters
      {"*CASA*", "la casa", true},
      {"*ÁRBOL*", "el árbol", true},  // accented capitals fold too
      {"*arbol*", "el árbol", false}, // accents matter: patterns spell them out
      {"*[aá]rbol*", "el árbol", true},
      {"*[aá]rbol*", "el arbol", true},
      {"*[!aá]rbol*", "el árbol", false},
      {"r?to", "rato", true},
      {"r?to", "rto", false},
      {"##/##", "12/34", true},
      {"##/##", "1a/34", false},
      {"[a-c]*", "Barco", true},
      {"[a-c]*", "dado", false},
      {"*[*", "a[b", true}, // an unclosed [ is an ordinary character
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

// A pattern is read once and tried on many texts: a text that lacks a letter
// the pattern needs is refused from its bytes, so every way a text can hold
// that letter must still be found.
TEST(Like, LaLetraQueElPatronPideSeHallaComoSeaQueVenga) {
  struct Caso {
    const char *patron, *texto;
    bool coincide;
  } casos[] = {
      {"*z*", "Pérez", true},          {"*z*", "PÉREZ", true},
      {"*z*", "Perés", false},         {"*k*", "\u212A", true}, // the Kelvin sign folds to k
      {"*s*", "\u017F", true},                                  // and the long s to s
      {"*a*", "x\xC1\x81", true},    // an A written in two bytes reads as an A
      {"*a*", "\xE0\x81\x81", true}, // and in three
      {"*a*", "\xE1\x81\x81", false},  {"*a*", "\xF8\x80\x81\x81", true}, // and in four
      {"*[Ee]z*", "Ibáñez", true},     {"*b[Aaá][nNñ]*", "IBÁÑEZ", true},
      {"*b[Aaá][nNñ]*", "IBAÑ", true}, {"*b[Aaá][nN]*", "IBAÑ", false},
      {"*[k-m]*", "\u212A", true},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(like(c.patron, c.texto), c.coincide) << c.patron << " ~ " << c.texto;
    // The same pattern read once and tried on each text.
    const db::PatronLike leido(c.patron);
    EXPECT_EQ(leido.coincide(c.texto), c.coincide) << c.patron << " ~ " << c.texto;
  }
  // Texts longer than the room kept on the stack for their letters.
  const std::string largo = std::string(300, 'a') + "Fin";
  EXPECT_TRUE(like("*fin", largo.c_str()));
  EXPECT_FALSE(like("*fin?", largo.c_str()));
  EXPECT_TRUE(like("a*[!a]in", largo.c_str()));
}

// The engine keeps the pattern read with the statement: a pattern that
// changes from row to row, or a statement run again with another one, is
// read anew.
TEST(Like, ElPatronCambiaDeUnaFilaAOtra) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (texto TEXT, patron TEXT)");
  for (auto [t, p] : {std::pair{"Casa", "*as*"},
                      {"Árbol", "*ÁR*"},
                      {"Río", "*o"},
                      {"Mar", "*x*"},
                      {"Luna", "l?na"},
                      {"Sol", "*A*"}})
    b.c.Execute("INSERT INTO T VALUES (?, ?)", {QString::fromUtf8(t), QString::fromUtf8(p)});
  EXPECT_EQ(b.c.escalar("SELECT group_concat(texto, ',') FROM (SELECT texto FROM T "
                        "WHERE texto LIKE patron ORDER BY rowid)")
                .toString(),
            QString::fromUtf8("Casa,Árbol,Río,Luna"));
  sqlite3_stmt *st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(b.c.nativa(), "SELECT count(*) FROM T WHERE texto LIKE ?1", -1, &st,
                               nullptr),
            SQLITE_OK);
  for (auto [p, n] : {std::pair{"*a*", 3}, {"*o*", 3}, {"*a*", 3}, {"*[!a]", 4}, {"*A*", 3}}) {
    sqlite3_bind_text(st, 1, p, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), n) << p;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

TEST(Colacion, OrdenDeDiccionarioSinMayusculas) {
  struct Caso {
    const char *a, *b;
    int signo; // of compararIdioma(a, b)
  } casos[] = {
      {"ÁRBOL", "árbol", 0},
      {"Casa", "casa", 0},
      {"arbol", "árbol", -1}, // accents only after the letters
      {"árbol", "b", -1},     // accented a is still an a
      {"Zamora", "zapato", -1},
      {"abc", "ab", 1},
      // ñ is a letter of its own, between n and o.
      {"ñandú", "nube", 1},
      {"ñandú", "nz", 1},
      {"ñandú", "oca", -1},
      {"Ñandú", "ñandú", 0},
      {"ÑANDÚ", "ñandu", 1},
      {"año", "anzuelo", 1},
      {"año", "ano", 1},
      {"caña", "cañón", -1},
  };
  auto signo = [](int r) { return (r > 0) - (r < 0); };
  for (const Caso &c : casos) {
    EXPECT_EQ(signo(db::compararIdioma(c.a, c.b)), c.signo) << c.a << " ~ " << c.b;
    EXPECT_EQ(signo(db::compararIdioma(c.b, c.a)), -c.signo) << c.b << " ~ " << c.a;
  }
}

// The folding that searches and first-letter stops use is the collation's
// first level: no case, no accents, ñ apart.
TEST(Colacion, PlegadoEsElPrimerNivelDeLaColacion) {
  struct Caso {
    const char *texto, *plegado;
  } casos[] = {
      {"Geografía", "geografia"}, {"ÁRBOL", "arbol"}, {"Ñandú", "ñandu"},
      {"ESPAÑA", "españa"},       {"Çà", "ca"},       {"nube", "nube"},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(db::plegado(QString::fromUtf8(c.texto)), QString::fromUtf8(c.plegado)) << c.texto;
}

TEST(Colacion, LaBaseOrdenaYBuscaConElla) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (n TEXT COLLATE IDIOMA)");
  b.c.Execute("CREATE UNIQUE INDEX Nombre ON T (n)");
  for (const char *n : {"zorro", "Ábaco", "barco", "avión", "Edad", "ñandú", "nube", "oca", "Ñu"})
    b.c.Execute("INSERT INTO T VALUES (?)", {QString::fromUtf8(n)});
  EXPECT_EQ(b.c.escalar("SELECT group_concat(n, ',') FROM (SELECT n FROM T ORDER BY n)").toString(),
            QString::fromUtf8("Ábaco,avión,barco,Edad,nube,ñandú,Ñu,oca,zorro"));
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n >= 'n' AND n < 'o'").toInt(), 3);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n = 'ÑANDÚ'").toInt(), 1);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n = 'nandú'").toInt(), 0);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n = 'EDAD'").toInt(), 1);
  // Unique without regard to case, as the engine compares.
  EXPECT_THROW(b.c.Execute("INSERT INTO T VALUES ('ZORRO')"), db::Error);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE n LIKE ?", {"*[aá]*"}).toInt(), 6);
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
