#include "platform/db/recuperacion.h"
#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/interno.h"
#include "platform/db/paginas.h"
#include "platform/db/texto_sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <tuple>
#include <utility>

namespace db::recuperacion {

namespace {

// Wider than any table of ours (USUARIOS has 114 columns): a row with a value
// past a table's last column is not one of its rows. A search is as wide as
// the widest table it can meet and one column more, which tells the same:
// every column of a page's table is read at every row of the page.
constexpr int kColumnas = 128;

constexpr qint64 kMenor = std::numeric_limits<qint64>::min();

// The rows between a damaged page and the rowid `hasta` a seek landed on past
// it, found backwards from there until the damaged page stops the scan (the
// seek skipped them), then read forwards from the first of them, which
// never goes back to the damaged page.
void leerAtras(Conexion &c, const QString &origen, const QString &columnas, qint64 desde,
               qint64 hasta, const std::function<void(const Consulta &)> &fila) {
  std::optional<qint64> primero;
  try {
    for (Consulta q = c.consulta(QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? AND "
                                                "rowid < ? ORDER BY rowid DESC")
                                     .arg(origen),
                                 {desde, hasta});
         !q.Eof(); q.MoveNext())
      primero = q.campo(0).toLongLong();
  } catch (const Error &) {
  }
  if (!primero)
    return;
  try {
    for (Consulta q = c.consulta(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid >= ? AND "
                                                "rowid < ? ORDER BY rowid")
                                     .arg(columnas, origen),
                                 {*primero, hasta});
         !q.Eof(); q.MoveNext())
      fila(q);
  } catch (const Error &) {
  }
}

// `Fecha`: a text as the program writes a date, `Texto` any other.
enum Tipo : quint8 { Nulo = 1, Entero = 2, Real = 4, Texto = 8, Binario = 16, Fecha = 32 };

// Whether a text is a date as the program writes one: from a date, which the
// connection binds as ISO "yyyy-mm-dd" (an empty one as empty text). What
// follows the tenth character is let through, as a date read takes only the
// first ten: a page is refused for a table only on a text that is surely no
// date of it.
bool comoFecha(std::string_view s) {
  if (s.empty())
    return true;
  if (s.size() < 10)
    return false;
  for (int i = 0; i < 10; ++i)
    if (i == 4 || i == 7 ? s[i] != '-' : s[i] < '0' || s[i] > '9')
      return false;
  return true;
}

quint8 tipoDe(Consulta::Clase c) {
  switch (c) {
  case Consulta::Clase::Nulo:
    return Nulo;
  case Consulta::Clase::Entero:
    return Entero;
  case Consulta::Clase::Real:
    return Real;
  case Consulta::Clase::Blob:
    return Binario;
  default:
    return Texto;
  }
}

// What the rows of one page's tree look like.
struct Candidata {
  qint64 pagina = 0;
  QString nombre;
  bool entera = true;
  QSet<qint64> ids;
  int ultimaColumna = -1; // the last column holding a value in any row
  QVector<quint8> tipos = QVector<quint8>(kColumnas, 0);
  qint64 primerId = 0;
  QVariantList primera;
  // The fewest and the most values a row of its leaves holds, where the
  // pages read without the engine tell (paginas.h); -1 where not.
  int menosValores = -1, masValores = -1;
  // Its rows are a readable table's as they stand (esDeOtraTabla), and it
  // may be a copy left over from that table.
  bool ajena = false;
};

QString columnasGenericas(int ancho) {
  QStringList c;
  for (int i = 0; i < ancho; ++i)
    c << QStringLiteral("c%1").arg(i);
  return c.join(QStringLiteral(", "));
}

QString nombreCandidata(qint64 pagina) {
  return QStringLiteral("norvi_pagina_%1").arg(pagina);
}

