// A repair of a real installation, page by page: whatever single page is
// damaged, the rebuilt file either holds every row it held or the repair says
// which tables lost rows and how many, and no row lands in another table.
#include "app/aplicacion.h"
#include "app/avisos_mantenimiento.h"
#include "app/contrasenas.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"
#include "platform/db/paginas.h"
#include "support/app_temporal.h"
#include "support/biblioteca_usada.h"
#include "support/carpeta_temporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

using Filas = QHash<QString, QMultiHash<QString, int>>; // table -> row text -> 1
using prueba::filas;
using prueba::objetos;
using prueba::tablasPrincipales;
using prueba::textoFila;
using prueba::usar;

void estropear(const QString &ruta, int pagina) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(qint64(pagina - 1) * 1024 + 200);
  f.write(QByteArray(16, '\x5a'));
}

// Copies of the main and users files in `d`, page `pagina` of the main one
// zeroed.
void copiarConPaginaACero(const QString &principal, const QString &usuarios,
                          const prueba::CarpetaTemporal &d, int pagina) {
  ASSERT_TRUE(QFile::copy(principal, d.archivo("QNT.MDB")));
  ASSERT_TRUE(QFile::copy(usuarios, d.archivo("usuarios.mdb")));
  QFile f(d.archivo("QNT.MDB"));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(qint64(pagina - 1) * 1024);
  f.write(QByteArray(1024, '\0'));
}

enum class Dano { Cero, Bit, Cambio };

// Pages of `ruta` damaged: all zero, which the cipher lets through as a page
// never written, or one bit flipped, which it refuses; `Cambio`: each two
// pages trade places, each then refused where it stands (its keyed hash
// covers its number).
void danar(const QString &ruta, const QList<int> &paginas, Dano dano) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  if (dano == Dano::Cambio) {
    ASSERT_EQ(paginas.size() % 2, 0);
    for (qsizetype i = 0; i < paginas.size(); i += 2) {
      const qint64 a = qint64(paginas[i] - 1) * 1024, b = qint64(paginas[i + 1] - 1) * 1024;
      f.seek(a);
      const QByteArray de = f.read(1024);
      f.seek(b);
      const QByteArray otra = f.read(1024);
      ASSERT_EQ(de.size(), 1024);
      ASSERT_EQ(otra.size(), 1024);
      f.seek(a);
      f.write(otra);
      f.seek(b);
      f.write(de);
    }
    return;
  }
  for (int p : paginas) {
    if (dano == Dano::Cero) {
      f.seek(qint64(p - 1) * 1024);
      f.write(QByteArray(1024, '\0'));
      continue;
    }
    char c = 0;
    f.seek(qint64(p - 1) * 1024 + 500);
    ASSERT_TRUE(f.getChar(&c));
    f.seek(qint64(p - 1) * 1024 + 500);
    ASSERT_TRUE(f.putChar(char(c ^ 0x08)));
  }
}

// A used installation, made once for the tests that damage copies of it:
// its files and keys, every row of each table, and what each page holds.
struct Usada {
  prueba::CarpetaTemporal carpeta;
  db::Claves claves;
  QStringList tablas, esquema;
  QHash<QString, QStringList> antes;
  QList<int> definiciones;        // pages the schema's rows stand on
  QHash<int, QStringList> duenas; // the tables whose rows a page holds
  QList<int> nota;                // the pages a document with a long note is read from
  QList<int> desbordes;           // those of them that hold the note alone
  // The pages of the notes' index that, read as the cipher reads a page it
  // refuses (zeros, only a later read failing), make the index name a row
  // the table does not have: the page another document's entry ends on, its
  // note long for an index entry though not for its row.
  QList<int> finesDeIndice;
  QHash<QString, int> definicion; // the page each table's definition stands on
  // The tables whose definitions (their text whole) a page's damage takes.
  QHash<int, QStringList> definidas;
  QHash<QString, int> raices; // each table's root page
  // The pages of each table's indexes: a read through one of them fails
  // when the page is damaged.
  QHash<QString, QList<int>> indices;
  QHash<QString, QStringList> nombresDeIndices; // the indexes of each table that read whole
  // Each table's columns by kind ("EET": two numbers, a text), but for an
  // INTEGER PRIMARY KEY, which its pages hold as nothing.
  QHash<QString, QString> formas;
  QHash<QString, qint64> secuencias; // the automatic numbers, by table
  QString principal() const { return carpeta.archivo("QNT.MDB"); }
  QString usuarios() const { return carpeta.archivo("usuarios.mdb"); }
  // The pages below a table's root whose damage loses rows of that table
  // alone, in order: its leaves, the long note's apart.
  QList<int> hojas(const QString &tabla) const {
    QList<int> h;
    for (auto it = duenas.cbegin(); it != duenas.cend(); ++it)
      if (it.value() == QStringList{tabla} && it.key() != raices.value(tabla) &&
          !nota.contains(it.key()))
        h << it.key();
    std::sort(h.begin(), h.end());
    return h;
  }
};

// `preparar`: what is done to the installation once it is used, before its
// pages are looked at.
std::unique_ptr<Usada> hacerUsada(const std::function<void(Aplicacion &)> &preparar = {}) {
  {
    auto u = std::make_unique<Usada>();
    contrasena::usarCosteMinimo(true);
    prueba::AppTemporal modelo;
    usar(modelo.app());
    db::Conexion &m = modelo->conexion();
    // A note over several overflow pages, and a value after it.
    const qint64 larga = m.escalar("SELECT min(rowid) FROM LIBROS").toLongLong();
    m.Execute("UPDATE LIBROS SET NOTA = ?, FICH = -1 WHERE rowid = ?",
              {QStringLiteral("Reseña del préstamo entre centros, ").repeated(75), larga});
    m.Execute("UPDATE LIBROS SET NOTA = ? WHERE rowid = (SELECT min(rowid) FROM LIBROS WHERE "
              "rowid > ?)",
              {QStringLiteral("Donado por la asociación de familias; ").repeated(10), larga});
    if (preparar)
      preparar(modelo.app());
    u->tablas = tablasPrincipales(m);
    u->antes = filas(m, u->tablas);
    QSet<qint64> libros;
    for (const QVariantList &f : m.consulta("SELECT rowid FROM LIBROS").todas())
      libros.insert(f.value(0).toLongLong());
    u->esquema = objetos(m);
    u->claves = modelo->instalacion.claves;
    for (const QVariantList &f : m.consulta("SELECT name, seq FROM sqlite_sequence").todas())
      u->secuencias.insert(f.value(0).toString(), f.value(1).toLongLong());
    for (const QString &t : std::as_const(u->tablas))
      for (const QVariantList &f :
           m.consulta(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t)).todas())
        if (f.value(5).toInt() == 0)
          u->formas[t] += f.value(2).toString().contains(QLatin1String("INT")) ? 'E' : 'T';
    // The indexes a read goes through on the whole file (a partial one
    // cannot be asked for all rows).
    QList<std::pair<QString, QString>> indices; // table, index
    for (const QVariantList &f :
         m.consulta("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'").todas()) {
      const QString t = f.value(0).toString(), i = f.value(1).toString();
      try {
        m.consulta(QStringLiteral("SELECT rowid FROM \"%1\" INDEXED BY \"%2\"").arg(t, i)).todas();
        indices << std::pair{t, i};
        u->nombresDeIndices[t] << i;
      } catch (const db::Error &) {
      }
    }
    QHash<QString, qint64> esquemaIds;
    for (const QVariantList &f :
         m.consulta("SELECT name, rowid, rootpage FROM sqlite_master WHERE type = 'table'")
             .todas()) {
      esquemaIds.insert(f.value(0).toString(), f.value(1).toLongLong());
      u->raices.insert(f.value(0).toString(), f.value(2).toInt());
    }
    modelo->CerrarBasesDatos();
    m.cerrar();
    for (const char *a : {"QNT.MDB", "usuarios.mdb"}) {
      QFile::copy(modelo->ruta(a), u->carpeta.archivo(a));
      QFile::copy(db::archivoDeRaices(modelo->ruta(a)), db::archivoDeRaices(u->carpeta.archivo(a)));
    }
    // As the start keeps them beside the keys: a first page that does not
    // read is told from a wrong key by them.
    u->claves.salPrincipal = db::salDe(u->principal());
    u->claves.salUsuarios = db::salDe(u->usuarios());
    // Each page refused in turn: what no longer reads is what it held.
    const int paginas = int(QFileInfo(u->principal()).size() / 1024);
    for (int p = 2; p <= paginas; ++p) {
      prueba::CarpetaTemporal d;
      const QString pr = d.archivo("QNT.MDB");
      QFile::copy(u->principal(), pr);
      danar(pr, {p}, Dano::Bit);
      db::Conexion c;
      try {
        c.abrir(pr, u->claves.principal, u->usuarios(), u->claves.usuarios);
        c.consulta("SELECT * FROM sqlite_master").todas();
      } catch (const db::Error &) {
        u->definiciones << p;
        // The definitions this page held are those a seek no longer reads.
        c.abrir(pr, u->claves.principal, u->usuarios(), u->claves.usuarios,
                db::Conexion::Apertura::ParaReparar);
        for (auto it = esquemaIds.cbegin(); it != esquemaIds.cend(); ++it) {
          try {
            if (c.consulta("SELECT rowid FROM sqlite_master WHERE rowid = ?", {it.value()}).Eof())
              u->definicion.insert(it.key(), p);
          } catch (const db::Error &) {
            u->definicion.insert(it.key(), p);
          }
          try {
            if (c.consulta("SELECT sql FROM sqlite_master WHERE rowid = ?", {it.value()}).Eof())
              u->definidas[p] << it.key();
          } catch (const db::Error &) {
            u->definidas[p] << it.key();
          }
        }
        continue;
      }
      for (const QString &t : std::as_const(u->tablas)) {
        try {
          c.consulta(QStringLiteral("SELECT * FROM \"%1\"").arg(t)).todas();
        } catch (const db::Error &) {
          u->duenas[p] << t;
        }
      }
      for (const auto &[t, i] : std::as_const(indices)) {
        try {
          c.consulta(QStringLiteral("SELECT rowid FROM \"%1\" INDEXED BY \"%2\"").arg(t, i))
              .todas();
        } catch (const db::Error &) {
          if (!u->indices.value(t).contains(p))
            u->indices[t] << p;
        }
      }
      try {
        c.consulta("SELECT * FROM LIBROS WHERE rowid = ?", {larga}).todas();
      } catch (const db::Error &) {
        u->nota << p;
        try {
          c.consulta("SELECT rowid FROM LIBROS NOT INDEXED").todas();
          u->desbordes << p;
        } catch (const db::Error &) {
        }
      }
      try {
        for (db::Consulta q = c.consulta("SELECT rowid FROM LIBROS INDEXED BY BuscaNOTA"); !q.Eof();
             q.MoveNext())
          if (!libros.contains(q.campo(0).toLongLong()) && !u->finesDeIndice.contains(p))
            u->finesDeIndice << p;
      } catch (const db::Error &) {
        // A connection checks each page's keyed hash: a page of the index,
        // the one an entry ends on among them, fails its own read.
        if (!u->duenas.value(p).contains(QStringLiteral("LIBROS")) && !u->nota.contains(p) &&
            !u->finesDeIndice.contains(p))
          u->finesDeIndice << p;
      }
    }
    return u;
  }
}

const Usada &usada() {
  static const std::unique_ptr<Usada> u = hacerUsada();
  return *u;
}

// What a repair of a copy gave: its report and every row of every table.
struct Reparada {
  db::Reparacion r;
  QHash<QString, QStringList> filas;
};

// The copy `pr`, `us` of the used installation repaired as the start
// repairs it, `c` left open on the rebuilt file.
void repararCopia(db::Conexion &c, const QString &pr, const QString &us, db::Reparacion &r,
                  const db::Claves &claves = usada().claves) {
  ASSERT_NO_THROW(r = db::repararArchivo(
                      c, pr, us, claves, [](db::Conexion &c) { return datos::esquemaConocido(c); },
                      datos::versionActual()));
  ASSERT_TRUE(r.reconstruida);
}

// The same, then what the start does next: the program's own indexes put
// back and the rows that point at nothing looked for; the rebuilt file
// passes the engine's check.
void repararComoElArranque(db::Conexion &c, const QString &pr, const QString &us, db::Reparacion &r,
                           const db::Claves &claves) {
  ASSERT_NO_FATAL_FAILURE(repararCopia(c, pr, us, r, claves));
  datos::completarEsquema(c);
  datos::revisarTrasReparar(c, r);
  EXPECT_EQ(c.escalar("PRAGMA main.integrity_check").toString(), "ok");
}

// The last automatic number of each table, as the main file of `c` keeps it.
QHash<QString, qint64> secuenciasDe(db::Conexion &c) {
  QHash<QString, qint64> r;
  for (const QVariantList &f : c.consulta("SELECT name, seq FROM main.sqlite_sequence").todas())
    r.insert(f.value(0).toString(), f.value(1).toLongLong());
  return r;
}

