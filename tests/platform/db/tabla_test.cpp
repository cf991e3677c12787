#include "db_prueba.h"
#include "platform/db/tabla.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A small catalogue with duplicate and empty index values, where the natural
// order differs from the index order.
struct Catalogo : prueba::BaseTemporal {
  Catalogo() {
    c.Execute(
        "CREATE TABLE LIBROS (NULI INTEGER, TITU TEXT COLLATE IDIOMA, DESI INTEGER DEFAULT 0)");
    c.Execute("CREATE UNIQUE INDEX Registro ON LIBROS (NULI)");
    c.Execute("CREATE INDEX Titulos ON LIBROS (TITU)");
    c.Execute("CREATE TABLE OTRA (NULI INTEGER)");
    c.Execute("CREATE INDEX OTRA_Registro ON OTRA (NULI)");
    const QList<std::pair<int, QVariant>> filas{
        {30, "Marina"}, {10, "ábaco"}, {20, "Marina"}, {40, QVariant()}, {5, "Zorro"}};
    for (const auto &[n, t] : filas)
      c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, ?)", {n, t});
  }
  QList<int> recorrer(db::Tabla &t, bool adelante) {
    QList<int> v;
    adelante ? t.MoveFirst() : t.MoveLast();
    while (!(adelante ? t.Eof() : t.Bof())) {
      v << t.campo("NULI").toInt();
      adelante ? t.MoveNext() : t.MovePrevious();
    }
    return v;
  }
};

} // namespace

TEST(Tabla, RecorreEnElOrdenDelIndiceEnAmbosSentidos) {
  Catalogo b;
  db::Tabla t(b.c, "libros"); // names without regard to case
  EXPECT_EQ(t.nombre(), "LIBROS");
  EXPECT_EQ(t.campo("NULI").toInt(), 30); // opens on the first row
  EXPECT_EQ(b.recorrer(t, true), (QList<int>{30, 10, 20, 40, 5}));
  t.setIndex("Registro");
  EXPECT_EQ(b.recorrer(t, true), (QList<int>{5, 10, 20, 30, 40}));
  EXPECT_EQ(b.recorrer(t, false), (QList<int>{40, 30, 20, 10, 5}));
  // Empty titles first, equal titles by insertion, accents and case ignored.
  t.setIndex("Titulos");
  EXPECT_EQ(b.recorrer(t, true), (QList<int>{40, 10, 30, 20, 5}));
  EXPECT_EQ(b.recorrer(t, false), (QList<int>{5, 20, 30, 10, 40}));
  EXPECT_EQ(t.RecordCount(), 5);
}

TEST(Tabla, SeekConCadaComparacion) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  struct Caso {
    const char *op;
    int clave;
    int esperado; // 0: no match
  } casos[] = {{"=", 20, 20}, {"=", 21, 0},   {">=", 21, 30}, {">", 30, 40}, {">", 40, 0},
               {"<", 20, 10}, {"<=", 20, 20}, {"<", 5, 0},    {"<=", 99, 40}};
  for (const Caso &c : casos) {
    t.Seek(c.op, c.clave);
    EXPECT_EQ(t.NoMatch(), c.esperado == 0) << c.op << c.clave;
    if (c.esperado) {
      EXPECT_EQ(t.campo("NULI").toInt(), c.esperado) << c.op << c.clave;
    }
  }
  t.setIndex("Titulos");
  t.Seek("=", "MARINA");
  ASSERT_FALSE(t.NoMatch());
  EXPECT_EQ(t.campo(0).toInt(), 30);
  t.MoveNext(); // moves on from the sought row within the index
  EXPECT_EQ(t.campo(0).toInt(), 20);
}

TEST(Tabla, SinCoincidenciaNoHayRegistroQueEditar) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  t.Seek("=", 999);
  ASSERT_TRUE(t.NoMatch());
  EXPECT_THROW(t.Edit(), db::Error);
  EXPECT_THROW(t.campo("TITU"), db::Error);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS WHERE TITU = 'x'").toInt(), 0);
}