// Every page the readable schema does not name becomes, in the scratch copy,
// the root of a table of generic columns. False when the copy cannot take them.
// The engine reads the schema in rowid order and stops at the first row it
// cannot read or parse, so the new rows go first, under negative rowids; where
// the first page of the schema's rows is the damaged one, last.
// `solo`: the pages to seed, when not every page is looked at.
// `definiciones`: the lost tables, put in under their own names with a root
// far past the file's end, which fails any read: their indexes whose
// definitions read then name their rows, through reads of the indexes alone,
// which never go to the table's own tree. Only in front of the rest, before
// the indexes that name them.
bool sembrar(const QString &copia, const QByteArray &clave, bool delante, QList<qint64> &paginas,
             QStringList &problemas, const QList<qint64> *solo, int ancho,
             const QHash<QString, QString> &definiciones) {
  sqlite3 *db = nullptr;
  const QByteArray ruta = QFile::encodeName(copia);
  // Through the file layer: a stand-in's copy keeps its hole (interno::Hueco).
  if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, interno::sinCeros()) !=
      SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  const QByteArray k = "x'" + clave + "'";
  sqlite3_key(db, k.constData(), int(k.size()));
  sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  qint64 total = 0;
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    total = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  // In front of every row the schema holds: a copy of the repair's own may
  // have definitions put in front of its own already (the kept roots'), and
  // a seed meeting one of their rowids would leave the lost tables unseeded.
  qint64 delanteDe = 0;
  st = nullptr;
  if (delante &&
      sqlite3_prepare_v2(db, "SELECT min(rowid) FROM sqlite_master", -1, &st, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    delanteDe = std::min<qint64>(0, sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  bool ok = total > 1 && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  st = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                delante ? "INSERT INTO sqlite_master (rowid, type, name, tbl_name, "
                                          "rootpage, sql) VALUES (?4 - ?2, 'table', ?1, ?1, ?2, ?3)"
                                        : "INSERT INTO sqlite_master (type, name, tbl_name, "
                                          "rootpage, sql) VALUES ('table', ?1, ?1, ?2, ?3)",
                                -1, &st, nullptr) == SQLITE_OK;
  const QString columnas = columnasGenericas(ancho);
  // The known roots too: the pages below them are told apart by their rows.
  QList<qint64> todas;
  if (!solo)
    for (qint64 p = 2; p <= total; ++p)
      todas << p;
  for (qint64 p : solo ? *solo : todas) {
    if (!ok)
      break;
    if (p < 2 || p > total)
      continue;
    const QByteArray nombre = nombreCandidata(p).toUtf8();
    const QByteArray sql =
        QStringLiteral("CREATE TABLE %1 (%2)").arg(nombreCandidata(p), columnas).toUtf8();
    sqlite3_bind_text(st, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, p);
    sqlite3_bind_text(st, 3, sql.constData(), int(sql.size()), SQLITE_TRANSIENT);
    if (delante)
      sqlite3_bind_int64(st, 4, delanteDe);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    paginas << p;
  }
  sqlite3_finalize(st);
  st = nullptr;
  if (ok && delante &&
      sqlite3_prepare_v2(db,
                         "INSERT INTO sqlite_master (rowid, type, name, tbl_name, rootpage, sql) "
                         "VALUES (?1, 'table', ?2, ?2, ?3, ?4)",
                         -1, &st, nullptr) == SQLITE_OK) {
    qint64 rowid = delanteDe - total;
    for (auto it = definiciones.cbegin(); it != definiciones.cend(); ++it) {
      const QByteArray nombre = it.key().toUtf8(), sql = it.value().toUtf8();
      sqlite3_bind_int64(st, 1, --rowid);
      sqlite3_bind_text(st, 2, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 3, std::numeric_limits<qint32>::max());
      sqlite3_bind_text(st, 4, sql.constData(), int(sql.size()), SQLITE_TRANSIENT);
      // A table it cannot take is looked for without its indexes.
      sqlite3_step(st);
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  if (ok)
    ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    problemas << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
  return ok;
}

// Reads what a page's tree gives; nullopt when it is not a table's tree.
// A tree with a damaged page below its root is read past it, as the tree of
// a table whose definition reads: the rows of its other pages are its own,
// and those pages are then known to stand below it.
std::optional<Candidata> leer(Conexion &c, qint64 pagina, int ancho) {
  Candidata k;
  k.pagina = pagina;
  k.nombre = nombreCandidata(pagina);
  const QString origen = QStringLiteral("main.") + k.nombre;
  bool alguna = false;
  auto anotar = [&](const Consulta &q) {
    const qint64 id = q.entero(0);
    k.ids.insert(id);
    // The values of the first row only: the others' classes are enough,
    // and a large table's pages give a hundred thousand rows.
    for (int i = 0; i < ancho; ++i) {
      quint8 t = tipoDe(q.clase(i + 1));
      // A column's texts are looked at until one is no date: a large table's
      // titles stop at the first row.
      if (t == Texto && !(k.tipos[i] & Texto) && comoFecha(q.texto(i + 1)))
        t = Fecha;
      k.tipos[i] |= t;
      if (t != Nulo)
        k.ultimaColumna = std::max(k.ultimaColumna, i);
      if (!alguna)
        k.primera << q.campo(i + 1);
    }
    if (!alguna)
      k.primerId = id;
    alguna = true;
  };
  try {
    for (Consulta q = c.consulta(QStringLiteral("SELECT rowid, * FROM %1").arg(origen)); !q.Eof();
         q.MoveNext())
      anotar(q);
    return k;
  } catch (const Error &) {
  }
  // Nothing read: an index's page, an overflow page, or a tree whose first
  // leaf is the damaged one, which the way down to its last row tells.
  if (!alguna) {
    try {
      c.escalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(origen));
    } catch (const Error &) {
      return std::nullopt;
    }
  }
  k.entera = false;
  recorrerLegibles(c, origen, QStringLiteral(", *"), [&](const Consulta &q) {
    if (!k.ids.contains(q.entero(0)))
      anotar(q);
  });
  if (!alguna)
    return std::nullopt;
  return k;
}

// A page of a readable table's tree (or of the schema itself) gives rows the
// file already has under their own name.
// `anchos`: the number of columns of each, where known: a table narrower than
// the page's rows is not asked.
bool esDeOtraTabla(Conexion &c, const Candidata &k, const QStringList &legibles,
                   const QHash<QString, int> &anchos) {
  if (k.ids.isEmpty())
    return false;
  if (k.primera.value(1).toString().startsWith(QLatin1String("norvi_pagina_")))
    return true;
  for (const QString &t : legibles) {
    if (k.ultimaColumna >= anchos.value(t, kColumnas))
      continue;
    try {
      Consulta q =
          c.consulta(QStringLiteral("SELECT * FROM main.%1 WHERE rowid = ?").arg(identificador(t)),
                     {k.primerId});
      if (q.Eof() || q.numCampos() > kColumnas)
        continue;
      bool igual = k.ultimaColumna < q.numCampos();
      // An INTEGER PRIMARY KEY is the rowid: the page holds nothing in its place.
      for (int i = 0; igual && i < q.numCampos(); ++i)
        igual = q.campo(i) == k.primera.value(i) ||
                (k.primera.value(i).isNull() && q.campo(i) == QVariant(k.primerId));
      if (igual)
        return true;
    } catch (const Error &) {
    }
  }
  return false;
}

// What a column of each declared type can hold: a text column never holds a
// number (the engine turns it into text). A whole-number column could hold a
// text that does not read as a number, but the program never writes one: a
// page with such a row is not taken for it (left in doubt, never misplaced).
quint8 admitidos(const QString &tipo) {
  const QString t = tipo.toUpper();
  if (t.contains(QLatin1String("INT")))
    return Nulo | Entero | Real;
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
      t.contains(QLatin1String("TEXT")))
    return Nulo | Texto | Fecha | Binario;
  if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
    return Nulo | Entero | Real | Texto | Fecha | Binario;
  return Nulo | Entero | Real | Texto | Fecha;
}

} // namespace

