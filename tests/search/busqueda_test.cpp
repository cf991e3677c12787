// The two-condition search without its window: what each choice finds, the
// marks it leaves and the description it gives.
#include "search/busqueda.h"

#include "app/aplicacion.h"
#include "platform/db/consulta.h"
#include "support/app_temporal.h"
#include "textos_al_azar.h"

#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sqlite3.h>

namespace {

using busqueda::Conector;
using busqueda::Eleccion;

// Codes of our own, far from the default data: a language 1 beside 10 and
// 501, which share its digit.
constexpr int kIdioma = 1, kIdioma10 = 10, kIdioma501 = 501;

// A test catalogue of nine documents in an empty, non-demo library, with only the three languages
// below. Document 8 has a NULL title, 6 a bracket, 4 an apostrophe and 9 a dotted capital İ;
// documents 2 and 5 have content text.
struct Catalogo {
  prueba::AppTemporal t{prueba::OpcionesApp{.demo = false}};

  Catalogo() {
    auto &c = t->conexion();
    c.Execute("DELETE FROM IDIOMAS");
    // Languages 1, 10 and 501 share a digit, so a code search must match whole codes and not text
    // inside them.
    for (int n : {kIdioma, kIdioma10, kIdioma501})
      c.Execute("INSERT INTO IDIOMAS (NUID, NOMB) VALUES (?, ?)", {n, QString("Idioma %1").arg(n)});
    documento(1, {{"TITU", "Canción de cuna"}, {"AUTO", "Ana Ruiz"}});
    documento(2, {{"TITU", "Don Quijote de la Mancha"}, {"AUTO", "Cervantes"}, {"IDIO", kIdioma}});
    documento(3, {{"TITU", "Donquijotesco"}, {"AUTO", "Pérez"}});
    documento(4, {{"TITU", "L'hort del sol"}, {"AUTO", "Luna"}, {"IDIO", kIdioma10}, {"TIPO", 10}});
    documento(5, {{"TITU", "Sol y sombra"}, {"AUTO", "Luna"}, {"IDIO", kIdioma501}, {"TIPO", 20}});
    documento(6, {{"TITU", "Cien [años]"}, {"AUTO", "Vidal"}});
    documento(7, {{"TITU", "Cien años"}, {"AUTO", "García"}});
    documento(8, {{"TITU", QVariant()}, {"AUTO", "Sin título"}});
    documento(9, {{"TITU", "Viaje a İstanbul"}, {"AUTO", "İnci Aral"}});
    contenido(2, "Las aventuras de un hidalgo");
    contenido(5, "Una historia de la luna");
  }

  // Builds an INSERT from the map. keys() and values() of a QVariantMap both come in key order, so
  // each column name lines up with its "?" and its value.
  void documento(int nuli, QVariantMap campos) {
    // NULI is put in the map so it is inserted like any other column.
    campos["NULI"] = nuli;
    QStringList marcas(campos.size(), "?");
    t->conexion().Execute(QString("INSERT INTO LIBROS (%1) VALUES (%2)")
                              .arg(campos.keys().join(','), marcas.join(',')),
                          campos.values());
  }
  void contenido(int nuli, const QString &texto) {
    t->conexion().Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)", {nuli, texto});
  }
  // Register numbers whose CONS is not 0, sorted by number. A NULL mark makes "CONS <> 0" NULL, so
  // it is not counted.
  QList<qint64> marcados() {
    QList<qint64> n;
    for (const QVariantList &f :
         t->conexion().consulta("SELECT NULI FROM LIBROS WHERE CONS <> 0 ORDER BY NULI").todas())
      n << f[0].toLongLong();
    return n;
  }
  busqueda::Resultado buscar(const Eleccion &e) { return busqueda::Buscar(t.app(), e); }
  // The marked documents as the list shows them, and as the engine's own
  // sort of the title index's columns gives them.
  QList<qint64> listados() {
    QList<qint64> n;
    for (const busqueda::Fila &f : busqueda::marcados(t.app()))
      n << f.registro;
    return n;
  }
  // The reference order for listados(): title, then author, then rowid, which is the order of
  // entry.
  QList<qint64> enOrdenDelMotor() {
    QList<qint64> n;
    for (const QVariantList &f :
         t->conexion()
             .consulta("SELECT NULI FROM LIBROS WHERE CONS <> 0 ORDER BY TITU, AUTO, rowid")
             .todas())
      n << f[0].toLongLong();
    return n;
  }
};

