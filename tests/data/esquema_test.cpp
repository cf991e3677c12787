#include "base_datos.h"
#include "data/esquema.h"
#include "platform/db/tabla.h"
#include "platform/db/texto_sql.h"
#include "support/texto_motor.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

using prueba::BaseMigrada;
using prueba::BaseTemporal;
using prueba::contar;

namespace {

// Every table of both files with its columns in order, written out by hand:
// a name spelled differently in the schema fails here.
struct TablaEsperada {
  const char *esquema, *tabla, *columnas;
};
const TablaEsperada kTablas[] = {
    {"main", "LIBROS",
     "NULI TIPO TITU TIT1 AUTO AUT1 AUT2 TORI ADAP TRAD ISBN SOLI SIGL NUCO LETI VALO CIUD EDIT "
     "ANOP EDIC VOLU PAGI TAMA COLE OBSE UBIC NOTA FOTO FORM IDIO PUBL GENE DESI FICH CONS IdLIBR"},
    {"main", "PLEGADOS", "NULI AUTO TITU NUCO"},
    {"main", "CONTENIDO", "NULI CONTMEMO"},
    {"main", "ADAPTACIONES", "NULI TITU AUTO"},
    {"main", "CL_REFE", "NULI NURE"},
    {"main", "REFERENC", "NURE REFE"},
    {"main", "GENECINE", "TIPO NUGE NOMB IdGene"},
    {"main", "FORMATOS", "NUFO NOMB IdFORM"},
    {"main", "IDIOMAS", "NUID NOMB IdIDIO"},
    {"main", "CALIFICACION", "NUCA NOMB IdCALI"},
    {"main", "CDU", "NUCO MATE"},
    {"main", "Catalan", "NUCO MATE"},
    {"main", "Gallego", "NUCO MATE"},
    {"main", "Vasco", "NUCO MATE"},
    {"main", "CURSOS", "OCUP SIN NUCU"},
    {"main", "SOCIOS",
     "NUSO NOMB APEL DIRE CODI TELE OBSE EMAIL ALTA BAJA NCTO SANC VARO USARE CARN ADUL IdSOCI"},
    {"main", "ALUMNOS", "NUSO NULI FEPE FEDE CURS"},
    {"main", "ARCHPRES", "NULI NUSO CURS FEPE FEDE"},
    {"main", "RESERVAS", "NUSO NULI FEDE CURS"},
    {"main", "MODELOS", "NUMO RESU TIPO PAR1 PAR2 FIRM FECH IdMODE"},
    {"main", "ESTPREST",
     "NULI NUSO SOLI CURS AUTO AUT1 TITU TIT1 NOMB APEL DIRE CODI USARE PAR1 PAR2"},
    {"main", "E_ANUAL",
     "MES NMES HOMB MUJE NINO NINA LIBR CINE MUSI FOTO MULT LITE HUMA CIEN OTRO"},
};

// Every index by the name the windows set, with its columns and whether the
// file refuses a repeated key.
struct IndiceEsperado {
  const char *esquema, *tabla, *indice, *columnas;
  bool unico;
};
const IndiceEsperado kIndices[] = {
    {"main", "LIBROS", "Registro", "NULI", true},
    {"main", "LIBROS", "Titulos", "TITU AUTO", false},
    {"main", "LIBROS", "Autores", "AUTO TITU", false},
    {"main", "LIBROS", "Materias", "NUCO TITU", false},
    {"main", "LIBROS", "Tipo", "TIPO TITU", false},
    {"main", "LIBROS", "Adaptacion", "ADAP TITU", false},
    {"main", "LIBROS", "Publico", "PUBL TITU", false},
    {"main", "LIBROS", "MarcasConsulta", "CONS", false},
    {"main", "LIBROS", "MarcasImpresion", "FICH", false},
    {"main", "LIBROS", "BuscaTITU", "TITU", false},
    {"main", "LIBROS", "BuscaTIT1", "TIT1", false},
    {"main", "LIBROS", "BuscaTORI", "TORI", false},
    {"main", "LIBROS", "BuscaAUTO", "AUTO", false},
    {"main", "LIBROS", "BuscaAUT1", "AUT1", false},
    {"main", "LIBROS", "BuscaAUT2", "AUT2", false},
    {"main", "LIBROS", "BuscaTRAD", "TRAD", false},
    {"main", "LIBROS", "BuscaEDIT", "EDIT", false},
    {"main", "LIBROS", "BuscaNUCO", "NUCO", false},
    {"main", "LIBROS", "BuscaISBN", "ISBN", false},
    {"main", "LIBROS", "BuscaVALO", "VALO", false},
    {"main", "LIBROS", "BuscaNOTA", "NOTA", false},
    {"main", "LIBROS", "BuscaUBIC", "UBIC", false},
    {"main", "PLEGADOS", "PlegAutores", "AUTO", false},
    {"main", "PLEGADOS", "PlegTitulos", "TITU", false},
    {"main", "PLEGADOS", "PlegMaterias", "NUCO", false},
    // An expression index: "expr" stands for the column; the members' test of
    // the folded search checks what it indexes.
    {"main", "SOCIOS", "SociosPlegados", "expr", false},
    {"main", "CONTENIDO", "ContNuli", "NULI", true},
    {"main", "ADAPTACIONES", "AdapNuli", "NULI", true},
    {"main", "CL_REFE", "CLNuli", "NULI NURE", true},
    {"main", "CL_REFE", "CL_REFENULI", "NULI", false},
    {"main", "CL_REFE", "CLNure", "NURE", false},
    {"main", "REFERENC", "RefeNure", "NURE", true},
    {"main", "REFERENC", "RefeRefe", "REFE", false},
    {"main", "GENECINE", "CineNuGe", "NUGE", false},
    {"main", "GENECINE", "CineNomb", "NOMB", false},
    {"main", "FORMATOS", "FormNufo", "NUFO", false},
    {"main", "FORMATOS", "FormNomb", "NOMB", false},
    {"main", "IDIOMAS", "IdioNuid", "NUID", false},
    {"main", "IDIOMAS", "IdioNomb", "NOMB", false},
    {"main", "CALIFICACION", "CaliNuca", "NUCA", false},
    {"main", "CALIFICACION", "CaliNomb", "NOMB", false},
    {"main", "CDU", "CastNUCO", "NUCO", false},
    {"main", "CDU", "CastMATE", "MATE", false},
    {"main", "Catalan", "CataNUCO", "NUCO", false},
    {"main", "Catalan", "CataMATE", "MATE", false},
    {"main", "Gallego", "GallNUCO", "NUCO", false},
    {"main", "Gallego", "GallMATE", "MATE", false},
    {"main", "Vasco", "VascNUCO", "NUCO", false},
    {"main", "Vasco", "VascMATE", "MATE", false},
    {"main", "CURSOS", "CursCurs", "OCUP", false},
    {"main", "SOCIOS", "SociNuso", "NUSO", true},
    {"main", "SOCIOS", "SociAlfa", "APEL NOMB", false},
    {"main", "ALUMNOS", "AlumNuli", "NULI", true},
    {"main", "ALUMNOS", "AlumNuso", "NUSO", false},
    {"main", "ALUMNOS", "AlumCurs", "CURS", false},
    {"main", "ARCHPRES", "ArchNUli", "NULI", false},
    {"main", "ARCHPRES", "ArchNUSO", "NUSO", false},
    {"main", "RESERVAS", "ReseNuli", "NULI", false},
    {"main", "MODELOS", "ModeNuMo", "NUMO", true},
    {"main", "MODELOS", "ModeResu", "RESU", false},
    {"main", "E_ANUAL", "Mes", "MES", true},
    {"usuarios", "USUARIOS", "Usuario", "Usuario", true},
};

QStringList lista(const char *s) {
  return QString::fromLatin1(s).split(' ', Qt::SkipEmptyParts);
}

QString volcado(db::Conexion &c) {
  QStringList r;
  for (const char *esq : {"main", "usuarios"}) {
    db::Consulta q = c.consulta(
        QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master ORDER BY name").arg(esq));
    for (; !q.Eof(); q.MoveNext())
      r << q.campo(0).toString() + ' ' + q.campo(1).toString() + ' ' + q.campo(2).toString();
  }
  return r.join('\n');
}

} // namespace

TEST(Esquema, ArchivoNuevoLlegaALaVersionActualConCadaTablaYSusColumnas) {
  BaseTemporal b;
  EXPECT_EQ(contar(b.c, "PRAGMA main.user_version"), 0);
  datos::migrar(b.c);
  EXPECT_GE(datos::versionActual(), 1);
  EXPECT_EQ(contar(b.c, "PRAGMA main.user_version"), datos::versionActual());
  EXPECT_EQ(contar(b.c, "PRAGMA usuarios.user_version"), datos::versionActual());

  QStringList esperadas;
  for (const TablaEsperada &t : kTablas) {
    esperadas << t.tabla;
    EXPECT_EQ(prueba::nombres(prueba::columnas(b.c, t.esquema, t.tabla)), lista(t.columnas))
        << t.tabla;
  }
  esperadas.sort();
  QStringList reales = prueba::tablas(b.c, "main");
  EXPECT_EQ(reales, esperadas) << "tablas de más o de menos en QNT.MDB";
  EXPECT_EQ(prueba::tablas(b.c, "usuarios"), QStringList{"USUARIOS"});
}

// The indexes a search walks keep their texts in byte order: a listing
// ordered by the column, or a lookup of one value, goes on using the index it
// used before them, with its order of ties.
TEST(Esquema, LosIndicesQueRecorreLaBusquedaNoOrdenanNiHallanUnValor) {
  BaseMigrada b;
  for (const IndiceEsperado &e : kIndices) {
    const QString indice = QString::fromLatin1(e.indice);
    if (!indice.startsWith(QLatin1String("Busca")))
      continue;
    for (const QString &sql : {QStringLiteral("SELECT * FROM LIBROS ORDER BY %1"),
                               QStringLiteral("SELECT * FROM LIBROS WHERE %1 = 'x'")}) {
      QStringList plan;
      for (const QVariantList &v :
           b.c.consulta("EXPLAIN QUERY PLAN " + sql.arg(QLatin1String(e.columnas))).todas())
        plan << v.value(3).toString();
      EXPECT_FALSE(plan.join(' ').contains(indice)) << plan.join(" | ").toStdString();
    }
  }
}

TEST(Esquema, CadaIndiceConSuNombreSusColumnasYSuUnicidad) {
  BaseMigrada b;
  QMap<QString, QStringList> porEsquema;
  for (const IndiceEsperado &e : kIndices) {
    porEsquema[e.esquema] << QString::fromLatin1(e.indice);
    QStringList cols;
    db::Consulta q =
        b.c.consulta(QStringLiteral("PRAGMA %1.index_info(\"%2\")").arg(e.esquema, e.indice));
    for (; !q.Eof(); q.MoveNext())
      cols << (q.campo("cid").toInt() == -2 ? QStringLiteral("expr") : q.campo("name").toString());
    EXPECT_EQ(cols, lista(e.columnas)) << e.indice;
    QVariant unico;
    QString tabla;
    db::Consulta l =
        b.c.consulta(QStringLiteral("PRAGMA %1.index_list(\"%2\")").arg(e.esquema, e.tabla));
    for (; !l.Eof(); l.MoveNext())
      if (l.campo("name").toString() == e.indice)
        unico = l.campo("unique");
    ASSERT_TRUE(unico.isValid()) << e.indice << " no es un índice de " << e.tabla;
    EXPECT_EQ(unico.toInt() != 0, e.unico) << e.indice;
  }
  for (auto it = porEsquema.begin(); it != porEsquema.end(); ++it) {
    QStringList reales;
    db::Consulta q = b.c.consulta(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                                 "'index' AND name NOT LIKE 'sqlite*'")
                                      .arg(it.key()));
    for (; !q.Eof(); q.MoveNext())
      reales << q.campo(0).toString();
    reales.sort();
    QStringList esperados = it.value();
    esperados.sort();
    EXPECT_EQ(reales, esperados) << "índices de más o de menos en " << it.key().toStdString();
  }
}

