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
  qint64 primerId = 0, ultimoId = kMenor;
  QVariantList primera;
  // The fewest and the most values a row of its leaves holds, where the
  // pages read without the engine tell (paginas.h); -1 where not.
  int menosValores = -1, masValores = -1;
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
  if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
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
  bool ok = total > 1 && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  st = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                delante ? "INSERT INTO sqlite_master (rowid, type, name, tbl_name, "
                                          "rootpage, sql) VALUES (-?2, 'table', ?1, ?1, ?2, ?3)"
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
    qint64 rowid = -total;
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
    k.ultimoId = std::max(k.ultimoId, id);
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

// Whether `arriba` gives the first row of `abajo` as it stands: two small
// tables may well share their rowids, a page and the tree above it share rows.
bool mismaFila(Conexion &c, const Candidata &arriba, const Candidata &abajo) {
  try {
    Consulta q =
        c.consulta(QStringLiteral("SELECT * FROM main.%1 WHERE rowid = ?").arg(arriba.nombre),
                   {abajo.primerId});
    if (q.Eof())
      return false;
    for (int i = 0; i < q.numCampos(); ++i)
      if (q.campo(i) != abajo.primera.value(i))
        return false;
    return true;
  } catch (const Error &) {
    return false;
  }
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

// What each column of a table can hold: `porTipo` by its declared type,
// `admite` by that and, in a date column, no other text.
struct Forma {
  QString tabla;
  QVector<quint8> admite, porTipo;
  // The highest automatic number the file has given its rows, where it
  // keeps one for the table and it reads.
  std::optional<qint64> ultimoNumero;
};

// The shape of `tabla` as the rebuilt file declares it; `fechas`: its date
// columns. Nothing for a table wider than a search reads.
std::optional<Forma> formaDe(Conexion &c, const QString &tabla, const QStringList &fechas) {
  Forma f{tabla, {}, {}, {}};
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext()) {
    const quint8 a = admitidos(q.campo(2).toString());
    f.porTipo << a;
    f.admite << (fechas.contains(q.campo(1).toString(), Qt::CaseInsensitive) ? quint8(a & ~Texto)
                                                                             : a);
  }
  if (f.admite.isEmpty() || f.admite.size() > kColumnas)
    return std::nullopt;
  try {
    const QVariant n = c.escalar(
        QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ? COLLATE NOCASE"),
        {tabla});
    if (!n.isNull())
      f.ultimoNumero = n.toLongLong();
  } catch (const Error &) {
    // Its table lost or damaged: nothing to tell by.
  }
  return f;
}

// Whether the rows of `k` have the shape `f`; `fechas`: their dates too.
bool encaja(const Forma &f, const Candidata &k, bool fechas = true) {
  const QVector<quint8> &admite = fechas ? f.admite : f.porTipo;
  if (k.ultimaColumna >= admite.size())
    return false;
  // A row holds a value for each column of its table, set or not: the
  // leaves of a table as wide as fifteen loans' columns hold no loan.
  if (k.masValores >= 0 && (k.menosValores != admite.size() || k.masValores != admite.size()))
    return false;
  // An automatic number is never given past the highest one the file keeps
  // for its table, and the program never changes one: the shipped lists all
  // begin alike, but each ends at its own.
  if (f.ultimoNumero && !k.ids.isEmpty() && k.ultimoId > *f.ultimoNumero)
    return false;
  for (int i = 0; i < admite.size(); ++i)
    if ((k.tipos[i] & ~admite[i]) != 0)
      return false;
  return true;
}

