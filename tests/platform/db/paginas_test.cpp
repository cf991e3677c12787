// The pages of a file read without the engine: their kinds and the pages
// each points to, as the engine's own trees have them, and a damaged page
// never read as a page of a tree.
#include "db_prueba.h"
#include "platform/db/consulta.h"
#include "platform/db/interno.h"
#include "platform/db/paginas.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

using db::paginas::Clase;
using db::paginas::Lector;

namespace {

// A table of some hundred rows (a tree of more than one level), an index on
// it, and a small one, closed: every page of the file belongs to one tree.
struct Archivo : prueba::BaseTemporal {
  QHash<QString, qint64> raices;
  int tamano = 0;
  qint64 paginas = 0;
  Archivo() {
    c.Execute("CREATE TABLE T (a INTEGER, b TEXT)");
    c.Execute("CREATE INDEX T_b ON T (b)");
    c.Execute("CREATE TABLE P (x TEXT)");
    c.Execute("INSERT INTO P VALUES ('uno')");
    {
      db::Transaccion t(c);
      for (int i = 0; i < 400; ++i)
        c.Execute("INSERT INTO T VALUES (?, ?)", {i, QStringLiteral("fila número %1").arg(i)});
      t.confirmar();
    }
    for (const QVariantList &f : c.consulta("SELECT name, rootpage FROM sqlite_master").todas())
      raices.insert(f.value(0).toString(), f.value(1).toLongLong());
    tamano = c.escalar("PRAGMA page_size").toInt();
    paginas = c.escalar("PRAGMA page_count").toLongLong();
    c.cerrar();
  }
};

// The pages of the tree below `raiz`, itself included, each as often as a
// page points to it.
QList<qint64> arbol(Lector &l, qint64 raiz) {
  QList<qint64> r{raiz};
  for (qsizetype i = 0; i < r.size(); ++i)
    r << l.leer(r[i]).hijas;
  return r;
}

} // namespace

TEST(Paginas, CadaPaginaDiceSuClaseYLasQueTieneDebajo) {
  Archivo a;
  Lector l(a.principal(), a.kp, a.tamano);
  ASSERT_TRUE(l.abierto());
  EXPECT_EQ(l.paginas(), a.paginas);
  // The schema's root is the first page, its header past the file's own.
  EXPECT_EQ(l.leer(1).clase, Clase::HojaTabla);
  const qint64 t = a.raices.value("T"), i = a.raices.value("T_b"), p = a.raices.value("P");
  EXPECT_EQ(l.leer(t).clase, Clase::InteriorTabla);
  EXPECT_EQ(l.leer(i).clase, Clase::InteriorIndice);
  EXPECT_EQ(l.leer(p).clase, Clase::HojaTabla);
  // Its leaves hold its 400 rows between them, the small table's its one.
  int filas = 0;
  for (qint64 h : l.leer(t).hijas) {
    EXPECT_EQ(l.leer(h).clase, Clase::HojaTabla) << h;
    filas += l.leer(h).celdas;
  }
  EXPECT_EQ(filas, 400);
  EXPECT_EQ(l.leer(p).celdas, 1);
  // The last rowid below each leaf but the last, rising, short of the last row.
  const QList<qint64> claves = l.leer(t).claves;
  ASSERT_EQ(claves.size(), l.leer(t).hijas.size() - 1);
  EXPECT_GE(claves.first(), 1);
  EXPECT_LT(claves.last(), 400);
  EXPECT_TRUE(std::is_sorted(claves.cbegin(), claves.cend()));
  EXPECT_TRUE(l.leer(i).claves.isEmpty());
  for (qint64 h : l.leer(i).hijas)
    EXPECT_EQ(l.leer(h).clase, Clase::HojaIndice) << h;
  // The trees from the roots reach every page of the file, each once.
  QList<qint64> todas{1};
  for (qint64 r : {t, i, p})
    todas << arbol(l, r);
  std::sort(todas.begin(), todas.end());
  QList<qint64> esperadas;
  for (qint64 n = 1; n <= a.paginas; ++n)
    esperadas << n;
  EXPECT_EQ(todas, esperadas);
  EXPECT_EQ(l.leer(a.paginas + 1).clase, Clase::Danada);
}