TEST(Esquema, ElTamanoDeCadaCampoEsElQueDeclaraLaTabla) {
  BaseMigrada b;
  static const QRegularExpression conTamano(QStringLiteral("^TEXT\\((\\d+)\\)$"));
  int conSize = 0;
  for (const char *esq : {"main", "usuarios"})
    for (const QString &t : prueba::tablas(b.c, esq))
      for (const prueba::Columna &k : prueba::columnas(b.c, esq, t)) {
        auto m = conTamano.match(k.tipo);
        int declarado = m.hasMatch() ? m.captured(1).toInt() : 0;
        conSize += declarado > 0;
        EXPECT_EQ(datos::tamanoCampo(t, k.nombre), declarado)
            << t.toStdString() << '.' << k.nombre.toStdString() << ' ' << k.tipo.toStdString();
      }
  EXPECT_GT(conSize, 60);

  struct Caso {
    const char *tabla, *campo;
    int tamano;
  };
  const Caso casos[] = {
      {"LIBROS", "TITU", 125},      {"libros", "aut1", 160},     {"REFERENC", "REFE", 33},
      {"LIBROS", "NUCO", 33},       {"USUARIOS", "Usuario", 20}, {"USUARIOS", "Clave", 0},
      {"CONTENIDO", "CONTMEMO", 0}, {"LIBROS", "SOLI", 0},       {"LIBROS", "TITULO", -1},
      {"LIBRO", "TITU", -1},
  };
  for (const Caso &k : casos)
    EXPECT_EQ(datos::tamanoCampo(k.tabla, k.campo), k.tamano) << k.tabla << '.' << k.campo;

  const QString largo(40, QChar(u'á'));
  EXPECT_EQ(datos::recortar("REFERENC", "REFE", largo), largo.left(33));
  EXPECT_EQ(datos::recortar("CONTENIDO", "CONTMEMO", largo), largo);
  EXPECT_EQ(datos::recortar("LIBROS", "SIGL", "Cer"), "Cer");
}

