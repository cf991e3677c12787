/*
 * Checks the demo data that a fresh, migrated database gets after its initial data: exact number
 * ranges, links between tables, per-type rules of documents, text lengths, dates around a fixed
 * day, and lookups through the table cursors' indexes. Each test builds its own BaseDemo, so no
 * test sees another's changes. The demo loader takes kHoy as its day, which keeps every date check
 * the same whenever the tests run.
 */
#include "base_datos.h"
#include "platform/db/tabla.h"

#include <QSet>
#include <gtest/gtest.h>

using prueba::contar;

namespace {

// Fixed "today" handed to the demo loader; the date checks compare against it instead of the
// clock.
const QDate kHoy(2024, 3, 10);

// Order matters: the base constructor migrates first, then the initial data and then the demo
// rows, which point at the initial data's codes (without it the codes stay zero, as a later test
// shows).
struct BaseDemo : prueba::BaseMigrada {
  BaseDemo() {
    datos::cargarDatosIniciales(c);
    datos::cargarDatosDemo(c, kHoy);
  }
};

// Gathers the first column of every row in the order the query returns them, so callers put ORDER
// BY in the SQL before comparing lists.
QList<qint64> numeros(db::Conexion &c, const QString &sql) {
  QList<qint64> r;
  for (db::Consulta q = c.consulta(sql); !q.Eof(); q.MoveNext())
    r << q.campo(0).toLongLong();
  return r;
}

// Both ends are included, so rango(6, 23) gives 18 numbers; it is empty when de is greater than a.
QList<qint64> rango(int de, int a) {
  QList<qint64> r;
  for (int i = de; i <= a; ++i)
    r << i;
  return r;
}

} // namespace

TEST(DatosDemo, ExactamenteLosNumerosDelConjuntoDeMuestra) {
  BaseDemo b;
  EXPECT_EQ(numeros(b.c, "SELECT NULI FROM LIBROS ORDER BY NULI"),
            rango(datos::demo::PrimerDocumento, datos::demo::UltimoDocumento));
  EXPECT_EQ(numeros(b.c, "SELECT NURE FROM REFERENC ORDER BY NURE"),
            rango(datos::demo::PrimeraReferencia, datos::demo::UltimaReferencia));
  EXPECT_EQ(numeros(b.c, "SELECT NUSO FROM SOCIOS ORDER BY NUSO"),
            rango(datos::demo::PrimerSocio, datos::demo::UltimoSocio));
  // Pins the inclusive bound: documents 6 to 23 are 18, the same count the test without initial
  // data expects.
  EXPECT_EQ(rango(6, 23).size(), 18);
  EXPECT_EQ(datos::demo::UltimaReferencia, 27);
  EXPECT_EQ(datos::demo::UltimoSocio, 5);

  // Several kinds of document.
  QSet<qint64> tipos;
  for (qint64 t : numeros(b.c, "SELECT DISTINCT TIPO FROM LIBROS"))
    tipos << t;
  // Each listed type must be present, and every present type must belong to the allowed set, so 31
  // and 32 may appear but need not.
  for (int t : {0, 1, 2, 10, 20, 21, 30, 40})
    EXPECT_TRUE(tipos.contains(t)) << "falta el tipo " << t;
  for (qint64 t : tipos)
    EXPECT_TRUE(QSet<qint64>({0, 1, 2, 10, 20, 21, 30, 31, 32, 40}).contains(t)) << t;
}

TEST(DatosDemo, CadaFilaRemiteAUnDocumentoYUnSocioQueExisten) {
  BaseDemo b;
  const char *huerfanas[] = {
      "SELECT count(*) FROM CL_REFE WHERE NULI NOT IN (SELECT NULI FROM LIBROS)",
      "SELECT count(*) FROM CL_REFE WHERE NURE NOT IN (SELECT NURE FROM REFERENC)",
      "SELECT count(*) FROM ALUMNOS WHERE NULI NOT IN (SELECT NULI FROM LIBROS)",
      "SELECT count(*) FROM ALUMNOS WHERE NUSO NOT IN (SELECT NUSO FROM SOCIOS)",
      "SELECT count(*) FROM CONTENIDO WHERE NULI NOT IN (SELECT NULI FROM LIBROS)",
      "SELECT count(*) FROM ADAPTACIONES WHERE NULI NOT IN (SELECT NULI FROM LIBROS)",
      "SELECT count(*) FROM RESERVAS WHERE NULI NOT IN (SELECT NULI FROM LIBROS)",
      "SELECT count(*) FROM ARCHPRES WHERE NUSO NOT IN (SELECT NUSO FROM SOCIOS)",
  };
  for (const char *sql : huerfanas)
    EXPECT_EQ(contar(b.c, sql), 0) << sql;
  // Beyond no orphans: no document–reference pair is repeated, each document has at least one
  // reference, and each reference is used.
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM (SELECT NULI, NURE FROM CL_REFE GROUP BY NULI, "
                        "NURE HAVING count(*) > 1)"),
            0)
      << "cada par una sola vez";
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE NULI NOT IN (SELECT NULI FROM "
                        "CL_REFE)"),
            0)
      << "cada documento con alguna referencia";
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM REFERENC WHERE NURE NOT IN (SELECT NURE FROM "
                        "CL_REFE)"),
            0)
      << "cada referencia usada";
}

