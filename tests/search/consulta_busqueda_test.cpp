// The consultation's search by tab: what each criterion finds, in which
// order, with which on-loan marks, and the hit marks it leaves.
#include "search/consulta_busqueda.h"

#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"
#include "support/app_temporal.h"
#include "textos_al_azar.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sqlite3.h>

using consulta::Fila;
using consulta::Pestana;

namespace {

struct Documento {
  qint64 nuli;
  int tipo;
  const char *titu, *auto_, *nuco, *adap;
  int publ;
};

// About twenty documents: spellings of one author, classes sharing a prefix,
// registration numbers 1, 10, 11, 12 and 30 with none from 2 to 9, ratings
// 8, 12 and 501.
const Documento kCatalogo[] = {
    {1, 0, "Cien años de soledad", "García Márquez, Gabriel", "821.134.2", "N", 8},
    {10, 0, "Romancero gitano", "GARCIA LORCA, Federico", "821.134.2-1", "N", 12},
    {11, 10, "Bodas de sangre", "Garcia", "791", "S", 501},
    {12, 20, "Canción triste", "Garza, Ana", "78", "s", 8},
    {30, 0, "El árbol", "Gárcia", "82", "", 8},
    {31, 0, "Ñandúes", "Peña, Luis", "82-3", "N", 1},
    {32, 0, "Nubes", "Pena, Luis", "(460)", "N", 1},
    {33, 0, "Animales 50%", "Pérez_Gil", "5", "N", 1},
    {34, 0, "Anís*", "Ruiz, Marta", "5*1", "N", 1},
    {35, 0, "Sin autor", "", "", "N", 1},
    {36, 21, "Música popular", "Varios", "78", "N", 1},
    {37, 0, "Zoo", "Álvarez, Eva", "59", "N", 1},
    {38, 10, "Animales de granja", "Álvarez, Eva", "5", "N", 1},
    {39, 0, "animales marinos", "Ávila", "59", "N", 1},
};

class ConsultaBusqueda : public ::testing::Test {
protected:
  ConsultaBusqueda() : a_(prueba::OpcionesApp{.demo = false}), c(a_.app().conexion()) {
    for (const Documento &d : kCatalogo)
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO, ADAP, PUBL) VALUES (?, ?, ?, "
                "?, ?, ?, ?)",
                {d.nuli, d.tipo, QString::fromUtf8(d.titu), QString::fromUtf8(d.auto_),
                 QString::fromUtf8(d.nuco), QString::fromUtf8(d.adap), d.publ});
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE) VALUES (1, 10, '2024-03-01', "
              "'2024-03-15')");
    c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (7, 'Poesía')");
    // Link order is not number order; 999 is a link to a document that is gone.
    for (int n : {32, 10, 999, 1})
      c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (?, 7)", {n});
  }
  QList<qint64> numeros(Pestana p, const QString &criterio) {
    QList<qint64> r;
    for (const Fila &f : consulta::buscar(c, p, criterio))
      r << f.registro;
    return r;
  }
  QList<qint64> marcados() {
    QList<qint64> r;
    for (const QVariantList &v :
         c.consulta("SELECT NULI FROM LIBROS WHERE CONS = -1 ORDER BY NULI").todas())
      r << v.value(0).toLongLong();
    return r;
  }

  prueba::AppTemporal a_;
  db::Conexion &c;
};

struct Caso {
  Pestana pestana;
  const char *criterio;
  QList<qint64> esperados; // in the grid's order
};

const Caso kCasos[] = {
    // Every spelling of the prefix, in author order, then title.
    {Pestana::Autores, "garcia", {11, 30, 10, 1}}, // "Gárcia" is shorter than "GARCIA L"
    {Pestana::Autores, "GARCÍA M", {1}},
    {Pestana::Autores, "pena", {32}}, // ñ is a letter of its own
    {Pestana::Autores, "peña", {31}},
    {Pestana::Autores, "alvarez, eva", {38, 37}},
    // Wildcards are ordinary characters.
    {Pestana::Autores, "p%", {}},
    {Pestana::Autores, "pérez_", {33}},
    {Pestana::Titulos, "anis*", {34}},
    {Pestana::Titulos, "animales 5", {33}},
    {Pestana::Titulos, "a?", {}},
    // Type letter code first ("C" before "L"), then title.
    {Pestana::Titulos, "animales", {38, 33, 39}},
    {Pestana::CDU, "821", {1, 10}},
    {Pestana::CDU, "5", {38, 33, 39, 34, 37}},
    {Pestana::CDU, "(4", {32}},
    // An empty criterion lists every document with a value.
    {Pestana::Titulos, "", {38, 11, 33, 39, 34, 1, 30, 32, 31, 10, 35, 37, 12, 36}},
    {Pestana::CDU, "", {38, 11, 33, 39, 34, 1, 30, 32, 31, 10, 37, 12, 36}},
    {Pestana::Materia, "78", {12, 36}},
    {Pestana::Materia, "821", {}},
    // Registration numbers: the number, then the following ones that begin with it.
    {Pestana::Registro, "1", {1, 10, 11, 12}},
    {Pestana::Registro, "10", {10}},
    {Pestana::Registro, "30", {30}},
    {Pestana::Registro, "3", {}}, // 3 itself is not in the catalogue
    {Pestana::Registro, "0123", {}},
    {Pestana::Registro, "2", {}},
    {Pestana::Registro, "abc", {}},
    // Rating 8 only, not 12 nor 501 after it.
    {Pestana::Publico, "8", {1, 30, 12}},
    {Pestana::Tipo, "10", {38, 11}},
    {Pestana::Tipo, "0", {33, 39, 34, 1, 30, 32, 31, 10, 35, 37}}, // ñ after n
    {Pestana::Adaptadas, "S", {11, 12}},
    // Link order; the dangling link adds no row.
    {Pestana::Referencia, "7", {32, 10, 1}},
    {Pestana::Referencia, "8", {}},
    // A code beyond any whole number finds nothing (checked by the UBSan build).
    {Pestana::Publico, "100000000000000000000", {}},
    {Pestana::Tipo, "100000000000000000000", {}},
    {Pestana::Registro, "100000000000000000000", {}},
    {Pestana::Referencia, "100000000000000000000", {}},
};

} // namespace