// What a save stores of a field with a size is one line cut at a whole
// character: "Linea uno\ndos" was stored with its break and no search for
// "Linea uno dos" found it; half a character was stored as "?".
TEST(Esquema, UnTextoConTamanoSeGuardaEnUnaLineaYConLetrasEnteras) {
  const QString cara = QString::fromUtf16(u"\U0001F600");
  const struct {
    const char *campo;
    QString valor, guardado;
  } casos[] = {
      {"TITU", "Linea uno\ndos", "Linea uno dos"},
      {"TITU", "Linea\r\nuno\tdos", "Linea uno dos"},
      {"TITU", QString::fromUtf16(u"Linea\u202e\u200b uno\u0007"), "Linea uno"},
      {"COLE", QString(74, 'c') + cara + "d", QString(74, 'c') + cara},
      {"SIGL", "XY" + cara + "Z", "XY" + cara},
  };
  for (const auto &k : casos)
    EXPECT_EQ(datos::recortar("LIBROS", k.campo, k.valor), k.guardado) << k.campo;
  // A long text keeps its lines.
  EXPECT_EQ(datos::recortar("CONTENIDO", "CONTMEMO", "a\r\nb\tc"), "a\r\nb\tc");
}

TEST(Esquema, NombresYTitulosSinDistinguirMayusculasLetrasSNExactas) {
  BaseMigrada b;
  b.c.Execute("INSERT INTO LIBROS (NULI, TITU, ADAP) VALUES (1, 'Árbol de la ciencia', 's')");
  b.c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, CURS) VALUES (1, 1, '1º ESO A')");
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE TITU = 'ÁRBOL DE LA CIENCIA'"), 1);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE TITU = 'arbol de la ciencia'"), 0)
      << "los acentos cuentan";
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS WHERE ADAP = 'S'"), 0);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM ALUMNOS WHERE CURS = '1º eso a'"), 0);

  b.c.Execute("INSERT INTO usuarios.USUARIOS (Usuario) VALUES ('Bibliotecaria')");
  EXPECT_THROW(b.c.Execute("INSERT INTO usuarios.USUARIOS (Usuario) VALUES ('BIBLIOTECARIA')"),
               db::Error);
}