// A copy of the used installation with `paginas` damaged, repaired as the
// start repairs it, its check of the rows that point at nothing included:
// every table whose own pages are whole comes back row for row and is named
// nowhere; a table that lost rows is named with how many
// (or as not countable), and never gets a row it did not have. `dudosas`:
// tables whose pages are whole but whose rows may not be shown to be theirs:
// named as lost where they did not come back; so are, where no roots are
// kept beside the copy, those whose definitions were damaged. Each automatic number
// goes on where it was, unless its own page was damaged. `bytes`: the file
// cut to so many bytes after the damage, every table then in doubt.
// The report names no table but the program's.
// `exactas`: no table is said lost with its rows uncounted where an index
// names them, nor filled again as shipped with its own pages whole. `de`: the
// installation, the used one unless said, copied with the roots it keeps.
// `preparar`: what else is done to the copy's folder, given the main file.
void repararYComparar(const QList<int> &paginas, Dano dano, Reparada *salida = nullptr,
                      const QStringList &dudosas = {}, qint64 bytes = 0, const Usada *de = nullptr,
                      bool exactas = false,
                      const std::function<void(const QString &)> &preparar = {}) {
  const Usada &u = de ? *de : usada();
  prueba::CarpetaTemporal d;
  const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
  ASSERT_TRUE(QFile::copy(u.principal(), pr));
  ASSERT_TRUE(QFile::copy(u.usuarios(), us));
  QFile::copy(db::archivoDeRaices(u.principal()), db::archivoDeRaices(pr));
  ASSERT_NO_FATAL_FAILURE(danar(pr, paginas, dano));
  if (bytes > 0) {
    ASSERT_TRUE(QFile::resize(pr, bytes));
  }
  if (preparar)
    preparar(pr);
  // Without the roots kept beside the file, nothing but the indexes of a
  // table whose definition was lost can show which pages are its own: one
  // whose indexes' definitions were lost with it may lose every row, said.
  const bool conRaices = QFileInfo::exists(db::archivoDeRaices(pr));
  // The start's whole reading of a file it has been told is damaged finds
  // it so, and offers the repair.
  EXPECT_EQ(db::examinarEntero(pr, u.claves.principal, u.claves.salPrincipal),
            db::EstadoArchivo::Danado);
  db::Conexion c;
  db::Reparacion r;
  ASSERT_NO_FATAL_FAILURE(repararComoElArranque(c, pr, us, r, u.claves));
  EXPECT_EQ(objetos(c), u.esquema);
  QStringList tocadas = bytes > 0 ? u.tablas : dudosas;
  for (int p : paginas) {
    tocadas << u.duenas.value(p);
    if (!conRaices)
      tocadas << u.definidas.value(p);
  }
  for (const QStringList &nombradas : {r.tablasDanadas, r.tablasPerdidas, r.tablasRecuperadas})
    for (const QString &t : nombradas)
      EXPECT_TRUE(u.tablas.contains(t)) << "tabla ajena en el informe: " << t.toStdString();
  const int secuencias = u.raices.value("sqlite_sequence");
  if (!paginas.contains(secuencias) && (bytes == 0 || secuencias * 1024 <= bytes)) {
    EXPECT_EQ(secuenciasDe(c), u.secuencias);
  }
  const QHash<QString, QStringList> despues = filas(c, u.tablas);
  int contadas = 0;
  for (const QString &t : u.tablas) {
    if (t == QLatin1String("PLEGADOS"))
      continue;
    SCOPED_TRACE(t.toStdString());
    // A list whose own rows were lost is filled again as shipped, and said so.
    if (tocadas.contains(t) && r.tablasRestauradas.contains(t))
      continue;
    QStringList resto = u.antes.value(t);
    for (const QString &f : despues.value(t))
      EXPECT_TRUE(resto.removeOne(f)) << "fila ajena: " << f.toStdString();
    if (!tocadas.contains(t)) {
      EXPECT_TRUE(resto.isEmpty()) << resto.size() << " filas perdidas de páginas enteras";
      EXPECT_FALSE(r.perdidasPorTabla.contains(t));
      EXPECT_FALSE(r.tablasPerdidas.contains(t));
      EXPECT_FALSE(r.tablasDanadas.contains(t));
      // Without the roots kept, a list whose definition was lost and whose
      // rows are those it shipped with can only be told as shipped.
      if (exactas) {
        EXPECT_FALSE(r.tablasRestauradas.contains(t));
      }
      continue;
    }
    const int dichas = r.perdidasPorTabla.value(t, 0);
    // Only a table no index names can lose rows nothing counts.
    if (dichas == db::Reparacion::kFilasSinContar && (!exactas || u.indices.value(t).isEmpty()))
      continue;
    EXPECT_EQ(dichas, resto.size());
    contadas += dichas;
  }
  if (!std::any_of(r.perdidasPorTabla.cbegin(), r.perdidasPorTabla.cend(),
                   [](int n) { return n == db::Reparacion::kFilasSinContar; })) {
    EXPECT_EQ(r.filasPerdidas, contadas);
  }
  c.cerrar();
  if (salida)
    *salida = {r, despues};
}

} // namespace

// A definition page damaged together with a leaf of a table it defines
// emptied that table, though its other leaves read (LIBROS 18 -> 0); with a
// leaf of a table whose definition shares the page, the tables of the same
// shape too, a table none of whose pages was touched among them (ALUMNOS 4 ->
// 0). The leaf damaged alone is repaired exactly: with the definition too,
// the same rows come back, counted the same, where the definitions of the
// table's indexes still read and name them. ARCHPRES's stood on the same
// page, with ALUMNOS's: with no roots kept, nothing shows which pages are
// its own, and its rows stay in the damaged copy, its loss said uncounted.
TEST(Reparar, UnaPaginaDeDefinicionesYUnaHojaDevuelvenLasFilasDeLasPaginasEnteras) {
  const Usada &u = usada();
  const struct Caso {
    const char *nombre;
    QString tabla;
    bool ultima; // its last leaf, else its first
    Dano dano;
    bool contada;
  } casos[] = {
      {"LIBROS, su primera hoja a cero", "LIBROS", false, Dano::Cero, true},
      {"LIBROS, su última hoja con un bit", "LIBROS", true, Dano::Bit, true},
      {"ARCHPRES, que comparte la página, su última hoja a cero", "ARCHPRES", true, Dano::Cero,
       false},
      {"ARCHPRES, que comparte la página, su última hoja con un bit", "ARCHPRES", true, Dano::Bit,
       false},
      {"ARCHPRES, que comparte la página, su primera hoja a cero", "ARCHPRES", false, Dano::Cero,
       false},
      {"ARCHPRES, que comparte la página, su primera hoja con un bit", "ARCHPRES", false, Dano::Bit,
       false},
  };
  ASSERT_EQ(u.definicion.value("ARCHPRES"), u.definicion.value("ALUMNOS"));
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    const QList<int> hojas = u.hojas(k.tabla);
    ASSERT_GT(hojas.size(), 1);
    const int hoja = k.ultima ? hojas.last() : hojas.first();
    ASSERT_TRUE(u.definicion.contains(k.tabla));
    Reparada sola, juntas;
    {
      SCOPED_TRACE("la hoja sola");
      ASSERT_NO_FATAL_FAILURE(repararYComparar({hoja}, k.dano, &sola));
    }
    ASSERT_NO_FATAL_FAILURE(repararYComparar({u.definicion.value(k.tabla), hoja}, k.dano, &juntas));
    const QStringList &esperadas = sola.filas.value(k.tabla),
                      &vueltas = juntas.filas.value(k.tabla);
    EXPECT_FALSE(esperadas.isEmpty());
    const int dichas = juntas.r.perdidasPorTabla.value(k.tabla);
    if (k.contada) {
      EXPECT_EQ(vueltas.size(), esperadas.size());
      EXPECT_TRUE(vueltas == esperadas);
      EXPECT_FALSE(juntas.r.tablasPerdidas.contains(k.tabla));
      EXPECT_EQ(dichas, sola.r.perdidasPorTabla.value(k.tabla));
    } else {
      EXPECT_TRUE(vueltas.isEmpty());
      EXPECT_TRUE(juntas.r.tablasPerdidas.contains(k.tabla));
      EXPECT_EQ(dichas, db::Reparacion::kFilasSinContar);
    }
  }
}

// Where the loans and their history have no course (a school that keeps
// none), their pages tell them apart by nothing but dates. A text that is no
// date in a current loan's date (written by another program) turns that
// page away from ALUMNOS; ARCHPRES's first leaf and their definitions gone,
// ALUMNOS could then have only ARCHPRES's page, and ARCHPRES only ALUMNOS's:
// each took the other's rows. The dates of one table turned away from a
// page that could be its own settle nothing else: both are named lost.
TEST(Reparar, UnTextoQueNoEsFechaNoDaLasFilasDeUnaTablaAOtra) {
  const Usada &u = usada();
  const QStringList prestamos{"ALUMNOS", "ARCHPRES"};
  const QList<int> hojas = u.hojas("ARCHPRES");
  ASSERT_FALSE(hojas.isEmpty());
  for (Dano dano : {Dano::Cero, Dano::Bit}) {
    SCOPED_TRACE(dano == Dano::Cero ? "a cero" : "con un bit");
    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
    ASSERT_TRUE(QFile::copy(u.principal(), pr));
    ASSERT_TRUE(QFile::copy(u.usuarios(), us));
    QHash<QString, QStringList> antes;
    {
      db::Conexion c;
      c.abrir(pr, u.claves.principal, us, u.claves.usuarios);
      c.Execute("UPDATE ARCHPRES SET CURS = ''");
      c.Execute("UPDATE ALUMNOS SET CURS = ''");
      c.Execute("UPDATE ALUMNOS SET FEPE = 'hoy' WHERE rowid = (SELECT min(rowid) FROM ALUMNOS)");
      antes = filas(c, prestamos);
      c.cerrar();
    }
    {
      // The rows shrank in place: the leaf is still ARCHPRES's alone.
      const QString hoja = d.archivo("hoja.mdb");
      ASSERT_TRUE(QFile::copy(pr, hoja));
      ASSERT_NO_FATAL_FAILURE(danar(hoja, {hojas.first()}, Dano::Bit));
      db::Conexion c;
      c.abrir(hoja, u.claves.principal, us, u.claves.usuarios);
      EXPECT_ANY_THROW(c.consulta("SELECT * FROM ARCHPRES").todas());
      EXPECT_NO_THROW(c.consulta("SELECT * FROM ALUMNOS").todas());
    }
    ASSERT_NO_FATAL_FAILURE(danar(pr, {u.definicion.value("ARCHPRES"), hojas.first()}, dano));
    db::Conexion c;
    db::Reparacion r;
    ASSERT_NO_FATAL_FAILURE(repararCopia(c, pr, us, r));
    const QHash<QString, QStringList> despues = filas(c, prestamos);
    for (const QString &t : prestamos) {
      SCOPED_TRACE(t.toStdString());
      QStringList resto = antes.value(t);
      for (const QString &f : despues.value(t))
        EXPECT_TRUE(resto.removeOne(f)) << "fila ajena: " << f.toStdString();
      EXPECT_FALSE(resto.isEmpty());
      EXPECT_TRUE(r.perdidasPorTabla.contains(t));
    }
  }
}

// The definitions of tables of one shape lost with a page of one of their
// indexes: a tree went to another table of that shape (CDU held Catalan's
// rows, the ratings the formats'), and the report said nothing was lost.
// An index whose definition still read named the rows of every language's
// CDU alike by their codes (or the ratings and the formats by their numbers),
// and the table took the first page it named. Each definition page that holds
// tables of one shape, with each page of each one's indexes: every table
// comes back with its own rows, or refilled as shipped and named so, or named
// as lost; never with another's.
TEST(Reparar, UnaPaginaDeDefinicionesYUnIndiceNoDanLasFilasDeUnaTablaAOtra) {
  const Usada &u = usada();
  struct Caso {
    int definicion, indice;
    QString tabla;
    QStringList mismas; // the tables of its shape defined beside it
  };
  QList<Caso> casos;
  for (int d : u.definiciones) {
    QHash<QString, QStringList> porForma;
    for (const QString &t : u.tablas)
      if (u.definicion.value(t, -1) == d)
        porForma[u.formas.value(t)] << t;
    for (const QStringList &mismas : std::as_const(porForma))
      for (const QString &t : mismas)
        if (mismas.size() > 1)
          for (int ip : u.indices.value(t))
            casos << Caso{d, ip, t, mismas};
  }
  QStringList tablas;
  for (const Caso &k : std::as_const(casos))
    tablas << k.tabla;
  for (const char *t : {"CDU", "Catalan", "Gallego", "FORMATOS", "CALIFICACION", "ALUMNOS"})
    ASSERT_TRUE(tablas.contains(t)) << t;
  for (const Caso &k : std::as_const(casos)) {
    SCOPED_TRACE(QStringLiteral("%1: definiciones %2, índice %3")
                     .arg(k.tabla)
                     .arg(k.definicion)
                     .arg(k.indice)
                     .toStdString());
    Reparada hecha;
    ASSERT_NO_FATAL_FAILURE(
        repararYComparar({k.definicion, k.indice}, Dano::Cero, &hecha, k.mismas));
    for (const QString &t : k.mismas) {
      SCOPED_TRACE(t.toStdString());
      if (hecha.filas.value(t) == u.antes.value(t))
        continue;
      // This installation's lists are as shipped.
      EXPECT_FALSE(hecha.r.tablasRestauradas.contains(t));
      EXPECT_TRUE(hecha.r.perdidasPorTabla.contains(t));
    }
  }
}

// The root of the Catalan list and a page of one of its indexes that traded
// places: its leaves, whole, were looked for among the pages no readable tree
// reaches and taken by their shape, Catalan came back holding rows of the
// Spanish classes, its own lost, and the report said "Filas perdidas: 0".
// The root traded with each page of its indexes: the list comes back with
// its own rows, all of them, and nothing is said lost.
TEST(Reparar, DosPaginasQueCambianDeSitioNoDanFilasAjenas) {
  const Usada &u = usada();
  const int raiz = u.raices.value("Catalan");
  // Its rows stand on leaves below the root.
  ASSERT_FALSE(u.hojas("Catalan").isEmpty());
  ASSERT_FALSE(u.indices.value("Catalan").isEmpty());
  for (int indice : u.indices.value("Catalan")) {
    SCOPED_TRACE(
        QStringLiteral("raíz %1 y página de índice %2").arg(raiz).arg(indice).toStdString());
    Reparada hecha;
    ASSERT_NO_FATAL_FAILURE(
        repararYComparar({raiz, indice}, Dano::Cambio, &hecha, {}, 0, nullptr, true));
    EXPECT_EQ(hecha.filas.value("Catalan").join('\n').toStdString(),
              u.antes.value("Catalan").join('\n').toStdString());
    EXPECT_FALSE(hecha.r.perdidasPorTabla.contains("Catalan"));
    EXPECT_EQ(hecha.r.filasPerdidas, 0);
  }
}