TEST(DatosDemo, PeliculaQueAdaptaUnaObraConSuContenido) {
  BaseDemo b;
  // Only type 10 may have ADAP other than 'N'; each 'S' needs an adaptation row, and exactly one
  // such film exists, with non-empty content.
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE TIPO <> 10 AND ADAP <> 'N'"), 0);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE ADAP = 'S' AND NULI NOT IN (SELECT "
                        "NULI FROM ADAPTACIONES)"),
            0);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM ADAPTACIONES a JOIN LIBROS l USING (NULI) "
                        "WHERE l.TIPO = 10 AND l.ADAP = 'S'"),
            1);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CONTENIDO c JOIN LIBROS l USING (NULI) "
                        "WHERE l.TIPO = 10 AND l.ADAP = 'S' AND length(c.CONTMEMO) > 0"),
            1);
}

TEST(DatosDemo, SignaturaYReglasDeCadaTipo) {
  BaseDemo b;
  for (db::Consulta q = b.c.consulta("SELECT * FROM LIBROS"); !q.Eof(); q.MoveNext()) {
    const int nuli = q.campo("NULI").toInt(), tipo = q.campo("TIPO").toInt();
    const QString autor = q.campo("AUTO").toString(), titulo = q.campo("TITU").toString();
    EXPECT_FALSE(titulo.isEmpty()) << nuli;
    EXPECT_FALSE(autor.isEmpty()) << nuli;
    EXPECT_FALSE(q.campo("NUCO").toString().isEmpty()) << nuli;
    // Short keys derive from the texts: an author "Al Sur" gives "AL " after left(3) and toUpper,
    // then "AL" after trimming.
    EXPECT_EQ(q.campo("SIGL").toString(), autor.left(3).toUpper().trimmed()) << nuli;
    EXPECT_EQ(q.campo("LETI").toString(), titulo.left(3).toLower().trimmed()) << nuli;
    EXPECT_TRUE(db::fecha(q.campo("SOLI")).isValid()) << nuli;
    EXPECT_LE(db::fecha(q.campo("SOLI")), kHoy) << nuli;
    // What the save of the catalogue editor keeps true.
    if (tipo == 0 || tipo == 1 || tipo == 2 || tipo == 40) {
      EXPECT_EQ(q.campo("FORM").toInt(), 0) << nuli;
    }
    if (tipo >= 30) {
      EXPECT_EQ(q.campo("GENE").toInt(), 0) << nuli;
    }
    for (const char *k : {"DESI", "FICH", "CONS"})
      EXPECT_TRUE(q.campo(k).toInt() == 0 || q.campo(k).toInt() == -1) << nuli << k;
  }
}

TEST(DatosDemo, LosCodigosNombranEntradasDelGrupoDelTipo) {
  BaseDemo b;
  // Genre group that each document type uses.
  const char *sql =
      "SELECT l.NULI FROM LIBROS l WHERE l.GENE <> 0 AND NOT EXISTS (SELECT 1 FROM GENECINE g "
      "WHERE g.NUGE = l.GENE AND g.TIPO = CASE WHEN l.TIPO IN (0, 2) THEN 2 WHEN l.TIPO = 1 "
      "THEN 4 WHEN l.TIPO = 10 THEN 1 ELSE 3 END)";
  EXPECT_EQ(numeros(b.c, sql), QList<qint64>{});
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE TIPO IN (0, 1, 2, 10, 20, 21) AND "
                        "GENE = 0"),
            0);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE IDIO = 0 OR PUBL = 0"), 0);
  // Each non-zero code must exist in its lookup table; %1 fills both places where the column is
  // named.
  for (auto [campo, tabla, codigo] : {std::tuple{"FORM", "FORMATOS", "NUFO"},
                                      {"IDIO", "IDIOMAS", "NUID"},
                                      {"PUBL", "CALIFICACION", "NUCA"}})
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) FROM LIBROS WHERE %1 <> 0 AND %1 NOT "
                                         "IN (SELECT %3 FROM %2)")
                              .arg(campo, tabla, codigo)),
              0)
        << campo;
  // At least one film carries a format, so the FORM check above is not passing only on zeros.
  EXPECT_GT(contar(b.c, "SELECT count(*) FROM LIBROS WHERE TIPO = 10 AND FORM <> 0"), 0);
}

// Without the initial data the 18 documents still load, but the sum of their four codes is 0 in
// every row.
TEST(DatosDemo, SinDatosInicialesLosCodigosQuedanACero) {
  prueba::BaseMigrada b;
  datos::cargarDatosDemo(b.c, kHoy);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS"), 18);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE GENE + FORM + IDIO + PUBL <> 0"), 0);
}