bool cabe(const Consulta &q, int i, const QString &tipo, bool fecha) {
  quint8 t = tipoDe(q.clase(i));
  if (t == Texto && comoFecha(q.texto(i)))
    t = Fecha;
  const quint8 a = admitidos(tipo);
  return t & (fecha ? quint8(a & ~Texto) : a);
}

namespace {

// What each column of a table can hold: by its declared type and, in a date
// column, no text but a date.
struct Forma {
  QString tabla;
  QVector<quint8> admite;
};

// The shape of `tabla` as the rebuilt file declares it; `fechas`: its date
// columns. Nothing for a table wider than a search reads.
std::optional<Forma> formaDe(Conexion &c, const QString &tabla, const QStringList &fechas) {
  Forma f{tabla, {}};
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext()) {
    const quint8 a = admitidos(q.campo(2).toString());
    f.admite << (fechas.contains(q.campo(1).toString(), Qt::CaseInsensitive) ? quint8(a & ~Texto)
                                                                             : a);
  }
  if (f.admite.isEmpty() || f.admite.size() > kColumnas)
    return std::nullopt;
  return f;
}

// Whether the rows of `k` can have the shape `f`. Only ever a refusal: a
// shape that fits tells nothing of whose rows they are (several lists share
// one).
bool encaja(const Forma &f, const Candidata &k) {
  if (k.ultimaColumna >= f.admite.size())
    return false;
  // A row holds a value for each column of its table, set or not: the
  // leaves of a table as wide as fifteen loans' columns hold no loan.
  if (k.masValores >= 0 && (k.menosValores != f.admite.size() || k.masValores != f.admite.size()))
    return false;
  for (int i = 0; i < f.admite.size(); ++i)
    if ((k.tipos[i] & ~f.admite[i]) != 0)
      return false;
  return true;
}