// The values the whole indexes of `tabla` give for each of its rows, and
// where those values stand in the table's rows; empty when no index of plain
// columns reads whole. An index names only rows the table has, with their
// values: a row found on a page and named by all of them with the same values
// is that table's row.
// Where they give some columns only, a row of another table of the same
// shape can have the same values there (the class codes of every language's
// CDU are the same): such a row is the table's only where no other table
// looked for could have its page.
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
Testigo testigo(Conexion &c, const QString &tabla) {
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
    QList<int> columnas;
    QStringList nombres;
    bool valido = true;
    for (Consulta q =
             c.consulta(QStringLiteral("PRAGMA main.index_info(%1)").arg(identificador(i)));
         !q.Eof(); q.MoveNext()) {
      const int cid = q.campo(1).toInt();
      valido = valido && cid >= 0 && cid < kColumnas && !clave.contains(cid);
      // A column an index read before already gives is neither read nor
      // compared again: a library's indexes name its titles and authors
      // many times over.
      if (t.columnas.contains(cid) || columnas.contains(cid))
        continue;
      columnas << cid;
      nombres << identificador(q.campo(2).toString());
    }
    if (!valido || nombres.isEmpty())
      continue;
    QHash<qint64, QVariantList> filas;
    try {
      for (Consulta q =
               c.consulta(QStringLiteral("SELECT rowid, %1 FROM main.%2 INDEXED BY %3")
                              .arg(nombres.join(','), identificador(tabla), identificador(i)));
           !q.Eof(); q.MoveNext()) {
        QVariantList v;
        for (int k = 0; k < nombres.size(); ++k)
          v << q.campo(k + 1);
        filas.insert(q.campo(0).toLongLong(), v);
      }
    } catch (const Error &) {
      continue;
    }
    if (t.columnas.isEmpty()) {
      t.filas = filas;
      t.columnas = columnas;
      continue;
    }
    // Every whole index names the same rows: its values join the others'.
    if (filas.size() != t.filas.size())
      continue;
    bool mismas = true;
    for (auto it = t.filas.cbegin(); mismas && it != t.filas.cend(); ++it)
      mismas = filas.contains(it.key());
    if (!mismas)
      continue;
    for (auto it = t.filas.begin(); it != t.filas.end(); ++it)
      *it << filas.value(it.key());
    t.columnas << columnas;
  }
  t.todas = !t.columnas.isEmpty() && t.columnas.size() + clave.size() == todas;
  return t;
}

// Whether the rows of page `k` can be those of the table of shape `f`: they
// have its shape (`fechas`: its dates too) and, where its whole indexes read
// (`t`), those name every row of the page with the same values; an empty
// page only a table they name no row of.
bool puedeSer(Conexion &c, const Forma &f, const Testigo &t, const Candidata &k, bool fechas) {
  if (!encaja(f, k, fechas))
    return false;
  if (t.columnas.isEmpty())
    return true;
  for (qint64 id : k.ids)
    if (!t.filas.contains(id))
      return false;
  if (k.ids.isEmpty())
    return t.filas.isEmpty();
  // A tree read past a damaged page gives its other rows too.
  bool todas = true;
  recorrerLegibles(c, QStringLiteral("main.") + k.nombre, QStringLiteral(", *"),
                   [&](const Consulta &q) { todas = todas && t.nombrada(q.entero(0), q); });
  return todas;
}