TEST(Paginas, UnaPaginaDanadaOUnaClaveAjenaNoSeLeen) {
  Archivo a;
  const qint64 t = a.raices.value("T"), i = a.raices.value("T_b");
  qint64 hoja = 0, hasta = 0;
  {
    Lector l(a.principal(), a.kp, a.tamano);
    hoja = l.leer(t).hijas.value(1);
    hasta = l.leer(t).claves.value(0);
    ASSERT_EQ(l.leer(hoja).clase, Clase::HojaTabla);
  }
  {
    QFile f(a.principal());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // One bit of the index's root, and the table's second leaf zeroed.
    char c = 0;
    f.seek((i - 1) * a.tamano + 300);
    ASSERT_TRUE(f.getChar(&c));
    f.seek((i - 1) * a.tamano + 300);
    ASSERT_TRUE(f.putChar(char(c ^ 0x10)));
    f.seek((hoja - 1) * a.tamano);
    f.write(QByteArray(a.tamano, '\0'));
  }
  Lector l(a.principal(), a.kp, a.tamano);
  const db::paginas::Pagina raiz = l.leer(i);
  EXPECT_EQ(raiz.clase, Clase::Danada);
  EXPECT_TRUE(raiz.hijas.isEmpty());
  EXPECT_EQ(l.leer(hoja).clase, Clase::Danada);
  EXPECT_EQ(l.leer(t).clase, Clase::InteriorTabla);
  EXPECT_EQ(l.leer(a.raices.value("P")).clase, Clase::HojaTabla);
  // The engine agrees: the rows up to the first key are on the first leaf
  // (read backwards from it, never stepping past it), the next one on the
  // zeroed leaf.
  a.c.abrir(a.principal(), a.kp, a.usuarios(), a.ku, db::Conexion::Apertura::ParaReparar);
  EXPECT_EQ(a.c.escalar("SELECT count(*) FROM (SELECT rowid FROM T NOT INDEXED WHERE rowid <= ? "
                        "ORDER BY rowid DESC)",
                        {hasta})
                .toLongLong(),
            hasta);
  EXPECT_THROW(a.c.escalar("SELECT b FROM T NOT INDEXED WHERE rowid = ?", {hasta + 1}), db::Error);
  a.c.cerrar();
  Lector ajeno(a.principal(), db::claveAleatoria(), a.tamano);
  for (qint64 n = 1; n <= a.paginas; ++n)
    EXPECT_EQ(ajeno.leer(n).clase, Clase::Danada) << n;
}

// A copy of a file cut short counts the pages the file lost, so that the
// pages the engine writes go past every page the file's trees name; written
// out as zeros, those pages made a repair's copy as long as the library, or
// as long as a number a damaged page held. Counted as a hole, they read as
// damage and take no disk, in the copy and in a copy of its bytes given the
// same hole, and the engine's new pages stand past them.
TEST(Paginas, LasPaginasQuePerdioUnaCopiaCortadaSeLeenDanadasSinOcuparDisco) {
  Archivo a;
  QList<qint64> hojas;
  {
    Lector l(a.principal(), a.kp, a.tamano);
    hojas = l.leer(a.raices.value("T")).hijas;
  }
  ASSERT_FALSE(hojas.isEmpty());
  // The table's last leaf is lost with the cut; the small table is not.
  const qint64 corte = *std::max_element(hojas.cbegin(), hojas.cend()) - 1;
  ASSERT_GT(corte, a.raices.value("P"));
  const QString copia = a.principal() + ".primera";
  {
    QFile de(a.principal()), a_(copia);
    ASSERT_TRUE(de.open(QIODevice::ReadOnly) && a_.open(QIODevice::WriteOnly));
    ASSERT_EQ(a_.write(de.read(corte * a.tamano)), corte * a.tamano);
  }
  const db::interno::Hueco hueco(copia, corte, a.paginas, a.tamano);
  a.c.abrir(copia, a.kp, a.usuarios(), a.ku, db::Conexion::Apertura::ParaReparar);
  EXPECT_EQ(a.c.escalar("PRAGMA main.page_count").toLongLong(), a.paginas);
  EXPECT_EQ(a.c.escalar("SELECT x FROM P").toString(), QStringLiteral("uno"));
  EXPECT_THROW(a.c.escalar("SELECT count(b) FROM T NOT INDEXED"), db::Error);
  a.c.Execute("CREATE TABLE N (y TEXT)");
  a.c.Execute("INSERT INTO N VALUES ('nueva')");
  const qint64 raiz =
      a.c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'N'").toLongLong();
  const qint64 cuenta = a.c.escalar("PRAGMA main.page_count").toLongLong();
  a.c.cerrar();
  EXPECT_GT(raiz, a.paginas);
  EXPECT_EQ(QFileInfo(copia).size(), (corte + cuenta - a.paginas) * a.tamano);
  // A copy of its bytes, under any name, read with the same hole.
  const QString otra = a.principal() + ".busqueda";
  ASSERT_TRUE(QFile::copy(copia, otra));
  const db::interno::Hueco suyo(otra, copia);
  a.c.abrir(otra, a.kp, a.usuarios(), a.ku, db::Conexion::Apertura::ParaReparar);
  EXPECT_EQ(a.c.escalar("SELECT y FROM N").toString(), QStringLiteral("nueva"));
  EXPECT_THROW(a.c.escalar("SELECT count(b) FROM T NOT INDEXED"), db::Error);
  a.c.cerrar();
  Lector l(copia, a.kp, a.tamano);
  EXPECT_EQ(l.paginas(), cuenta);
  EXPECT_EQ(l.leer(corte + 1).clase, Clase::Danada);
  EXPECT_EQ(l.leer(a.paginas).clase, Clase::Danada);
  EXPECT_EQ(l.leer(raiz).clase, Clase::HojaTabla);
  EXPECT_EQ(l.leer(a.raices.value("P")).clase, Clase::HojaTabla);
}