// The values the whole indexes of `tabla` give for each of its rows, and
// where those values stand in the table's rows; empty when no index of plain
// columns reads whole. An index names only rows the table has, with their
// values: a row found on a page and named by all of them with the same
// values is that table's row. Where they give some columns only, a row of
// another table can have the same values there (the class codes of every
// language's CDU are the same, under the same rowids).
struct Testigo {
  QList<int> columnas;
  QHash<qint64, QVariantList> filas;
  bool todas = false; // they give every column
  bool nombrada(qint64 id, const Consulta &q) const {
    const auto f = filas.constFind(id);
    if (f == filas.cend())
      return false;
    for (int i = 0; i < columnas.size(); ++i)
      if (q.campo(columnas[i] + 1) != f->value(i))
        return false;
    return true;
  }
};
Testigo testigo(Conexion &c, paginas::Lector &l, const QString &tabla) {
  QSet<int> clave; // an INTEGER PRIMARY KEY is the rowid: its place in the row is empty
  int todas = 0;
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA main.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext(), ++todas)
    if (q.campo(5).toInt() == 1 &&
        q.campo(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
      clave.insert(q.campo(0).toInt());
  QStringList indices;
  try {
    for (Consulta q =
             c.consulta(QStringLiteral("PRAGMA main.index_list(%1)").arg(identificador(tabla)));
         !q.Eof(); q.MoveNext())
      if (q.numCampos() < 5 || q.campo(4).toInt() == 0) // not partial
        indices << q.campo(1).toString();
  } catch (const Error &) {
    return {};
  }
  Testigo t;
  for (const QString &i : std::as_const(indices)) {
    QList<int> columnas, lugares; // in the table's rows, in the index's entries
    bool valido = true;
    for (Consulta q =
             c.consulta(QStringLiteral("PRAGMA main.index_info(%1)").arg(identificador(i)));
         !q.Eof(); q.MoveNext()) {
      const int cid = q.campo(1).toInt();
      valido = valido && cid >= 0 && cid < kColumnas && !clave.contains(cid);
      // A column an index read before already gives is not compared again:
      // a library's indexes name its titles and authors many times over.
      if (t.columnas.contains(cid) || columnas.contains(cid))
        continue;
      columnas << cid;
      lugares << q.campo(0).toInt();
    }
    if (!valido || columnas.isEmpty())
      continue;
    std::optional<QHash<qint64, QVariantList>> filas = nombradasPorIndice(c, l, i);
    if (!filas)
      continue;
    for (QVariantList &v : *filas) {
      QVariantList nuevas;
      for (int k : std::as_const(lugares))
        nuevas << v.value(k);
      v = std::move(nuevas);
    }
    if (t.columnas.isEmpty()) {
      t.filas = std::move(*filas);
      t.columnas = columnas;
      continue;
    }
    // Every whole index names the same rows: its values join the others'.
    if (filas->size() != t.filas.size())
      continue;
    bool mismas = true;
    for (auto it = t.filas.cbegin(); mismas && it != t.filas.cend(); ++it)
      mismas = filas->contains(it.key());
    if (!mismas)
      continue;
    for (auto it = t.filas.begin(); it != t.filas.end(); ++it)
      *it << filas->value(it.key());
    t.columnas << columnas;
  }
  t.todas = !t.columnas.isEmpty() && t.columnas.size() + clave.size() == todas;
  return t;
}

// Whether the rows of `k` are those of the table of automatic numbers: each
// names a table of `tablas` and a whole number. Its own definition has no
// types, so its shape alone fits any page of two columns.
bool esDeSecuencias(Conexion &c, const Candidata &k, const QSet<QString> &tablas) {
  if (k.ids.isEmpty() || k.ultimaColumna > 1)
    return false;
  try {
    for (Consulta q = c.consulta(QStringLiteral("SELECT c0, c1 FROM main.%1").arg(k.nombre));
         !q.Eof(); q.MoveNext())
      if (q.clase(0) != Consulta::Clase::Texto || q.clase(1) != Consulta::Clase::Entero ||
          !tablas.contains(q.campo(0).toString()))
        return false;
    return true;
  } catch (const Error &) {
    return false;
  }
}

// The rows of the tables looked for (`buscadas`, each with the rows it holds
// already) found on the candidate pages. A page's rows go to a table only
// where its whole indexes (`testigos`) name each of them with its rowid and
// the same values: that shows the page is its own. A table no whole index
// names takes none. A page shown to be two tables' goes to neither, unless
// the indexes of each name every column (the rows are then the same in
// both). Where they name some columns only, the same values can stand in
// another table's rows under the same rowids (every language's classes
// share their codes): the page is not taken either where a readable table
// has its rows as they stand (`ajena`), nor where another table looked for,
// which no index can tell, could hold it. A shape, its dates among it, only
// ever turns a page away. `cabrian`: for each table whose shape is known,
// the pages with rows that went to no table and that its shape does not
// turn away.
void repartir(Conexion &c, const QHash<QString, QSet<qint64>> &buscadas,
              const QHash<QString, Testigo> &testigos, const QList<Candidata> &cands,
              QHash<QString, QList<Filas>> &sueltas, const QHash<QString, QStringList> &fechas,
              QHash<QString, QList<qint64>> &cabrian) {
  struct Buscada {
    Forma forma;
    Testigo testigo;
    QSet<qint64> tomadas;
  };
  QList<Buscada> tablas;
  for (auto it = buscadas.cbegin(); it != buscadas.cend(); ++it)
    if (const std::optional<Forma> f = formaDe(c, it.key(), fechas.value(it.key())))
      tablas << Buscada{*f, testigos.value(it.key()), it.value()};
  // The pages with most rows first: a page of a tree's upper levels gives
  // every row below it, and the pages below it then have nothing new to give.
  QList<const Candidata *> orden;
  for (const Candidata &k : cands)
    if (!k.ids.isEmpty())
      orden << &k;
  std::stable_sort(orden.begin(), orden.end(), [](const Candidata *x, const Candidata *y) {
    return x->ids.size() > y->ids.size();
  });
  QSet<qint64> tomadas; // the pages shown to be a table's
  for (const Candidata *k : std::as_const(orden)) {
    QList<std::pair<Buscada *, QList<qint64>>> suya; // each table it is shown to be, new rows
    bool todas = true, dudosa = k->ajena;
    for (Buscada &b : tablas) {
      if (!encaja(b.forma, *k))
        continue;
      if (b.testigo.columnas.isEmpty()) {
        dudosa = true;
        continue;
      }
      if (std::any_of(k->ids.cbegin(), k->ids.cend(),
                      [&](qint64 id) { return !b.testigo.filas.contains(id); }))
        continue;
      // A tree read past a damaged page gives its other rows too.
      QList<qint64> nuevas;
      bool nombradas = true;
      recorrerLegibles(c, QStringLiteral("main.") + k->nombre, QStringLiteral(", *"),
                       [&](const Consulta &q) {
                         const qint64 id = q.entero(0);
                         nombradas = nombradas && b.testigo.nombrada(id, q);
                         if (!b.tomadas.contains(id))
                           nuevas << id;
                       });
      if (!nombradas)
        continue;
      suya.append({&b, nuevas});
      todas = todas && b.testigo.todas;
    }
    if (suya.isEmpty() || ((suya.size() > 1 || dudosa) && !todas))
      continue;
    tomadas.insert(k->pagina);
    for (const auto &[b, nuevas] : std::as_const(suya)) {
      if (nuevas.isEmpty())
        continue;
      for (qint64 id : nuevas)
        b->tomadas.insert(id);
      sueltas[b->forma.tabla] << Filas{QStringLiteral("main.") + k->nombre, nuevas};
    }
  }
  for (const Buscada &b : std::as_const(tablas)) {
    QList<qint64> &suyas = cabrian[b.forma.tabla];
    for (const Candidata *k : std::as_const(orden))
      if (!tomadas.contains(k->pagina) && encaja(b.forma, *k))
        suyas << k->pagina;
  }
}

// The size of the pages of `archivo`, as the engine reads it with `clave`.
int tamanoDePagina(const QString &archivo, const QByteArray &clave) {
  sqlite3 *db = nullptr;
  const QByteArray ruta = QFile::encodeName(archivo);
  qint64 tamano = -1;
  if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    const QByteArray k = "x'" + clave + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    tamano = interno::entero(db, "PRAGMA page_size");
  }
  sqlite3_close_v2(db);
  return int(tamano);
}