TEST(Tabla, AltaEdicionBorradoYCancelacion) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  t.AddNew();
  t.setCampo("NULI", 25);
  t.setCampo(1, "Nuevo"); // by ordinal position
  t.Update();
  EXPECT_EQ(t.campo("NULI").toInt(), 25); // stands on the new row
  EXPECT_EQ(t.campo("DESI").toInt(), 0);  // untouched fields take the default
  t.MoveNext();
  EXPECT_EQ(t.campo("NULI").toInt(), 30);

  t.Seek("=", 25);
  t.Edit();
  t.setCampo("TITU", "Cambiado");
  EXPECT_EQ(t.campo("TITU").toString(), "Cambiado"); // the edit buffer
  t.CancelUpdate();
  EXPECT_EQ(t.campo("TITU").toString(), "Nuevo");
  t.Edit();
  t.setCampo("TITU", "Cambiado");
  t.Update();
  EXPECT_EQ(b.c.escalar("SELECT TITU FROM LIBROS WHERE NULI = 25").toString(), "Cambiado");

  t.Delete();
  EXPECT_THROW(t.campo("NULI"), db::Error);
  t.MoveNext(); // goes on from where the deleted row stood
  EXPECT_EQ(t.campo("NULI").toInt(), 30);
  EXPECT_EQ(t.RecordCount(), 5);

  // A unique index refuses a duplicate and leaves nothing written.
  t.AddNew();
  t.setCampo("NULI", 30);
  EXPECT_THROW(t.Update(), db::Error);
  EXPECT_EQ(t.RecordCount(), 5);
  EXPECT_THROW(t.setCampo("NOEXISTE", 1), db::Error);
}

TEST(Tabla, VeLosCambiosHechosPorSqlEnSuFila) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  t.Seek("=", 10);
  b.c.Execute("UPDATE LIBROS SET TITU = 'Otro' WHERE NULI = 10");
  EXPECT_EQ(t.campo("TITU").toString(), "Otro");
  b.c.Execute("DELETE FROM LIBROS WHERE NULI = 10");
  EXPECT_FALSE(t.hayActual());
}

TEST(Tabla, TablaVaciaEstaEnBofYEof) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT COLLATE IDIOMA)");
  b.c.Execute("CREATE UNIQUE INDEX usuarios.Usuario ON USUARIOS (Usuario)");
  db::Tabla t(b.c, "USUARIOS");
  EXPECT_EQ(t.esquema(), "usuarios");
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  t.setIndex("Usuario");
  t.AddNew();
  t.setCampo("Usuario", "Administrador");
  t.Update();
  t.Seek("=", "administrador");
  EXPECT_FALSE(t.NoMatch());
}

TEST(Tabla, IndiceConNombreRepetidoSeGuardaConElDeLaTabla) {
  Catalogo b;
  db::Tabla t(b.c, "OTRA");
  EXPECT_NO_THROW(t.setIndex("Registro"));
  EXPECT_EQ(t.columnasIndice(), QStringList{"NULI"});
  EXPECT_THROW(t.setIndex("NoExiste"), db::Error);
  EXPECT_THROW(db::Tabla(b.c, "NOEXISTE"), db::Error);
}