namespace {

// A school with the loans of a term: open loans and their history over
// several leaves each, the contents of its documents and its references
// too, each table's root above its leaves.
const Usada &prestada() {
  static const std::unique_ptr<Usada> u = hacerUsada([](Aplicacion &app) {
    db::Conexion &c = app.conexion();
    db::Transaccion t(c);
    for (int i = 0; i < 150; ++i)
      c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, ?, ?, ?)",
                {1 + i % 18, 1 + i % 5, QStringLiteral("%1º ESO").arg(1 + i % 4),
                 QStringLiteral("2024-01-%1").arg(10 + i % 18),
                 QStringLiteral("2024-02-%1").arg(10 + i % 18)});
    for (int i = 0; i < 90; ++i) {
      c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, ?)",
                {5000 + i, QStringLiteral("Préstamo %1").arg(i)});
      c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)",
                {1 + i % 5, 5000 + i, QStringLiteral("2024-03-%1").arg(10 + i % 18),
                 QStringLiteral("2024-04-%1").arg(10 + i % 18),
                 QStringLiteral("%1º ESO").arg(1 + i % 4)});
      c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)",
                {5000 + i, QStringLiteral("Capítulo %1: lecturas del trimestre").arg(i)});
      c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?, ?)",
                {7000 + i, QStringLiteral("Referencia %1").arg(i)});
    }
    t.confirmar();
  });
  return *u;
}

} // namespace

// The roots of two tables of one shape lost together, their definitions
// whole: the open loans and the whole history, every row on a whole leaf,
// were lost, though each table's own indexes, whole, named every row with
// its values; so were the contents of the documents with the references'
// root. Each pair zeroed and flipped: both tables come back whole, and
// nothing is said lost.
TEST(Reparar, LasRaicesDeDosTablasDeUnaFormaNoPierdenLasFilasQueSusIndicesNombran) {
  const Usada &u = prestada();
  const QList<QStringList> casos{{"ALUMNOS", "ARCHPRES"}, {"CONTENIDO", "REFERENC"}};
  for (const QStringList &tablas : casos) {
    QList<int> raices;
    for (const QString &t : tablas) {
      ASSERT_FALSE(u.hojas(t).isEmpty()) << t.toStdString();
      ASSERT_FALSE(u.nombresDeIndices.value(t).isEmpty()) << t.toStdString();
      raices << u.raices.value(t);
    }
    for (Dano dano : {Dano::Cero, Dano::Bit}) {
      SCOPED_TRACE(
          (tablas.join('+') + (dano == Dano::Cero ? " a cero" : " con un bit")).toStdString());
      Reparada hecha;
      ASSERT_NO_FATAL_FAILURE(repararYComparar(raices, dano, &hecha, {}, 0, &u, true));
      for (const QString &t : tablas) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(hecha.filas.value(t).size(), u.antes.value(t).size());
        EXPECT_TRUE(hecha.filas.value(t) == u.antes.value(t));
        EXPECT_FALSE(hecha.r.perdidasPorTabla.contains(t));
      }
    }
  }
}

// A repair that lost documents then took their reference links as links of
// no document, though the documents are in the damaged copy it kept: with
// the catalogue empty, every link. The links stay.
TEST(Reparar, LosEnlacesDeLosDocumentosPerdidosSeQuedan) {
  const Usada &u = usada();
  const QList<int> hojas = u.hojas("LIBROS");
  ASSERT_FALSE(hojas.isEmpty());
  ASSERT_FALSE(u.nota.isEmpty());
  const struct Caso {
    const char *nombre;
    QList<int> paginas;
  } casos[] = {
      {"una hoja de LIBROS", {hojas.first()}},
      {"la última página de una nota", {u.nota.last()}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Reparada hecha;
    ASSERT_NO_FATAL_FAILURE(repararYComparar(k.paginas, Dano::Cero, &hecha));
    // The documents lost have links: the case shows something.
    QStringList perdidos = u.antes.value("LIBROS");
    for (const QString &f : hecha.filas.value("LIBROS"))
      perdidos.removeOne(f);
    ASSERT_FALSE(perdidos.isEmpty());
    bool conEnlace = false;
    for (const QString &d : std::as_const(perdidos))
      for (const QString &e : u.antes.value("CL_REFE"))
        conEnlace = conEnlace || e.section(QChar(0x1f), 0, 0) == d.section(QChar(0x1f), 0, 0);
    ASSERT_TRUE(conEnlace);
    EXPECT_TRUE(hecha.r.filasSinDueno.isEmpty());
    EXPECT_EQ(hecha.filas.value("CL_REFE").size(), u.antes.value("CL_REFE").size());
  }
}

// A damaged page of the table definitions emptied the tables defined past
// it, though every page of theirs read (LIBROS, SOCIOS, ARCHPRES... -> 0),
// and the repair named them all as damaged with their rows uncounted. Each
// definition page zeroed and with a bit flipped; one with a table's root; a
// block of four pages at each end of the definitions; each page of a long
// note zeroed; its overflow pages with a bit flipped, with the page an index
// entry ends on.
TEST(Reparar, UnaPaginaDeDefinicionesDanadaNoVaciaLasTablasQueSeLeen) {
  const Usada &u = usada();
  ASSERT_GT(u.definiciones.size(), 2);
  struct Caso {
    QList<int> paginas;
    Dano dano;
  };
  QList<Caso> casos;
  for (int p : u.definiciones)
    casos << Caso{{p}, Dano::Cero} << Caso{{p}, Dano::Bit};
  casos << Caso{{u.definiciones.first(), u.raices.value("LIBROS")}, Dano::Cero};
  for (int p : {u.definiciones.first(), u.definiciones.last()}) {
    const int desde = (p - 1) / 4 * 4 + 1;
    casos << Caso{{desde, desde + 1, desde + 2, desde + 3}, Dano::Cero};
  }
  // A page of zeros among a long text's overflow pages read as the end of
  // it: the note came back cut, with NULs, the value after it changed, and
  // "Rows lost: 0". The row is counted lost, never kept changed.
  ASSERT_GT(u.nota.size(), 2);
  for (int p : u.nota)
    casos << Caso{{p}, Dano::Cero};
  // A bit flipped on each overflow page of the note and on the page of the
  // notes' index another document's entry ends on: the repair read the
  // index through that page as zeros, took the row it then named for a row
  // lost, and said "Filas perdidas: 2" where one was lost.
  ASSERT_GT(u.desbordes.size(), 1);
  ASSERT_FALSE(u.finesDeIndice.isEmpty());
  for (int p : u.finesDeIndice)
    casos << Caso{u.desbordes + QList<int>{p}, Dano::Bit};
  for (const Caso &k : std::as_const(casos)) {
    QStringList nombre;
    for (int p : k.paginas)
      nombre << QString::number(p);
    SCOPED_TRACE((nombre.join('+') + (k.dano == Dano::Cero ? " a cero" : " un bit")).toStdString());
    repararYComparar(k.paginas, k.dano);
  }
}

// A damaged schema page left whole tables out of the rebuilt file, the start
// made them again empty and the repair said "Filas perdidas: 0".
TEST(Reparar, UnaPaginaDelEsquemaDanadaVaciabaTablasYDecia0) {
  contrasena::usarCosteMinimo(true);
  prueba::AppTemporal modelo;
  usar(modelo.app());
  const QStringList tablas = tablasPrincipales(modelo->conexion());
  const QHash<QString, QStringList> antes = filas(modelo->conexion(), tablas);
  const QStringList esquemaAntes = objetos(modelo->conexion());
  const db::Claves claves = modelo->instalacion.claves;
  const QString principal = modelo->ruta("QNT.MDB"), usuarios = modelo->ruta("usuarios.mdb");
  modelo->CerrarBasesDatos();
  modelo->conexion().cerrar();
  const int paginas = int(QFileInfo(principal).size() / 1024);
  ASSERT_GT(paginas, 20);
  int reconstruidas = 0, recuperadas = 0;
  for (int p = 2; p <= paginas; ++p) {
    SCOPED_TRACE(p);
    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
    ASSERT_TRUE(QFile::copy(principal, pr));
    ASSERT_TRUE(QFile::copy(usuarios, us));
    estropear(pr, p);
    db::Conexion c;
    try {
      c.abrir(pr, claves.principal, us, claves.usuarios);
    } catch (const db::Error &) {
      ASSERT_EQ(db::examinar(pr, claves.principal), db::EstadoArchivo::Danado);
      c.abrir(pr, claves.principal, us, claves.usuarios, db::Conexion::Apertura::ParaReparar);
    }
    QFile f(pr);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray danado = f.readAll();
    f.close();
    // A table whose rows cannot be placed never stops the repair of the
    // others: the tables the program ships filled are filled again, any
    // other is named.
    db::Reparacion r;
    ASSERT_NO_THROW(r = db::reparar(c, claves, {}, {}, datos::esquemaConocido(c)));
    ASSERT_TRUE(c.abierta());
    if (!r.reconstruida)
      continue;
    ++reconstruidas;
    SCOPED_TRACE(("perdidas: " + r.tablasPerdidas.join(',') +
                  " recuperadas: " + r.tablasRecuperadas.join(',') +
                  " problemas: " + r.problemas.mid(0, 3).join(" / "))
                     .toStdString());
    recuperadas += int(r.tablasRecuperadas.size() + r.tablasRestauradas.size());
    EXPECT_EQ(c.escalar("PRAGMA main.integrity_check").toString(), "ok");
    // The indexes and triggers come back too: a lost trigger would leave the
    // folded copies of titles behind the documents from then on.
    EXPECT_EQ(objetos(c), esquemaAntes);
    // As the program does after every rebuild: the folded texts come from
    // the documents, and are never a loss of their own.
    datos::completarEsquema(c);
    EXPECT_FALSE(r.perdidasPorTabla.contains(QStringLiteral("PLEGADOS")));
    EXPECT_EQ(c.escalar("SELECT count(*) FROM PLEGADOS").toInt(),
              c.escalar("SELECT count(*) FROM LIBROS WHERE NULI IS NOT NULL").toInt());
    const QHash<QString, QStringList> despues = filas(c, tablas);
    int perdidas = 0;
    bool todoContado = r.tablasPerdidas.isEmpty();
    for (const QString &t : tablas) {
      if (t == QLatin1String("PLEGADOS"))
        continue;
      SCOPED_TRACE(t.toStdString());
      const QStringList &a = antes.value(t), &b = despues.value(t);
      // Nothing that was not there, and nothing twice: a page taken for the
      // wrong table shows here.
      QStringList resto = a;
      for (const QString &f : b)
        EXPECT_TRUE(resto.removeOne(f)) << "fila ajena: " << f.toStdString();
      const int faltan = int(a.size() - b.size());
      const bool nombrada = r.perdidasPorTabla.contains(t) || r.tablasPerdidas.contains(t);
      // A table whose rows could not be counted may have lost none.
      EXPECT_TRUE(faltan > 0 ? nombrada
                             : r.perdidasPorTabla.value(t, 0) == db::Reparacion::kFilasSinContar ||
                                   !nombrada)
          << faltan;
      if (r.perdidasPorTabla.value(t, 0) != db::Reparacion::kFilasSinContar &&
          !r.tablasPerdidas.contains(t))
        EXPECT_EQ(r.perdidasPorTabla.value(t, 0), faltan);
      else
        todoContado = false;
      perdidas += faltan;
    }
    if (todoContado) {
      EXPECT_EQ(r.filasPerdidas, perdidas);
    }
    c.cerrar();
  }
  EXPECT_GT(reconstruidas, 0);
  EXPECT_GT(recuperadas, 0) << "ningún caso ha perdido definiciones";
}

// What the repair says: never "0" when a table came back empty; every table
// that lost rows named, and where the rest is.
TEST(Reparar, ElAvisoNombraCadaTablaYNoDice0SiHayTablasVacias) {
  prueba::AppTemporal t;
  db::Reparacion r;
  r.reconstruida = true;
  r.archivoDanado = QStringLiteral("/x/QNT.MDB.danada");
  r.problemas << QStringLiteral("daño");
  r.filasPerdidas = 0;
  r.tablasPerdidas << QStringLiteral("CURSOS");
  r.perdidasPorTabla[QStringLiteral("ESTPREST")] = db::Reparacion::kFilasSinContar;
  const QString texto = textoReparacion(t.app(), r);
  EXPECT_FALSE(texto.contains(aviso(t.app(), AvisoMantenimiento::FilasPerdidas).arg(0)))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("CURSOS")));
  EXPECT_TRUE(texto.contains(QStringLiteral("ESTPREST (") + t->TextoMensaje(742) + ')'));
  EXPECT_TRUE(texto.contains(t->TextoMensaje(743).arg(r.archivoDanado)));

  db::Reparacion exacta;
  exacta.reconstruida = true;
  exacta.problemas << QStringLiteral("daño");
  exacta.filasPerdidas = 4;
  exacta.perdidasPorTabla[QStringLiteral("LIBROS")] = 4;
  const QString t2 = textoReparacion(t.app(), exacta);
  EXPECT_TRUE(t2.contains(aviso(t.app(), AvisoMantenimiento::FilasPerdidas).arg(4)));
  EXPECT_TRUE(t2.contains(t->TextoMensaje(741).arg(QStringLiteral("LIBROS (4)"))));

  // A list filled again as shipped, wholly or among the school's rows read,
  // lost what the school had added to it or changed in the rows put back:
  // nothing counts that, and 0 is no count.
  for (const bool entera : {true, false}) {
    db::Reparacion restaurada;
    restaurada.reconstruida = true;
    restaurada.problemas << QStringLiteral("daño");
    (entera ? restaurada.tablasRestauradas : restaurada.tablasCompletadas)
        << QStringLiteral("FORMATOS");
    const QString t3 = textoReparacion(t.app(), restaurada);
    EXPECT_FALSE(t3.contains(aviso(t.app(), AvisoMantenimiento::FilasPerdidas).arg(0)))
        << t3.toStdString();
    EXPECT_TRUE(t3.contains(t->TextoMensaje(entera ? 1140 : 1301).arg(QStringLiteral("FORMATOS"))))
        << t3.toStdString();
  }
}