// Register numbers of a result's rows, in the order returned.
QList<qint64> registros(const busqueda::Resultado &r) {
  QList<qint64> n;
  for (const busqueda::Fila &f : r.filas)
    n << f.registro;
  return n;
}

// A one-condition choice, with the condition's third member left empty.
Eleccion una(int campo, const QString &valor) {
  Eleccion e;
  e.primera = {campo, valor, {}};
  return e;
}
// Two conditions joined by c, built on una() so the first is filled the same way.
Eleccion dos(int campo, const QString &valor, Conector c, int campo2, const QString &valor2) {
  Eleccion e = una(campo, valor);
  e.conector = c;
  e.segunda = {campo2, valor2, {}};
  return e;
}

// One case: a name for the trace, the choice, and the expected register numbers.
struct Caso {
  const char *que;
  Eleccion eleccion;
  QList<qint64> hallados; // in title order
};

// Field indexes into busqueda::campos() used by the cases below.
constexpr int kTitulo = 0, kAutor = 3, kIdiomaCampo = 14, kTipo = 15, kContenido = 20;

// Each case runs on a fresh catalogue and checks four things: the hits in title order, the same
// set marked, message 410 only when nothing is found, and FilasResultado equal to the hit count.
TEST(Busqueda, LoQueHallaCadaCondicion) {
  // Text matches anywhere in the field. "cien*os" finds 6 and 7 because * spans any run of
  // characters, while "cien a?os" misses 6 because "?" is one character and 6 has "[" after the
  // blank. "o" lists 4 and 5 once each, and the NULL-titled 8 comes first when found by its
  // author.
  const Caso casos[] = {
      {"sin acentos halla el acento", una(kTitulo, "cancion"), {1}},
      {"las dos palabras con su blanco", una(kTitulo, "don quijote"), {2}},
      {"un apóstrofo es un carácter", una(kTitulo, "l'hort"), {4}},
      {"un corchete sin cerrar es un carácter", una(kTitulo, "cien [a"), {6}},
      {"el asterisco es un comodín", una(kTitulo, "cien*os"), {6, 7}},
      {"la interrogación es un carácter cualquiera", una(kTitulo, "cien a?os"), {7}},
      {"SQL tecleado no es SQL", una(kTitulo, "' or 1=1 --"), {}},
      {"el idioma 1 no es el 10 ni el 501", una(kIdiomaCampo, "1"), {2}},
      {"el tipo Cine", una(kTipo, "10"), {4}},
      {"el tipo Música", una(kTipo, "20"), {5}},
      {"la İ halla la İ", una(kTitulo, "İstanbul"), {9}},
      {"la i halla la İ", una(kTitulo, "istanbul"), {9}},
      {"la İ en las dos condiciones", dos(kTitulo, "ISTANBUL", Conector::Y, kAutor, "İnci"), {9}},
      {"vacío: todo título que no es nulo", una(kTitulo, ""), {1, 6, 7, 2, 3, 4, 5, 9}},
      {"o con el contenido halla también sin contenido",
       dos(kTitulo, "sol", Conector::O, kContenido, "hidalgo"),
       {2, 4, 5}},
      {"y con el contenido no halla sin contenido",
       dos(kTitulo, "sol", Conector::Y, kContenido, "*"),
       {5}},
      {"el contenido primero", dos(kContenido, "luna", Conector::O, kAutor, "cervantes"), {2, 5}},
      {"y", dos(kTitulo, "sol", Conector::Y, kAutor, "luna"), {4, 5}},
      {"o entre dos textos no repite lo que cumple los dos",
       dos(kTitulo, "sol", Conector::O, kAutor, "luna"),
       {4, 5}},
      {"o entre dos textos halla el título nulo por el autor",
       dos(kTitulo, "quijote", Conector::O, kAutor, "sin t"),
       {8, 2, 3}},
      {"Ninguna más deja la primera sola",
       dos(kTitulo, "cien", Conector::Ninguno, kAutor, "vidal"),
       {6, 7}},
      {"segundo valor vacío deja la primera sola",
       dos(kTitulo, "cien", Conector::Y, kAutor, ""),
       {6, 7}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    Catalogo cat;
    const busqueda::Resultado r = cat.buscar(c.eleccion);
    EXPECT_EQ(registros(r), c.hallados);
    // Marks are checked as a sorted set, since marcados() orders by number.
    QList<qint64> ordenados = c.hallados;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(cat.marcados(), ordenados);
    EXPECT_EQ(r.mensaje, c.hallados.isEmpty() ? 410 : 0);
    EXPECT_EQ(cat.t->estado.FilasResultado, c.hallados.size());
  }
}

// Field by field, documents 100 and up each hold a mark only in their field's column, or in
// CONTENIDO. The marks are searched in lower case, and the code fields all match document 200,
// which holds codes 777, 778, 779 and 31.
TEST(Busqueda, CadaCampoBuscaEnSuColumna) {
  Catalogo cat;
  const auto &campos = busqueda::campos();
  ASSERT_EQ(campos.size(), 21);
  auto &c = cat.t->conexion();
  c.Execute("INSERT INTO CALIFICACION (NUCA, NOMB) VALUES (778, 'Infantil')");
  // One document per field, holding its own mark in that field alone.
  for (int i = 0; i < campos.size(); ++i) {
    const qint64 nuli = 100 + i;
    // The column name is taken after the dot of the qualified name in campos.
    const QString columna = QString::fromLatin1(campos[i].columna).section('.', 1);
    // Mark letters run A, B, C… by index, so each field's document differs. They are searched as
    // "marcaa" and so on, which checks that case is ignored.
    const QString marca = QString("Marca%1").arg(QChar('A' + i));
    if (campos[i].valor == busqueda::Valor::Contenido) {
      cat.documento(nuli, {{"TITU", "Con contenido"}});
      cat.contenido(nuli, "texto " + marca);
    } else if (campos[i].valor == busqueda::Valor::Texto) {
      cat.documento(nuli, {{"TITU", "Documento " + marca}, {columna, marca}});
    }
  }
  cat.documento(200,
                {{"TITU", "Códigos"}, {"IDIO", 777}, {"PUBL", 778}, {"GENE", 779}, {"TIPO", 31}});
  for (int i = 0; i < campos.size(); ++i) {
    SCOPED_TRACE(QString::fromLatin1(campos[i].columna).toStdString() + " " + std::to_string(i));
    const busqueda::Valor v = campos[i].valor;
    QString valor = QString("marca%1").arg(QChar('a' + i));
    QList<qint64> esperado{100 + i};
    // Fields that are neither text nor content get the code stored on document 200 for them.
    if (v != busqueda::Valor::Texto && v != busqueda::Valor::Contenido) {
      valor = v == busqueda::Valor::Idioma         ? "777"
              : v == busqueda::Valor::Tipo         ? "31"
              : v == busqueda::Valor::Calificacion ? "778"
                                                   : "779";
      esperado = {200};
    }
    EXPECT_EQ(registros(cat.buscar(una(i, valor))), esperado);
  }
}

// The list's order is the catalogue's title order: title, then author, by
// the library's collation (case and accents second, ñ after n), then the
// order the documents were entered in.
TEST(Busqueda, ElOrdenEsElDelTituloLuegoElAutorLuegoElAlta) {
  // Authors "zapata" or "abad" find 20 to 26, and 25's NULL title comes first. The four spellings
  // of "nube" tie on letters, so their authors split them, Abad (22, 23) before Zapata (21, 24).
  // "Ñu" follows them, and "Oasis" comes last.
  Catalogo cat;
  cat.documento(20, {{"TITU", "Ñu"}, {"AUTO", "Zapata"}});
  cat.documento(21, {{"TITU", "nube"}, {"AUTO", "Zapata"}});
  cat.documento(22, {{"TITU", "Nube"}, {"AUTO", "Abad"}});
  cat.documento(23, {{"TITU", "nube"}, {"AUTO", "Abad"}});
  cat.documento(24, {{"TITU", "Núbe"}, {"AUTO", "Zapata"}});
  cat.documento(25, {{"TITU", QVariant()}, {"AUTO", "Zapata"}});
  cat.documento(26, {{"TITU", "Oasis"}, {"AUTO", "Abad"}});
  const busqueda::Resultado r = cat.buscar(dos(kAutor, "zapata", Conector::O, kAutor, "abad"));
  EXPECT_EQ(registros(r), (QList<qint64>{25, 22, 23, 21, 24, 20, 26}));
}

// The plans of the statements that walk the documents for a search's hits:
// those that gather them, and those that copy a column to compare in memory.
QStringList planesDeHallazgo(Catalogo &cat, const Eleccion &e) {
  // During one search, collects the text of each INSERT into HALLADOS fed by a SELECT and of each
  // statement naming norvi_copia_toma. It then returns the detail column (index 3) of EXPLAIN
  // QUERY PLAN for each.
  QStringList sentencias;
  sqlite3_trace_v2(
      cat.t->conexion().nativa(), SQLITE_TRACE_STMT,
      [](unsigned, void *d, void *p, void *) {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        if (sql && ((std::strncmp(sql, "INSERT", 6) == 0 && std::strstr(sql, "HALLADOS") &&
                     std::strstr(sql, "SELECT")) ||
                    std::strstr(sql, "norvi_copia_toma")))
          static_cast<QStringList *>(d)->append(QString::fromUtf8(sql));
        return 0;
      },
      &sentencias);
  cat.buscar(e);
  // Tracing is removed so later statements are not appended to a list that goes out of scope.
  sqlite3_trace_v2(cat.t->conexion().nativa(), 0, nullptr, nullptr);
  // Unbound values are NULL: the plan does not depend on them.
  QStringList planes;
  for (const QString &sql : std::as_const(sentencias))
    for (const QVariantList &v : cat.t->conexion().consulta("EXPLAIN QUERY PLAN " + sql).todas())
      planes << v.value(3).toString();
  return planes;
}

// A text inside a field is compared in a copy of that column, taken by
// walking an index of the column alone, not every whole document; two texts
// joined by "o" take one each. A copy is taken once: the same search again
// walks nothing. Inside a transaction of the caller's, the search walks the
// same index itself.
TEST(Busqueda, UnTextoSeBuscaRecorriendoSoloSuColumna) {
  // For each text field, the first "sol" search must walk that field's own covering index: Busca
  // plus the column, or Adaptacion for ADAP. A following "luna" on the same field walks nothing,
  // and inside an open transaction the walk happens again.
  Catalogo cat;
  const auto &campos = busqueda::campos();
  for (int i = 0; i < campos.size(); ++i) {
    if (campos[i].valor != busqueda::Valor::Texto)
      continue;
    const QString columna = QString::fromLatin1(campos[i].columna).section('.', 1);
    const QString indice = columna == "ADAP" ? QStringLiteral("Adaptacion") : "Busca" + columna;
    const std::string recorrido = "SCAN TABLE LIBROS USING COVERING INDEX " + indice.toStdString();
    SCOPED_TRACE(columna.toStdString());
    EXPECT_EQ(planesDeHallazgo(cat, una(i, "sol")).join(" | ").toStdString(), recorrido);
    EXPECT_EQ(planesDeHallazgo(cat, una(i, "luna")).join(" | ").toStdString(), "");
    cat.t->conexion().BeginTrans();
    EXPECT_EQ(planesDeHallazgo(cat, una(i, "sol")).join(" | ").toStdString(), recorrido);
    // The rollback leaves the catalogue as it was for the next field.
    cat.t->conexion().Rollback();
  }
  // A fresh catalogue, so no copy exists yet. "o" walks the title index then the author index, and
  // the "y" search that follows reuses both copies.
  Catalogo otro;
  EXPECT_EQ(planesDeHallazgo(otro, dos(kTitulo, "sol", Conector::O, kAutor, "luna"))
                .join(" | ")
                .toStdString(),
            "SCAN TABLE LIBROS USING COVERING INDEX BuscaTITU | "
            "SCAN TABLE LIBROS USING COVERING INDEX BuscaAUTO");
  // Joined by "y", the two texts are compared in the same copies.
  EXPECT_EQ(planesDeHallazgo(otro, dos(kTitulo, "sol", Conector::Y, kAutor, "luna"))
                .join(" | ")
                .toStdString(),
            "");
}

// The list is sorted in memory: it must give the engine's own order for
// texts that differ in accents, case or ñ alone, repeat, or are NULL, with
// ties left to the order of entry (not the registration number).
TEST(Busqueda, MuchosTitulosAlAzarEnElOrdenDelMotor) {
  // 600 documents numbered 1000 to 1599 are entered in shuffled order, so entry order and register
  // order differ. About one text in eight is NULL; the rest are zero to three pieces, so some are
  // empty. Rows whose rowid is not a multiple of 5 are marked, four in every five.
  Catalogo cat;
  const QStringList piezas{"a", "A", "á", "Á", "n", "N", "ñ", "Ñ", "o", "ó", "e", "É", " ", "ç"};
  // A fixed seed builds the same catalogue on every run.
  std::mt19937 g(46);
  auto texto = [&]() -> QVariant {
    if (g() % 8 == 0)
      return {};
    QString t;
    for (int n = int(g() % 4); n > 0; --n)
      t += piezas[g() % piezas.size()];
    return t;
  };
  std::vector<int> numeros(600);
  std::iota(numeros.begin(), numeros.end(), 1000);
  std::shuffle(numeros.begin(), numeros.end(), g);
  // The 600 inserts run in one transaction.
  cat.t->conexion().BeginTrans();
  for (int n : numeros)
    cat.documento(n, {{"TITU", texto()}, {"AUTO", texto()}});
  cat.t->conexion().CommitTrans();
  cat.t->conexion().Execute("UPDATE LIBROS SET CONS = -1 WHERE rowid % 5 <> 0");
  EXPECT_EQ(cat.listados(), cat.enOrdenDelMotor());
}

// A title stored as bytes, which the collation does not order, still lists
// in the engine's order: the engine sorts such a list itself.
TEST(Busqueda, UnTituloQueNoEsTextoQuedaDondeLoPoneElMotor) {
  // SQLite sorts a BLOB after every text, so document 30 lists last even though "Cien" would sort
  // earlier as text.
  Catalogo cat;
  cat.documento(30, {{"TITU", QByteArray("Cien")}, {"AUTO", "Abad"}});
  cat.t->conexion().Execute("UPDATE LIBROS SET CONS = -1");
  EXPECT_EQ(cat.listados(), cat.enOrdenDelMotor());
  EXPECT_EQ(cat.listados().constLast(), 30);
}

// Reading the few marked documents must not read the whole catalogue.
TEST(Busqueda, LosMarcadosSeLeenPorElIndiceDeLasMarcas) {
  // After a search marks 6 and 7, the one SELECT that reads the marked rows is traced with its
  // values bound, and its plan must use the MarcasConsulta index.
  Catalogo cat;
  ASSERT_EQ(registros(cat.buscar(una(kTitulo, "cien"))), (QList<qint64>{6, 7}));
  QStringList plan;
  sqlite3_trace_v2(
      cat.t->conexion().nativa(), SQLITE_TRACE_STMT,
      [](unsigned, void *d, void *p, void *) {
        // sqlite3_expanded_sql returns memory that must be released with sqlite3_free, or NULL,
        // which the check skips.
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
        if (sql && std::strstr(sql, "CONS <> 0") && std::strncmp(sql, "SELECT", 6) == 0)
          static_cast<QStringList *>(d)->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
        return 0;
      },
      &plan);
  busqueda::marcados(cat.t.app());
  sqlite3_trace_v2(cat.t->conexion().nativa(), 0, nullptr, nullptr);
  ASSERT_EQ(plan.size(), 1);
  QStringList pasos;
  for (const QVariantList &v : cat.t->conexion().consulta("EXPLAIN QUERY PLAN " + plan[0]).todas())
    pasos << v.value(3).toString();
  EXPECT_TRUE(pasos.join(' ').contains("INDEX MarcasConsulta")) << pasos.join(" | ").toStdString();
}

// Whatever mark a document had, a search leaves -1 on its hits and 0 on the
// others that had one (a NULL mark is no mark and stays).
TEST(Busqueda, LasMarcasQuedanLasDeLaBusquedaSeaCualSeaLaAnterior) {
  // Every row is set to each earlier mark in turn. After a "cien" search, 6 and 7 hold -1 and the
  // others 0, except that rows starting from NULL stay NULL.
  Catalogo cat;
  const QVariant antes[] = {0, -1, 7, QVariant()};
  for (const QVariant &marca : antes) {
    SCOPED_TRACE(marca.toString().toStdString());
    cat.t->conexion().Execute("UPDATE LIBROS SET CONS = ?", {marca});
    ASSERT_EQ(registros(cat.buscar(una(kTitulo, "cien"))), (QList<qint64>{6, 7}));
    for (const QVariantList &f :
         cat.t->conexion().consulta("SELECT NULI, CONS FROM LIBROS ORDER BY NULI").todas()) {
      const qint64 n = f[0].toLongLong();
      if (n == 6 || n == 7)
        EXPECT_EQ(f[1], QVariant(-1)) << n;
      else if (marca.isNull())
        EXPECT_TRUE(f[1].isNull()) << n;
      else
        EXPECT_EQ(f[1], QVariant(0)) << n;
    }
  }
}

// Searching again writes only the marks that change: none when it finds the
// same documents, only the dropped ones when it finds fewer.
TEST(Busqueda, RepetirOAcotarLaBusquedaSoloEscribeLasMarcasQueCambian) {
  // A temp trigger logs every row whose CONS is updated. Repeating "cien" logs none. Narrowing to
  // "cien" and author "garcia" finds only 7, so only 6 is written, back to 0.
  Catalogo cat;
  db::Conexion &c = cat.t->conexion();
  ASSERT_EQ(registros(cat.buscar(una(kTitulo, "cien"))), (QList<qint64>{6, 7}));
  c.Execute("CREATE TEMP TABLE ESCRITAS (NULI)");
  c.Execute("CREATE TEMP TRIGGER escrita AFTER UPDATE OF CONS ON LIBROS "
            "BEGIN INSERT INTO ESCRITAS VALUES (NEW.NULI); END");
  auto escritas = [&](const Eleccion &e) {
    c.Execute("DELETE FROM ESCRITAS");
    cat.buscar(e);
    QList<qint64> n;
    for (const QVariantList &f : c.consulta("SELECT NULI FROM ESCRITAS ORDER BY NULI").todas())
      n << f[0].toLongLong();
    return n;
  };
  EXPECT_EQ(escritas(una(kTitulo, "cien")), QList<qint64>{});
  EXPECT_EQ(escritas(dos(kTitulo, "cien", Conector::Y, kAutor, "garcia")), QList<qint64>{6});
  EXPECT_EQ(cat.marcados(), (QList<qint64>{7}));
}

// A loan row for document 7 makes its row prestado. Rows come in title order, 6 then 7, so 7 is
// the second.
TEST(Busqueda, PrestadoSeMarcaConP) {
  Catalogo cat;
  cat.t->conexion().Execute(
      "INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE) VALUES (1, 7, '2024-03-01', '2024-03-15')");
  const busqueda::Resultado r = cat.buscar(una(kTitulo, "cien"));
  ASSERT_EQ(r.filas.size(), 2);
  EXPECT_FALSE(r.filas[0].prestado);
  EXPECT_TRUE(r.filas[1].prestado);
  EXPECT_EQ(r.filas[1].titulo, "Cien años");
  EXPECT_EQ(r.filas[1].autor, "García");
  EXPECT_EQ(r.filas[1].tipo, "L");
}

// A search with no hits after one with hits returns 410 and clears every mark and FilasResultado.
TEST(Busqueda, SinResultadoNoQuedaNingunaMarca) {
  Catalogo cat;
  ASSERT_FALSE(cat.buscar(una(kTitulo, "cien")).filas.isEmpty());
  const busqueda::Resultado r = cat.buscar(una(kTitulo, "zzz"));
  EXPECT_EQ(r.mensaje, 410);
  EXPECT_TRUE(cat.marcados().isEmpty());
  EXPECT_EQ(cat.t->estado.FilasResultado, 0);
}

// For languages 1 and 2, the description uses that language's field names and connector. It is
// copied to both DescripcionBusqueda and CabeceraBusqueda, double blank before "Autor" included.
TEST(Busqueda, DescripcionDeSolYLuna) {
  for (int idioma : {1, 2}) {
    prueba::AppTemporal t{prueba::OpcionesApp{.idioma = idioma, .demo = false}};
    const busqueda::Resultado r =
        busqueda::Buscar(t.app(), dos(kTitulo, "sol", Conector::Y, kAutor, "luna"));
    const QString esperada = idioma == 1 ? " Título [sol] y  Autor / Director [luna]"
                                         : " Títol [sol] i  Autor / Director [luna]";
    EXPECT_EQ(r.descripcion, esperada);
    EXPECT_EQ(t->estado.DescripcionBusqueda, esperada);
    EXPECT_EQ(t->estado.CabeceraBusqueda, esperada);
  }
}

// A lookup field shows its mostrado name when one is given ("Idioma 1"), while the type field
// shows its number, "10".
TEST(Busqueda, LaDescripcionMuestraElNombreElegidoYElNumeroDelTipo) {
  Catalogo cat;
  Eleccion e = dos(kIdiomaCampo, "1", Conector::O, kTipo, "10");
  e.primera.mostrado = "Idioma 1";
  EXPECT_EQ(cat.buscar(e).descripcion, " Idioma [Idioma 1] o  Tipo de documento [10]");
}

// An empty value for field 16, alone or as the second condition after "sol", returns 696 with no
// rows. Both the marks from "cien" and the earlier description stay unchanged.
TEST(Busqueda, UnaListaDeCodigosVaciaRehusaSinTocarLasMarcas) {
  Catalogo cat;
  ASSERT_EQ(registros(cat.buscar(una(kTitulo, "cien"))), (QList<qint64>{6, 7}));
  cat.t->estado.DescripcionBusqueda = "anterior";
  constexpr int kCalificacion = 16;
  for (const Eleccion &e :
       {una(kCalificacion, ""), dos(kTitulo, "sol", Conector::Y, kCalificacion, "")}) {
    const busqueda::Resultado r = cat.buscar(e);
    EXPECT_EQ(r.mensaje, 696);
    EXPECT_TRUE(r.filas.isEmpty());
    EXPECT_EQ(cat.marcados(), (QList<qint64>{6, 7}));
    EXPECT_EQ(cat.t->estado.DescripcionBusqueda, "anterior");
  }
}

// The content search throws db::Error. The marks from "cien" are still on 6 and 7, and no
// transaction level is left open.
TEST(Busqueda, UnaBusquedaQueFallaDejaLasMarcasDeLaAnterior) {
  Catalogo cat;
  ASSERT_EQ(registros(cat.buscar(una(kTitulo, "cien"))), (QList<qint64>{6, 7}));
  // The marking statement fails after the clearing one has run.
  cat.t->conexion().Execute("DROP TABLE CONTENIDO");
  EXPECT_THROW(cat.buscar(una(kContenido, "luna")), db::Error);
  EXPECT_EQ(cat.marcados(), (QList<qint64>{6, 7}));
  EXPECT_EQ(cat.t->conexion().nivelTransaccion(), 0);
}

} // namespace