// A table's indexes are asked of the engine once while the schema stays,
// however often a cursor changes its index (a record card sets one on every
// table it looks a code up in); an index made, dropped or remade here, in or
// out of a transaction, or at another desk, counts from then on.
TEST(Tabla, LosIndicesSeLeenUnaVezMientrasElEsquemaNoCambia) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Titulos");
  int preguntas = 0;
  sqlite3_trace_v2(
      b.c.nativa(), SQLITE_TRACE_STMT,
      [](unsigned, void *ctx, void *p, void *) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(p)));
        if (sql.contains("index_") || sql.contains("sqlite_master"))
          ++*static_cast<int *>(ctx);
        return 0;
      },
      &preguntas);
  for (int i = 0; i < 20; ++i) {
    t.setIndex(i % 2 ? "Titulos" : "Registro");
    t.Seek("=", 10);
  }
  b.c.Execute("UPDATE LIBROS SET DESI = 1 WHERE NULI = 10");
  t.setIndex("Registro");
  sqlite3_trace_v2(b.c.nativa(), 0, nullptr, nullptr);
  EXPECT_EQ(preguntas, 0);
  // In one read snapshot, where no other desk can change it, the schema's
  // number is asked for once.
  int numeros = 0;
  sqlite3_trace_v2(
      b.c.nativa(), SQLITE_TRACE_STMT,
      [](unsigned, void *ctx, void *p, void *) {
        if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(p))).contains("schema_"))
          ++*static_cast<int *>(ctx);
        return 0;
      },
      &numeros);
  {
    db::Lectura l(b.c);
    for (int i = 0; i < 20; ++i) {
      t.setIndex(i % 2 ? "Titulos" : "Registro");
      t.Seek("=", 10);
    }
  }
  sqlite3_trace_v2(b.c.nativa(), 0, nullptr, nullptr);
  EXPECT_EQ(numeros, 1);

  b.c.Execute("DROP INDEX Titulos");
  b.c.Execute("CREATE INDEX Titulos ON LIBROS (DESI, NULI)");
  t.setIndex("Titulos");
  EXPECT_EQ(t.columnasIndice(), (QStringList{"DESI", "NULI"}));
  // A seek goes by the columns the index has now, not those of the seeks
  // made on it before.
  t.Seek("=", 1);
  ASSERT_FALSE(t.NoMatch());
  EXPECT_EQ(t.campo("NULI").toInt(), 10);
  {
    db::Transaccion tr(b.c);
    b.c.Execute("CREATE INDEX Nuevo ON LIBROS (TITU, DESI)");
    t.setIndex("Nuevo");
    EXPECT_EQ(t.columnasIndice(), (QStringList{"TITU", "DESI"}));
    b.c.Execute("DROP INDEX Titulos");
    EXPECT_THROW(t.setIndex("Titulos"), db::Error);
  }
  t.setIndex("Titulos"); // rolled back: it is there again
  EXPECT_THROW(t.setIndex("Nuevo"), db::Error);

  db::Conexion otra;
  otra.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
  otra.Execute("DROP INDEX Titulos");
  otra.Execute("CREATE INDEX Titulos ON LIBROS (TITU, NULI)");
  otra.Execute("CREATE INDEX DeOtraMesa ON LIBROS (NULI, DESI)");
  t.setIndex("Titulos");
  EXPECT_EQ(t.columnasIndice(), (QStringList{"TITU", "NULI"}));
  t.Seek("=", QVariantList{"Marina", 30});
  ASSERT_FALSE(t.NoMatch());
  EXPECT_EQ(t.campo("NULI").toInt(), 30);
  t.setIndex("DeOtraMesa");
  EXPECT_EQ(t.columnasIndice(), (QStringList{"NULI", "DESI"}));
}

TEST(Tabla, IndiceUnicoConValoresVaciosRecorreCadaFila) {
  Catalogo b;
  b.c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (NULL, 'a'), (NULL, 'b')");
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  QStringList vistos;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext())
    vistos << t.campo("NULI").toString() + t.campo("TITU").toString().left(1);
  EXPECT_EQ(vistos, (QStringList{"a", "b", "5Z", QString::fromUtf8("10á"), "20M", "30M", "40"}));
}

// The engine gives the highest rowid again after that row is deleted: a cursor
// on it must not take the next row added for its own, whatever its index.
TEST(Tabla, FilaBorradaYSuRowidReusadoNoEsLaFilaDelCursor) {
  struct Caso {
    const char *tabla, *indice;
  } casos[] = {{"LIBROS", ""}, {"LIBROS", "Registro"}, {"LIBROS", "Titulos"}, {"OTRA", "Registro"}};
  for (const Caso &caso : casos) {
    Catalogo b;
    b.c.Execute("INSERT INTO OTRA (NULI) VALUES (1), (2), (5)");
    db::Tabla t(b.c, caso.tabla);
    t.setIndex(caso.indice);
    t.MoveLast();
    if (t.campo("NULI").toInt() != 5) {
      t.setIndex("");
      t.MoveLast(); // the last row added, whose rowid is the highest
    }
    ASSERT_EQ(t.campo("NULI").toInt(), 5) << caso.tabla << caso.indice;
    const qint64 rowid = t.marcador();
    b.c.Execute(QStringLiteral("DELETE FROM %1 WHERE NULI = 5").arg(caso.tabla));
    b.c.Execute(QStringLiteral("INSERT INTO %1 (NULI) VALUES (99)").arg(caso.tabla));
    ASSERT_EQ(b.c.escalar(QStringLiteral("SELECT rowid FROM %1 WHERE NULI = 99").arg(caso.tabla))
                  .toLongLong(),
              rowid); // the fixture really reuses the rowid
    EXPECT_FALSE(t.hayActual()) << caso.tabla << caso.indice;
    EXPECT_THROW(t.campo("NULI"), db::Error) << caso.tabla << caso.indice;
    EXPECT_THROW(t.Edit(), db::Error) << caso.tabla << caso.indice;
    EXPECT_THROW(t.Delete(), db::Error) << caso.tabla << caso.indice;
    EXPECT_EQ(b.c.escalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NULI = 99").arg(caso.tabla))
                  .toInt(),
              1);
  }
}