// A damaged root page lost the whole table although its rows sat on pages
// that still read (LIBROS 65 -> 0); and PLEGADOS, folded anew
// from LIBROS, was counted as lost. The CDU table's leaves are those of the
// Basque one, row for row: it comes back as shipped. Each root zeroed: every
// row comes back, and nothing is said lost.
TEST(Reparar, UnaRaizDanadaNoPierdeLasFilasQueSeLeenNiCuentaLasDerivadas) {
  contrasena::usarCosteMinimo(true);
  prueba::AppTemporal modelo;
  usar(modelo.app());
  db::Conexion &m = modelo->conexion();
  const QStringList tablas = tablasPrincipales(m);
  const QHash<QString, QStringList> antes = filas(m, tablas);
  const db::Claves claves = modelo->instalacion.claves;
  const QString principal = modelo->ruta("QNT.MDB"), usuarios = modelo->ruta("usuarios.mdb");
  // Each of them with its rows on several pages below the root.
  const char *const casos[] = {"LIBROS", "PLEGADOS", "CDU"};
  QHash<QString, int> raices;
  for (const char *tabla : casos)
    raices[tabla] = m.escalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {tabla}).toInt();
  modelo->CerrarBasesDatos();
  m.cerrar();
  for (const char *tabla : casos) {
    SCOPED_TRACE(tabla);
    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
    ASSERT_NO_FATAL_FAILURE(copiarConPaginaACero(principal, usuarios, d, raices.value(tabla)));
    db::Conexion c;
    c.abrir(pr, claves.principal, us, claves.usuarios);
    EXPECT_THROW(
        c.escalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE rowid > 0").arg(QLatin1String(tabla))),
        db::Error);
    const db::Reparacion r = db::reparar(c, claves, {}, {}, datos::esquemaConocido(c));
    ASSERT_TRUE(r.reconstruida);
    datos::completarEsquema(c);
    EXPECT_EQ(r.filasPerdidas, 0);
    EXPECT_TRUE(r.perdidasPorTabla.isEmpty()) << r.perdidasPorTabla.firstKey().toStdString();
    EXPECT_TRUE(r.tablasPerdidas.isEmpty());
    const QHash<QString, QStringList> despues = filas(c, tablas);
    for (const QString &t : tablas)
      EXPECT_EQ(despues.value(t), antes.value(t)) << t.toStdString();
    EXPECT_EQ(c.escalar("PRAGMA integrity_check").toString(), "ok");
  }
}

// An inner page of a large table without an index: the pages below it were
// taken back by their shape alone, though nothing showed them to be that
// table's. The history of loans copied for the reports into the file's work
// table (as the reports did before each desk had its own), thousands of
// rows: each inner page of it zeroed in turn (an inner page holds no rows),
// the rows its tree still reaches come back, each once, the others stay in
// the damaged copy, and their loss is said without a number, never as none.
TEST(Reparar, UnaPaginaInteriorSinIndiceNoDaPorEnterasLasFilasQueNoPrueba) {
  contrasena::usarCosteMinimo(true);
  prueba::AppTemporal modelo;
  usar(modelo.app());
  db::Conexion &m = modelo->conexion();
  const int antesDeLlenar = m.escalar("PRAGMA page_count").toInt();
  {
    db::Transaccion t(m);
    for (int i = 1; i <= 3000; ++i)
      m.Execute("INSERT INTO main.ESTPREST (NULI, NUSO, SOLI, CURS, TITU, NOMB, APEL) "
                "VALUES (?, ?, ?, '1º ESO', ?, 'Ana', ?)",
                {1 + i % 18, 1 + i % 5, QStringLiteral("2024-01-%1").arg(10 + i % 18),
                 QStringLiteral("Título del préstamo %1").arg(i),
                 QStringLiteral("Pérez %1").arg(i)});
    t.confirmar();
  }
  const int paginas = m.escalar("PRAGMA page_count").toInt();
  const QStringList tablas = tablasPrincipales(m);
  const QHash<QString, QStringList> antes = filas(m, tablas);
  const db::Claves claves = modelo->instalacion.claves;
  const QString principal = modelo->ruta("QNT.MDB"), usuarios = modelo->ruta("usuarios.mdb");
  modelo->CerrarBasesDatos();
  m.cerrar();
  int interiores = 0;
  for (int p = antesDeLlenar + 1; p <= paginas; ++p) {
    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
    ASSERT_NO_FATAL_FAILURE(copiarConPaginaACero(principal, usuarios, d, p));
    db::Conexion c;
    c.abrir(pr, claves.principal, us, claves.usuarios);
    // Only a page with pages below it: the engine's check finds them unused.
    const QString check = c.escalar("PRAGMA main.integrity_check(100000)").toString();
    if (!check.contains(QLatin1String("never used")))
      continue;
    SCOPED_TRACE(p);
    ++interiores;
    const db::Reparacion r = db::reparar(c, claves, {}, {}, datos::esquemaConocido(c));
    ASSERT_TRUE(r.reconstruida);
    datos::completarEsquema(c);
    EXPECT_EQ(r.perdidasPorTabla.value(QStringLiteral("ESTPREST"), 0),
              db::Reparacion::kFilasSinContar);
    EXPECT_EQ(r.perdidasPorTabla.size(), 1);
    EXPECT_EQ(r.tablasDanadas, QStringList{"ESTPREST"});
    const QHash<QString, QStringList> despues = filas(c, tablas);
    for (const QString &t : tablas) {
      if (t != QLatin1String("ESTPREST")) {
        EXPECT_EQ(despues.value(t), antes.value(t)) << t.toStdString();
      }
    }
    QStringList resto = antes.value(QStringLiteral("ESTPREST"));
    for (const QString &f : despues.value(QStringLiteral("ESTPREST")))
      EXPECT_TRUE(resto.removeOne(f)) << "fila ajena: " << f.toStdString();
    EXPECT_FALSE(resto.isEmpty());
    EXPECT_EQ(c.escalar("PRAGMA integrity_check").toString(), "ok");
  }
  EXPECT_GT(interiores, 0);
}

// A page of the definitions holding those of indexes and triggers alone,
// damaged: the report said the damaged pages held no table's data ("they
// were indexes or unused space"), though what they held was the file's own
// structure, and it was made again from the program's. Each page of the
// definitions zeroed: the report names every definition it held, but for the
// tables named with what became of their rows, as made again from the
// program's own, in the school's language; never "no table's data".
TEST(Reparar, UnaPaginaDeDefinicionesDanadaDiceQueDefinicionesSeRehicieron) {
  const Usada &u = usada();
  ASSERT_GT(u.definiciones.size(), 2);
  // Where each definition stands: the rows a seek no longer reads whole with
  // the page zeroed (a long one goes on over a page of its own).
  QList<std::pair<qint64, QString>> definidas;
  {
    db::Conexion c;
    c.abrir(u.principal(), u.claves.principal, u.usuarios(), u.claves.usuarios);
    for (const QVariantList &f :
         c.consulta("SELECT rowid, name FROM sqlite_master WHERE sql IS NOT NULL AND "
                    "substr(name, 1, 7) <> 'sqlite_'")
             .todas())
      definidas << std::pair{f.value(0).toLongLong(), f.value(1).toString()};
  }
  prueba::AppTemporal t;
  int soloIndices = 0;
  for (int p : u.definiciones) {
    SCOPED_TRACE(p);
    QStringList enLaPagina;
    {
      prueba::CarpetaTemporal d;
      const QString pr = d.archivo("QNT.MDB");
      ASSERT_TRUE(QFile::copy(u.principal(), pr));
      ASSERT_NO_FATAL_FAILURE(danar(pr, {p}, Dano::Cero));
      db::Conexion c;
      c.abrir(pr, u.claves.principal, u.usuarios(), u.claves.usuarios,
              db::Conexion::Apertura::ParaReparar);
      for (const auto &[id, nombre] : std::as_const(definidas)) {
        try {
          if (c.consulta("SELECT name, sql FROM sqlite_master WHERE rowid = ?", {id}).Eof())
            enLaPagina << nombre;
        } catch (const db::Error &) {
          enLaPagina << nombre;
        }
      }
    }
    ASSERT_FALSE(enLaPagina.isEmpty());
    Reparada hecha;
    ASSERT_NO_FATAL_FAILURE(repararYComparar({p}, Dano::Cero, &hecha));
    QStringList rehechas = hecha.r.definicionesRehechas;
    rehechas.sort();
    enLaPagina.sort();
    EXPECT_EQ(rehechas.join(' ').toStdString(), enLaPagina.join(' ').toStdString());
    // Named with their rows already.
    QStringList nombradas;
    for (const QString &n : std::as_const(hecha.r.definicionesRehechas))
      if (!hecha.r.tablasRecuperadas.contains(n) && !hecha.r.tablasRestauradas.contains(n) &&
          !hecha.r.tablasPerdidas.contains(n))
        nombradas << n;
    soloIndices += nombradas.size() == hecha.r.definicionesRehechas.size();
    for (int idioma = 1; idioma <= 3; ++idioma) {
      SCOPED_TRACE(idioma);
      t->ajustes.IdiomaInterfaz = idioma;
      const QString texto = textoReparacion(t.app(), hecha.r);
      EXPECT_FALSE(texto.contains(t->TextoMensaje(1142))) << texto.toStdString();
      if (nombradas.isEmpty())
        continue;
      EXPECT_TRUE(texto.contains(t->TextoMensaje(1274).arg(nombradas.join(QStringLiteral(", ")))))
          << texto.toStdString();
    }
  }
  // Pages with no table's rows, and with a table's definition too.
  EXPECT_GT(soloIndices, 0);
  EXPECT_LT(soloIndices, u.definiciones.size());
}

// A first page that does not read in a file cut short: the stand-in's
// definitions, and the scratch tables it read the pages through, were
// written by the engine on the pages just past the cut, where the roots and
// leaves of the tables the cut took had stood: those tables came back
// holding rows of definitions ("table|CONTENIDO|…") or of the search's
// scratch tables, named recovered, and the rebuilt file held tables of five
// columns c0…c4 the program does not define. The first page zeroed and
// flipped, the file cut before, inside and after the pages of the
// definitions and of the largest tables: every table holds only rows of its
// own, or is named with what it lost, and the steps after the repair are
// taken.
TEST(Reparar, UnaPrimeraPaginaDanadaEnUnArchivoCortadoNoDaFilasDeLaReparacion) {
  const Usada &u = usada();
  ASSERT_GT(u.definiciones.size(), 1);
  QList<QList<int>> grupos{u.definiciones};
  QStringList mayores = u.tablas;
  std::sort(mayores.begin(), mayores.end(), [&](const QString &a, const QString &b) {
    return u.hojas(a).size() > u.hojas(b).size();
  });
  for (const QString &t : mayores.mid(0, 2)) {
    QList<int> paginas = u.hojas(t);
    paginas << u.raices.value(t);
    std::sort(paginas.begin(), paginas.end());
    grupos << paginas;
  }
  QList<qint64> cortes;
  for (const QList<int> &g : std::as_const(grupos)) {
    ASSERT_FALSE(g.isEmpty());
    // Before its first page, through the middle of one of its pages, after
    // its last.
    cortes << qint64(g.first() - 1) * 1024 << qint64(g.value(g.size() / 2) - 1) * 1024 + 300
           << qint64(g.last()) * 1024;
  }
  std::sort(cortes.begin(), cortes.end());
  cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
  const qint64 total = QFileInfo(u.principal()).size();
  for (const qint64 bytes : std::as_const(cortes)) {
    if (bytes < 2 * 1024 || bytes >= total)
      continue;
    for (const Dano dano : {Dano::Cero, Dano::Bit}) {
      SCOPED_TRACE(
          QStringLiteral("cortado a %1 de %2 bytes, primera página %3")
              .arg(bytes)
              .arg(total)
              .arg(dano == Dano::Cero ? QStringLiteral("a cero") : QStringLiteral("con un bit"))
              .toStdString());
      EXPECT_NO_FATAL_FAILURE(repararYComparar({1}, dano, nullptr, {}, bytes));
    }
  }
}

namespace {

// A school's installation as the cases below need it: its lists edited as
// the authority windows edit them (a format added, a rating renamed, a CDU
// subject added), loans open and their history, the work tables empty, and
// the roots of its files kept beside them. `forma`: as the installation and
// its upgrades left it (table and index definitions mixed), compacted, or
// compacted by a compaction stopped after its copy took the name and before
// the roots kept were its own alone.
enum class Forma { SinCompactar, Compactada, CompactacionCortada };

std::unique_ptr<Usada> hacerEscuela(Forma forma) {
  return hacerUsada([forma](Aplicacion &app) {
    db::Conexion &c = app.conexion();
    c.Execute("INSERT INTO FORMATOS (NUFO, NOMB) SELECT max(NUFO) + 1, 'Libro electrónico' FROM "
              "FORMATOS");
    c.Execute("UPDATE CALIFICACION SET NOMB = NOMB || ' (3-6 años)' WHERE rowid = (SELECT "
              "min(rowid) + 1 FROM CALIFICACION)");
    c.Execute("INSERT INTO CDU (NUCO, MATE) VALUES ('821.134.2-93', 'Literatura infantil')");
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) SELECT 1 + NULI % 5, NULI, "
              "'2024-03-01', '2024-03-15', '1º ESO' FROM LIBROS WHERE NULI NOT IN (SELECT NULI "
              "FROM ALUMNOS) LIMIT 12");
    db::guardarRaices(c, QStringLiteral("main"), app.ruta("QNT.MDB"),
                      app.instalacion.claves.principal);
    if (forma == Forma::SinCompactar)
      return;
    try {
      app.CompactarBiblioteca([forma](const char *paso) {
        if (forma == Forma::CompactacionCortada && std::string_view(paso) == "reabriendo")
          throw std::logic_error("corte");
      });
    } catch (const std::logic_error &) {
      const db::Claves &k = app.instalacion.claves;
      c.abrir(app.ruta("QNT.MDB"), k.principal, app.ruta("usuarios.mdb"), k.usuarios);
      ASSERT_EQ(db::leerRaices(app.ruta("QNT.MDB"), k.principal).size(), 2);
    }
  });
}