TEST(Esquema, ClavesUnicasRechazanElDuplicado) {
  BaseMigrada b;
  const char *pares[][2] = {
      {"INSERT INTO LIBROS (NULI) VALUES (7)", "registro"},
      {"INSERT INTO SOCIOS (NUSO) VALUES (7)", "socio"},
      {"INSERT INTO REFERENC (NURE, REFE) VALUES (7, 'x')", "referencia"},
      {"INSERT INTO ALUMNOS (NULI, NUSO) VALUES (7, 1)", "segundo préstamo"},
      {"INSERT INTO MODELOS (NUMO) VALUES (7)", "modelo"},
      {"INSERT INTO CL_REFE (NULI, NURE) VALUES (7, 1)", "enlace"},
  };
  for (auto &p : pares) {
    b.c.Execute(p[0]);
    EXPECT_THROW(b.c.Execute(p[0]), db::Error) << p[1];
  }
  // Not keys: a repeated reservation is the windows' business.
  b.c.Execute("INSERT INTO RESERVAS (NUSO, NULI) VALUES (1, 7)");
  EXPECT_NO_THROW(b.c.Execute("INSERT INTO RESERVAS (NUSO, NULI) VALUES (1, 7)"));
}

TEST(Esquema, ValoresPorDefectoDeUnaFilaNueva) {
  BaseMigrada b;
  b.c.Execute("INSERT INTO SOCIOS (NUSO) VALUES (1)");
  b.c.Execute("INSERT INTO LIBROS (NULI) VALUES (1)");
  db::Consulta s = b.c.consulta("SELECT CARN, USARE, ADUL, SANC, NOMB FROM SOCIOS");
  EXPECT_EQ(s.campo("CARN").toInt(), 0);
  EXPECT_EQ(s.campo("USARE").toInt(), 0);
  EXPECT_EQ(s.campo("ADUL").toInt(), 0);
  EXPECT_TRUE(s.campo("SANC").isNull()) << "nunca sancionado";
  EXPECT_EQ(s.campo("NOMB").toString(), "");
  db::Consulta l = b.c.consulta("SELECT FICH, DESI, CONS, ADAP, FORM, GENE, SOLI FROM LIBROS");
  for (const char *k : {"FICH", "DESI", "CONS", "FORM", "GENE"})
    EXPECT_EQ(l.campo(k).toInt(), 0) << k;
  EXPECT_EQ(l.campo("ADAP").toString(), "N");
  EXPECT_TRUE(l.campo("SOLI").isNull());
}

TEST(Esquema, NumeroAutomaticoNoSeRepiteTrasBorrarElUltimo) {
  // A lookup code is the automatic number + 500: a number given again would
  // give a deleted entry's code to a new one.
  BaseMigrada b;
  b.c.Execute("INSERT INTO FORMATOS (NOMB) VALUES ('A')");
  b.c.Execute("INSERT INTO FORMATOS (NOMB) VALUES ('B')");
  qint64 ultimo = b.c.ultimoRowid();
  b.c.Execute("DELETE FROM FORMATOS WHERE IdFORM = ?", {ultimo});
  b.c.Execute("INSERT INTO FORMATOS (NOMB) VALUES ('C')");
  EXPECT_GT(b.c.ultimoRowid(), ultimo);
}

// A document catalogued at one desk under the number of the last one, just
// deleted, took its rowid too, and an editor still open on the deleted one at
// another desk saved onto it; so did a letter model, and a user added again
// under the name of the last one. A file of version 8 keeps its rows under
// their rowids, with the indexes and triggers of each table.
TEST(Esquema, UnDocumentoSocioModeloOUsuarioBorradoNoDaSuFilaAlSiguienteTrasMigrar) {
  BaseTemporal b;
  datos::migrar(b.c, 8);
  const struct {
    const char *tabla, *clave, *alta;
  } casos[] = {
      {"LIBROS", "NULI", "INSERT INTO LIBROS (NULI, TITU) VALUES (?1, 'Árbol ' || ?1)"},
      {"SOCIOS", "NUSO", "INSERT INTO SOCIOS (NUSO, APEL) VALUES (?1, 'Peña ' || ?1)"},
      {"MODELOS", "NUMO", "INSERT INTO MODELOS (NUMO, RESU) VALUES (?1, 'Carta ' || ?1)"},
      {"usuarios.USUARIOS", "Usuario",
       "INSERT INTO usuarios.USUARIOS (Usuario, Clave) VALUES (?1, 'Begoña ' || ?1)"},
  };
  QMap<QString, QList<QVariantList>> antes;
  for (const auto &k : casos) {
    for (int n : {3, 1, 2})
      b.c.Execute(QString::fromUtf8(k.alta), {n});
    b.c.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 1").arg(k.tabla, k.clave));
    antes[k.tabla] =
        b.c.consulta(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(k.tabla)).todas();
  }
  datos::migrar(b.c);
  for (const auto &k : casos) {
    SCOPED_TRACE(k.tabla);
    const QString t = QString::fromLatin1(k.tabla), clave = QString::fromLatin1(k.clave);
    QList<QVariantList> ahora =
        b.c.consulta(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(t)).todas();
    for (QVariantList &f : ahora) {
      EXPECT_EQ(f.last(), f.first());
      f.removeLast();
    }
    EXPECT_EQ(ahora, antes[t]);
    const qint64 ultimo = contar(b.c, QStringLiteral("SELECT max(rowid) FROM %1").arg(t));
    b.c.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(t), {ultimo});
    b.c.Execute(QString::fromUtf8(k.alta), {2});
    EXPECT_GT(b.c.ultimoRowid(), ultimo);
    EXPECT_THROW(b.c.Execute(QString::fromUtf8(k.alta), {3}), db::Error);
    EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 2").arg(t, clave)), 1);
  }
  // The folded texts follow the documents again.
  QStringList plegados;
  for (const QVariantList &f :
       b.c.consulta("SELECT NULI, TITU FROM PLEGADOS ORDER BY NULI").todas())
    plegados << f[0].toString() + ' ' + f[1].toString();
  EXPECT_EQ(plegados, (QStringList{"2 arbol 2", "3 arbol 3"}));
}