// What the pages say of themselves, read without the engine (paginas.h): the
// pages of tables' trees among those looked at (`solo`, or every page), and
// the pages a readable inner page of a table's tree points to, which stand
// below another tree and are read through it, never a root: those below the
// pages looked at, and every page the readable trees of `raices` (the roots
// the schema names) reach. Nothing where no page looked at reads.
struct Estructura {
  QSet<qint64> tablas, debajo;
  // The values the rows below each page of a table's tree hold: the fewest
  // and the most (Pagina::menosValores), where a leaf below tells.
  QHash<qint64, std::pair<int, int>> valores;
  // The free list read whole: every page of a table's tree left in the
  // file stands in a tree, none is left over from one that was dropped.
  bool sinRestos = false;
};
std::optional<Estructura> estructura(paginas::Lector &l, const QList<qint64> *solo,
                                     const QSet<qint64> &raices) {
  if (!l.abierto())
    return std::nullopt;
  QList<qint64> todas;
  if (!solo)
    for (qint64 p = 1; p <= l.paginas(); ++p)
      todas << p;
  const QList<qint64> &mirar = solo ? *solo : todas;
  Estructura e;
  QHash<qint64, QList<qint64>> hijas; // of each inner page of a table's tree
  // A free page keeps the rows it had: it is no page of any tree.
  const QSet<qint64> libres = l.libres(e.sinRestos);
  bool alguna = false;
  int hechas = 0;
  for (qint64 p : mirar) {
    // A large file's pages take a second or two: the window is told meanwhile.
    if (++hechas % 4096 == 0)
      avanzar({QStringLiteral("buscando"), {}, hechas, int(mirar.size())});
    if (libres.contains(p))
      continue;
    const paginas::Pagina pagina = l.leer(p);
    if (pagina.clase == paginas::Clase::Danada)
      continue;
    alguna = true;
    if (pagina.tabla() && p > 1)
      e.tablas.insert(p);
    if (pagina.clase == paginas::Clase::InteriorTabla) {
      for (qint64 h : pagina.hijas)
        e.debajo.insert(h);
      hijas.insert(p, pagina.hijas);
    }
    if (pagina.masValores >= 0)
      e.valores.insert(p, {pagina.menosValores, pagina.masValores});
  }
  if (!alguna)
    return std::nullopt;
  // The engine's check fails every read after one the cipher refused, and
  // names the pages below the pages it could not read as never used, the
  // leaves of whole trees among them: those trees are walked down here. A
  // tree keeps its leaves at one depth, so where one page below an inner page
  // is a leaf they all are, and are not read.
  QList<qint64> pendientes(raices.cbegin(), raices.cend());
  pendientes << 1;
  QSet<qint64> andadas;
  while (!pendientes.isEmpty()) {
    const qint64 p = pendientes.takeLast();
    if (andadas.contains(p) || libres.contains(p))
      continue;
    andadas.insert(p);
    const paginas::Pagina pagina = l.leer(p);
    if (pagina.clase != paginas::Clase::InteriorTabla)
      continue;
    bool hojas = false;
    for (qint64 h : pagina.hijas) {
      e.debajo.insert(h);
      if (hojas)
        continue;
      const paginas::Clase clase = l.leer(h).clase;
      hojas = clase == paginas::Clase::HojaTabla;
      if (clase == paginas::Clase::InteriorTabla)
        pendientes << h;
    }
  }
  // An inner page's, from the leaves below it; each page once, as a damaged
  // file may point twice to one.
  QSet<qint64> vistas;
  std::function<std::optional<std::pair<int, int>>(qint64)> valores =
      [&](qint64 p) -> std::optional<std::pair<int, int>> {
    const auto v = e.valores.constFind(p);
    if (v != e.valores.cend())
      return *v;
    if (vistas.contains(p) || !hijas.contains(p))
      return std::nullopt;
    vistas.insert(p);
    std::optional<std::pair<int, int>> r;
    for (qint64 h : hijas.value(p))
      if (const auto d = valores(h))
        r = r ? std::pair{std::min(r->first, d->first), std::max(r->second, d->second)} : *d;
    if (r)
      e.valores.insert(p, *r);
    return r;
  };
  for (auto it = hijas.cbegin(); it != hijas.cend(); ++it)
    if (!e.debajo.contains(it.key()))
      valores(it.key());
  return e;
}

} // namespace