const Usada &escuela(Forma forma) {
  static const std::unique_ptr<Usada> sinCompactar = hacerEscuela(Forma::SinCompactar),
                                      compactada = hacerEscuela(Forma::Compactada),
                                      cortada = hacerEscuela(Forma::CompactacionCortada);
  switch (forma) {
  case Forma::SinCompactar:
    return *sinCompactar;
  case Forma::Compactada:
    return *compactada;
  default:
    return *cortada;
  }
}

const char *nombreDe(Forma forma) {
  switch (forma) {
  case Forma::SinCompactar:
    return "sin compactar";
  case Forma::Compactada:
    return "compactada";
  default:
    return "compactación cortada";
  }
}

} // namespace

// A damaged page of definitions gave a school's edited lists the rows they
// shipped with (the lists share one shape and first row), lost the open
// loans or the history with an empty table's definition, and the whole
// catalogue with the page its long definition goes on over and one of its
// leaves. With the roots kept beside the file, each page of definitions
// (a leaf, the inner page, the overflow page) alone, and with the root, a
// leaf and a page of an index of each table it defines: every table comes
// back with exactly its own rows, every loss counted, and no table that
// lost nothing named.
TEST(Reparar, LasRaicesGuardadasDevuelvenCadaTablaConSusFilas) {
  for (Forma forma : {Forma::SinCompactar, Forma::Compactada}) {
    SCOPED_TRACE(nombreDe(forma));
    const Usada &u = escuela(forma);
    ASSERT_EQ(db::leerRaices(u.principal(), u.claves.principal).size(), 1);
    ASSERT_GT(u.definiciones.size(), 2);
    struct Caso {
      QString nombre;
      QList<int> paginas;
    };
    QList<Caso> casos;
    for (int d : u.definiciones) {
      casos << Caso{QStringLiteral("definiciones %1").arg(d), {d}};
      const QStringList &tablas = u.definidas.value(d);
      // The inner page of the definitions: every one stands below it.
      if (tablas.size() >= u.tablas.size())
        continue;
      for (const QString &t : tablas) {
        if (!u.tablas.contains(t))
          continue;
        const QString nombre = QStringLiteral("definiciones %1 y %2: ").arg(d).arg(t);
        casos << Caso{nombre + "raíz", {d, u.raices.value(t)}};
        if (!u.hojas(t).isEmpty())
          casos << Caso{nombre + "hoja", {d, u.hojas(t).first()}};
        if (!u.indices.value(t).isEmpty())
          casos << Caso{nombre + "índice", {d, u.indices.value(t).last()}};
      }
    }
    for (const Caso &k : std::as_const(casos)) {
      SCOPED_TRACE(k.nombre.toStdString());
      Reparada hecha;
      ASSERT_NO_FATAL_FAILURE(repararYComparar(k.paginas, Dano::Cero, &hecha, {}, 0, &u, true));
    }
  }
}

// Every page of definitions zeroed at once, and on a file whose compaction
// stopped after its copy took the name (the roots of the copy and of the
// file it replaced kept side by side): every table whose own pages are
// whole comes back whole, and nothing is said lost. With every definition
// gone nothing reads to agree with the kept roots, each of which is then
// taken only where the table's own indexes show it: a table nothing shows
// (an empty one, a one-row one whose row another table's index names too)
// is said lost or filled again as shipped, never given another's rows.
TEST(Reparar, SinNingunaDefinicionLasRaicesGuardadasDevuelvenTodo) {
  for (Forma forma : {Forma::SinCompactar, Forma::Compactada, Forma::CompactacionCortada}) {
    SCOPED_TRACE(nombreDe(forma));
    const Usada &u = escuela(forma);
    QList<QList<int>> casos{u.definiciones};
    if (forma == Forma::CompactacionCortada) {
      ASSERT_EQ(db::leerRaices(u.principal(), u.claves.principal).size(), 2);
      for (int d : u.definiciones)
        casos << QList<int>{d};
    }
    for (const QList<int> &paginas : std::as_const(casos)) {
      Reparada hecha;
      const bool todas = paginas == u.definiciones;
      ASSERT_NO_FATAL_FAILURE(repararYComparar(paginas, Dano::Cero, &hecha,
                                               todas ? u.tablas : QStringList{}, 0, &u, !todas));
      if (todas)
        continue;
      EXPECT_EQ(hecha.r.filasPerdidas, 0);
      EXPECT_TRUE(hecha.r.perdidasPorTabla.isEmpty());
      EXPECT_TRUE(hecha.r.tablasPerdidas.isEmpty());
      EXPECT_TRUE(hecha.r.tablasRestauradas.isEmpty());
    }
  }
}

// The catalogue's definition goes on over a page of its own. That page, or
// the definitions of the statistics (the engine's definitions stop there,
// and the catalogue, defined past it, is read from the root its readable
// definition gives), with a leaf of the catalogue lost the whole catalogue,
// 18 documents -> 0, and with its root too though every leaf read. Each of
// them with a leaf, the root and a page of an index of the catalogue, zeroed
// and flipped, with the roots kept, without them (a file of the previous
// version before its first start), and where no stand-in of the
// definitions can be made (the disk full; here a folder holds its name):
// every table whose own pages are whole comes back whole and unnamed; the
// catalogue, exactly the rows of its whole pages, counted where the
// definitions of its indexes read. Where neither roots nor a stand-in read
// them, nothing shows which pages are the catalogue's: its rows stay in the
// damaged copy, and its loss is said, uncounted.
TEST(Reparar, UnaPaginaDeDefinicionesYUnaDelCatalogoPierdenSoloLaSuya) {
  enum class Modo { ConRaices, SinRaices, SinCopia };
  for (Forma forma : {Forma::SinCompactar, Forma::Compactada}) {
    const Usada &u = escuela(forma);
    ASSERT_GT(u.hojas("LIBROS").size(), 1);
    QList<int> desbordes;
    for (int d : u.definiciones)
      if (u.definidas.value(d) == QStringList{"LIBROS"} && d != u.definicion.value("LIBROS"))
        desbordes << d;
    ASSERT_EQ(desbordes.size(), 1);
    const struct Pagina {
      const char *nombre;
      int pagina;
    } definiciones[] = {{"el desborde de LIBROS", desbordes.first()},
                        {"las definiciones de E_ANUAL", u.definicion.value("E_ANUAL")}},
      catalogo[] = {
          {"una hoja", u.hojas("LIBROS").first()},
          {"la raíz", u.raices.value("LIBROS")},
          {"un índice", u.indices.value("LIBROS").last()},
      };
    for (const Pagina &k : catalogo)
      for (Dano dano : {Dano::Cero, Dano::Bit}) {
        Reparada sola;
        ASSERT_NO_FATAL_FAILURE(repararYComparar({k.pagina}, dano, &sola, {}, 0, &u));
        ASSERT_FALSE(sola.filas.value("LIBROS").isEmpty());
        for (const Pagina &d : definiciones)
          for (Modo modo : {Modo::ConRaices, Modo::SinRaices, Modo::SinCopia}) {
            SCOPED_TRACE(QStringLiteral("%1: %2 y %3 de LIBROS %4, %5")
                             .arg(nombreDe(forma), d.nombre, k.nombre,
                                  dano == Dano::Cero ? "a cero" : "con un bit",
                                  modo == Modo::ConRaices   ? "con raíces"
                                  : modo == Modo::SinRaices ? "sin raíces"
                                                            : "sin copia")
                             .toStdString());
            Reparada hecha;
            ASSERT_NO_FATAL_FAILURE(
                repararYComparar({d.pagina, k.pagina}, dano, &hecha, {}, 0, &u,
                                 modo == Modo::ConRaices, [modo](const QString &pr) {
                                   if (modo != Modo::ConRaices) {
                                     ASSERT_TRUE(QFile::remove(db::archivoDeRaices(pr)));
                                   }
                                   if (modo == Modo::SinCopia) {
                                     ASSERT_TRUE(QDir().mkdir(db::interno::copiaConEsquema(pr)));
                                   }
                                 }));
            const int dichas = hecha.r.perdidasPorTabla.value("LIBROS", 0);
            if (modo == Modo::SinCopia && dichas == db::Reparacion::kFilasSinContar)
              continue;
            EXPECT_EQ(hecha.filas.value("LIBROS"), sola.filas.value("LIBROS"));
            EXPECT_FALSE(hecha.r.tablasPerdidas.contains("LIBROS"));
            if (modo != Modo::SinCopia || dichas != db::Reparacion::kFilasSinContar) {
              EXPECT_EQ(dichas, sola.r.perdidasPorTabla.value("LIBROS", 0));
            }
          }
      }
  }
}

// Without the roots kept (an installation of the previous version before its
// first start), a table's definition lost with its only page: an empty work
// table or the empty letter models were said lost, "número desconocido",
// though they had no row, and the members lost were not counted, though
// their indexes, whole, name every one. Each such table of the school, its
// definitions' page and its page zeroed and flipped: a table is said only
// where it lost rows, counted by its indexes where their definitions read;
// where no index can name its rows (the reports' work table has none; a
// file never compacted defines some beside their table), it is still said,
// its loss not ruled out, unless its automatic numbers say it never had a row.
TEST(Reparar, SinRaicesUnaTablaPerdidaSeDiceSoloSiPerdioFilas) {
  for (Forma forma : {Forma::SinCompactar, Forma::Compactada}) {
    const Usada &u = escuela(forma);
    // The tables of automatic numbers to which the file never gave one.
    QStringList nuncaNumeradas;
    {
      db::Conexion c;
      c.abrir(u.principal(), u.claves.principal, u.usuarios(), u.claves.usuarios);
      for (const QVariantList &f :
           c.consulta("SELECT name FROM sqlite_master WHERE type = 'table' AND instr(sql, "
                      "'AUTOINCREMENT') > 0 AND name NOT IN (SELECT name FROM sqlite_sequence "
                      "WHERE seq > 0)")
               .todas())
        nuncaNumeradas << f.value(0).toString();
    }
    for (const char *t : {"SOCIOS", "E_ANUAL", "MODELOS", "ESTPREST"}) {
      ASSERT_TRUE(u.hojas(t).isEmpty()) << t;
      for (Dano dano : {Dano::Cero, Dano::Bit}) {
        SCOPED_TRACE(QStringLiteral("%1: %2 %3")
                         .arg(nombreDe(forma), t, dano == Dano::Cero ? "a cero" : "con un bit")
                         .toStdString());
        Reparada hecha;
        ASSERT_NO_FATAL_FAILURE(repararYComparar(
            {u.definicion.value(t), u.raices.value(t)}, dano, &hecha, {}, 0, &u, false,
            [](const QString &pr) { ASSERT_TRUE(QFile::remove(db::archivoDeRaices(pr))); }));
        // Counted by an index whose definition read.
        const QStringList indices = u.nombresDeIndices.value(t);
        const bool vacia = u.antes.value(t).isEmpty(),
                   contada = std::any_of(indices.cbegin(), indices.cend(), [&](const QString &i) {
                     return !hecha.r.definicionesRehechas.contains(i);
                   });
        const bool sinNumero = nuncaNumeradas.contains(QLatin1String(t));
        EXPECT_EQ(hecha.r.tablasPerdidas.contains(t), !vacia || (!contada && !sinNumero));
        EXPECT_EQ(hecha.r.perdidasPorTabla.value(t, 0), contada || sinNumero
                                                            ? int(u.antes.value(t).size())
                                                            : db::Reparacion::kFilasSinContar);
      }
    }
  }
}