// RESERVAS and ARCHPRES have no unique key, and the engine gives the highest
// rowid again once its row is deleted: a shared cursor on a deleted
// reservation or loan took the next one added for its own (seen: the same
// member's next reservation) and wrote over it.
TEST(Esquema, ElCursorDeUnaFilaBorradaNoTomaLaQueReusaSuRowid) {
  struct Caso {
    const char *tabla, *indice, *alta;
  } casos[] = {
      {"RESERVAS", "", "INSERT INTO RESERVAS (NUSO, NULI, FEDE) VALUES (99, 7, '2024-03-01')"},
      {"RESERVAS", "ReseNuli", "INSERT INTO RESERVAS (NUSO, NULI, FEDE) VALUES (98, 5, NULL)"},
      {"ARCHPRES", "", "INSERT INTO ARCHPRES (NULI, NUSO, FEPE) VALUES (7, 99, '2024-03-01')"},
      {"ARCHPRES", "ArchNUSO", "INSERT INTO ARCHPRES (NULI, NUSO, FEPE) VALUES (6, 99, NULL)"},
      {"ARCHPRES", "ArchNUli", "INSERT INTO ARCHPRES (NULI, NUSO, FEPE) VALUES (5, 98, NULL)"},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(std::string(caso.tabla) + " " + caso.indice);
    for (bool editando : {false, true}) {
      BaseMigrada b;
      const QString t = QLatin1String(caso.tabla);
      b.c.Execute(QStringLiteral("INSERT INTO %1 (NUSO, NULI) VALUES (1, 1), (99, 5)").arg(t));
      db::Tabla cursor(b.c, t);
      cursor.setIndex(QLatin1String(caso.indice));
      cursor.MoveLast();
      ASSERT_EQ(cursor.campo("NULI").toInt(), 5);
      const qint64 rowid = cursor.marcador();
      if (editando) {
        cursor.Edit();
        cursor.setCampo("FEDE", "2024-12-31");
      }
      b.c.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(t), {rowid});
      b.c.Execute(QLatin1String(caso.alta));
      ASSERT_EQ(b.c.ultimoRowid(), rowid); // the newcomer really has the rowid
      auto fila = [&] {
        QStringList r;
        for (const QVariant &v :
             b.c.consulta(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(t), {rowid})
                 .todas()
                 .value(0))
          r << v.toString();
        return r.join('|');
      };
      const QString nueva = fila();
      if (editando) {
        EXPECT_THROW(cursor.Update(), db::Error);
      } else {
        EXPECT_FALSE(cursor.hayActual());
        EXPECT_THROW(cursor.campo("NULI"), db::Error);
        EXPECT_THROW(cursor.Edit(), db::Error);
        EXPECT_THROW(cursor.Delete(), db::Error);
      }
      EXPECT_EQ(fila(), nueva);
      EXPECT_EQ(contar(b.c, QStringLiteral("SELECT count(*) FROM %1").arg(t)), 2);
    }
  }
}

TEST(Esquema, MigrarOtraVezNoCambiaNadaYConservaLasFilas) {
  BaseMigrada b;
  datos::cargarDatosIniciales(b.c);
  b.c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (1, 'Marianela')");
  b.c.Execute("INSERT INTO usuarios.USUARIOS (Usuario) VALUES ('IES')");
  const QString antes = volcado(b.c);
  const qint64 cdu = contar(b.c, "SELECT count(*) FROM CDU");

  datos::migrar(b.c);
  b.c.cerrar();
  b.abrir();
  datos::migrar(b.c);

  EXPECT_EQ(volcado(b.c), antes);
  EXPECT_EQ(contar(b.c, "PRAGMA main.user_version"), datos::versionActual());
  EXPECT_EQ(b.c.escalar("SELECT TITU FROM LIBROS WHERE NULI = 1").toString(), "Marianela");
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM usuarios.USUARIOS"), 1);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CDU"), cdu);
}

TEST(Esquema, SoloSeMigraElArchivoQueLoNecesita) {
  // A users file restored from an empty copy beside a main file in use.
  BaseMigrada b;
  b.c.Execute("INSERT INTO LIBROS (NULI) VALUES (1)");
  b.c.cerrar();
  ASSERT_TRUE(QFile::remove(b.usuarios()));
  b.abrir();
  EXPECT_EQ(contar(b.c, "PRAGMA usuarios.user_version"), 0);
  datos::migrar(b.c);
  EXPECT_EQ(contar(b.c, "PRAGMA usuarios.user_version"), datos::versionActual());
  EXPECT_EQ(prueba::tablas(b.c, "usuarios"), QStringList{"USUARIOS"});
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS"), 1);
}