QHash<QString, Hallazgo>
buscar(Conexion &c, const QString &principal, const QString &usuarios, const Claves &claves,
       const QString &nueva, const QStringList &perdidas,
       const QHash<QString, QString> &definiciones, const QHash<QString, qint64> &directas,
       const QSet<qint64> &raices, const QStringList &legibles, const QString &copia,
       QStringList &problemas, const QHash<QString, QSet<qint64>> &incompletas,
       QHash<QString, QList<Filas>> &sueltas, const QList<qint64> *paginas, int columnas,
       bool secuencia, const QHash<QString, QStringList> &fechas,
       QHash<QString, QList<qint64>> *cabrian) {
  const int ancho = columnas > 0 && columnas < kColumnas ? columnas + 1 : kColumnas;
  QHash<QString, Hallazgo> r;
  // A check that found which pages no readable tree holds spares seeding
  // every page: a large file's hundred thousand generic tables would take the
  // engine minutes to load.
  std::optional<QList<qint64>> solo;
  if (paginas) {
    QSet<qint64> unicas(paginas->cbegin(), paginas->cend());
    for (qint64 p : directas)
      unicas.insert(p);
    solo.emplace(unicas.cbegin(), unicas.cend());
    std::sort(solo->begin(), solo->end());
  }
  // Where the pages read without the engine, only the top of each tree of a
  // table is seeded: the pages below a readable page are read through it,
  // and a whole tree no readable page points to is never taken for part of
  // another. The known roots are the schema's own; a table whose definition
  // reads but which the engine did not take is read from its root.
  paginas::Lector lector(principal, claves.principal, tamanoDePagina(principal, claves.principal));
  const std::optional<Estructura> e = estructura(lector, solo ? &*solo : nullptr, raices);
  if (e) {
    QSet<qint64> arriba;
    for (qint64 p : std::as_const(e->tablas))
      if (!e->debajo.contains(p) && !raices.contains(p))
        arriba.insert(p);
    for (qint64 p : directas)
      arriba.insert(p);
    solo.emplace(arriba.cbegin(), arriba.cend());
    std::sort(solo->begin(), solo->end());
  }
  QList<qint64> sembradas;
  bool sembrada = false;
  for (bool delante : {true, false}) {
    QFile::remove(copia);
    QFile::remove(copia + QStringLiteral("-journal"));
    sembradas.clear();
    if (QFile::copy(principal, copia) &&
        sembrar(copia, claves.principal, delante, sembradas, problemas, solo ? &*solo : nullptr,
                ancho, definiciones)) {
      sembrada = true;
      break;
    }
  }
  if (!sembrada)
    return r;
  // A connection of its own: the engine takes a schema that stops at a
  // damaged page only as a main file opened for repair, not attached.
  c.abrir(copia, claves.principal, usuarios, claves.usuarios, Conexion::Apertura::ParaReparar);
  c.Execute(QStringLiteral("ATTACH DATABASE ?1 AS nueva KEY ?2"),
            {nueva, QString::fromLatin1("x'" + claves.principal + "'")});
  // As the repair writes it: synced once, whole, at the end; each page's rows
  // committed with a sync of their own made a large table's search minutes long.
  c.Execute(QStringLiteral("PRAGMA nueva.synchronous = OFF"));
  AvanceEnSentencias avance(c);

  // A table whose definition reads but which the engine did not take: its
  // root page is known. A damaged page in its tree costs that page's rows
  // alone, as in any table's: the tree is read past it, and the pages the
  // reading cannot reach (all of them, where the root is the damaged one)
  // are looked for as a lost table's are (`rotas`: those tables, with the
  // rows their tree gives).
  QHash<QString, QSet<qint64>> rotas;
  for (auto it = directas.cbegin(); it != directas.cend(); ++it) {
    const QString origen = QStringLiteral("main.") + nombreCandidata(it.value());
    try {
      c.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(origen));
      r.insert(it.key(), Hallazgo{origen, true, {}});
      continue;
    } catch (const Error &) {
    }
    r.insert(it.key(), Hallazgo{origen, false, {}});
    if (perdidas.contains(it.key())) {
      const QList<qint64> ids = rowidsLegibles(c, origen);
      rotas.insert(it.key(), QSet<qint64>(ids.cbegin(), ids.cend()));
    }
  }
  QHash<QString, QSet<qint64>> buscadas = incompletas;
  buscadas.insert(rotas);
  QStringList contadas = rotas.keys();
  for (const QString &t : perdidas)
    if (!directas.contains(t)) {
      buscadas.insert(t, {});
      contadas << t;
    }
  QHash<QString, Testigo> testigos;
  for (auto it = buscadas.cbegin(); it != buscadas.cend(); ++it)
    testigos.insert(it.key(), testigo(c, lector, it.key()));
  QHash<QString, int> anchos;
  for (const QString &t : legibles) {
    try {
      const int n =
          int(c.consulta(QStringLiteral("PRAGMA main.table_info(%1)").arg(identificador(t)))
                  .todas()
                  .size());
      if (n > 0)
        anchos.insert(t, n);
    } catch (const Error &) {
    }
  }
  // The roots the schema names are read as their tables, not looked at. A
  // page whose rows a readable table has as they stand is left over from it
  // where stale pages can be left: not where its tree and the free list read
  // whole (no page is then left outside them; the shipped Vasco list is the
  // Spanish classes row for row, and neither tree is part of the other's).
  QList<Candidata> cands;
  for (qint64 p : std::as_const(sembradas)) {
    avanzar({QStringLiteral("buscando"), {}, int(cands.size()), int(sembradas.size())});
    if (raices.contains(p) || directas.values().contains(p))
      continue;
    auto k = leer(c, p, ancho);
    if (!k)
      continue;
    if (e)
      std::tie(k->menosValores, k->masValores) = e->valores.value(p, {-1, -1});
    k->ajena = esDeOtraTabla(c, *k, legibles, anchos) && !(e && e->sinRestos && k->entera);
    cands << *k;
  }

  // The table of automatic numbers, where its definition was lost: every
  // page whose rows say they are its own. A number is never given twice, so
  // of two such pages (one left from before) the higher number is kept.
  if (secuencia && !directas.contains(QStringLiteral("sqlite_sequence"))) {
    QSet<QString> tablas(legibles.cbegin(), legibles.cend());
    for (auto it = definiciones.cbegin(); it != definiciones.cend(); ++it)
      tablas.insert(it.key());
    for (auto it = cands.begin(); it != cands.end();) {
      if (!esDeSecuencias(c, *it, tablas)) {
        ++it;
        continue;
      }
      const QString origen = QStringLiteral("main.") + it->nombre;
      if (!r.contains(QStringLiteral("sqlite_sequence")))
        r.insert(QStringLiteral("sqlite_sequence"), Hallazgo{origen, true, {}});
      else
        sueltas[QStringLiteral("sqlite_sequence")]
            << Filas{origen, QList<qint64>(it->ids.cbegin(), it->ids.cend())};
      it = cands.erase(it);
    }
  }
  QHash<QString, QList<qint64>> sinDueno;
  repartir(c, buscadas, testigos, cands, sueltas, fechas, sinDueno);
  if (cabrian)
    *cabrian = std::move(sinDueno);
  for (const QString &t : std::as_const(contadas)) {
    const Testigo &w = testigos[t];
    // Of a table none of whose pages was found, only its whole indexes
    // tell what it had: an empty one lost nothing.
    if (!r.contains(t) && sueltas.value(t).isEmpty() && w.columnas.isEmpty())
      continue;
    // Its whole indexes name every row it had: those not found are counted.
    Hallazgo &h = r[t];
    h.entera = false;
    if (!w.columnas.isEmpty())
      h.nombradas.emplace(w.filas.keyBegin(), w.filas.keyEnd());
  }
  return r;
}