TEST_F(ConsultaBusqueda, CadaPestanaHallaSusDocumentosEnSuOrdenYLosMarca) {
  for (const Caso &k : kCasos) {
    SCOPED_TRACE(testing::Message() << int(k.pestana) << " «" << k.criterio << "»");
    EXPECT_EQ(numeros(k.pestana, QString::fromUtf8(k.criterio)), k.esperados);
    QList<qint64> ordenados = k.esperados;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(marcados(), ordenados) << "exactly the listed documents are marked";
  }
}

TEST_F(ConsultaBusqueda, CadaFilaLlevaSuMarcaDePrestadoTipoTituloYAutor) {
  const QList<Fila> f = consulta::buscar(c, Pestana::Registro, "1");
  ASSERT_EQ(f.size(), 4);
  EXPECT_FALSE(f[0].prestado);
  EXPECT_TRUE(f[1].prestado); // 10 is on loan
  EXPECT_EQ(f[1].tipo, "L");
  EXPECT_EQ(f[1].titulo, "Romancero gitano");
  EXPECT_EQ(f[1].autor, "GARCIA LORCA, Federico");
  EXPECT_EQ(f[2].tipo, "C");
  EXPECT_EQ(f[3].tipo, "MC");
  c.Execute("UPDATE LIBROS SET TITU = NULL, AUTO = NULL WHERE NULI = 12");
  const QList<Fila> g = consulta::buscar(c, Pestana::Registro, "12");
  ASSERT_EQ(g.size(), 1);
  EXPECT_TRUE(g[0].titulo.isEmpty());
  EXPECT_TRUE(g[0].autor.isEmpty());
}