TEST(Esquema, UnArchivoDeUnaVersionPosteriorSeRechazaSinTocarNada) {
  BaseTemporal b;
  b.c.Execute(QStringLiteral("PRAGMA usuarios.user_version = %1").arg(datos::versionActual() + 1));
  try {
    datos::migrar(b.c);
    FAIL() << "se esperaba un error";
  } catch (const db::Error &e) {
    EXPECT_EQ(e.codigo(), datos::VersionPosterior);
    EXPECT_TRUE(prueba::textoDelMotor(e).contains(b.usuarios()))
        << prueba::textoDelMotor(e).toStdString();
  }
  EXPECT_TRUE(prueba::tablas(b.c, "main").isEmpty());
  EXPECT_EQ(contar(b.c, "PRAGMA main.user_version"), 0);
}

TEST(Esquema, UnPasoQueFallaNoDejaNingunArchivoAMedias) {
  // The users part of the step fails after the main part ran: both files must
  // stay as they were.
  BaseTemporal b;
  b.c.Execute("CREATE TABLE usuarios.USUARIOS (x)");
  EXPECT_THROW(datos::migrar(b.c), db::Error);
  EXPECT_EQ(b.c.nivelTransaccion(), 0);
  b.c.cerrar();
  b.abrir();
  EXPECT_TRUE(prueba::tablas(b.c, "main").isEmpty());
  EXPECT_EQ(contar(b.c, "PRAGMA main.user_version"), 0);
  EXPECT_EQ(contar(b.c, "PRAGMA usuarios.user_version"), 0);
}