// The search compares copies of the columns in memory. Whatever changed the
// catalogue since a copy was taken, through this connection or another, in a
// transaction kept or undone, the search must find what the engine's own
// LIKE over the rows finds now.
TEST(Busqueda, LaCopiaDeLosTextosSigueCadaCambioDelCatalogo) {
  constexpr int kEditorial = 7;
  // 200 random documents, 100 to 299, get title, author and EDIT texts built from the pieces. Each
  // step below changes the catalogue in one way, and comprobar then runs all five searches again.
  Catalogo cat;
  Aplicacion &app = cat.t.app();
  std::mt19937 g(4646);
  const QStringList piezas{"sol", "Sól", "luna", "LUNA", "ñu", "nu", "mar", " ", "ó"};
  auto texto = [&] { return prueba::textoAlAzar(g, piezas, 7); };
  app.conexion().BeginTrans();
  for (int n = 100; n < 300; ++n)
    cat.documento(n, {{"TITU", texto()}, {"AUTO", texto()}, {"EDIT", texto()}});
  app.conexion().CommitTrans();
  const Eleccion busquedas[] = {
      una(kTitulo, "sol"),
      una(kAutor, "luna"),
      una(kEditorial, "nu"),
      dos(kTitulo, "ñu", Conector::O, kAutor, "mar"),
      dos(kTitulo, "sol", Conector::Y, kAutor, "luna"),
  };
  // comprobar compares each search's sorted hits with the engine's own query, built from
  // busqueda::seleccion's SQL and parameters over LIBROS. It also requires that query to find
  // something, so no step passes on two empty lists.
  auto comprobar = [&](const char *tras) {
    for (const Eleccion &e : busquedas) {
      QList<qint64> hallados = registros(cat.buscar(e));
      std::sort(hallados.begin(), hallados.end());
      const busqueda::Seleccion s =
          busqueda::seleccion(e, [&app](int n) { return app.TextoMensaje(n); });
      QList<qint64> esperados;
      for (const QVariantList &f :
           app.conexion()
               .consulta("SELECT NULI FROM LIBROS WHERE " + s.sql + " ORDER BY NULI", s.parametros)
               .todas())
        esperados << f[0].toLongLong();
      EXPECT_EQ(hallados, esperados) << tras << ": " << s.descripcion.toStdString();
      EXPECT_FALSE(esperados.isEmpty()) << tras << ": " << s.descripcion.toStdString();
    }
  };
  auto sql = [&app](const char *s) { app.conexion().Execute(QString::fromUtf8(s)); };

  comprobar("la primera búsqueda");
  // Running again unchanged checks the copy taken by the first run.
  comprobar("la misma otra vez");
  sql("UPDATE LIBROS SET TITU = 'Sol de luna' WHERE NULI IN (150, 151)");
  comprobar("dos títulos cambiados");
  sql("UPDATE LIBROS SET AUTO = 'mar', EDIT = NULL WHERE NULI % 7 = 0");
  comprobar("autores y editoriales cambiados a la vez");
  cat.documento(400, {{"TITU", "sol"}, {"AUTO", "luna"}, {"EDIT", "nu"}});
  comprobar("un alta");
  sql("DELETE FROM LIBROS WHERE NULI IN (SELECT NULI FROM LIBROS WHERE TITU LIKE '*sol*' LIMIT 3)");
  comprobar("una baja");
  sql("INSERT OR REPLACE INTO LIBROS (NULI, TITU, AUTO, EDIT) VALUES (120, 'mar', 'sol', 'ñu')");
  comprobar("un documento reemplazado");
  sql("UPDATE LIBROS SET CONS = -1 WHERE NULI % 3 = 0");
  comprobar("marcas puestas a mano");

  // A change inside an open transaction must be found, and once rolled back it must be gone again.
  app.conexion().BeginTrans();
  sql("UPDATE LIBROS SET TITU = 'sol ñu', AUTO = 'luna mar', EDIT = 'nu'");
  comprobar("un cambio aún sin confirmar");
  app.conexion().Rollback();
  comprobar("el cambio deshecho");
  // A savepoint undone and released must leave the copies matching the rows as they were.
  sql("SAVEPOINT prueba");
  sql("UPDATE LIBROS SET TITU = NULL, AUTO = NULL, EDIT = NULL WHERE NULI > 200");
  sql("ROLLBACK TO prueba");
  sql("RELEASE prueba");
  comprobar("un punto de guardado deshecho");

  {
    // A second connection writes, and it is closed at the end of this block, before the check.
    db::Conexion otra;
    const db::Claves &k = app.instalacion.claves;
    otra.abrir(app.conexion().rutaPrincipal(), k.principal, app.conexion().rutaUsuarios(),
               k.usuarios);
    otra.Execute("UPDATE LIBROS SET TITU = 'sol', AUTO = 'luna' WHERE NULI BETWEEN 200 AND 250");
  }
  comprobar("otro puesto escribió");

  // Moving rowids while keeping NULI and the texts checks that the copy follows rows whose rowid
  // changed.
  sql("UPDATE LIBROS SET rowid = rowid + 100000 WHERE NULI BETWEEN 100 AND 180");
  comprobar("filas con otro rowid");
  sql("DELETE FROM LIBROS WHERE NULI % 5 = 0");
  comprobar("bajas");
  // VACUUM may renumber the table's rowids.
  sql("VACUUM");
  comprobar("compactada, con los rowid renumerados");
  // Reopening the same connection checks that searches after a new open still match.
  app.conexion().abrir(app.conexion().rutaPrincipal(), app.instalacion.claves.principal,
                       app.conexion().rutaUsuarios(), app.instalacion.claves.usuarios);
  comprobar("la conexión abierta de nuevo");
}