TEST_F(ConsultaBusqueda, UnFalloAlMarcarConservaLasMarcasAnteriores) {
  consulta::buscar(c, Pestana::Materia, "78");
  ASSERT_EQ(marcados(), (QList<qint64>{12, 36}));
  c.Execute("CREATE TEMP TRIGGER falla BEFORE UPDATE OF CONS ON LIBROS WHEN NEW.NULI = 10 "
            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  EXPECT_THROW(consulta::buscar(c, Pestana::CDU, "821"), db::Error);
  EXPECT_EQ(marcados(), (QList<qint64>{12, 36}));
}

// The typed-prefix tabs read their hits through the folded copies' indexes,
// then each document by its number, never the whole catalogue: each statement
// the search runs is planned here.
TEST_F(ConsultaBusqueda, LasPestanasDePrefijoLeenPorSuIndicePlegado) {
  QStringList planes;
  sqlite3_trace_v2(
      c.nativa(), SQLITE_TRACE_STMT,
      [](unsigned, void *ctx, void *p, void *) {
        auto *st = static_cast<sqlite3_stmt *>(p);
        const QString sql = QString::fromUtf8(sqlite3_sql(st));
        if (sql.startsWith("SELECT LIBROS.NULI"))
          static_cast<QStringList *>(ctx)->append(sql);
        return 0;
      },
      &planes);
  for (Pestana p : {Pestana::Autores, Pestana::Titulos, Pestana::CDU})
    consulta::buscar(c, p, "gar");
  sqlite3_trace_v2(c.nativa(), 0, nullptr, nullptr);
  ASSERT_EQ(planes.size(), 3);
  const char *indices[] = {"PlegAutores", "PlegTitulos", "PlegMaterias"};
  for (int i = 0; i < 3; ++i) {
    QString plan;
    for (const QVariantList &v :
         c.consulta("EXPLAIN QUERY PLAN " + planes[i], {QStringLiteral("gar")}).todas())
      plan += v.value(3).toString() + ' ';
    EXPECT_TRUE(plan.contains(indices[i])) << plan.toStdString();
    EXPECT_TRUE(plan.contains("TABLE LIBROS USING INDEX Registro")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("SCAN TABLE LIBROS")) << plan.toStdString();
  }
}

// The grid is sorted in memory: over many titles and authors that differ in
// accents, case or ñ alone, repeat, or are NULL, each tab must give what the
// engine's ORDER BY gave (then type and title for the tabs that sort so),
// ties by registration number and not by order of entry.
TEST(ConsultaBusquedaAlAzar, CadaPestanaEnElOrdenDelMotor) {
  prueba::AppTemporal a{prueba::OpcionesApp{.demo = false}};
  db::Conexion &c = a.app().conexion();
  const QStringList piezas{"a", "A", "á", "Á", "n", "N", "ñ", "Ñ", "o", "ó", "É", " "};
  std::mt19937 g(46);
  auto texto = [&] { return prueba::textoAlAzar(g, piezas, 10); };
  std::vector<int> numeros(500);
  std::iota(numeros.begin(), numeros.end(), 1);
  std::shuffle(numeros.begin(), numeros.end(), g);
  c.BeginTrans();
  for (int n : numeros)
    c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO, PUBL) VALUES (?, ?, ?, ?, ?, 1)",
              {n, int(g() % 2) * 10, texto(), texto(), texto()});
  c.CommitTrans();
  auto delMotor = [&c](const QString &donde, const char *orden, bool porTipo) {
    QList<Fila> r;
    for (db::Consulta q = c.consulta("SELECT NULI, TIPO, TITU, AUTO, 0 FROM LIBROS WHERE " + donde +
                                     " ORDER BY " + orden);
         !q.Eof(); q.MoveNext())
      r << busqueda::filaResultado(q);
    if (porTipo)
      std::stable_sort(r.begin(), r.end(), [](const Fila &x, const Fila &y) {
        if (x.tipo != y.tipo)
          return x.tipo < y.tipo;
        return db::compararIdioma(x.titulo.toStdString(), y.titulo.toStdString()) < 0;
      });
    QList<qint64> n;
    for (const Fila &f : r)
      n << f.registro;
    return n;
  };
  auto nuestros = [&c](Pestana p, const QString &criterio) {
    QList<qint64> n;
    for (const Fila &f : consulta::buscar(c, p, criterio))
      n << f.registro;
    return n;
  };
  EXPECT_EQ(nuestros(Pestana::Autores, ""), delMotor("AUTO <> ''", "AUTO, TITU, NULI", false));
  EXPECT_EQ(nuestros(Pestana::Titulos, ""), delMotor("TITU <> ''", "TITU, NULI", true));
  EXPECT_EQ(nuestros(Pestana::CDU, ""), delMotor("NUCO <> ''", "NUCO, TITU, NULI", true));
  EXPECT_EQ(nuestros(Pestana::Tipo, "10"), delMotor("TIPO = 10", "TITU, NULI", false));
  EXPECT_EQ(nuestros(Pestana::Publico, "1"), delMotor("PUBL = 1", "TITU, NULI", true));
}

// Whatever mark a document had, the search leaves -1 on what it lists and 0
// on the others that had one: a document whose field is NULL, for which the
// tab's condition is neither true nor false, included.
TEST_F(ConsultaBusqueda, LasMarcasQuedanLasDeLaPestanaSeaCualSeaLaAnterior) {
  c.Execute("UPDATE LIBROS SET TIPO = NULL WHERE NULI = 35");
  for (const QVariant &marca : {QVariant(0), QVariant(-1), QVariant(7)}) {
    SCOPED_TRACE(marca.toString().toStdString());
    c.Execute("UPDATE LIBROS SET CONS = ?", {marca});
    ASSERT_EQ(numeros(Pestana::Tipo, "10"), (QList<qint64>{38, 11}));
    EXPECT_EQ(marcados(), (QList<qint64>{11, 38}));
    EXPECT_EQ(c.escalar("SELECT count(*) FROM LIBROS WHERE CONS <> -1 AND CONS <> 0").toInt(), 0);
  }
}

// Searching again writes only the marks that change: none when the tab finds
// the same documents, only the dropped ones when it finds fewer.
TEST_F(ConsultaBusqueda, RepetirOAcotarSoloEscribeLasMarcasQueCambian) {
  ASSERT_EQ(numeros(Pestana::Autores, "garcia"), (QList<qint64>{11, 30, 10, 1}));
  c.Execute("CREATE TEMP TABLE ESCRITAS (NULI)");
  c.Execute("CREATE TEMP TRIGGER escrita AFTER UPDATE OF CONS ON LIBROS "
            "BEGIN INSERT INTO ESCRITAS VALUES (NEW.NULI); END");
  auto escritas = [&](Pestana p, const char *criterio) {
    c.Execute("DELETE FROM ESCRITAS");
    consulta::buscar(c, p, QString::fromUtf8(criterio));
    QList<qint64> n;
    for (const QVariantList &f : c.consulta("SELECT NULI FROM ESCRITAS ORDER BY NULI").todas())
      n << f[0].toLongLong();
    return n;
  };
  EXPECT_EQ(escritas(Pestana::Autores, "garcia"), QList<qint64>{});
  EXPECT_EQ(escritas(Pestana::Autores, "garcía m"), (QList<qint64>{10, 11, 30}));
  EXPECT_EQ(marcados(), (QList<qint64>{1}));
}