namespace {

// The school's users file after it signed up a few dozen users, with the
// roots kept beside it as a start keeps them: every row, the pages of the
// table's root and of its name index's, the leaves below the root (each page
// whose damage alone costs users) and the pages its long definition goes on
// over (whose damage alone stops the file from opening).
struct MuchosUsuarios {
  prueba::CarpetaTemporal carpeta;
  QString usuarios;
  QStringList antes;
  int raiz = 0, indice = 0;
  QList<int> hojas, desbordes;
};

const MuchosUsuarios &muchosUsuarios() {
  static const std::unique_ptr<MuchosUsuarios> m = [] {
    auto m = std::make_unique<MuchosUsuarios>();
    const Usada &u = escuela(Forma::Compactada);
    m->usuarios = m->carpeta.archivo("usuarios.mdb");
    if (!QFile::copy(u.usuarios(), m->usuarios))
      throw std::runtime_error("no se copia el archivo de usuarios");
    {
      db::Conexion c;
      c.abrir(db::sinUsuarios(), db::claveAleatoria(), m->usuarios, u.claves.usuarios);
      QStringList columnas;
      for (const QVariantList &f : c.consulta("PRAGMA usuarios.table_info(USUARIOS)").todas())
        if (f.value(5).toInt() == 0 && f.value(1).toString() != QLatin1String("Usuario"))
          columnas << f.value(1).toString();
      for (int i = 0; i < 25; ++i)
        c.Execute(
            QStringLiteral("INSERT INTO usuarios.USUARIOS (Usuario, %1) SELECT 'Profesor %2', "
                           "%1 FROM usuarios.USUARIOS WHERE Usuario = 'Administrador'")
                .arg(columnas.join(','))
                .arg(i));
      for (const QVariantList &f : c.consulta("SELECT * FROM usuarios.USUARIOS").todas())
        m->antes << textoFila(f);
      m->antes.sort();
      m->raiz =
          c.escalar("SELECT rootpage FROM usuarios.sqlite_master WHERE name = 'USUARIOS'").toInt();
      m->indice =
          c.escalar("SELECT rootpage FROM usuarios.sqlite_master WHERE name = 'Usuario'").toInt();
      db::guardarRaices(c, QStringLiteral("usuarios"), m->usuarios, u.claves.usuarios);
    }
    const int paginas = int(QFileInfo(m->usuarios).size() / 1024);
    for (int p = 2; p <= paginas; ++p) {
      prueba::CarpetaTemporal d;
      const QString us = d.archivo("usuarios.mdb");
      QFile::copy(m->usuarios, us);
      danar(us, {p}, Dano::Bit);
      db::Conexion c;
      try {
        c.abrir(db::sinUsuarios(), db::claveAleatoria(), us, u.claves.usuarios);
      } catch (const db::Error &) {
        m->desbordes << p; // all the definitions stand on the first page
        continue;
      }
      try {
        c.consulta("SELECT * FROM usuarios.USUARIOS NOT INDEXED").todas();
      } catch (const db::Error &) {
        if (p != m->raiz)
          m->hojas << p;
      }
    }
    return m;
  }();
  return *m;
}

// A damage to the users file of muchosUsuarios(), and what its repair gives:
// some users lost (`pierde`, said with their number or as uncounted, never
// as nothing; `contada`: with their number), or none left (`ninguno`: the
// repair asks for a new Administrador, and without one changes nothing); no
// row that was not a user's.
struct DanoDeUsuarios {
  QString nombre;
  QList<int> paginas;
  bool pierde, ninguno = false, contada = false;
};

void repararUsuariosDanados(const DanoDeUsuarios &k, Dano dano, bool conRaices) {
  const Usada &u = escuela(Forma::Compactada);
  const MuchosUsuarios &m = muchosUsuarios();
  SCOPED_TRACE(QStringLiteral("%1 %2, %3")
                   .arg(k.nombre, dano == Dano::Cero ? "a cero" : "con un bit",
                        conRaices ? "con raíces" : "sin raíces")
                   .toStdString());
  prueba::CarpetaTemporal d;
  const QString us = d.archivo("usuarios.mdb");
  ASSERT_TRUE(QFile::copy(m.usuarios, us));
  if (conRaices) {
    ASSERT_TRUE(QFile::copy(db::archivoDeRaices(m.usuarios), db::archivoDeRaices(us)));
  }
  ASSERT_NO_FATAL_FAILURE(danar(us, k.paginas, dano));
  db::Reparacion r;
  if (k.ninguno) {
    EXPECT_THROW(datos::repararUsuarios(us, u.claves.usuarios, u.claves.salUsuarios),
                 db::ErrorMantenimiento);
    return;
  }
  ASSERT_NO_THROW(r = datos::repararUsuarios(us, u.claves.usuarios, u.claves.salUsuarios));
  ASSERT_TRUE(r.reconstruida);
  QStringList despues;
  db::Conexion c;
  c.abrir(db::sinUsuarios(), db::claveAleatoria(), us, u.claves.usuarios);
  for (const QVariantList &f : c.consulta("SELECT * FROM usuarios.USUARIOS").todas())
    despues << textoFila(f);
  despues.sort();
  QStringList resto = m.antes;
  for (const QString &f : std::as_const(despues))
    EXPECT_TRUE(resto.removeOne(f)) << "fila ajena: " << f.toStdString();
  EXPECT_EQ(!resto.isEmpty(), k.pierde);
  EXPECT_EQ(r.perdidasPorTabla.contains("USUARIOS"), k.pierde);
  if (k.pierde) {
    const int dichas = r.perdidasPorTabla.value("USUARIOS");
    EXPECT_TRUE((!k.contada && dichas == db::Reparacion::kFilasSinContar) || dichas == resto.size())
        << dichas;
  }
}

} // namespace

// A users file whose school has signed up a few dozen users: the root of
// their table damaged, alone or with a page their long definition goes on
// over, every user came back and the report still named USUARIOS, "número
// desconocido". Then every user was lost, and the start asked for a new
// Administrador: the leaves no readable page points to are taken only where
// the table's whole indexes name each of their rows, and the index on their
// names, past the 63rd column, the engine reads only through the table's own
// rows. It is read on its own pages. With the roots kept beside the file and
// without them, zeroed and flipped: nothing said where every user came back;
// with a leaf of users too, the loss is said, never as nothing. With the
// root of that index damaged too, nothing shows those leaves to be the
// users': they stay in the damaged copy, and no user is left.
TEST(Reparar, UnaTablaDeNumerosSeguidosNoSeDiceSiVolvioEntera) {
  const MuchosUsuarios &m = muchosUsuarios();
  ASSERT_GT(m.antes.size(), 20);
  ASSERT_FALSE(m.hojas.isEmpty());
  ASSERT_FALSE(m.desbordes.isEmpty());
  QList<DanoDeUsuarios> casos{
      {"la raíz", {m.raiz}, false},
      {"la raíz y una hoja", {m.raiz, m.hojas.first()}, true},
      {"las raíces de la tabla y de su índice", {m.raiz, m.indice}, true, true},
  };
  for (int p : m.desbordes)
    casos << DanoDeUsuarios{QStringLiteral("el desborde %1 y la raíz").arg(p), {p, m.raiz}, false}
          << DanoDeUsuarios{QStringLiteral("el desborde %1, la raíz y una hoja").arg(p),
                            {p, m.raiz, m.hojas.first()},
                            true};
  for (const DanoDeUsuarios &k : std::as_const(casos))
    for (Dano dano : {Dano::Cero, Dano::Bit})
      for (bool conRaices : {false, true})
        repararUsuariosDanados(k, dano, conRaices);
}

// The same users file with its first page and the root of the users' table
// both unreadable: the definitions come from the program and the roots from
// the side file, each shown to be its object's before it is used. A root
// whose page does not read shows nothing, so the table was dropped with its
// indexes, and every user was lost, though the index on their names read
// whole on its own pages and named each row of the whole leaves. Such a
// root gives no row to place wrongly: the table stays, with the indexes read
// whole, and a leaf goes back only where that index names each of its rows.
// Without the side file nothing says where the index is: no user is left.
// With the index's root damaged as well, nothing names the leaves either.
TEST(Reparar, UnaRaizIlegibleSinPrimeraPaginaNoPierdeLoQueSuIndiceNombra) {
  const MuchosUsuarios &m = muchosUsuarios();
  ASSERT_FALSE(m.hojas.isEmpty());
  const QList<DanoDeUsuarios> casos{
      {"la primera y la raíz", {1, m.raiz}, false},
      {"la primera, la raíz y una hoja", {1, m.raiz, m.hojas.first()}, true},
      {"la primera y las raíces de la tabla y de su índice", {1, m.raiz, m.indice}, true, true},
  };
  for (const DanoDeUsuarios &k : casos)
    for (Dano dano : {Dano::Cero, Dano::Bit})
      repararUsuariosDanados(k, dano, true);
  repararUsuariosDanados({"la primera y la raíz", {1, m.raiz}, true, true}, Dano::Bit, false);
}

namespace {

// A copy of `principal` (the school's main file, or one made from it) with
// the school's users file, `paginas` zeroed and its side file of roots made
// by `lado` (given the copy's main file; none where it makes none), repaired
// as the start repairs it.
void repararConLado(const Usada &u, const QString &principal, const QList<int> &paginas,
                    const std::function<void(const QString &)> &lado, Reparada &salida) {
  prueba::CarpetaTemporal d;
  const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
  ASSERT_TRUE(QFile::copy(principal, pr));
  ASSERT_TRUE(QFile::copy(u.usuarios(), us));
  if (lado) {
    ASSERT_NO_FATAL_FAILURE(lado(pr));
  }
  ASSERT_NO_FATAL_FAILURE(danar(pr, paginas, Dano::Cero));
  db::Conexion c;
  db::Reparacion r;
  ASSERT_NO_FATAL_FAILURE(repararComoElArranque(c, pr, us, r, u.claves));
  salida = {r, filas(c, u.tablas)};
  c.cerrar();
}

// With a side file, no table gets fewer of its own rows, a row that is not
// its own, or a count below its loss, where the same damage repaired without
// one does not (`sin`).
void noPeorQueSinLado(const Usada &u, const Reparada &sin, const Reparada &con) {
  for (const QString &t : u.tablas) {
    if (t == QLatin1String("PLEGADOS"))
      continue;
    SCOPED_TRACE(t.toStdString());
    auto propias = [&](const Reparada &x, QStringList &ajenas) {
      QStringList resto = u.antes.value(t);
      int n = 0;
      for (const QString &f : x.filas.value(t))
        if (resto.removeOne(f))
          ++n;
        else
          ajenas << f;
      return n;
    };
    // A list filled again as shipped is said so, whatever it lost.
    auto dicha = [&](const Reparada &x, int suyas) {
      const int n = x.r.perdidasPorTabla.value(t, 0);
      return x.r.tablasRestauradas.contains(t) || n == db::Reparacion::kFilasSinContar ||
             n >= u.antes.value(t).size() - suyas;
    };
    QStringList ajenasSin, ajenasCon;
    const int sinLado = propias(sin, ajenasSin), conLado = propias(con, ajenasCon);
    EXPECT_GE(conLado, sinLado) << "filas propias";
    for (const QString &f : std::as_const(ajenasCon))
      EXPECT_TRUE(ajenasSin.removeOne(f) || con.r.tablasRestauradas.contains(t))
          << "fila ajena: " << f.toStdString();
    if (dicha(sin, sinLado)) {
      EXPECT_TRUE(dicha(con, conLado))
          << conLado << " de " << u.antes.value(t).size() << " filas, dichas perdidas "
          << con.r.perdidasPorTabla.value(t, 0);
    }
  }
}

// A side file made beside a copy's main file.
struct Lado {
  QString nombre;
  std::function<void(const QString &)> hacer;
};

// `principal` with each page of `definiciones` zeroed alone, with page 1
// (the header's schema number gone), and all of them with page 1 at once
// (nothing read to agree with), repaired without a side file and with each
// of `lados`: none does worse than without.
void ningunoPeor(const Usada &u, const QString &principal, const QList<int> &definiciones,
                 const QList<Lado> &lados) {
  QList<QList<int>> danos;
  QList<int> todas{1};
  for (int d : definiciones) {
    danos << QList<int>{d} << QList<int>{1, d};
    todas << d;
  }
  danos << todas;
  for (const QList<int> &paginas : std::as_const(danos)) {
    QStringList nombres;
    for (int p : paginas)
      nombres << QString::number(p);
    SCOPED_TRACE(("páginas " + nombres.join(',')).toStdString());
    Reparada sin;
    ASSERT_NO_FATAL_FAILURE(repararConLado(u, principal, paginas, {}, sin));
    for (const Lado &l : lados) {
      SCOPED_TRACE(l.nombre.toStdString());
      Reparada con;
      ASSERT_NO_FATAL_FAILURE(repararConLado(u, principal, paginas, l.hacer, con));
      noPeorQueSinLado(u, sin, con);
    }
  }
}

// `principal` (a file of the school's installation) made again as a rebuild
// that creates the same definitions in the same order makes it, its rows
// copied after them, and given the same schema number: the roots move, the
// number does not.
void rehacerConElMismoNumero(const Usada &u, const QString &destino) {
  prueba::CarpetaTemporal d;
  const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
  ASSERT_TRUE(QFile::copy(u.principal(), pr));
  ASSERT_TRUE(QFile::copy(u.usuarios(), us));
  db::Conexion c;
  c.abrir(pr, u.claves.principal, us, u.claves.usuarios);
  db::interno::adjuntar(c, destino, u.claves.principal + u.claves.salPrincipal, "rehecha");
  static const QRegularExpression kNombre(
      QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX|TRIGGER)\\s+)"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList tablas;
  for (const QVariantList &f :
       c.consulta("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL AND "
                  "substr(name, 1, 7) <> 'sqlite_' AND type IN ('table', 'index') ORDER BY rowid")
           .todas()) {
    c.Execute(f.value(2).toString().replace(kNombre, QStringLiteral("\\1rehecha.")));
    if (f.value(0).toString() == QLatin1String("table"))
      tablas << f.value(1).toString();
  }
  for (const QString &t : std::as_const(tablas)) {
    QStringList columnas{"rowid"};
    for (const QVariantList &f :
         c.consulta(QStringLiteral("PRAGMA main.table_info(\"%1\")").arg(t)).todas())
      columnas << '"' + f.value(1).toString() + '"';
    c.Execute(QStringLiteral("INSERT INTO rehecha.\"%1\" (%2) SELECT %2 FROM main.\"%1\"")
                  .arg(t, columnas.join(',')));
  }
  // Its triggers last: the rows copied are those the file held.
  for (const QVariantList &f :
       c.consulta("SELECT sql FROM main.sqlite_master WHERE type = 'trigger' ORDER BY rowid")
           .todas())
    c.Execute(f.value(0).toString().replace(kNombre, QStringLiteral("\\1rehecha.")));
  c.Execute("DELETE FROM rehecha.sqlite_sequence");
  c.Execute("INSERT INTO rehecha.sqlite_sequence SELECT * FROM main.sqlite_sequence");
  c.Execute(QStringLiteral("PRAGMA rehecha.user_version = %1")
                .arg(c.escalar("PRAGMA main.user_version").toLongLong()));
  c.Execute(QStringLiteral("PRAGMA rehecha.schema_version = %1")
                .arg(c.escalar("PRAGMA main.schema_version").toLongLong()));
  c.Execute("DETACH DATABASE rehecha");
}

} // namespace