// A scan that stops at a damaged page goes on after it: a seek for a rowid
// further on goes down through the pages above the damaged one, and is pushed
// twice as far each time it lands on it, up to the last rowid; the rows it
// passed over are read back from where it landed.
void recorrerLegibles(Conexion &c, const QString &origen, const QString &columnas,
                      const std::function<void(const Consulta &)> &fila, bool *saltos,
                      Extremos *extremos) {
  qint64 maximo = std::numeric_limits<qint64>::max();
  try {
    const QVariant m = c.escalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(origen));
    if (m.isNull())
      return;
    maximo = m.toLongLong();
    if (extremos)
      extremos->ultimo = maximo;
  } catch (const Error &) {
  }
  qint64 desde = kMenor;
  for (;;) {
    try {
      Consulta q =
          c.consulta(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                         .arg(columnas, origen),
                     {desde});
      for (; !q.Eof(); q.MoveNext()) {
        const qint64 id = q.campo(0).toLongLong();
        // The scan from the start reads the first row first.
        if (extremos && desde == kMenor)
          extremos->primero = id;
        fila(q);
        if (id >= maximo)
          return;
        desde = id + 1;
      }
      return;
    } catch (const Error &) {
      if (saltos)
        *saltos = true;
    }
    if (desde == kMenor)
      desde = 0; // rowids the engine gives start at 1
    bool seguir = false;
    // How far a jump may go without passing the last rowid (or the largest
    // number there is). The last jump asks for that rowid itself: a jump that
    // stopped doubling short of it never asked for the rows of the pages past
    // a damaged inner page, and they were lost though every one of them read.
    qint64 margen = 0;
    if (desde <= maximo && __builtin_sub_overflow(maximo, desde, &margen))
      margen = std::numeric_limits<qint64>::max();
    for (qint64 salto = 1; salto <= margen; salto = salto > margen / 2 ? margen : salto * 2) {
      try {
        const QVariant v =
            c.escalar(QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1")
                          .arg(origen),
                      {desde + salto});
        if (v.isNull())
          return;
        leerAtras(c, origen, columnas, desde, v.toLongLong(), fila);
        desde = v.toLongLong();
        seguir = true;
        break;
      } catch (const Error &) {
      }
      if (salto == margen)
        break;
    }
    if (!seguir)
      return;
  }
}