// A row holds a value for every column of its table, those it was not given
// and an INTEGER PRIMARY KEY's included: what tells a page of an empty wide
// table from one of a narrow table of the same types. A value too long for
// the page leaves its row's header on it.
TEST(Paginas, CadaFilaDeUnaHojaTieneUnValorPorColumnaDeSuTabla) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE Ancha (a INTEGER, b INTEGER, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT)");
  b.c.Execute("INSERT INTO Ancha (a, c) VALUES (1, '2024-03-01')");
  b.c.Execute("INSERT INTO Ancha (a, b, c, d, e, f, g) VALUES (2, 3, ?, 'x', 'y', 'z', ?)",
              {QStringLiteral("larga ").repeated(900), QStringLiteral("fin")});
  b.c.Execute("CREATE TABLE Clave (x TEXT, y TEXT, n INTEGER PRIMARY KEY AUTOINCREMENT)");
  b.c.Execute("INSERT INTO Clave (x) VALUES ('uno')");
  b.c.Execute("CREATE TABLE Vacia (a INTEGER, b TEXT)");
  QHash<QString, qint64> raices;
  for (const QVariantList &f :
       b.c.consulta("SELECT name, rootpage FROM sqlite_master WHERE type = 'table'").todas())
    raices.insert(f.value(0).toString(), f.value(1).toLongLong());
  const int tamano = b.c.escalar("PRAGMA page_size").toInt();
  b.c.cerrar();
  Lector l(b.principal(), b.kp, tamano);
  const struct {
    const char *tabla;
    int valores;
  } casos[] = {{"Ancha", 7}, {"Clave", 3}, {"Vacia", -1}, {"sqlite_sequence", 2}};
  for (const auto &k : casos) {
    SCOPED_TRACE(k.tabla);
    const db::paginas::Pagina p = l.leer(raices.value(k.tabla));
    ASSERT_EQ(p.clase, Clase::HojaTabla);
    EXPECT_EQ(p.menosValores, k.valores);
    EXPECT_EQ(p.masValores, k.valores);
  }
  // The schema's own rows, past the file's header on the first page.
  EXPECT_EQ(l.leer(1).menosValores, 5);
}

// The pages a dropped table leaves keep their rows but stand in no tree:
// the free list names each of them, and says when a page of it does not read.
TEST(Paginas, LaListaLibreNombraCadaPaginaSinArbol) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE Queda (a INTEGER)");
  b.c.Execute("INSERT INTO Queda VALUES (1)");
  b.c.Execute("CREATE TABLE Borrada (a INTEGER, b TEXT)");
  {
    db::Transaccion t(b.c);
    for (int i = 0; i < 300; ++i)
      b.c.Execute("INSERT INTO Borrada VALUES (?, ?)", {i, QStringLiteral("fila %1").arg(i)});
    t.confirmar();
  }
  b.c.Execute("DROP TABLE Borrada");
  const qint64 libres = b.c.escalar("PRAGMA freelist_count").toLongLong();
  const qint64 queda = b.c.escalar("SELECT rootpage FROM sqlite_master").toLongLong();
  const int tamano = b.c.escalar("PRAGMA page_size").toInt();
  b.c.cerrar();
  ASSERT_GT(libres, 3);
  QSet<qint64> lista;
  {
    Lector l(b.principal(), b.kp, tamano);
    bool entera = false;
    lista = l.libres(entera);
    EXPECT_TRUE(entera);
    EXPECT_EQ(lista.size(), libres);
    EXPECT_FALSE(lista.contains(1));
    EXPECT_FALSE(lista.contains(queda));
  }
  // Its pages zeroed, the one that names the others among them: what it
  // named is no longer known.
  {
    QFile f(b.principal());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    for (qint64 p : std::as_const(lista)) {
      f.seek((p - 1) * tamano);
      f.write(QByteArray(tamano, '\0'));
    }
  }
  Lector l(b.principal(), b.kp, tamano);
  bool entera = true;
  EXPECT_TRUE(l.libres(entera).isEmpty());
  EXPECT_FALSE(entera);
}