TEST(Esquema, EnlacesRepetidosDeUnArchivoVersion1QuedanEnUnaFilaYNoVuelven) {
  // A version-1 file: the look-up before each link left room for a repeated pair.
  BaseTemporal b;
  for (const QString &s : datos::esquema::principalV1())
    b.c.Execute(s);
  for (const QString &s : datos::esquema::usuariosV1())
    b.c.Execute(s);
  b.c.Execute("PRAGMA main.user_version = 1");
  b.c.Execute("PRAGMA usuarios.user_version = 1");
  for (const char *par : {"(7, 1)", "(7, 1)", "(7, 1)", "(7, 2)", "(8, 1)", "(8, 1)"})
    b.c.Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES %1").arg(par));

  datos::migrar(b.c);

  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CL_REFE"), 3);
  for (const auto &[nuli, nure] : {std::pair{7, 1}, {7, 2}, {8, 1}})
    EXPECT_EQ(
        contar(b.c, "SELECT count(*) FROM CL_REFE WHERE NULI = ?1 AND NURE = ?2", {nuli, nure}), 1)
        << nuli << "/" << nure;
  EXPECT_THROW(b.c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (7, 2)"), db::Error);
  EXPECT_NO_THROW(b.c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (7, 3)"));
}

// Files written while the collation still folded ñ to n keep their indexes in
// that order; under the new order a seek on them missed rows until the
// migration rebuilt them.
TEST(Esquema, IndicesDeNombresSeReconstruyenConLaEnieTrasLaN) {
  BaseTemporal b;
  // The former rule: ñ compares as n, and only after that as itself.
  auto antigua = [](void *, int na, const void *a, int nb, const void *bb) {
    auto plegar = [](const void *p, int n) {
      return QString::fromUtf8(static_cast<const char *>(p), n)
          .replace(QChar(0xF1), 'n')
          .replace(QChar(0xD1), 'N')
          .toUtf8()
          .toStdString();
    };
    int r = db::compararIdioma(plegar(a, na), plegar(bb, nb));
    return r != 0 ? r
                  : db::compararIdioma(std::string_view(static_cast<const char *>(a), size_t(na)),
                                       std::string_view(static_cast<const char *>(bb), size_t(nb)));
  };
  sqlite3_create_collation(b.c.nativa(), db::kColacion, SQLITE_UTF8, nullptr, antigua);
  for (const QString &s : datos::esquema::principalV1() + datos::esquema::usuariosV1())
    b.c.Execute(s);
  b.c.Execute("PRAGMA main.user_version = 1");
  b.c.Execute("PRAGMA usuarios.user_version = 1");
  QStringList nombres;
  for (char l = 'a'; l <= 'z'; ++l)
    nombres << QStringLiteral("n%1o").arg(l) << QString::fromUtf8("ñ%1o").arg(l);
  int n = 0;
  for (const QString &nombre : nombres) {
    b.c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?, ?)", {++n, nombre});
    b.c.Execute("INSERT INTO usuarios.USUARIOS (Usuario) VALUES (?)", {nombre});
  }
  b.abrir(); // the program's collation again

  auto hallados = [&] {
    int h = 0;
    for (const QString &nombre : nombres)
      h += contar(b.c, "SELECT count(*) FROM REFERENC WHERE REFE = ?", {nombre}) +
           contar(b.c, "SELECT count(*) FROM usuarios.USUARIOS WHERE Usuario = ?", {nombre});
    return h;
  };
  ASSERT_LT(hallados(), 2 * nombres.size()); // the fixture shows the fault
  datos::migrar(b.c);
  EXPECT_EQ(hallados(), 2 * nombres.size());
  EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
}

// The consultation searches author, title and class by a prefix that ignores
// case and accents: through the folded copies' indexes it seeks instead of
// reading every document, and finds every spelling of the prefix.
TEST(Esquema, LaBusquedaPlegadaPorPrefijoUsaSuIndiceYHallaCadaGrafia) {
  BaseMigrada b;
  int n = 0;
  for (const char *t :
       {"García Márquez", "GARCIA LORCA", "Garcia", "Garza", "Gárcia", "Peña", "Pena", "garcía"})
    b.c.Execute("INSERT INTO LIBROS (NULI, AUTO, TITU, NUCO) VALUES (?, ?, ?, ?)",
                {++n, QString::fromUtf8(t), QString::fromUtf8(t), QString::fromUtf8(t)});
  for (const char *campo : {"AUTO", "TITU", "NUCO"}) {
    const QString donde = QStringLiteral("%1 >= ?1 AND %1 < ?1 || char(1114111)").arg(campo);
    QStringList plan;
    db::Consulta q = b.c.consulta("EXPLAIN QUERY PLAN SELECT NULI FROM PLEGADOS WHERE " + donde,
                                  {db::plegado("garcia")});
    for (; !q.Eof(); q.MoveNext())
      plan << q.campo("detail").toString();
    EXPECT_TRUE(plan.join(' ').contains("USING COVERING INDEX"))
        << campo << ": " << plan.join(' ').toStdString();
    EXPECT_EQ(contar(b.c, "SELECT count(*) FROM PLEGADOS WHERE " + donde, {db::plegado("garcia")}),
              5)
        << campo;
    // ñ is a letter of its own: "pena" does not find "Peña".
    EXPECT_EQ(contar(b.c, "SELECT count(*) FROM PLEGADOS WHERE " + donde, {db::plegado("pena")}), 1)
        << campo;
  }
  EXPECT_EQ(b.c.escalar("SELECT plegado(NULL) IS NULL").toInt(), 1);
  EXPECT_EQ(b.c.escalar("SELECT plegado('Ñandú Árbol')").toString(), db::plegado("Ñandú Árbol"));
}

// The folded copies follow every way a document's texts change: a new
// document, an edited text, a new registration number, a deleted document,
// whatever conflict policy the statement has; a change of anything else
// leaves them alone.
TEST(Esquema, LosTextosPlegadosSiguenCadaCambioDeLosDocumentos) {
  BaseMigrada b;
  auto plegados = [&b] {
    QStringList r;
    for (const QVariantList &v :
         b.c.consulta("SELECT NULI, AUTO, TITU, NUCO FROM PLEGADOS ORDER BY NULI").todas())
      r << QStringLiteral("%1 %2|%3|%4")
               .arg(v[0].toString(), v[1].isNull() ? "-" : v[1].toString(),
                    v[2].isNull() ? "-" : v[2].toString(), v[3].isNull() ? "-" : v[3].toString());
    return r;
  };
  b.c.Execute(
      "INSERT INTO LIBROS (NULI, AUTO, TITU, NUCO) VALUES (1, 'Peña, Ána', 'Árbol', '82-3')");
  b.c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (2, 'ÉL')");
  b.c.Execute("INSERT INTO LIBROS (TITU) VALUES ('sin número')");
  EXPECT_EQ(plegados(), (QStringList{"1 peña, ana|arbol|82-3", "2 |el|"}));
  b.c.Execute("UPDATE LIBROS SET TITU = 'Óleo', AUTO = NULL WHERE NULI = 2");
  b.c.Execute("UPDATE LIBROS SET NULI = 5 WHERE NULI = 1");
  b.c.Execute("INSERT OR REPLACE INTO LIBROS (NULI, TITU) VALUES (5, 'Ñu')");
  EXPECT_EQ(plegados(), (QStringList{"2 -|oleo|", "5 |ñu|"}));
  b.c.Execute("UPDATE LIBROS SET NULI = 7 WHERE TITU = 'sin número'");
  b.c.Execute("DELETE FROM LIBROS WHERE NULI = 2");
  EXPECT_EQ(plegados(), (QStringList{"5 |ñu|", "7 |sin numero|"}));
  // The marks do not touch them: no trigger runs, no fold is called.
  int llamadas = 0;
  sqlite3_create_function(
      b.c.nativa(), "plegado", 1, SQLITE_UTF8, &llamadas,
      [](sqlite3_context *ctx, int, sqlite3_value **) {
        ++*static_cast<int *>(sqlite3_user_data(ctx));
        sqlite3_result_null(ctx);
      },
      nullptr, nullptr);
  b.c.Execute("UPDATE LIBROS SET CONS = -1, FICH = -1, TIPO = 3");
  EXPECT_EQ(llamadas, 0);
  EXPECT_EQ(plegados(), (QStringList{"5 |ñu|", "7 |sin numero|"}));
}

// Clearing the marks of a search or a printing reads only the marked rows.
TEST(Esquema, BorrarLasMarcasLeeSoloLasFilasMarcadas) {
  BaseMigrada b;
  for (const char *sql :
       {"UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0", "UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0",
        "SELECT count(*) FROM LIBROS WHERE FICH <> 0 AND FICH = -1"}) {
    QStringList plan;
    for (const QVariantList &v : b.c.consulta(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).todas())
      plan << v.value(3).toString();
    EXPECT_TRUE(plan.join(' ').contains(QRegularExpression("INDEX Marcas(Consulta|Impresion)")))
        << sql << ": " << plan.join(' ').toStdString();
  }
}

// A rebuilt file may come back without some of what the steps made: the
// folded copies, their triggers and the marks' indexes are made again and the
// copies filled from the documents, and what a later step dropped (the first
// folded indexes) stays dropped.
TEST(Esquema, CompletarElEsquemaRehaceLosTextosPlegadosYNoDevuelveLoQuitado) {
  BaseMigrada b;
  b.c.Execute("INSERT INTO LIBROS (NULI, AUTO, TITU, NUCO) VALUES (1, 'Peña', 'Árbol', '82')");
  b.c.Execute("INSERT INTO LIBROS (NULI, AUTO, TITU, NUCO) VALUES (2, 'Ruiz', 'Sol', '5')");
  b.c.Execute("DROP TABLE PLEGADOS");
  b.c.Execute("DROP TRIGGER PlegadosCambio");
  b.c.Execute("DROP INDEX MarcasConsulta");
  b.c.Execute("UPDATE LIBROS SET TITU = 'Luna' WHERE NULI = 2");
  datos::completarEsquema(b.c);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM sqlite_master WHERE name IN ('PLEGADOS', "
                        "'PlegAutores', 'PlegTitulos', 'PlegMaterias', 'PlegadosAlta', "
                        "'PlegadosCambio', 'PlegadosBaja', 'MarcasConsulta')"),
            8);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM sqlite_master WHERE name IN ('AutoresPlegados', "
                        "'TitulosPlegados', 'MateriasPlegadas')"),
            0);
  EXPECT_EQ(b.c.consulta("SELECT group_concat(NULI || ' ' || AUTO || ' ' || TITU || ' ' || NUCO, "
                         "'; ') FROM (SELECT * FROM PLEGADOS ORDER BY NULI)")
                .todas()
                .value(0)
                .value(0)
                .toString(),
            QString::fromUtf8("1 peña arbol 82; 2 ruiz luna 5"));
  b.c.Execute("UPDATE LIBROS SET TITU = 'Mar' WHERE NULI = 2");
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM PLEGADOS WHERE TITU = 'mar'"), 1);
}