// The columns (by place in the table) of each unique index `sql` of
// `tabla`: a plain list of its columns, as the program writes them.
QList<QList<int>> clavesUnicas(Conexion &c, const QString &tabla, const QStringList &sql) {
  static const QRegularExpression kUnico(
      QStringLiteral("^CREATE\\s+UNIQUE\\s+INDEX\\s+\\S+\\s+ON\\s+\\S+\\s*\\(([^()]*)\\)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  QHash<QString, int> columnas;
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext())
    columnas.insert(q.campo(1).toString().toLower(), q.campo(0).toInt());
  QList<QList<int>> r;
  for (const QString &s : sql) {
    const QRegularExpressionMatch m = kUnico.match(s.trimmed());
    if (!m.hasMatch())
      continue;
    QList<int> clave;
    for (const QString &col : m.captured(1).split(QLatin1Char(','))) {
      const QString n = col.trimmed().toLower();
      if (!columnas.contains(n)) {
        clave.clear();
        break;
      }
      clave << columnas.value(n);
    }
    if (!clave.isEmpty())
      r << clave;
  }
  return r;
}

// Whether two rows of `k` share the whole key of one of `claves`, which no
// two rows of the table can: the page is not that table's.
bool repiteClave(Conexion &c, const Candidata &k, const QList<QList<int>> &claves) {
  for (const QList<int> &clave : claves) {
    QStringList columnas, llenas;
    for (int i : clave) {
      columnas << QStringLiteral("c%1").arg(i);
      llenas << columnas.last() + QStringLiteral(" IS NOT NULL");
    }
    try {
      if (c.escalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM main.%1 WHERE %2 GROUP BY "
                                   "%3 HAVING count(*) > 1)")
                        .arg(k.nombre, llenas.join(QLatin1String(" AND ")),
                             columnas.join(QLatin1Char(','))))
              .toLongLong() > 0)
        return true;
      continue;
    } catch (const Error &) {
    }
    // A tree read past a damaged page: the rows it gives.
    QSet<QString> vistas;
    bool repite = false;
    recorrerLegibles(c, QStringLiteral("main.") + k.nombre, QLatin1Char(',') + columnas.join(','),
                     [&](const Consulta &q) {
                       QStringList valor;
                       for (int i = 0; i < clave.size(); ++i) {
                         if (q.clase(i + 1) == Consulta::Clase::Nulo)
                           return;
                         valor << QString::number(int(q.clase(i + 1))) + q.campo(i + 1).toString();
                       }
                       const QString v = valor.join(QChar(0x1f));
                       repite = repite || vistas.contains(v);
                       vistas.insert(v);
                     });
    if (repite)
      return true;
  }
  return false;
}

