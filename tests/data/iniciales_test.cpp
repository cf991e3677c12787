/*
 * Checks the authority rows that datos::cargarDatosIniciales writes into a migrated base: the
 * substitute codes, unique codes and names in each table, codes kept below datos::SumaCodigoNuevo,
 * the CDU tables in each language, the courses, and that a failing load leaves nothing behind.
 * Each test builds its own base, so no test sees another's rows. The last test uses a plain
 * prueba::BaseMigrada, since it must make the load itself fail.
 */
#include "base_datos.h"
#include "platform/db/tabla.h"

#include <gtest/gtest.h>

using prueba::contar;

namespace {

// Fixture: the base of prueba::BaseMigrada with the initial data loaded in its constructor, read
// by the tests through b.c.
struct BaseInicial : prueba::BaseMigrada {
  BaseInicial() { datos::cargarDatosIniciales(c); }
};

} // namespace

TEST(DatosIniciales, CodigosSustitutosPresentes) {
  BaseInicial b;
  // Genres and periodicities: code 27 in every group, under one name, since
  // renaming or deleting a code acts on all its rows.
  for (int grupo = 1; grupo <= 4; ++grupo)
    EXPECT_EQ(contar(b.c, "SELECT count(*) FROM GENECINE WHERE TIPO = ? AND NUGE = ?",
                     {grupo, datos::GeneroSustituto}),
              1)
        << "grupo " << grupo;
  // A count of distinct names equal to 1 means the four group rows found above all share one name.
  EXPECT_EQ(contar(b.c, "SELECT count(DISTINCT NOMB) FROM GENECINE WHERE NUGE = 27"), 1);

  for (auto [tabla, codigo] :
       {std::pair{"FORMATOS", "NUFO"}, {"IDIOMAS", "NUID"}, {"CALIFICACION", "NUCA"}}) {
    const QString t = QString::fromLatin1(tabla), k = QString::fromLatin1(codigo);
    // The code-1 entry must be present exactly once in each of these tables.
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 1").arg(t, k)), 1)
        << tabla;
    EXPECT_GT(contar(b.c, QStringLiteral("SELECT count(*) FROM %1").arg(t)), 3) << tabla;
    // Codes of the initial entries stay below those the user's entries get,
    // and name one entry each.
    EXPECT_LT(contar(b.c, QStringLiteral("SELECT max(%2) FROM %1").arg(t, k)),
              datos::SumaCodigoNuevo);
    // count(*) minus count(DISTINCT code) is zero only when no code repeats; for example, codes 1,
    // 2, 2 give 3 - 2 = 1.
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) - count(DISTINCT %2) FROM %1").arg(t, k)),
              0)
        << tabla;
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) - count(DISTINCT NOMB) FROM %1").arg(t)),
              0)
        << tabla;
  }
  EXPECT_LT(contar(b.c, "SELECT max(NUGE) FROM GENECINE"), datos::SumaCodigoNuevo);
  // GENECINE is checked apart: code 27 repeats on purpose, once per group, so it is left out of
  // the repeat check, and names need only be unique within one TIPO.
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM (SELECT NUGE FROM GENECINE WHERE NUGE <> 27 "
                        "GROUP BY NUGE HAVING count(*) > 1)"),
            0)
      << "un código nombra una sola entrada";
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM (SELECT TIPO, NOMB FROM GENECINE "
                        "GROUP BY TIPO, NOMB HAVING count(*) > 1)"),
            0)
      << "nombres únicos dentro de su grupo";
  // Each of the four groups holds at least six entries.
  for (int grupo = 1; grupo <= 4; ++grupo)
    EXPECT_GE(contar(b.c, "SELECT count(*) FROM GENECINE WHERE TIPO = ?", {grupo}), 6) << grupo;
}

// An insert without NUGE takes a new rowid. The test derives the user's code as that rowid plus
// datos::SumaCodigoNuevo, and no row may already hold it. For example, rowid 40 gives 40 +
// SumaCodigoNuevo, which initial codes, all below SumaCodigoNuevo, cannot reach.
TEST(DatosIniciales, UnaEntradaNuevaRecibeUnCodigoLibre) {
  BaseInicial b;
  b.c.Execute("INSERT INTO GENECINE (TIPO, NOMB) VALUES (1, 'Cine negro')");
  const qint64 id = b.c.ultimoRowid();
  const qint64 nuevo = id + datos::SumaCodigoNuevo;
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM GENECINE WHERE NUGE = ?", {nuevo}), 0);
}