// Another program on the same files deletes the row and adds one: this
// connection has not noticed, but its writes must not land on the newcomer.
TEST(Tabla, EscrituraNoCaeEnLaFilaQueTomoSuRowid) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  t.Seek("=", 5); // the last row added
  ASSERT_FALSE(t.NoMatch());
  db::Conexion otra;
  otra.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
  otra.Execute("DELETE FROM LIBROS WHERE NULI = 5");
  otra.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (99, 'Ajeno')");
  t.Edit();
  t.setCampo("TITU", "Mío");
  EXPECT_THROW(t.Update(), db::Error);
  EXPECT_FALSE(t.hayActual());
  t.Seek("=", 99);
  EXPECT_EQ(t.campo("TITU").toString(), "Ajeno");
  otra.Execute("DELETE FROM LIBROS WHERE NULI = 99");
  otra.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (98, 'Otro ajeno')");
  EXPECT_THROW(t.Delete(), db::Error);
  EXPECT_EQ(otra.escalar("SELECT count(*) FROM LIBROS WHERE NULI = 98").toInt(), 1);
}

// A deletion that is undone leaves the row where it was: the cursor still
// stands on it, whether the transaction, a savepoint or the statement itself
// was rolled back.
TEST(Tabla, UnBorradoDeshechoDejaElCursorEnSuFila) {
  for (int caso = 0; caso < 3; ++caso) {
    SCOPED_TRACE(caso);
    Catalogo b;
    b.c.Execute("CREATE TRIGGER NoBorrarAbaco BEFORE DELETE ON OTRA WHEN OLD.NULI = 10 "
                "BEGIN SELECT RAISE(ABORT, 'no'); END");
    b.c.Execute("INSERT INTO OTRA (NULI) VALUES (5), (10)");
    db::Tabla t(b.c, "OTRA");
    t.MoveFirst();
    ASSERT_EQ(t.campo("NULI").toInt(), 5);
    if (caso == 0) {
      b.c.BeginTrans();
      b.c.Execute("DELETE FROM OTRA WHERE NULI = 5");
      b.c.Rollback();
    } else if (caso == 1) {
      db::Transaccion tr(b.c);
      b.c.BeginTrans();
      b.c.Execute("DELETE FROM OTRA WHERE NULI = 5");
      b.c.Rollback();
      b.c.Execute("DELETE FROM OTRA WHERE NULI = 99");
      tr.confirmar();
    } else {
      // The trigger stops the statement after it deleted the first row.
      EXPECT_THROW(b.c.Execute("DELETE FROM OTRA"), db::Error);
    }
    ASSERT_EQ(b.c.escalar("SELECT count(*) FROM OTRA WHERE NULI = 5").toInt(), 1);
    EXPECT_TRUE(t.hayActual());
    EXPECT_EQ(t.campo("NULI").toInt(), 5);
    t.Edit();
    t.setCampo("NULI", 6);
    EXPECT_NO_THROW(t.Update());
  }
}

TEST(Tabla, CambiarDeIndiceTrasBorrarSigueDesdeLaFilaBorrada) {
  Catalogo b;
  db::Tabla t(b.c, "LIBROS");
  t.setIndex("Registro");
  t.Seek("=", 20); // "Marina", second of the two in title order
  t.Delete();
  t.setIndex("Titulos"); // titles: (empty) 40, ábaco 10, Marina 30, Marina 20, Zorro 5
  t.MoveNext();
  EXPECT_EQ(t.campo("NULI").toInt(), 5);
  t.setIndex("Registro");
  t.Seek("=", 30);
  t.Delete();
  t.setIndex("Titulos");
  t.MovePrevious(); // before "Marina" 30 now: ábaco
  EXPECT_EQ(t.campo("NULI").toInt(), 10);
}