// The page each lost table takes: `puede[t]`, the pages (of `paginas`) that
// can be table t's. A table takes a page only when every way of giving as
// many tables as can be a page each gives it that one (an empty table: an
// empty page, any): where two tables could have each other's pages, neither
// takes any, and no table is given another's rows on a guess. One largest
// way is found by augmenting paths; a table's page is its own in every
// largest way when, that page forbidden to it, no way as large is left.
QHash<int, int> asignar(const QList<QList<int>> &puede, const QList<Candidata> &paginas) {
  const int tablas = int(puede.size());
  QVector<int> deTabla(tablas, -1), dePagina(paginas.size(), -1);
  QVector<bool> vista(paginas.size());
  // While a table's page is tried: that table, and the page forbidden to it
  // (-1: every empty page).
  int sinTabla = -1, sinPagina = -1;
  std::function<bool(int)> aumentar = [&](int t) {
    for (int p : puede[t]) {
      if (vista[p] ||
          (t == sinTabla && (p == sinPagina || (sinPagina < 0 && paginas[p].ids.isEmpty()))))
        continue;
      vista[p] = true;
      if (dePagina[p] < 0 || aumentar(dePagina[p])) {
        dePagina[p] = t;
        deTabla[t] = p;
        return true;
      }
    }
    return false;
  };
  for (int t = 0; t < tablas; ++t) {
    vista.fill(false);
    aumentar(t);
  }
  QHash<int, int> r;
  const QVector<int> mejorTabla = deTabla, mejorPagina = dePagina;
  for (int t = 0; t < tablas; ++t) {
    const int p = mejorTabla[t];
    if (p < 0)
      continue;
    deTabla = mejorTabla;
    dePagina = mejorPagina;
    deTabla[t] = -1;
    dePagina[p] = -1;
    sinTabla = t;
    sinPagina = paginas[p].ids.isEmpty() ? -1 : p;
    // The search from each table left without a page shares what it has
    // seen: a page from which no path led on leads on from no other table.
    vista.fill(false);
    bool otra = false;
    for (int u = 0; !otra && u < tablas; ++u)
      otra = deTabla[u] < 0 && aumentar(u);
    if (!otra)
      r.insert(t, p);
  }
  return r;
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

// The rows of the incomplete tables found on the candidate pages, each
// table's named by `testigos` where its indexes read.
void buscarSueltas(Conexion &c, const QHash<QString, QSet<qint64>> &incompletas,
                   const QHash<QString, Testigo> &testigos, const QList<Candidata> &cands,
                   QHash<QString, QList<Filas>> &sueltas,
                   const QHash<QString, QStringList> &fechas) {
  QList<Forma> formas;
  for (auto it = incompletas.cbegin(); it != incompletas.cend(); ++it)
    if (const std::optional<Forma> f = formaDe(c, it.key(), fechas.value(it.key())))
      formas << *f;
  // The pages with most rows first: a page of a tree's upper levels gives
  // every row below it, and the pages below it then have nothing new to read.
  QList<const Candidata *> orden;
  for (const Candidata &k : cands)
    orden << &k;
  std::stable_sort(orden.begin(), orden.end(), [](const Candidata *x, const Candidata *y) {
    return x->ids.size() > y->ids.size();
  });
  for (const Forma &f : std::as_const(formas)) {
    QSet<qint64> tomadas = incompletas.value(f.tabla);
    const Testigo t = testigos.value(f.tabla);
    for (const Candidata *p : std::as_const(orden)) {
      const Candidata &k = *p;
      if (!encaja(f, k) || tomadas.contains(k.ids))
        continue;
      // Without an index to name the rows whole, only a page no other table
      // could have is taken. Its dates only ever refuse a page: one the
      // other table's dates turn away could still be its own, were a text
      // there not written by the program.
      if (!t.todas && std::any_of(formas.cbegin(), formas.cend(), [&](const Forma &otra) {
            return otra.tabla != f.tabla && encaja(otra, k, false);
          }))
        continue;
      // A page is taken whole or not at all: with an index, only when it names
      // every new row of the page with the same values.
      Filas filas{QStringLiteral("main.") + k.nombre, {}};
      bool ajena = false;
      try {
        for (Consulta q = c.consulta(QStringLiteral("SELECT rowid, * FROM main.%1").arg(k.nombre));
             !ajena && !q.Eof(); q.MoveNext()) {
          const qint64 id = q.campo(0).toLongLong();
          if (tomadas.contains(id))
            continue;
          ajena = !t.columnas.isEmpty() && !t.nombrada(id, q);
          filas.ids << id;
        }
      } catch (const Error &) {
        // What the page gave up to the failure is kept.
      }
      if (ajena || filas.ids.isEmpty())
        continue;
      for (qint64 id : std::as_const(filas.ids))
        tomadas.insert(id);
      sueltas[f.tabla] << filas;
    }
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
// below another tree and are read through it, never a root. Nothing where no
// page looked at reads: the search then tells them apart by their rows.
struct Estructura {
  QSet<qint64> tablas, debajo;
  // The values the rows below each page of a table's tree hold: the fewest
  // and the most (Pagina::menosValores), where a leaf below tells.
  QHash<qint64, std::pair<int, int>> valores;
  // The free list read whole: every page of a table's tree left in the
  // file stands in a tree, none is left over from one that was dropped.
  bool sinRestos = false;
};
std::optional<Estructura> estructura(const QString &archivo, const QByteArray &clave,
                                     const QList<qint64> *solo) {
  const int tamano = tamanoDePagina(archivo, clave);
  paginas::Lector l(archivo, clave, tamano);
  if (tamano <= 0 || !l.abierto())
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
       QHash<QString, QList<Filas>> *sueltas, const QList<qint64> *paginas, int columnas,
       bool secuencia, const QHash<QString, QStringList> &unicos,
       const QHash<QString, QStringList> &fechas) {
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
  const std::optional<Estructura> e =
      estructura(principal, claves.principal, solo ? &*solo : nullptr);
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
  QList<Forma> formas;
  for (const QString &t : perdidas)
    if (!directas.contains(t))
      if (const std::optional<Forma> f = formaDe(c, t, fechas.value(t)))
        formas << *f;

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
  // What tells tables of one shape apart: their own whole indexes, and the
  // keys their unique indexes give no two rows.
  QHash<QString, Testigo> testigos;
  for (const Forma &f : std::as_const(formas))
    testigos.insert(f.tabla, testigo(c, f.tabla));
  for (const QString &t : incompletas.keys() + rotas.keys())
    testigos.insert(t, testigo(c, t));
  // A top no readable page points to whose rows are a readable table's as
  // they stand is a copy left on a page that table no longer uses, unless it
  // reads whole and so does the free list (no such page is then left outside
  // it; a list the program ships filled whose tree lost a page is still
  // filled as shipped, not given back short by rows nothing counts), or the
  // own whole indexes of a table looked for name every one of them. The
  // shipped Vasco list is the Spanish classes row for row, and the tree of
  // either is no part of the other's (a read of it would go through the
  // damaged page above it).
  QList<Forma> queNombran = formas;
  for (const QString &t : incompletas.keys() + rotas.keys())
    if (const std::optional<Forma> f = formaDe(c, t, fechas.value(t)))
      queNombran << *f;
  auto nombrada = [&](const Candidata &k) {
    return std::any_of(queNombran.cbegin(), queNombran.cend(), [&](const Forma &f) {
      const Testigo &t = testigos[f.tabla];
      return !t.columnas.isEmpty() && puedeSer(c, f, t, k, false);
    });
  };
  QList<Candidata> cands;
  const QList<qint64> tomadas = directas.values();
  QList<Candidata> conocidas; // trees of the tables the schema still names
  for (qint64 p : std::as_const(sembradas)) {
    avanzar({QStringLiteral("buscando"),
             {},
             int(cands.size() + conocidas.size()),
             int(sembradas.size())});
    auto k = leer(c, p, ancho);
    if (!k)
      continue;
    if (e)
      std::tie(k->menosValores, k->masValores) = e->valores.value(p, {-1, -1});
    if (raices.contains(p) || tomadas.contains(p))
      conocidas << *k;
    else if (!esDeOtraTabla(c, *k, legibles, anchos) ||
             (e && ((e->sinRestos && k->entera) || nombrada(*k))))
      cands << *k;
  }
  // A page below a lost table's root gives part of its rows; the root gives
  // them all.
  QList<Candidata> raicesPosibles;
  QList<qint64> secuencias; // the pages of the table of automatic numbers
  if (e)
    raicesPosibles = cands;
  for (int i = 0; !e && (!formas.isEmpty() || secuencia) && i < cands.size(); ++i) {
    bool debajo = false;
    for (int j = 0; !debajo && j < cands.size(); ++j)
      debajo = i != j && !cands[i].ids.isEmpty() && cands[i].ids.size() <= cands[j].ids.size() &&
               (cands[i].ids.size() < cands[j].ids.size() || j < i) &&
               cands[j].ids.contains(cands[i].ids) && mismaFila(c, cands[j], cands[i]);
    for (int j = 0; !debajo && j < conocidas.size(); ++j)
      debajo = !cands[i].ids.isEmpty() && conocidas[j].ids.contains(cands[i].ids) &&
               mismaFila(c, conocidas[j], cands[i]);
    if (!debajo)
      raicesPosibles << cands[i];
  }

  // The table of automatic numbers, where its definition was lost: every
  // page whose rows say they are its own. A number is never given twice, so
  // of two such pages (one left from before) the higher number is kept.
  if (secuencia && !directas.contains(QStringLiteral("sqlite_sequence"))) {
    QSet<QString> tablas(legibles.cbegin(), legibles.cend());
    for (auto it = definiciones.cbegin(); it != definiciones.cend(); ++it)
      tablas.insert(it.key());
    for (auto it = raicesPosibles.begin(); it != raicesPosibles.end();) {
      if (!esDeSecuencias(c, *it, tablas)) {
        ++it;
        continue;
      }
      const QString origen = QStringLiteral("main.") + it->nombre;
      if (!r.contains(QStringLiteral("sqlite_sequence")))
        r.insert(QStringLiteral("sqlite_sequence"), Hallazgo{origen, true, {}});
      else if (sueltas)
        (*sueltas)[QStringLiteral("sqlite_sequence")]
            << Filas{origen, QList<qint64>(it->ids.cbegin(), it->ids.cend())};
      secuencias << it->pagina;
      it = raicesPosibles.erase(it);
    }
  }

  // And their dates: `puede`, the pages each table can have; `porTipo`, with
  // those only its dates turn away.
  QList<QList<int>> puede(formas.size()), porTipo(formas.size());
  for (int t = 0; t < formas.size(); ++t) {
    avanzar({QStringLiteral("buscando"), {}, t, int(formas.size())});
    const QList<QList<int>> claves =
        clavesUnicas(c, formas[t].tabla, unicos.value(formas[t].tabla));
    for (int i = 0; i < raicesPosibles.size(); ++i)
      if (puedeSer(c, formas[t], testigos[formas[t].tabla], raicesPosibles[i], false) &&
          !repiteClave(c, raicesPosibles[i], claves)) {
        porTipo[t] << i;
        if (encaja(formas[t], raicesPosibles[i]))
          puede[t] << i;
      }
  }
  QHash<QString, int> asignada;
  QHash<int, int> pares = asignar(puede, raicesPosibles);
  // Dates only ever refuse. A table's own page that holds, in a date column,
  // a text the program never writes there (another program's edit) is turned
  // away from it, and the other tables' places must not follow from that: a
  // table keeps its page only where it takes that same one with the dates of
  // any one table not looked at.
  for (int t = 0; t < formas.size() && !pares.isEmpty(); ++t) {
    if (porTipo[t].size() == puede[t].size())
      continue;
    QList<QList<int>> sinFechas = puede;
    sinFechas[t] = porTipo[t];
    const QHash<int, int> otros = asignar(sinFechas, raicesPosibles);
    for (auto it = pares.begin(); it != pares.end();) {
      const int p = otros.value(it.key(), -1);
      const bool igual = p == it.value() || (p >= 0 && raicesPosibles[p].ids.isEmpty() &&
                                             raicesPosibles[it.value()].ids.isEmpty());
      it = igual ? std::next(it) : pares.erase(it);
    }
  }
  for (auto it = pares.cbegin(); it != pares.cend(); ++it)
    asignada.insert(formas[it.key()].tabla, it.value());
  for (auto it = asignada.cbegin(); it != asignada.cend(); ++it) {
    const Candidata &k = raicesPosibles[it.value()];
    r.insert(it.key(), Hallazgo{QStringLiteral("main.") + k.nombre, k.entera, {}});
  }
  if (!sueltas)
    return r;
  // A lost table whose root was not found, or whose tree does not read
  // whole, is looked for page by page as one whose definition reads: every
  // whole page of its shape that no other table looked for could have, or
  // whose rows its own indexes name, is its own.
  QHash<QString, QSet<qint64>> buscadas = incompletas;
  buscadas.insert(rotas);
  for (const Forma &f : std::as_const(formas)) {
    const auto a = asignada.constFind(f.tabla);
    if (a == asignada.cend())
      buscadas.insert(f.tabla, {});
    else if (!raicesPosibles[*a].entera)
      buscadas.insert(f.tabla, raicesPosibles[*a].ids);
  }
  if (buscadas.isEmpty())
    return r;
  // The pages a lost table took, and the tree below each, are its own.
  QList<Candidata> libres;
  for (const Candidata &k : std::as_const(cands)) {
    bool ajena = secuencias.contains(k.pagina);
    for (int i : asignada.values())
      ajena = ajena || raicesPosibles[i].pagina == k.pagina ||
              (!e && !k.ids.isEmpty() && raicesPosibles[i].ids.contains(k.ids) &&
               mismaFila(c, raicesPosibles[i], k));
    if (!ajena)
      libres << k;
  }
  buscarSueltas(c, buscadas, testigos, libres, *sueltas, fechas);
  QStringList contadas = rotas.keys();
  for (const Forma &f : std::as_const(formas))
    if (buscadas.contains(f.tabla))
      contadas << f.tabla;
  for (const QString &t : std::as_const(contadas)) {
    const Testigo &w = testigos[t];
    // Of a table none of whose pages was found, only its whole indexes
    // tell what it had: an empty one lost nothing.
    if (!r.contains(t) && sueltas->value(t).isEmpty() && w.columnas.isEmpty())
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