// Each of the four CDU tables holds 60 to 120 rows and each subject once. Every main class in the
// list, which skips 4, appears exactly once, and codes and subjects fit 33 and 80 characters.
TEST(DatosIniciales, CadaTablaCDUConSusClasesYMateriasUnicas) {
  BaseInicial b;
  for (const char *tabla : {"CDU", "Catalan", "Gallego", "Vasco"}) {
    const QString t = QString::fromLatin1(tabla);
    const qint64 n = contar(b.c, QStringLiteral("SELECT count(*) FROM %1").arg(t));
    EXPECT_GE(n, 60) << tabla;
    EXPECT_LE(n, 120) << tabla;
    // The subject is unique in its table as the collation compares it.
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(DISTINCT MATE) FROM %1").arg(t)), n)
        << tabla;
    for (const char *clase : {"0", "1", "2", "3", "5", "6", "7", "8", "9"})
      EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) FROM %1 WHERE NUCO = ?").arg(t),
                       {QString::fromLatin1(clase)}),
                1)
          << tabla << " sin la clase " << clase;
    // The SQL yields 1 only when both maxima are within their limits, so one query checks both
    // lengths.
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT max(length(NUCO)) <= 33 AND max(length(MATE)) "
                                         "<= 80 FROM %1")
                              .arg(t)),
              1);
  }

  // Each language's subjects, found as the CDU picker finds them.
  struct Caso {
    const char *tabla, *indice, *materia, *clase;
  };
  const Caso casos[] = {
      {"CDU", "CastMATE", "novela", "N"},
      {"Catalan", "CataMATE", "NOVEL·LA", "N"},
      {"Gallego", "GallMATE", "xeoloxía", "55"},
      {"CDU", "CastMATE", "geología", "55"},
      {"Catalan", "CataMATE", "Història d'Espanya", "94(460)"},
  };
  // Each seek goes through that language's own index. Lower-case and upper-case subjects, accents
  // and the middle dot must all be found. ASSERT stops the case before NUCO is read from no row.
  for (const Caso &k : casos) {
    db::Tabla t(b.c, k.tabla);
    t.setIndex(k.indice);
    t.Seek("=", QString::fromUtf8(k.materia));
    ASSERT_FALSE(t.NoMatch()) << k.tabla << ' ' << k.materia;
    EXPECT_EQ(t.campo("NUCO").toString(), k.clase);
  }
}

// Courses: SIN holds only 'S' or 'N'; the first two ESO courses are 'S' and the staff entry 'N';
// no name runs over 17 characters and no NUCU repeats.
TEST(DatosIniciales, Cursos) {
  BaseInicial b;
  EXPECT_EQ(b.c.escalar("SELECT SIN FROM CURSOS WHERE OCUP = '1º ESO'").toString(), "S");
  EXPECT_EQ(b.c.escalar("SELECT SIN FROM CURSOS WHERE OCUP = '2º ESO'").toString(), "S");
  EXPECT_EQ(b.c.escalar("SELECT SIN FROM CURSOS WHERE OCUP = 'Profesorado'").toString(), "N");
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CURSOS WHERE SIN NOT IN ('S', 'N')"), 0);
  // An added course keeps 17 characters; the initial ones fit that.
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CURSOS WHERE length(OCUP) > 17"), 0);
  EXPECT_EQ(contar(b.c, "SELECT count(*) - count(DISTINCT NUCU) FROM CURSOS"), 0);
}

// A trigger aborts every insert into CURSOS, so the load throws db::Error part-way through. CDU
// and GENECINE, which the same load fills, must stay empty, and no transaction may remain open.
TEST(DatosIniciales, UnFalloNoDejaNadaAMedias) {
  // One transaction: a failure half-way leaves every table as it was.
  prueba::BaseMigrada b;
  b.c.Execute("CREATE TRIGGER falla BEFORE INSERT ON CURSOS BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_THROW(datos::cargarDatosIniciales(b.c), db::Error);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CDU"), 0);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM GENECINE"), 0);
  EXPECT_EQ(b.c.nivelTransaccion(), 0);
}