// The previous version's repair rebuilds the file by creating the same
// definitions in the same order, keeps the schema number while the roots
// move, and writes no side file: at the next damage of a page of
// definitions, the set kept from before stood under the file's own number
// and gave CDU Gallego's rows and Catalan CDU's, said as 0 lost. Such a set
// is not the file's as it is now: with each page of the rebuilt file's
// definitions damaged in turn, with page 1 too, and with all of them, each
// table comes back at least as well as without it.
TEST(Reparar, UnJuegoAnteriorBajoElMismoNumeroDabaFilasAjenas) {
  const Usada &u = escuela(Forma::SinCompactar);
  const QByteArray &clave = u.claves.principal;
  const QList<db::Raices> suyas = db::leerRaices(u.principal(), clave);
  ASSERT_EQ(suyas.size(), 1);
  prueba::CarpetaTemporal d;
  const QString rehecha = d.archivo("QNT.MDB");
  ASSERT_NO_FATAL_FAILURE(rehacerConElMismoNumero(u, rehecha));
  QList<int> definiciones;
  {
    db::Conexion c;
    c.abrir(rehecha, clave, u.usuarios(), u.claves.usuarios);
    const db::Raices ahora = db::raicesDe(c, "main");
    ASSERT_EQ(ahora.esquema, suyas.first().esquema);
    ASSERT_NE(ahora.objetos, suyas.first().objetos);
    db::paginas::Lector l(rehecha, clave, 1024);
    for (qint64 h : l.leer(1).hijas)
      definiciones << int(h);
  }
  ASSERT_FALSE(definiciones.isEmpty());
  ningunoPeor(u, rehecha, definiciones, {{"las de antes", [&](const QString &pr) {
                                            ASSERT_TRUE(db::escribirRaices(pr, clave, suyas));
                                          }}});
}

// A side file of roots that is not the file's as it is now placed another
// table's rows, lost a table's own, or said 0 lost: edited by hand (the CDU
// and Catalan roots swapped, every root shifted one table on), with another
// table's leaf or a free page for a root, one of another installation, cut
// short, a link to /dev/zero, and the set of an older file under the file's
// own schema number (the library rebuilt by creating the same definitions in
// the same order). Each with every page of definitions damaged in turn,
// with page 1 too (the header's number gone), and with all of them and page
// 1 at once (nothing read to agree with): each table comes back at least as
// well as the same damage repaired without a side file.
TEST(Reparar, UnasRaicesQueNoSonLasDelArchivoNoRepararanPeorQueNinguna) {
  const Usada &u = escuela(Forma::SinCompactar);
  const QByteArray &clave = u.claves.principal;
  // The school's library with pages on its free list: a table made, filled
  // and dropped, and the roots kept as a start keeps them.
  prueba::CarpetaTemporal carpeta;
  const QString base = carpeta.archivo("QNT.MDB");
  ASSERT_TRUE(QFile::copy(u.principal(), base));
  ASSERT_TRUE(QFile::copy(u.usuarios(), carpeta.archivo("usuarios.mdb")));
  {
    db::Conexion c;
    c.abrir(base, clave, carpeta.archivo("usuarios.mdb"), u.claves.usuarios);
    c.Execute("CREATE TABLE Borrador (x)");
    c.Execute("INSERT INTO Borrador VALUES (zeroblob(20000))");
    c.Execute("DROP TABLE Borrador");
    db::guardarRaices(c, "main", base, clave);
  }
  const QList<db::Raices> suyas = db::leerRaices(base, clave);
  ASSERT_EQ(suyas.size(), 1);
  const QList<db::Raices::Objeto> &objetos = suyas.first().objetos;
  auto raizDe = [&](const QString &nombre) {
    for (const db::Raices::Objeto &o : objetos)
      if (o.nombre == nombre)
        return o.raiz;
    return qint64(0);
  };
  ASSERT_GT(raizDe("CDU"), 0);
  ASSERT_GT(raizDe("Catalan"), 0);
  ASSERT_FALSE(u.hojas("LIBROS").isEmpty());
  db::paginas::Lector l(base, clave, 1024);
  bool entera = false;
  QList<qint64> libres = l.libres(entera).values();
  std::sort(libres.begin(), libres.end());
  ASSERT_TRUE(entera);
  ASSERT_FALSE(libres.isEmpty());
  QList<int> definiciones;
  for (qint64 h : l.leer(1).hijas)
    definiciones << int(h);
  ASSERT_FALSE(definiciones.isEmpty());

  // The installation's own sets, changed and signed again as it signs them:
  // what a hand cannot forge, but what the checks beyond the hash must
  // still refuse.
  auto firmadas = [&](const std::function<void(db::Raices &)> &cambiar) {
    return [&, cambiar](const QString &pr) {
      db::Raices j = suyas.first();
      cambiar(j);
      ASSERT_TRUE(db::escribirRaices(pr, clave, {j}));
    };
  };
  // Changed by hand: the body of the list, its hash as it was.
  auto aMano = [&](const std::function<void(db::Raices &)> &cambiar) {
    return [&, cambiar](const QString &pr) {
      ASSERT_TRUE(db::escribirRaices(pr, clave, suyas));
      QFile f(db::archivoDeRaices(pr));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray firma = f.readLine();
      f.close();
      db::Raices j = suyas.first();
      cambiar(j);
      ASSERT_TRUE(db::escribirRaices(pr, clave, {j}));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      f.readLine();
      const QByteArray cuerpo = f.readAll();
      f.close();
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(firma + cuerpo);
    };
  };
  auto cambiarRaiz = [](db::Raices &j, const QString &nombre, qint64 raiz) {
    for (db::Raices::Objeto &o : j.objetos)
      if (o.nombre == nombre)
        o.raiz = raiz;
  };
  const auto intercambiar = [&](db::Raices &j) {
    cambiarRaiz(j, "CDU", raizDe("Catalan"));
    cambiarRaiz(j, "Catalan", raizDe("CDU"));
  };
  const auto correr = [](db::Raices &j) {
    QList<qint64> raices;
    for (const db::Raices::Objeto &o : std::as_const(j.objetos))
      if (o.tipo == QLatin1String("table"))
        raices << o.raiz;
    raices.move(0, raices.size() - 1);
    int i = 0;
    for (db::Raices::Objeto &o : j.objetos)
      if (o.tipo == QLatin1String("table"))
        o.raiz = raices.value(i++);
  };
  QList<Lado> casos{
      {"a mano: CDU y Catalan intercambiadas", aMano(intercambiar)},
      {"a mano: cada raíz corrida una tabla", aMano(correr)},
      {"firmadas: cada raíz corrida una tabla", firmadas(correr)},
      {"firmadas: CDU en una hoja de LIBROS",
       firmadas([&](db::Raices &j) { cambiarRaiz(j, "CDU", u.hojas("LIBROS").first()); })},
      {"de otra instalación",
       [&](const QString &pr) {
         ASSERT_TRUE(db::escribirRaices(pr, db::claveAleatoria(), suyas));
       }},
      {"cortado",
       [&](const QString &pr) {
         ASSERT_TRUE(db::escribirRaices(pr, clave, suyas));
         ASSERT_TRUE(
             QFile::resize(db::archivoDeRaices(pr), QFileInfo(db::archivoDeRaices(pr)).size() / 2));
       }},
      {"enlace a /dev/zero",
       [](const QString &pr) { ASSERT_TRUE(QFile::link("/dev/zero", db::archivoDeRaices(pr))); }},
  };
  casos << Lado{"firmadas: Catalan en una página libre",
                firmadas([&](db::Raices &j) { cambiarRaiz(j, "Catalan", libres.first()); })};
  ningunoPeor(u, base, definiciones, casos);
}

namespace {

struct Cerrada {
  db::Claves claves; // with the salts the start keeps beside them
  QString principal, usuarios;
};

// The files of the installation `app`, closed.
Cerrada cerrada(Aplicacion &app) {
  Cerrada r{app.instalacion.claves, app.ruta("QNT.MDB"), app.ruta("usuarios.mdb")};
  app.CerrarBasesDatos();
  app.conexion().cerrar();
  r.claves.salPrincipal = db::salDe(r.principal);
  r.claves.salUsuarios = db::salDe(r.usuarios);
  return r;
}

// The pages of `principal` (past the first) whose damage loses each row
// `ids` of its schema: a definition's leaf, and any page above it.
QHash<qint64, QList<int>> paginasDeDefiniciones(const QString &principal, const QString &usuarios,
                                                const db::Claves &claves,
                                                const QList<qint64> &ids) {
  QHash<qint64, QList<int>> r;
  for (int p = 2; p <= int(QFileInfo(principal).size() / 1024); ++p) {
    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB");
    EXPECT_TRUE(QFile::copy(principal, pr));
    danar(pr, {p}, Dano::Bit);
    db::Conexion c;
    c.abrir(pr, claves.principal, usuarios, claves.usuarios, db::Conexion::Apertura::ParaReparar);
    for (qint64 id : ids) {
      try {
        if (c.consulta("SELECT rowid FROM sqlite_master WHERE rowid = ?", {id}).Eof())
          r[id] << p;
      } catch (const db::Error &) {
        r[id] << p;
      }
    }
  }
  return r;
}

} // namespace

// A new library's tables of automatic numbers that never had a row (no
// letter model, member or document yet), the pages of their definitions and
// their roots damaged and no roots kept: the report named them among the
// tables that lost rows, "número desconocido", though the file's own table
// of automatic numbers, read whole and numbering every other table's rows,
// gave none of them a number. They are not named now. One that had a row,
// deleted since, is still named: what it lost cannot be told.
TEST(Reparar, UnaTablaQueNuncaTuvoNumeroNoSeDicePerdida) {
  contrasena::usarCosteMinimo(true);
  const struct Caso {
    const char *tabla;
    bool tuvoFilas;
  } casos[] = {{"MODELOS", false}, {"SOCIOS", false}, {"MODELOS", true}};
  for (const Caso &k : casos) {
    const QString tabla = QLatin1String(k.tabla);
    prueba::OpcionesApp o;
    o.demo = false;
    prueba::AppTemporal modelo(o);
    db::Conexion &m = modelo->conexion();
    if (k.tuvoFilas) {
      m.Execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla));
      m.Execute(QStringLiteral("DELETE FROM %1").arg(tabla));
    }
    ASSERT_EQ(m.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toInt(), 0);
    // Its definition and its indexes', by their rows of the schema, and its root.
    QList<qint64> definiciones;
    for (const QVariantList &f :
         m.consulta("SELECT rowid FROM sqlite_master WHERE tbl_name = ?", {tabla}).todas())
      definiciones << f.value(0).toLongLong();
    QSet<int> paginas{
        m.escalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {tabla}).toInt()};
    const auto [claves, principal, usuarios] = cerrada(modelo.app());
    QHash<qint64, QList<int>> donde;
    ASSERT_NO_FATAL_FAILURE(donde =
                                paginasDeDefiniciones(principal, usuarios, claves, definiciones));
    for (const QList<int> &l : std::as_const(donde))
      for (int p : l)
        paginas.insert(p);
    ASSERT_GE(paginas.size(), 2);
    for (Dano dano : {Dano::Cero, Dano::Bit}) {
      SCOPED_TRACE(
          QStringLiteral("%1%2, %3")
              .arg(tabla, k.tuvoFilas ? QStringLiteral(" vaciada") : QString(),
                   dano == Dano::Cero ? QStringLiteral("a cero") : QStringLiteral("con un bit"))
              .toStdString());
      prueba::CarpetaTemporal d;
      const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
      ASSERT_TRUE(QFile::copy(principal, pr));
      ASSERT_TRUE(QFile::copy(usuarios, us));
      ASSERT_NO_FATAL_FAILURE(danar(pr, paginas.values(), dano));
      db::Conexion c;
      db::Reparacion r;
      ASSERT_NO_FATAL_FAILURE(repararCopia(c, pr, us, r, claves));
      EXPECT_EQ(c.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toInt(), 0);
      EXPECT_EQ(r.tablasPerdidas.contains(tabla) || r.perdidasPorTabla.contains(tabla), k.tuvoFilas)
          << r.tablasPerdidas.join(',').toStdString() << " | "
          << QStringList(r.perdidasPorTabla.keys()).join(',').toStdString();
      if (k.tuvoFilas) {
        EXPECT_EQ(r.perdidasPorTabla.value(tabla, 0), db::Reparacion::kFilasSinContar);
      }
    }
  }
}

namespace {

// Every row of `tabla`, under its rowid, as text: the columns a new
// installation fills (`columnas`) after the number.
QMap<qint64, QString> numeradas(db::Conexion &c, const QString &tabla,
                                const QStringList &columnas) {
  QMap<qint64, QString> r;
  for (const QVariantList &f :
       c.consulta(QStringLiteral("SELECT rowid, %1 FROM \"%2\"").arg(columnas.join(','), tabla))
           .todas())
    r.insert(f.value(0).toLongLong(), textoFila(f));
  return r;
}

// Those rows one to a line, in the order of their numbers, to be compared
// and shown.
std::string lineas(const QMap<qint64, QString> &filas) {
  return QStringList(filas.values()).join('\n').replace(QChar(0x1f), '|').toStdString();
}

} // namespace