std::optional<QHash<qint64, QVariantList>> nombradasPorIndice(Conexion &c, paginas::Lector &l,
                                                              const QString &indice) {
  qint64 raiz = 0;
  qsizetype ancho = 0;
  try {
    raiz = c.escalar(QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = "
                                    "'index' AND name = ? COLLATE NOCASE"),
                     {indice})
               .toLongLong();
    ancho = c.consulta(QStringLiteral("PRAGMA main.index_info(%1)").arg(identificador(indice)))
                .todas()
                .size();
  } catch (const Error &) {
    return std::nullopt;
  }
  std::optional<QList<QVariantList>> entradas = l.entradas(raiz);
  if (ancho == 0 || !entradas)
    return std::nullopt;
  // Each entry's values moved, not copied: a large table's indexes name
  // millions of values.
  QHash<qint64, QVariantList> filas;
  filas.reserve(entradas->size());
  for (QVariantList &e : *entradas) {
    if (e.size() != ancho + 1)
      return std::nullopt;
    const qint64 id = e.takeLast().toLongLong();
    const qsizetype antes = filas.size();
    QVariantList &f = filas[id];
    if (filas.size() == antes)
      return std::nullopt;
    f = std::move(e);
  }
  return filas;
}

QList<qint64> rowidsLegibles(Conexion &c, const QString &origen, bool *saltos, Extremos *extremos) {
  QList<qint64> ids;
  recorrerLegibles(
      c, origen, {}, [&](const Consulta &q) { ids << q.campo(0).toLongLong(); }, saltos, extremos);
  return ids;
}

void terminar(Conexion &c, const QString &copia) {
  c.cerrar();
  QFile::remove(copia);
  QFile::remove(copia + QStringLiteral("-journal"));
}

} // namespace db::recuperacion