TEST(DatosDemo, CadaTextoCabeEnSuCampo) {
  BaseDemo b;
  int comprobados = 0;
  for (const QString &t : prueba::tablas(b.c, "main"))
    for (const prueba::Columna &k : prueba::columnas(b.c, "main", t)) {
      // A negative size stops the test for a column the size table does not know; 0 means there is
      // no length to check.
      const int n = datos::tamanoCampo(t, k.nombre);
      ASSERT_GE(n, 0) << t.toStdString() << '.' << k.nombre.toStdString();
      if (n == 0)
        continue;
      ++comprobados;
      for (db::Consulta q =
               b.c.consulta(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(k.nombre, t));
           !q.Eof(); q.MoveNext())
        EXPECT_LE(q.campo(0).toString().size(), n)
            << t.toStdString() << '.' << k.nombre.toStdString() << ": "
            << q.campo(0).toString().toStdString();
    }
  // Guards against the loop passing by checking almost nothing.
  EXPECT_GT(comprobados, 50);
}

TEST(DatosDemo, PrestamosVencenAlrededorDeHoyEnOrdenDeRegistro) {
  BaseDemo b;
  // Walking loans in AlumNuli order, the k-th one (from 0) is due on kHoy plus k-1 days:
  // yesterday, today, tomorrow and so on.
  db::Tabla t(b.c, "ALUMNOS");
  t.setIndex("AlumNuli");
  t.MoveFirst();
  int k = 0;
  for (; !t.Eof(); t.MoveNext(), ++k) {
    const QDate fede = db::fecha(t.campo("FEDE")), fepe = db::fecha(t.campo("FEPE"));
    EXPECT_EQ(fede, kHoy.addDays(k - 1)) << t.campo("NULI").toInt();
    EXPECT_TRUE(fepe.isValid());
    EXPECT_LT(fepe, fede);
    EXPECT_LE(fepe, kHoy);
  }
  EXPECT_GE(k, 3);
  EXPECT_LE(k, 6);
  // A loan's document is not also marked as a wanted one the library lacks.
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM ALUMNOS a JOIN LIBROS l USING (NULI) WHERE l.DESI "
                        "<> 0"),
            0);
}

TEST(DatosDemo, SociosConFechasValidas) {
  BaseDemo b;
  for (db::Consulta q = b.c.consulta("SELECT * FROM SOCIOS"); !q.Eof(); q.MoveNext()) {
    const int n = q.campo("NUSO").toInt();
    EXPECT_LE(db::fecha(q.campo("ALTA")), kHoy) << n;
    EXPECT_GT(db::fecha(q.campo("BAJA")), kHoy) << n << ": socio en vigor";
    EXPECT_LT(db::fecha(q.campo("NCTO")), kHoy.addYears(-5)) << n;
    EXPECT_TRUE(q.campo("SANC").isNull()) << n;
    EXPECT_TRUE(q.campo("VARO").toString() == "S" || q.campo("VARO").toString() == "N") << n;
    EXPECT_FALSE(q.campo("APEL").toString().isEmpty()) << n;
  }
  EXPECT_GT(contar(b.c, "SELECT count(*) FROM SOCIOS WHERE VARO = 'S'"), 0);
  EXPECT_GT(contar(b.c, "SELECT count(*) FROM SOCIOS WHERE VARO = 'N'"), 0);
  EXPECT_GT(contar(b.c, "SELECT count(*) FROM SOCIOS WHERE USARE = -1 AND EMAIL <> ''"), 0);
}

TEST(DatosDemo, LosCursoresEncuentranLaMuestraPorSusIndices) {
  BaseDemo b;
  db::Tabla libros(b.c, "LIBROS");
  // Seek "=" on the Registro index finds document 6, MoveLast reaches 23, and 24 lies past the
  // range, so NoMatch is set.
  libros.setIndex("Registro");
  libros.Seek("=", 6);
  ASSERT_FALSE(libros.NoMatch());
  EXPECT_EQ(libros.campo("TITU").toString(), "Platero y yo");
  libros.MoveLast();
  EXPECT_EQ(libros.campo("NULI").toInt(), 23);
  libros.Seek("=", 24);
  EXPECT_TRUE(libros.NoMatch());

  libros.setIndex("Titulos");
  // A prefix in capitals with an empty second key part is expected to land on "La casa de Bernarda
  // Alba", though the stored title's case differs.
  libros.Seek(">=", QVariantList{QStringLiteral("LA CASA"), QString()});
  ASSERT_FALSE(libros.NoMatch());
  EXPECT_TRUE(libros.campo("TITU").toString().startsWith("La casa de Bernarda Alba"));

  // The table is opened as "Referenc" while the queries above name it REFERENC.
  db::Tabla refe(b.c, "Referenc");
  refe.setIndex("RefeNure");
  refe.Seek("=", 27);
  EXPECT_FALSE(refe.NoMatch());
  db::Tabla socios(b.c, "SOCIOS");
  socios.setIndex("SociNuso");
  socios.Seek("=", 5);
  EXPECT_FALSE(socios.NoMatch());
  socios.setIndex("SociAlfa");
  // As with titles, a lower-case prefix is expected to reach "Moreno Díaz".
  socios.Seek(">=", QVariantList{QStringLiteral("moreno"), QString()});
  ASSERT_FALSE(socios.NoMatch());
  EXPECT_EQ(socios.campo("APEL").toString(), "Moreno Díaz");
}