// A shipped list read from its root past a damaged leaf kept only the rows
// of its whole leaves (Vasco 51 of its 91), where the same damage repaired
// without the roots kept filled it again as shipped and it came back whole;
// filling it again over what was read gave a list of automatic numbers new
// numbers past its last (55 -> 110). A leaf of a list damaged, the roots
// kept: the classes of the leaf come back under their own numbers, shown by
// the list's whole indexes, one the school renamed and was read stays as
// renamed and one it deleted stays deleted, and nothing is said lost. With
// every page of its indexes too nothing shows the rows of the leaf: where
// what was read is as shipped, the list is filled again as shipped under the
// same numbers and said so (GENECINE, its automatic numbers going on where
// they were). Where a row the school renamed was read, the list kept only
// what was read (CDU 77 of its 90) though the same damage without the roots
// kept filled it whole: the rows of the leaf go back as shipped beside the
// renamed one, under their own numbers, and that is said. No other table
// changes.
TEST(Reparar, UnaListaDeSerieConUnaHojaDanadaVuelveConSusNumeros) {
  const Usada &u = usada();
  enum class Fin { Entera, Restaurada, Completada };
  const struct Caso {
    const char *tabla;
    bool indices;  // every page of its indexes damaged too
    bool cambiada; // its first row renamed and its last shipped one deleted by the school
    Fin fin;
  } casos[] = {{"CDU", false, true, Fin::Entera},
               {"Vasco", false, false, Fin::Entera},
               {"GENECINE", true, false, Fin::Restaurada},
               {"CDU", true, true, Fin::Completada}};
  for (const Caso &k : casos) {
    const QString tabla = QLatin1String(k.tabla);
    SCOPED_TRACE(QStringLiteral("%1%2%3")
                     .arg(tabla, k.indices ? QStringLiteral(" con sus índices") : QString(),
                          k.cambiada ? QStringLiteral(", cambiada") : QString())
                     .toStdString());
    datos::TablaInicial ini;
    for (const datos::TablaInicial &t : datos::tablasIniciales(1))
      if (t.tabla == tabla)
        ini = t;
    ASSERT_FALSE(ini.filas.isEmpty());
    const qint64 ultima = ini.filas.size();
    QMap<qint64, QString> deSerie;
    for (qint64 n = 1; n <= ultima; ++n)
      deSerie.insert(n, textoFila(QVariantList{n} + ini.filas[n - 1]));
    ASSERT_FALSE(u.hojas(tabla).isEmpty());
    if (k.indices) {
      ASSERT_FALSE(u.indices.value(tabla).isEmpty());
    }

    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
    ASSERT_TRUE(QFile::copy(u.principal(), pr));
    ASSERT_TRUE(QFile::copy(u.usuarios(), us));
    QMap<qint64, QString> antes;
    QHash<QString, QStringList> otras;
    {
      db::Conexion c;
      c.abrir(pr, u.claves.principal, us, u.claves.usuarios);
      if (k.cambiada) {
        c.Execute(QStringLiteral("UPDATE \"%1\" SET %2 = 'Cambiada por el centro' WHERE rowid = 1")
                      .arg(tabla, ini.columnas.last()));
        c.Execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(tabla), {ultima});
      }
      antes = numeradas(c, tabla, ini.columnas);
      otras = filas(c, u.tablas);
      db::guardarRaices(c, QStringLiteral("main"), pr, u.claves.principal);
    }
    ASSERT_EQ(antes == deSerie, !k.cambiada);
    // A leaf that does not hold the first row, which is read.
    const QByteArray entero = [&] {
      QFile f(pr);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QList<int> paginas;
    for (int h : u.hojas(tabla)) {
      ASSERT_NO_FATAL_FAILURE(danar(pr, {h}, Dano::Cero));
      db::Conexion c;
      c.abrir(pr, u.claves.principal, us, u.claves.usuarios, db::Conexion::Apertura::ParaReparar);
      try {
        c.consulta(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = 1").arg(tabla)).todas();
        paginas << h;
        break;
      } catch (const db::Error &) {
      }
      c.cerrar();
      QFile f(pr);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(entero) == entero.size());
    }
    ASSERT_EQ(paginas.size(), 1);
    if (k.indices) {
      ASSERT_NO_FATAL_FAILURE(danar(pr, u.indices.value(tabla), Dano::Cero));
    }

    db::Conexion c;
    db::Reparacion r;
    ASSERT_NO_FATAL_FAILURE(repararComoElArranque(c, pr, us, r, u.claves));
    const QMap<qint64, QString> despues = numeradas(c, tabla, ini.columnas);
    switch (k.fin) {
    case Fin::Entera:
      EXPECT_EQ(lineas(despues), lineas(antes));
      EXPECT_FALSE(r.tablasRestauradas.contains(tabla));
      EXPECT_FALSE(r.perdidasPorTabla.contains(tabla)) << r.perdidasPorTabla.value(tabla);
      break;
    case Fin::Restaurada:
      EXPECT_EQ(lineas(despues), lineas(deSerie));
      EXPECT_TRUE(r.tablasRestauradas.contains(tabla));
      break;
    case Fin::Completada:
      EXPECT_EQ(despues.value(1).toStdString(), antes.value(1).toStdString());
      for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        EXPECT_TRUE(despues.contains(it.key())) << "falta la fila " << it.key();
      for (auto it = despues.cbegin(); it != despues.cend(); ++it)
        EXPECT_TRUE(it.value() == antes.value(it.key()) || it.value() == deSerie.value(it.key()))
            << "fila ajena: " << it.value().toStdString();
      EXPECT_FALSE(r.tablasRestauradas.contains(tabla));
      EXPECT_TRUE(r.tablasCompletadas.contains(tabla));
      // The deleted row may be among those put back: no count can be given.
      EXPECT_TRUE(!r.perdidasPorTabla.contains(tabla) ||
                  r.perdidasPorTabla.value(tabla) == db::Reparacion::kFilasSinContar)
          << r.perdidasPorTabla.value(tabla);
      break;
    }
    EXPECT_EQ(secuenciasDe(c), u.secuencias);
    const QHash<QString, QStringList> ahora = filas(c, u.tablas);
    for (const QString &t : u.tablas)
      if (t != tabla && t != QLatin1String("PLEGADOS")) {
        EXPECT_EQ(ahora.value(t), otras.value(t)) << t.toStdString();
      }
    c.cerrar();
  }
}

// A new library's empty tables (no document has contents or an adaptation
// yet, the reports' work table is empty) were named among those that lost
// rows, "número desconocido", when two pages of definitions were damaged,
// or one with the root of an index whose definition reads: their
// definitions and their indexes' gone, nothing counted their rows. Every
// damaged page was a page of the schema's own tree, which holds definitions,
// or of a tree a readable definition names, never a lost table's rows, and
// every page with rows went to a table or was turned away by their shape:
// nothing could be missing, and nothing is named. Where such a table held a
// row on a damaged page (its root), or on a whole page that nothing shows to
// be its own, it is named.
TEST(Reparar, UnaTablaVaciaDeUnaBibliotecaNuevaNoSeDicePerdida) {
  contrasena::usarCosteMinimo(true);
  const struct Caso {
    const char *nombre;
    bool conContenido;        // CONTENIDO holds a row
    const char *definiciones; // the page of this table's definition, with CONTENIDO's
    const char *raiz;         // and this table's or index's root
    QStringList nombradas;
  } casos[] = {
      {"vacía, con las de ESTPREST", false, "ESTPREST", nullptr, {}},
      {"vacía, con las de LIBROS", false, "LIBROS", nullptr, {}},
      {"vacía, con la raíz de un índice de LIBROS", false, nullptr, "Titulos", {}},
      // The damaged root may have been any lost table's.
      {"con un contenido, con su raíz", true, nullptr, "CONTENIDO", {"ADAPTACIONES", "CONTENIDO"}},
      {"con un contenido, con las de ESTPREST", true, "ESTPREST", nullptr, {"CONTENIDO"}},
  };
  for (const Caso &k : casos) {
    prueba::OpcionesApp o;
    o.demo = false;
    prueba::AppTemporal modelo(o);
    db::Conexion &m = modelo->conexion();
    if (k.conContenido)
      m.Execute(
          "INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (1, 'Índice: 1. Los primeros días')");
    for (const char *t : {"ADAPTACIONES", "ESTPREST", "LIBROS"})
      ASSERT_EQ(m.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
    QHash<QString, qint64> ids; // each definition's row of the schema
    QHash<QString, int> raices;
    for (const QVariantList &f :
         m.consulta("SELECT name, rowid, rootpage FROM sqlite_master").todas()) {
      ids.insert(f.value(0).toString(), f.value(1).toLongLong());
      raices.insert(f.value(0).toString(), f.value(2).toInt());
    }
    const QList<qint64> filas = ids.values();
    const auto [claves, principal, usuarios] = cerrada(modelo.app());
    // The page each definition stands on: one leaf of the schema's tree.
    QHash<qint64, QList<int>> donde;
    ASSERT_NO_FATAL_FAILURE(donde = paginasDeDefiniciones(principal, usuarios, claves, filas));
    QHash<QString, int> definicion;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
      ASSERT_EQ(donde.value(it.value()).size(), 1) << it.key().toStdString();
      definicion.insert(it.key(), donde.value(it.value()).first());
    }
    // The tables' and their indexes' definitions gone together: no index
    // counts their rows.
    const int contenido = definicion.value("CONTENIDO");
    for (const char *t : {"ContNuli", "ADAPTACIONES", "AdapNuli"})
      ASSERT_EQ(definicion.value(t), contenido) << t;
    QList<int> paginas{contenido};
    if (k.definiciones) {
      ASSERT_NE(definicion.value(k.definiciones), contenido);
      paginas << definicion.value(k.definiciones);
    }
    if (k.raiz) {
      ASSERT_GT(raices.value(k.raiz), 1);
      paginas << raices.value(k.raiz);
    }
    for (Dano dano : {Dano::Cero, Dano::Bit}) {
      SCOPED_TRACE(QStringLiteral("%1, %2")
                       .arg(QLatin1String(k.nombre), dano == Dano::Cero
                                                         ? QStringLiteral("a cero")
                                                         : QStringLiteral("con un bit"))
                       .toStdString());
      prueba::CarpetaTemporal d;
      const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
      ASSERT_TRUE(QFile::copy(principal, pr));
      ASSERT_TRUE(QFile::copy(usuarios, us));
      ASSERT_NO_FATAL_FAILURE(danar(pr, paginas, dano));
      db::Conexion c;
      db::Reparacion r;
      ASSERT_NO_FATAL_FAILURE(repararCopia(c, pr, us, r, claves));
      EXPECT_EQ(c.escalar("SELECT count(*) FROM ADAPTACIONES").toInt(), 0);
      EXPECT_EQ(c.escalar("SELECT count(*) FROM ESTPREST").toInt(), 0);
      QStringList nombradas = r.perdidasPorTabla.keys(), perdidas = r.tablasPerdidas;
      nombradas.sort();
      perdidas.sort();
      EXPECT_EQ(nombradas.join(',').toStdString(), k.nombradas.join(',').toStdString());
      EXPECT_EQ(perdidas.join(',').toStdString(), k.nombradas.join(',').toStdString());
      for (const QString &t : k.nombradas)
        EXPECT_EQ(r.perdidasPorTabla.value(t), db::Reparacion::kFilasSinContar);
    }
  }
}

// A file cut short, a table's definition lost with its root: the rebuilt
// file's rows are looked for on a copy made whole, where the definitions the
// kept roots put back stand in front of the file's own, and the search's own
// tables, seeded in front as well, met their numbers: the lost tables were
// then looked for unseeded, their whole indexes unread. With the roots kept,
// CL_REFE, its every row lost, was said lost uncounted, where the same
// damage repaired without them counted its 40. The compacted school cut
// after its first page of definitions that holds indexes' alone (those past
// it then lost), with the first (the tables') and the root of each table it
// defines zeroed: no table comes back worse with the roots kept, and a loss
// counted without them is counted with them.
TEST(Reparar, LasDefinicionesPuestasDelanteNoDejanUnaPerdidaSinContar) {
  const Usada &u = escuela(Forma::Compactada);
  ASSERT_GT(u.definiciones.size(), 2);
  const int primera = u.definiciones.first();
  const auto lado = [&](const QString &pr) {
    ASSERT_TRUE(QFile::copy(db::archivoDeRaices(u.principal()), db::archivoDeRaices(pr)));
  };
  const auto indices = std::find_if(u.definiciones.cbegin(), u.definiciones.cend(),
                                    [&](int d) { return u.definidas.value(d).isEmpty(); });
  ASSERT_NE(indices, u.definiciones.cend());
  const int corte = *indices;
  prueba::CarpetaTemporal d;
  const QString cortado = d.archivo("QNT.MDB");
  ASSERT_TRUE(QFile::copy(u.principal(), cortado));
  ASSERT_TRUE(QFile::resize(cortado, qint64(corte) * 1024));
  for (const QString &t : u.definidas.value(primera)) {
    const int raiz = u.raices.value(t);
    if (raiz == 0 || raiz >= corte || u.antes.value(t).isEmpty() ||
        u.nombresDeIndices.value(t).isEmpty())
      continue;
    SCOPED_TRACE(QStringLiteral("cortado en %1 páginas, %2").arg(corte).arg(t).toStdString());
    Reparada sin, con;
    ASSERT_NO_FATAL_FAILURE(repararConLado(u, cortado, {primera, raiz}, {}, sin));
    ASSERT_NO_FATAL_FAILURE(repararConLado(u, cortado, {primera, raiz}, lado, con));
    noPeorQueSinLado(u, sin, con);
    for (auto it = sin.r.perdidasPorTabla.cbegin(); it != sin.r.perdidasPorTabla.cend(); ++it)
      if (it.value() != db::Reparacion::kFilasSinContar) {
        EXPECT_NE(con.r.perdidasPorTabla.value(it.key()), db::Reparacion::kFilasSinContar)
            << it.key().toStdString() << ": " << it.value() << " sin raíces";
      }
  }
}

// The same users file with its first page unreadable and a leaf of users
// damaged: the users of that leaf were said lost as "número desconocido",
// though the index on their names read whole and counted them. Shown to be
// the users' against their rows, the index was read through the engine,
// which reads an index on a column past the 63rd through its table's rows:
// the damaged leaf stopped it, and the index was dropped. It is read on its
// own pages, and the loss is counted, as where the first page reads.
TEST(Reparar, UnaHojaPerdidaSinPrimeraPaginaSeCuentaPorElIndiceDeNombres) {
  const MuchosUsuarios &m = muchosUsuarios();
  ASSERT_GT(m.hojas.size(), 1);
  for (const int hoja : {m.hojas.first(), m.hojas.last()})
    for (const QList<int> &paginas : {QList<int>{hoja}, QList<int>{1, hoja}})
      for (Dano dano : {Dano::Cero, Dano::Bit})
        repararUsuariosDanados({QStringLiteral("la hoja %1%2")
                                    .arg(hoja)
                                    .arg(paginas.size() > 1 ? " y la primera" : ""),
                                paginas, true, false, true},
                               dano, true);
}