// A repair puts back rows as their pages hold them: a document whose number
// is a text, a fraction or bytes (a row of another shape the search placed)
// stopped the steps after the repair with "datatype mismatch" as the folded
// texts were made again, once the rebuilt file had the name. The steps take
// whatever the rows hold: every document and link stays, the folded texts
// are those of the documents whose number can be one, and the rest is done.
TEST(Esquema, LosPasosTrasReconstruirTomanFilasDeCualquierTipo) {
  BaseMigrada b;
  // As the repair writes them: the rows first, the triggers after.
  b.c.Execute("DROP TRIGGER PlegadosAlta");
  const QVariantList numeros{1, QStringLiteral("3ª"), 2.5, QByteArray("\x01\x02", 2)};
  for (const QVariant &n : numeros) {
    b.c.Execute("INSERT INTO LIBROS (NULI, AUTO, TITU, NUCO) VALUES (?, 'Peña', 'Árbol', '82')",
                {n});
    b.c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (?, 7)", {n});
  }
  b.c.Execute("DROP INDEX MarcasConsulta");
  db::Reparacion r;
  r.reconstruida = true;
  ASSERT_NO_THROW(datos::terminarReparacion(b.c, r));
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM LIBROS"), numeros.size());
  EXPECT_EQ(b.c.escalar("SELECT group_concat(NULI || ' ' || TITU) FROM PLEGADOS").toString(),
            QStringLiteral("1 arbol"));
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM sqlite_master WHERE name IN ('PlegadosAlta', "
                        "'MarcasConsulta')"),
            2);
  // Each link has its document, whatever its number holds.
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM CL_REFE"), numeros.size());
  EXPECT_TRUE(r.filasSinDueno.isEmpty());
}

// Each desk's report work table is a table of its connection's own, defined
// as the file's (columns, types, collations, defaults and indexes), which it
// hides; the file's keeps its rows and its definition.
TEST(Esquema, LaTablaDeTrabajoDeCadaPuestoEsComoLaDelArchivo) {
  BaseMigrada b;
  b.c.Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (5, 1)");
  const QStringList archivo = prueba::tablas(b.c, "main");
  b.c.fijarPropias(datos::tablasPropias());
  b.abrir();
  // The connection's own are listed apart.
  auto definicion = [](db::Conexion &c, const char *maestra) {
    return c
        .consulta(QStringLiteral("SELECT type || ' ' || name || ': ' || sql FROM %1 "
                                 "WHERE tbl_name = 'ESTPREST' ORDER BY type, name")
                      .arg(QLatin1String(maestra)))
        .todas();
  };
  ASSERT_FALSE(definicion(b.c, "main.sqlite_master").isEmpty());
  EXPECT_EQ(definicion(b.c, "sqlite_temp_master"), definicion(b.c, "main.sqlite_master"));
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM sqlite_temp_master WHERE type = 'table'"), 1);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM ESTPREST"), 0);
  b.c.Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (7, 2)");
  EXPECT_EQ(contar(b.c, "SELECT NULI FROM main.ESTPREST"), 5);
  EXPECT_EQ(contar(b.c, "SELECT NULI FROM ESTPREST"), 7);
  EXPECT_EQ(prueba::tablas(b.c, "main"), archivo);
  // A file opened with it is brought to the current version all the same.
  BaseTemporal nueva;
  nueva.c.fijarPropias(datos::tablasPropias());
  nueva.abrir();
  datos::migrar(nueva.c);
  EXPECT_EQ(prueba::tablas(nueva.c, "main"), archivo);
  EXPECT_EQ(definicion(nueva.c, "main.sqlite_master"), definicion(b.c, "main.sqlite_master"));
}