// An index's entries read on its own pages, as the engine reads the index:
// each with its values (whole numbers of every width, the two the engine
// writes as nothing, fractions, texts, blobs, nothing) and its rowid, a
// long one's going on over other pages included, and none of its table's
// pages needed. Nothing where a page of its tree or of a long entry is
// damaged: an index that does not read whole is no proof of its rows.
TEST(Paginas, UnIndiceSeLeeEnSusPropiasPaginas) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (a, b TEXT)");
  b.c.Execute("CREATE INDEX T_ab ON T (a, b)");
  {
    db::Transaccion t(b.c);
    for (int i = 0; i < 300; ++i) {
      const QVariant valores[] = {
          i,
          -i * 100003,
          (qlonglong(1) << 40) * i,
          i + 0.5,
          QVariant(),
          0,
          1,
          QByteArray(i % 40, char(i)),
          -(qlonglong(1) << 50),
      };
      b.c.Execute("INSERT INTO T VALUES (?, ?)",
                  {valores[i % std::size(valores)],
                   i % 25 == 0 ? QStringLiteral("larga ñ %1 ").arg(i).repeated(60)
                               : QStringLiteral("fila número %1").arg(i)});
    }
    t.confirmar();
  }
  QHash<qint64, QVariantList> esperadas;
  // Asked for its order: the engine reads alone no index as wide as its table.
  for (const QVariantList &f :
       b.c.consulta("SELECT rowid, a, b FROM T INDEXED BY T_ab ORDER BY a, b").todas())
    esperadas.insert(f.value(0).toLongLong(), f.mid(1));
  const qint64 t = b.c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'T'").toLongLong(),
               i = b.c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'T_ab'")
                       .toLongLong();
  const int tamano = b.c.escalar("PRAGMA page_size").toInt();
  const qint64 total = b.c.escalar("PRAGMA page_count").toLongLong();
  b.c.cerrar();
  ASSERT_EQ(esperadas.size(), 300);
  // The pages of long entries: those no tree reaches.
  QList<qint64> arboles{1}, largas, hojas;
  {
    Lector l(b.principal(), b.kp, tamano);
    arboles << arbol(l, t) << arbol(l, i);
    hojas = l.leer(i).hijas;
  }
  for (qint64 n = 1; n <= total; ++n)
    if (!arboles.contains(n))
      largas << n;
  ASSERT_FALSE(largas.isEmpty());
  ASSERT_GT(hojas.size(), 1);
  const struct Caso {
    const char *nombre;
    QList<qint64> paginas; // zeroed
    bool lee;
  } casos[] = {
      {"entero", {}, true},
      {"sin la raíz de su tabla", {t}, true},
      {"sin su raíz", {i}, false},
      {"sin una hoja", {hojas.last()}, false},
      {"sin una página de una entrada larga", {largas.first()}, false},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    prueba::CarpetaTemporal d;
    const QString copia = d.archivo("QNT.MDB");
    ASSERT_TRUE(QFile::copy(b.principal(), copia));
    {
      QFile f(copia);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      for (qint64 p : k.paginas) {
        f.seek((p - 1) * tamano);
        f.write(QByteArray(tamano, '\0'));
      }
    }
    Lector l(copia, b.kp, tamano);
    const std::optional<QList<QVariantList>> entradas = l.entradas(i);
    ASSERT_EQ(entradas.has_value(), k.lee);
    if (!entradas)
      continue;
    QHash<qint64, QVariantList> leidas;
    for (const QVariantList &e : *entradas) {
      ASSERT_EQ(e.size(), 3);
      EXPECT_EQ(e.last().typeId(), QMetaType::LongLong);
      leidas.insert(e.last().toLongLong(), e.first(2));
    }
    EXPECT_EQ(leidas.size(), entradas->size()) << "una fila nombrada dos veces";
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
      for (int c = 0; c < 2; ++c) {
        const QVariant &v = leidas.value(it.key()).value(c);
        // The same value of the same kind: a whole number is no fraction.
        EXPECT_TRUE(v == it.value().value(c) && v.typeId() == it.value().value(c).typeId())
            << it.key() << ", columna " << c << ": " << v.toString().toStdString();
      }
    // Not the table's leaves taken for the index's.
    EXPECT_FALSE(l.entradas(t).has_value());
  }
}
