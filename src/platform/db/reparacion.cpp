#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/interno.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"
#include "platform/db/paginas.h"
#include "platform/db/recuperacion.h"
#include "platform/db/texto_sql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <sqlite3.h>
#include <vector>

namespace db {

using namespace interno;

namespace {

// The rowids an index names, as far as it can be read: the rows of a damaged
// table page are still known there.
// True when the whole index was read (a partial index names only some rows
// even then: the caller tells).
bool rowidsDeIndice(Conexion &c, const QString &tabla, const QString &indice, QSet<qint64> &ids) {
  try {
    Consulta q = c.consulta(QStringLiteral("SELECT rowid FROM main.%1 INDEXED BY %2")
                                .arg(identificador(tabla), identificador(indice)));
    for (; !q.Eof(); q.MoveNext())
      ids.insert(q.campo(0).toLongLong());
    return true;
  } catch (const Error &) {
    return false;
  }
}

} // namespace

QList<Objeto> interno::esquemaLegible(Conexion &c, QStringList &problemas) {
  QList<Objeto> objetos;
  for (qint64 id : recuperacion::rowidsLegibles(c, QStringLiteral("main.sqlite_master"))) {
    try {
      Consulta q = c.consulta(QStringLiteral("SELECT type, name, tbl_name, sql, rootpage FROM "
                                             "main.sqlite_master WHERE rowid = ?"),
                              {id});
      if (!q.Eof())
        objetos << Objeto{q.campo(0).toString(), q.campo(1).toString(), q.campo(2).toString(),
                          q.campo(3).toString(), q.campo(4).toLongLong()};
    } catch (const Error &e) {
      problemas << interno::texto(e);
    }
  }
  return objetos;
}

namespace {

// Whether `archivo` holds every page its header counts, in whole pages: a
// first page that reads with `clave`, and no cut after it.
bool enteroEnDisco(const QString &archivo, const QByteArray &clave) {
  if (cortadaEnSuPrimeraPagina(archivo) || !QFileInfo::exists(archivo))
    return false;
  sqlite3 *db = nullptr;
  bool entera = false;
  if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    const QByteArray k = "x'" + clave + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    // A damaged page of definitions does not stop the count.
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    entera = entero(db, "PRAGMA main.page_count") > 0 && !cortado(db, "main");
  }
  sqlite3_close_v2(db);
  return entera;
}

// Whether the engine took the table or index `o` of the schema as it read.
bool tomado(Conexion &c, const Objeto &o) {
  try {
    if (o.tipo == QLatin1String("table")) {
      c.consulta(QStringLiteral("SELECT rowid FROM main.%1 LIMIT 0").arg(identificador(o.nombre)));
      return true;
    }
    return !c.consulta(QStringLiteral("PRAGMA main.index_info(%1)").arg(identificador(o.nombre)))
                .Eof();
  } catch (const Error &) {
    return false;
  }
}

// Whether the index made by `sql` names only the rows its WHERE keeps.
bool esParcial(const QString &sql) {
  static const QRegularExpression kParcial(QStringLiteral("\\bWHERE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  return kParcial.match(sql).hasMatch();
}

// Whether the tree at the root given to `tabla` in the schema is that table's:
// a table's tree (an index's page, or any other, fails the read), whose first
// and last rows fit the table's columns and dates. A tree that gives no row
// and fails is taken only where `sinLeer`.
bool esDeLaTabla(Conexion &c, const QString &tabla, const QStringList &fechas, bool sinLeer) {
  QStringList tipos;
  QList<bool> esFecha;
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA main.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext()) {
    tipos << q.campo(2).toString();
    esFecha << fechas.contains(q.campo(1).toString(), Qt::CaseInsensitive);
  }
  if (tipos.isEmpty())
    return false;
  bool alguna = false;
  for (const QLatin1String orden : {QLatin1String(""), QLatin1String(" DESC")}) {
    try {
      for (Consulta q = c.consulta(QStringLiteral("SELECT * FROM main.%1 ORDER BY rowid%2 LIMIT 64")
                                       .arg(identificador(tabla), orden));
           !q.Eof(); q.MoveNext()) {
        alguna = true;
        for (int i = 0; i < q.numCampos() && i < tipos.size(); ++i)
          if (!recuperacion::cabe(q, i, tipos[i], esFecha[i]))
            return false;
      }
      // Read from its first row on: the last ones are among them or fit
      // as they do.
      return true;
    } catch (const Error &) {
    }
  }
  return alguna || sinLeer;
}

// Whether the tree at the root given to `indice` names rows of `tabla` as
// they are: each entry read whose row reads has that rowid and those values.
// The entries are read on the index's own pages (by `l`, where it reads them
// whole): through the engine, an index on a column past the 63rd is read
// through its table's rows, and one damaged leaf of those left the index
// unread, its table's loss uncounted. An index that names none that can be
// compared is taken only where `sinLeer`.
bool esDelIndice(Conexion &c, paginas::Lector *l, const QString &tabla, const QString &indice,
                 bool sinLeer) {
  QStringList columnas{QStringLiteral("rowid")};
  QList<int> lugares; // of each plain column among the index's own
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA main.index_info(%1)").arg(identificador(indice)));
       !q.Eof(); q.MoveNext())
    if (q.campo(1).toInt() >= 0) {
      columnas << identificador(q.campo(2).toString());
      lugares << q.campo(0).toInt();
    }
  const QString lista = columnas.join(',');
  const QString fila = QStringLiteral("SELECT %1 FROM main.%2 NOT INDEXED WHERE rowid = ?")
                           .arg(lista, identificador(tabla));
  int comparadas = 0;
  bool leida = false, vacia = true;
  // Whether row `id` of the table holds `valor(i)` in the index's i-th
  // column (from 1; 0 is the rowid itself); nothing where its page does not
  // read, which leaves nothing to compare.
  auto cotejar = [&](qint64 id, const auto &valor) -> std::optional<bool> {
    try {
      Consulta f = c.consulta(fila, {id});
      if (f.Eof())
        return false;
      for (int i = 1; i < columnas.size(); ++i)
        if (f.campo(i) != valor(i))
          return false;
      return true;
    } catch (const Error &) {
      return std::nullopt;
    }
  };
  const std::optional<QHash<qint64, QVariantList>> entradas =
      l ? recuperacion::nombradasPorIndice(c, *l, indice) : std::nullopt;
  if (entradas) {
    leida = true;
    vacia = entradas->isEmpty();
    // In rowid order, as many as a read through the engine compared; a
    // row whose page does not read is passed over, a few hundred at most.
    QList<qint64> ids = entradas->keys();
    std::sort(ids.begin(), ids.end());
    int intentadas = 0;
    for (qsizetype k = 0; k < ids.size() && comparadas < 64 && intentadas < 256; ++k) {
      ++intentadas;
      const QVariantList &e = entradas->value(ids[k]);
      const std::optional<bool> igual =
          cotejar(ids[k], [&](int i) { return e.value(lugares[i - 1]); });
      if (igual && !*igual)
        return false;
      comparadas += igual.has_value();
    }
  } else {
    try {
      for (Consulta q = c.consulta(QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3 LIMIT 64")
                                       .arg(lista, identificador(tabla), identificador(indice)));
           !q.Eof(); q.MoveNext()) {
        vacia = false;
        const std::optional<bool> igual =
            cotejar(q.campo(0).toLongLong(), [&](int i) { return q.campo(i); });
        if (igual && !*igual)
          return false;
        comparadas += igual.has_value();
      }
      leida = true;
    } catch (const Error &) {
    }
  }
  if (comparadas > 0)
    return true;
  if (leida && vacia) {
    // Empty: so is its table, or the index names only some rows.
    try {
      const QString sql = c.escalar(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE "
                                                   "name = ?"),
                                    {indice})
                              .toString();
      return esParcial(sql) ||
             c.consulta(QStringLiteral("SELECT 1 FROM main.%1 NOT INDEXED LIMIT 1")
                            .arg(identificador(tabla)))
                 .Eof();
    } catch (const Error &) {
    }
  }
  return sinLeer;
}

// What a whole index of a table names: the places of its columns in the
// table's rows, and each rowid's values there.
struct Nombradas {
  QString indice;
  QList<int> columnas;
  QHash<qint64, QVariantList> filas;
};

// What each index of `tabla` on plain columns, not partial, names, where its
// tree (read by `l`, none where it is null) reads whole.
QList<Nombradas> nombradasPor(Conexion &c, paginas::Lector *l, const QString &tabla) {
  QList<Nombradas> r;
  if (!l)
    return r;
  try {
    QStringList indices;
    for (Consulta q =
             c.consulta(QStringLiteral("PRAGMA main.index_list(%1)").arg(identificador(tabla)));
         !q.Eof(); q.MoveNext())
      if (q.numCampos() < 5 || q.campo(4).toInt() == 0)
        indices << q.campo(1).toString();
    for (const QString &i : std::as_const(indices)) {
      Nombradas n{i, {}, {}};
      bool simple = true;
      for (Consulta q =
               c.consulta(QStringLiteral("PRAGMA main.index_info(%1)").arg(identificador(i)));
           !q.Eof(); q.MoveNext()) {
        simple = simple && q.campo(1).toInt() >= 0;
        n.columnas << q.campo(1).toInt();
      }
      if (!simple || n.columnas.isEmpty())
        continue;
      std::optional<QHash<qint64, QVariantList>> filas = recuperacion::nombradasPorIndice(c, *l, i);
      if (!filas)
        continue;
      n.filas = std::move(*filas);
      r << n;
    }
  } catch (const Error &) {
  }
  return r;
}

// The rows an index names, in rowid order, each with its values. A table's
// tree is read in rowid order: each row's entry is then found next to the
// last one's, not at a random place of a map of a million rows.
class EnOrden {
public:
  explicit EnOrden(const QHash<qint64, QVariantList> &filas) {
    filas_.reserve(size_t(filas.size()));
    for (auto it = filas.cbegin(); it != filas.cend(); ++it)
      filas_.push_back({it.key(), std::span<const QVariant>(it->cbegin(), it->cend())});
    std::sort(filas_.begin(), filas_.end(),
              [](const Fila &x, const Fila &y) { return x.id < y.id; });
  }
  // The values named for `id`; nothing where it is not named.
  std::optional<std::span<const QVariant>> valores(qint64 id) {
    if (siguiente_ >= filas_.size() || filas_[siguiente_].id != id) {
      const auto f = std::lower_bound(filas_.cbegin(), filas_.cend(), id,
                                      [](const Fila &x, qint64 v) { return x.id < v; });
      if (f == filas_.cend() || f->id != id)
        return std::nullopt;
      siguiente_ = size_t(f - filas_.cbegin());
    }
    return filas_[siguiente_++].valores;
  }

private:
  struct Fila {
    qint64 id;
    std::span<const QVariant> valores;
  };
  std::vector<Fila> filas_;
  size_t siguiente_ = 0;
};

// Which of `de` name every row the tree of `tabla` gives, past a damaged
// page, with its rowid and its values; of the table's own (each marked so in
// `de`), a tree that gives none and an index that names none are named too.
// The tree is read once for all of them: a large table read again for each
// other table's indexes made the proof of the kept roots most of a repair.
QList<bool> lasNombran(Conexion &c, const QString &tabla,
                       const QList<std::pair<const Nombradas *, bool>> &de) {
  std::vector<char> todas(size_t(de.size()), 1);
  // The table's own are asked at every row: in order. Another table's is
  // mostly refused at the first.
  std::vector<std::optional<EnOrden>> enOrden(size_t(de.size()));
  for (qsizetype k = 0; k < de.size(); ++k)
    if (de[k].second)
      enOrden[size_t(k)].emplace(de[k].first->filas);
  // Each value of a row read once, however many indexes name it.
  std::vector<QVariant> fila;
  std::vector<qint64> leida;
  bool alguna = false;
  qint64 leidas = 0;
  try {
    recuperacion::recorrerLegibles(
        c, QStringLiteral("main.") + identificador(tabla), QStringLiteral(", *"),
        [&](const Consulta &q) {
          alguna = true;
          ++leidas;
          const qint64 id = q.campo(0).toLongLong();
          fila.resize(size_t(q.numCampos()));
          leida.resize(size_t(q.numCampos()), 0);
          auto campo = [&](int i) -> const QVariant & {
            if (leida[size_t(i)] != leidas) {
              fila[size_t(i)] = q.campo(i);
              leida[size_t(i)] = leidas;
            }
            return fila[size_t(i)];
          };
          for (qsizetype k = 0; k < de.size(); ++k) {
            if (!todas[size_t(k)])
              continue;
            const Nombradas &n = *de[k].first;
            std::optional<std::span<const QVariant>> v;
            if (std::optional<EnOrden> &o = enOrden[size_t(k)])
              v = o->valores(id);
            else if (const auto f = n.filas.constFind(id); f != n.filas.cend())
              v = std::span<const QVariant>(f->cbegin(), f->cend());
            bool nombrada = v.has_value();
            for (int i = 0; nombrada && i < n.columnas.size(); ++i)
              nombrada = n.columnas[i] + 1 < q.numCampos() && size_t(i) < v->size() &&
                         campo(n.columnas[i] + 1) == (*v)[size_t(i)];
            todas[size_t(k)] = nombrada;
          }
        });
  } catch (const Error &) {
    return QList<bool>(de.size(), false);
  }
  QList<bool> r;
  for (qsizetype k = 0; k < de.size(); ++k)
    r << (todas[size_t(k)] && (alguna || (de[k].second && de[k].first->filas.isEmpty())));
  return r;
}

// The sets of roots kept beside `archivo` (`guardadas`) that are the file's
// as it is now. A set is signed by the installation (raices.cpp), but may be
// of another moment of the same file: one the previous version's rebuild
// left keeps the schema number while the roots move. So a set must have the
// header's schema number, where it reads, and give every object whose
// definition still reads (`objetos`) the root it reads at; and no root of it
// may be one the file's own pages deny: past the set's own page count, two
// objects on one page, a page of another kind than its object's, a page of
// the free list (`libres`), or a page that a readable page of the file
// points to (the pages as `l` reads them; none where it is null). A damaged
// root page says nothing against it. Such a set is not used at all: the rows
// of a table it would have placed wrongly are lost to another table, which a
// repair without it never does.
QList<const Raices *> delArchivo(const QList<Raices> &guardadas, const QList<Objeto> &objetos,
                                 std::optional<qint64> cabecera, paginas::Lector *l,
                                 const QSet<qint64> &libres) {
  QList<const Raices *> r;
  for (const Raices &j : guardadas)
    if (!cabecera || j.esquema == *cabecera)
      r << &j;
  auto esArbol = [](const QString &tipo) {
    return tipo == QLatin1String("table") || tipo == QLatin1String("index");
  };
  r.removeIf([&](const Raices *j) {
    QHash<QString, const Raices::Objeto *> suyos;
    QSet<qint64> vistas;
    for (const Raices::Objeto &g : j->objetos) {
      suyos.insert(g.nombre.toLower(), &g);
      if (esArbol(g.tipo) && (g.raiz < 2 || g.raiz > j->paginas || vistas.contains(g.raiz)))
        return true;
      vistas.insert(g.raiz);
    }
    for (const Objeto &o : objetos) {
      if (!esArbol(o.tipo) || o.raiz <= 0)
        continue;
      const Raices::Objeto *g = suyos.value(o.nombre.toLower());
      if (!g || g->tipo != o.tipo || g->raiz != o.raiz)
        return true;
    }
    return false;
  });
  if (r.isEmpty() || !l)
    return r;
  QSet<qint64> debajo;
  QHash<qint64, paginas::Clase> clases;
  for (qint64 p = 1; p <= l->paginas(); ++p) {
    if (p % 4096 == 0)
      avanzarOtraVez();
    paginas::Pagina pg = l->leer(p);
    clases.insert(p, pg.clase);
    if (!libres.contains(p))
      for (qint64 h : std::as_const(pg.hijas))
        debajo.insert(h);
  }
  r.removeIf([&](const Raices *j) {
    for (const Raices::Objeto &g : j->objetos) {
      if (!esArbol(g.tipo))
        continue;
      const paginas::Clase k = clases.value(g.raiz, paginas::Clase::Danada);
      const bool suClase =
          k == paginas::Clase::Danada ||
          (g.tipo == QLatin1String("table")
               ? k == paginas::Clase::HojaTabla || k == paginas::Clase::InteriorTabla
               : k == paginas::Clase::HojaIndice || k == paginas::Clase::InteriorIndice);
      if (!suClase || libres.contains(g.raiz) || debajo.contains(g.raiz))
        return true;
    }
    return false;
  });
  return r;
}

// The statement that copies the rows of `origen` into the rebuilt `tabla`,
// each under its own rowid: `origen` is the table itself in the damaged file,
// or, `generica`, a table of generic columns c0, c1... of the search's
// connection.
QString copiaDesde(Conexion &c, const QString &tabla, const QString &origen, bool generica = true) {
  QStringList destino{QStringLiteral("rowid")}, desde{QStringLiteral("rowid")};
  int n = 0;
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext(), ++n) {
    // An INTEGER PRIMARY KEY is the rowid itself; its place in the row is empty.
    if (q.campo(5).toInt() == 1 &&
        q.campo(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
      continue;
    destino << identificador(q.campo(1).toString());
    desde << (generica ? QStringLiteral("c%1").arg(n) : destino.last());
  }
  return QStringLiteral("INSERT INTO nueva.%1 (%2) SELECT %3 FROM %4")
      .arg(identificador(tabla), destino.join(','), desde.join(','), origen);
}

// Copies the rows `ids` with `copia` (a copy without its WHERE), a few
// hundred at a time, and one by one where such a group does not read, so that
// a row that does not read does not stop the rest, all in one transaction:
// each in its own would sync the new file's journal at every row. Where the
// engine gives the transaction up at a failure, each row goes on its own.
// Returns the rows that could not be copied.
int copiarFilas(Conexion &c, const QString &copia, const QList<qint64> &ids) {
  constexpr qsizetype kGrupo = 256;
  const QString fila = copia + QStringLiteral(" WHERE rowid = ?");
  const QString grupo = copia + QStringLiteral(" WHERE rowid IN (%1)")
                                    .arg(QStringList(kGrupo, QStringLiteral("?")).join(','));
  int perdidas = 0;
  try {
    Transaccion t(c);
    for (qsizetype i = 0; i < ids.size(); i += kGrupo) {
      const QList<qint64> estas = ids.mid(i, kGrupo);
      if (estas.size() == kGrupo) {
        try {
          c.Execute(grupo, QVariantList(estas.cbegin(), estas.cend()));
          continue;
        } catch (const Error &) {
          if (sqlite3_get_autocommit(c.nativa()))
            throw;
        }
      }
      for (qint64 id : estas) {
        try {
          c.Execute(fila, {id});
        } catch (const Error &) {
          if (sqlite3_get_autocommit(c.nativa()))
            throw;
          ++perdidas;
        }
      }
    }
    t.confirmar();
    return perdidas;
  } catch (const Error &) {
  }
  perdidas = 0;
  for (qint64 id : ids) {
    try {
      c.Execute(fila, {id});
    } catch (const Error &) {
      ++perdidas;
    }
  }
  return perdidas;
}

// Copies one table into the new file: at once when it reads whole, else row
// by row (copiarFilas).
// Returns the rows known to exist that could not be copied, and whether
// that count is all there was: a scan that had to jump over a page, with no
// whole index to name the rows of that page, cannot know how many it missed.
struct Copia {
  int perdidas = 0;
  bool exacta = true;
  QSet<qint64> nombradas;          // the rows known to exist, when some could not be copied
  bool danada = false;             // a page of it did not read
  recuperacion::Extremos extremos; // as the scan of its rows found them
  // Its missing rows may stand on whole pages its tree no longer reaches.
  bool buscarResto = true;
};

// A leaf of a table's tree, as its pages say without the engine (paginas.h):
// the first rowid it can hold, and the rows it holds (-1: it does not read).
struct Hoja {
  qint64 desde;
  int filas;
};

// The leaves of the tree below `raiz`, in order, where none of its pages but
// some leaves is damaged: the engine keeps every leaf of a tree at one
// depth, so a damaged page at that depth was a leaf, and its rows stood on
// no other page. Nothing where a damaged page stands higher (the rows below
// it are still on whole pages the tree no longer reaches) or a page is no
// table's.
std::optional<QList<Hoja>> hojasDe(paginas::Lector &l, qint64 raiz) {
  QList<Hoja> hojas;
  QList<int> danadas; // the depth of each damaged page
  int hondo = -1;     // the leaves'
  QSet<qint64> vistas;
  bool bien = true;
  std::function<void(qint64, qint64, int)> bajar = [&](qint64 p, qint64 desde, int nivel) {
    if (vistas.contains(p)) {
      bien = false;
      return;
    }
    vistas.insert(p);
    const paginas::Pagina pagina = l.leer(p);
    switch (pagina.clase) {
    case paginas::Clase::Danada:
      hojas << Hoja{desde, -1};
      danadas << nivel;
      return;
    case paginas::Clase::HojaTabla:
      bien = bien && pagina.celdas >= 0 && (hondo < 0 || hondo == nivel);
      hondo = nivel;
      hojas << Hoja{desde, pagina.celdas};
      return;
    case paginas::Clase::InteriorTabla:
      for (qsizetype i = 0; bien && i < pagina.hijas.size(); ++i) {
        // Each key is the last rowid below the page before it.
        if (i > 0)
          desde =
              pagina.claves[i - 1] + (pagina.claves[i - 1] < std::numeric_limits<qint64>::max());
        bajar(pagina.hijas[i], desde, nivel + 1);
      }
      return;
    default:
      bien = false;
    }
  };
  bajar(raiz, std::numeric_limits<qint64>::min(), 0);
  if (!bien || hondo < 0 ||
      std::any_of(danadas.cbegin(), danadas.cend(), [&](int n) { return n != hondo; }))
    return std::nullopt;
  return hojas;
}

// Copies a table none of whose pages but some leaves is damaged (hojasDe):
// each run of whole leaves between them in one statement, from the first
// rowid the run can hold and as many rows as its leaves hold, so that the
// scan ends on its last row, never stepping on to the damaged leaf after it
// (nor down to one before it: a seek for a rowid past a leaf's last key goes
// by it). A run that fails even so (a page of a long value) goes row by row.
// The rows of the damaged leaves are counted by a whole index that names
// them. Nothing where the copy could not be made so: the table is then
// empty in the new file again.
std::optional<Copia> copiarEntreDanadas(Conexion &c, const QString &tabla, const QString &copia,
                                        const QList<Hoja> &hojas, const QStringList &indices,
                                        const QSet<QString> &parciales) {
  struct Tramo {
    qint64 desde, filas;
  };
  QList<Tramo> tramos;
  QList<std::pair<qint64, qint64>> danadas; // the rowids each damaged leaf could hold
  for (qsizetype i = 0; i < hojas.size(); ++i) {
    if (hojas[i].filas < 0)
      danadas << std::pair{hojas[i].desde, i + 1 < hojas.size()
                                               ? hojas[i + 1].desde - 1
                                               : std::numeric_limits<qint64>::max()};
    else if (i > 0 && hojas[i - 1].filas >= 0)
      tramos.last().filas += hojas[i].filas;
    else
      tramos << Tramo{hojas[i].desde, hojas[i].filas};
  }
  const QString origen = QStringLiteral("main.") + identificador(tabla);
  Copia r;
  r.danada = true;
  r.buscarResto = false;
  try {
    Transaccion t(c);
    for (const Tramo &tramo : std::as_const(tramos)) {
      if (tramo.filas == 0)
        continue;
      try {
        c.Execute(copia + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid LIMIT ?"),
                  {tramo.desde, tramo.filas});
        continue;
      } catch (const Error &) {
        if (sqlite3_get_autocommit(c.nativa()))
          throw;
      }
      QList<qint64> ids;
      for (Consulta q = c.consulta(
               QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT ?")
                   .arg(origen),
               {tramo.desde, tramo.filas});
           !q.Eof(); q.MoveNext())
        ids << q.campo(0).toLongLong();
      r.perdidas += copiarFilas(c, copia, ids);
    }
    t.confirmar();
  } catch (const Error &) {
    c.Execute(QStringLiteral("DELETE FROM nueva.%1").arg(identificador(tabla)));
    return std::nullopt;
  }
  r.exacta = danadas.isEmpty();
  for (const QString &i : indices) {
    if (r.exacta)
      break;
    if (parciales.contains(i))
      continue;
    int nombradas = 0;
    try {
      for (Consulta q = c.consulta(
               QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(origen, identificador(i)));
           !q.Eof(); q.MoveNext()) {
        const qint64 id = q.campo(0).toLongLong();
        const auto d = std::upper_bound(
            danadas.cbegin(), danadas.cend(), id,
            [](qint64 v, const std::pair<qint64, qint64> &x) { return v < x.first; });
        if (d != danadas.cbegin() && id <= std::prev(d)->second)
          ++nombradas;
      }
    } catch (const Error &) {
      continue;
    }
    r.perdidas += nombradas;
    r.exacta = true;
  }
  return r;
}

// `parciales`: the indexes of `indices` that name only some rows. `hojas`:
// the table's leaves, where no other page of it is damaged.
Copia copiarTabla(Conexion &c, const QString &tabla, const QStringList &indices,
                  const QSet<QString> &parciales,
                  const std::function<std::optional<QList<Hoja>>()> &hojas) {
  // Under their own rowids: the rows found later on the pages are told from
  // those copied here by them.
  const QString copia = copiaDesde(c, tabla, QStringLiteral("main.") + identificador(tabla), false);
  try {
    c.Execute(copia);
    return {};
  } catch (const Error &) {
  }
  if (const std::optional<QList<Hoja>> h = hojas())
    if (const std::optional<Copia> r = copiarEntreDanadas(c, tabla, copia, *h, indices, parciales))
      return *r;
  bool saltos = false, indiceEntero = false;
  recuperacion::Extremos extremos;
  const QList<qint64> lista = recuperacion::rowidsLegibles(
      c, QStringLiteral("main.") + identificador(tabla), &saltos, &extremos);
  QSet<qint64> ids(lista.begin(), lista.end());
  for (const QString &i : indices)
    indiceEntero = (rowidsDeIndice(c, tabla, i, ids) && !parciales.contains(i)) || indiceEntero;
  QList<qint64> orden(ids.begin(), ids.end());
  std::sort(orden.begin(), orden.end());
  const int perdidas = copiarFilas(c, copia, orden);
  return {perdidas, !saltos || indiceEntero, ids, true, extremos};
}

// The rowids of `tabla` in the rebuilt file, in order.
QList<qint64> copiadas(Conexion &c, const QString &tabla) {
  QList<qint64> orden;
  for (Consulta q = c.consulta(
           QStringLiteral("SELECT rowid FROM nueva.%1 ORDER BY rowid").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext())
    orden << q.campo(0).toLongLong();
  return orden;
}

// Whether the rows `orden` of a table of automatic numbers are every row it
// can have: `ultimo`, the last number it gave, as its file's table of
// numbers reads. Every rowid such a table has lies between 1 and that
// number (a number is never given twice, nor one below 1, and a larger one
// written by hand moves it on), so a run without a gap from 1 to it leaves
// none out, though no index names them.
bool todasLasNumeradas(const QList<qint64> &orden, std::optional<qint64> ultimo) {
  return ultimo && recuperacion::Extremos{1, *ultimo}.todos(orden);
}

// The rows of an incomplete table found on pages of their own; then what is
// still missing of those known to exist. Where the rows now run without a gap
// from the table's first rowid to its last, none can be missing, though no
// index names them: the count is exact (nothing lost), not unknown.
// `ultimo`: see todasLasNumeradas.
Copia completar(Conexion &c, const QString &tabla, Copia copia,
                const QList<recuperacion::Filas> &sueltas, std::optional<qint64> ultimo) {
  for (const recuperacion::Filas &f : sueltas)
    copiarFilas(c, copiaDesde(c, tabla, f.origen), f.ids);
  const QList<qint64> orden = copiadas(c, tabla);
  const QSet<qint64> hechas(orden.cbegin(), orden.cend());
  const qsizetype nombradas = copia.nombradas.size();
  copia.perdidas = int(nombradas - copia.nombradas.intersect(hechas).size());
  if (copia.extremos.todos(orden) || todasLasNumeradas(orden, ultimo))
    copia.exacta = true;
  return copia;
}

// The rows of a lost table found again on its pages (see recuperacion.h):
// from its root, read past a damaged page below it, and from the pages of
// its own found apart. Counted against its indexes where they read whole.
// `ultimo`: see todasLasNumeradas.
Copia copiarHallada(Conexion &c, const QString &tabla, const recuperacion::Hallazgo &h,
                    const QList<recuperacion::Filas> &sueltas, std::optional<qint64> ultimo) {
  Copia r;
  bool saltos = false;
  if (!h.origen.isEmpty()) {
    const QString sql = copiaDesde(c, tabla, h.origen);
    try {
      c.Execute(sql);
    } catch (const Error &) {
      r.perdidas = copiarFilas(c, sql, recuperacion::rowidsLegibles(c, h.origen, &saltos));
    }
  }
  for (const recuperacion::Filas &f : sueltas)
    copiarFilas(c, copiaDesde(c, tabla, f.origen), f.ids);
  r.exacta = (!saltos && h.entera) || (ultimo && todasLasNumeradas(copiadas(c, tabla), ultimo));
  if (h.nombradas) {
    QSet<qint64> faltan = *h.nombradas;
    for (Consulta q =
             c.consulta(QStringLiteral("SELECT rowid FROM nueva.%1").arg(identificador(tabla)));
         !q.Eof(); q.MoveNext())
      faltan.remove(q.campo(0).toLongLong());
    r.perdidas = int(faltan.size());
    r.exacta = true;
  }
  return r;
}

// The automatic numbers go on from where they were, not from the highest row
// that survived: a number once given is never given again.
// `halladas` are the numbers read from the table's own page when the engine
// could not take its definition.
// `leer`: the file defines its table of numbers (a file without
// automatic numbers has none, and that is no damage).
void copiarSecuencias(Conexion &c, QStringList &problemas, QList<std::pair<QString, qint64>> seqs,
                      bool leer) {
  if (seqs.isEmpty() && leer) {
    try {
      Consulta q = c.consulta(QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"));
      for (; !q.Eof(); q.MoveNext())
        seqs << std::pair{q.campo(0).toString(), q.campo(1).toLongLong()};
    } catch (const Error &e) {
      problemas << interno::texto(e);
    }
  }
  for (const auto &[nombre, seq] : seqs) {
    if (c.Execute(
            QStringLiteral("UPDATE nueva.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
            {seq, nombre}) == 0)
      c.Execute(QStringLiteral("INSERT INTO nueva.sqlite_sequence (name, seq) VALUES (?, ?)"),
                {nombre, seq});
  }
}

// A stored CREATE statement of a table, index or trigger, made to create the
// same object in the file being rebuilt (attached as "nueva").
QString enNueva(const QString &sql) {
  static const QRegularExpression kCrea(
      QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX|TRIGGER)\\s+"));
  QString crea = sql;
  return crea.replace(kCrea, QStringLiteral("CREATE \\1\\2 nueva."));
}

// One rebuild of a damaged file, step by step: what the file still defines
// is read, the readable tables are copied, the rows of the others are looked
// for among the pages, the tables the program ships filled get back the
// shipped rows they lost (ponerDeSerie), then indexes, triggers and the automatic
// numbers follow, and the new file takes the old one's name.
class Reconstruccion {
public:
  Reconstruccion(Conexion &c, const Claves &k, const QList<Definicion> &esquema, Reparacion &r,
                 const QString &destino)
      : c_(c), k_(k), esquema_(esquema), r_(r), fuente_(c.rutaPrincipal()),
        principal_(destino.isEmpty() ? fuente_ : destino), usuarios_(c.rutaUsuarios()),
        nueva_(archivoNuevo(principal_)) {}

  const QString &nueva() const { return nueva_; }
  const QString &principal() const { return principal_; }
  const QString &usuarios() const { return usuarios_; }

  // The pages no readable tree holds, as the check found them all: the rows
  // of a lost tree are looked for there only, not on every page.
  void buscarSoloEn(QList<qint64> paginas) { sinUso_ = std::move(paginas); }
  void leerEsquema();
  void copiarLegibles();
  bool faltaAlgo() const {
    return !faltan_.isEmpty() || !incompletas_.isEmpty() || sinSecuencias();
  }
  void buscarPerdidas();
  int columnas();
  void crearIndices();
  void crearDisparadores();
  void cerrarNueva();
  void sustituir(const Enlazador &enlazar, const Observador &obs);

private:
  void leerObjetos();
  bool ponerConocidas();
  void reabrir() {
    c_.cerrar();
    c_.abrir(fuente_, k_.principal, usuarios_, k_.usuarios, Conexion::Apertura::ParaReparar);
  }
  const Definicion *conocida(const QString &nombre) const {
    for (const Definicion &d : esquema_)
      if (d.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
        return &d;
    return nullptr;
  }
  // The file gives automatic numbers but the definition of their table was
  // on a damaged page: its page is looked for, or the numbers of deleted
  // rows would be given again.
  bool sinSecuencias() const {
    return std::none_of(
               objetos_.cbegin(), objetos_.cend(),
               [](const Objeto &o) { return o.nombre == QLatin1String("sqlite_sequence"); }) &&
           std::any_of(esquema_.cbegin(), esquema_.cend(), [](const Definicion &d) {
             return d.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
           });
  }
  bool derivada(const QString &nombre) const {
    const Definicion *d = conocida(nombre);
    return d && d->derivada;
  }
  void perder(const QString &tabla, const Copia &copia) {
    if (derivada(tabla) ||
        (!copia.exacta && (nuncaNumerada(tabla) || (copia.perdidas == 0 && nadaFalta(tabla)))))
      return;
    r_.filasPerdidas += copia.perdidas;
    if (copia.perdidas > 0 || !copia.exacta)
      r_.perdidasPorTabla[tabla] = copia.exacta ? copia.perdidas : Reparacion::kFilasSinContar;
  }
  // What putting back the rows a shipped list lacks did (ponerDeSerie).
  struct DeSerie {
    int propias = 0;         // rows put back that its whole indexes show to be its own
    bool restaurada = false; // filled again as shipped
    // Rows nothing proves, put back as shipped among the school's own; each
    // under a number the table held where `contadas`, else some may be rows
    // the school had deleted.
    int deSerie = 0;
    bool contadas = false;
  };
  DeSerie ponerDeSerie(Conexion &escribe, const QString &tabla, std::optional<QSet<qint64>> tenia,
                       std::optional<int> faltan = std::nullopt);
  void perderDeSerie(Conexion &escribe, const QString &tabla, Copia copia,
                     const std::optional<QSet<qint64>> &tenia = std::nullopt);
  // The pages of the file read, read without the engine; null where they
  // cannot be.
  paginas::Lector *lector() {
    if (!lector_)
      lector_ = std::make_unique<paginas::Lector>(
          fuente_, k_.principal, c_.escalar(QStringLiteral("PRAGMA main.page_size")).toInt());
    return lector_->abierto() ? lector_.get() : nullptr;
  }
  void danada(const QString &tabla) {
    if (!r_.tablasDanadas.contains(tabla, Qt::CaseInsensitive))
      r_.tablasDanadas << tabla;
  }
  std::optional<qint64> ultimoNumero(const QString &tabla);
  bool nuncaNumerada(const QString &tabla);
  const std::optional<QSet<qint64>> &soloElEsquemaDanado();
  bool nadaFalta(const QString &tabla);
  void completarIncompletas(Conexion &busqueda,
                            const QHash<QString, QList<recuperacion::Filas>> &sueltas);
  void copiarHalladas(Conexion &busqueda, const QHash<QString, recuperacion::Hallazgo> &halladas,
                      const QHash<QString, QList<recuperacion::Filas>> &sueltas);

  Conexion &c_;
  const Claves &k_;
  const QList<Definicion> &esquema_;
  Reparacion &r_;
  // The file read, and the one the rebuilt file replaces: the same but for a
  // stand-in of a file whose first page does not read.
  const QString fuente_, principal_, usuarios_, nueva_;
  qint64 version_ = 0;
  QList<Objeto> objetos_;
  QStringList tablas_;
  QHash<QString, QStringList> indices_;
  QSet<QString> parciales_; // indexes that name only some rows
  QSet<qint64> raices_;
  QSet<QString> legibles_; // lower-case names of what the file still defines
  QStringList faltan_;     // the program's own tables whose definition was on a damaged page
  QSet<QString> creadas_;
  QHash<QString, qint64> directas_;
  QList<std::pair<QString, qint64>> secuencias_;
  QHash<QString, QString> propias_; // definitions of tables the program does not know
  QMap<QString, Copia> incompletas_;
  std::optional<QList<qint64>> sinUso_;
  // The schema number of the file's header, where it reads; the roots kept
  // beside the file (raices.cpp), and the rebuilt file's.
  std::optional<qint64> cabecera_;
  QList<Raices> guardadas_;
  std::optional<Raices> raicesNuevas_;
  // Lower-case names of the tables and indexes whose definitions were put
  // back from the program's own at their roots.
  QSet<QString> puestas_;
  std::unique_ptr<paginas::Lector> lector_;
  // The file's table of automatic numbers as it read whole; nothing where it
  // does not, or before it is first asked.
  std::optional<std::optional<QHash<QString, qint64>>> numeros_;
  // Whether those numbers are the file's own, once asked (nuncaNumerada).
  std::optional<bool> numerosConfirmados_;
  // The pages with rows that the search gave to no table, by the tables
  // whose shape they fit (recuperacion::buscar); and the pages of the
  // schema's own tree, where no other page is damaged, once asked.
  QHash<QString, QList<qint64>> cabrian_;
  std::optional<std::optional<QSet<qint64>>> esquemaDanado_;
};

void Reconstruccion::leerObjetos() {
  try {
    version_ = c_.escalar("PRAGMA main.user_version").toLongLong();
    objetos_ = esquemaLegible(c_, r_.problemas);
  } catch (const Error &e) {
    r_.problemas << interno::texto(e);
  }
}

// The definitions of the program's own tables and indexes that the copy `c_`
// is open on lost, or holds cut short so that the engine took neither them
// nor what the schema defines after them, are put back into its schema from
// the program's own: a cut one where it stands, a lost one at the root kept
// beside the file, once that root is shown to be its: from a set that is the
// file's as it is now (delArchivo; where several are, the root every one
// gives), no readable object's, a tree of the right kind whose rows fit the
// table. Where no definition read to agree with, a table's root is taken
// only where a whole index of its own names every row of its tree with its
// values, and no other table's index names them all. The table is then read
// as any other: past a damaged page below its root, its loss counted by its
// indexes. Only on a copy of the repair's own (a stand-in, a copy made
// whole): the file itself is never written.
bool Reconstruccion::ponerConocidas() {
  struct Puesta {
    QString tipo, nombre, tabla, sql;
    qint64 raiz = 0;
    bool nueva = true; // a row added; else a cut one's text replaced
  };
  QList<Puesta> puestas;
  QSet<QString> presentes;
  QSet<qint64> ocupadas;
  for (const Objeto &o : std::as_const(objetos_)) {
    presentes.insert(o.nombre.toLower());
    if (o.raiz > 0)
      ocupadas.insert(o.raiz);
  }
  for (const Objeto &o : std::as_const(objetos_)) {
    const Definicion *d = conocida(o.nombre);
    if (d && d->tipo == o.tipo && !d->sql.isEmpty() && d->sql != o.sql && o.raiz > 0 &&
        (o.tipo == QLatin1String("table") || o.tipo == QLatin1String("index")) && !tomado(c_, o))
      puestas << Puesta{o.tipo, o.nombre, d->tabla, d->sql, o.raiz, false};
  }
  // The stand-in's pages are the file's but for its first, which holds the
  // start of the free list: that is read from the file itself, where it can.
  bool entera = false;
  const QSet<qint64> libres =
      guardadas_.isEmpty()
          ? QSet<qint64>{}
          : paginas::Lector(principal_, k_.principal,
                            c_.escalar(QStringLiteral("PRAGMA main.page_size")).toInt())
                .libres(entera);
  const QList<const Raices *> usables = delArchivo(
      guardadas_, objetos_, cabecera_, guardadas_.isEmpty() ? nullptr : lector(), libres);
  // Nothing read to agree with: each root is used only where the table's
  // own whole index names every row of its tree, and no other table's does.
  const bool raizPorRaiz = std::none_of(objetos_.cbegin(), objetos_.cend(), [](const Objeto &o) {
    return o.raiz > 0 && (o.tipo == QLatin1String("table") || o.tipo == QLatin1String("index"));
  });
  auto raizDe = [&](const QString &tipo, const QString &nombre, const QString &tabla) {
    qint64 r = 0;
    for (const Raices *j : std::as_const(usables))
      for (const Raices::Objeto &o : j->objetos) {
        if (o.nombre.compare(nombre, Qt::CaseInsensitive) != 0)
          continue;
        if (o.tipo != tipo || o.tabla.compare(tabla, Qt::CaseInsensitive) != 0 || o.raiz < 2 ||
            (r > 0 && r != o.raiz))
          return qint64(0);
        r = o.raiz;
      }
    return r;
  };
  QList<Puesta> perdidas;
  QSet<QString> tablas = presentes;
  auto anadir = [&](const QString &tipo, const QString &nombre, const QString &tabla,
                    const QString &sql) {
    if (presentes.contains(nombre.toLower()))
      return;
    const qint64 raiz = raizDe(tipo, nombre, tabla);
    if (raiz > 1 && !ocupadas.contains(raiz)) {
      perdidas << Puesta{tipo, nombre, tabla, sql, raiz, true};
      if (tipo == QLatin1String("table"))
        tablas.insert(nombre.toLower());
    }
  };
  if (!usables.isEmpty()) {
    for (const Definicion &d : esquema_)
      if (d.tipo == QLatin1String("table") && !d.sql.isEmpty())
        anadir(d.tipo, d.nombre, d.tabla, d.sql);
    if (sinSecuencias())
      anadir(QStringLiteral("table"), QStringLiteral("sqlite_sequence"),
             QStringLiteral("sqlite_sequence"),
             QStringLiteral("CREATE TABLE sqlite_sequence(name,seq)"));
    for (const Definicion &d : esquema_)
      if (d.tipo == QLatin1String("index") && !d.sql.isEmpty() &&
          tablas.contains(d.tabla.toLower()))
        anadir(d.tipo, d.nombre, d.tabla, d.sql);
  }
  // A page two of them claim is neither's.
  QHash<qint64, int> veces;
  for (const Puesta &p : std::as_const(perdidas))
    ++veces[p.raiz];
  QSet<QString> fuera;
  for (const Puesta &p : std::as_const(perdidas))
    if (veces.value(p.raiz) > 1 || fuera.contains(p.tabla.toLower()))
      fuera.insert(p.nombre.toLower());
  for (const Puesta &p : std::as_const(perdidas))
    if (!fuera.contains(p.nombre.toLower()) && !fuera.contains(p.tabla.toLower()))
      puestas << p;
  if (puestas.isEmpty())
    return false;
  try {
    // The engine reads the schema in rowid order and stops at an index of a
    // table it has not met: the tables go in front of every row, the
    // indexes after them all.
    const QVariantList extremos =
        c_.consulta(QStringLiteral("SELECT min(rowid), max(rowid) FROM main.sqlite_master"))
            .todas()
            .value(0);
    qint64 delante = std::min<qint64>(extremos.value(0).toLongLong(), 1) - puestas.size() - 1;
    qint64 detras = extremos.value(1).toLongLong();
    Transaccion t(c_);
    for (const Puesta &p : std::as_const(puestas)) {
      if (p.nueva)
        c_.Execute(QStringLiteral("INSERT INTO main.sqlite_master (rowid, type, name, tbl_name, "
                                  "rootpage, sql) VALUES (?, ?, ?, ?, ?, ?)"),
                   {p.tipo == QLatin1String("table") ? ++delante : ++detras, p.tipo, p.nombre,
                    p.tabla, p.raiz, p.sql});
      else
        c_.Execute(
            QStringLiteral("UPDATE main.sqlite_master SET sql = ? WHERE name = ? AND type = ?"),
            {p.sql, p.nombre, p.tipo});
    }
    t.confirmar();
    reabrir();
    // Each root shown to be its object's, tables before their indexes.
    QStringList malas;
    QHash<QString, QList<Nombradas>> nombradas;
    if (raizPorRaiz)
      for (const Puesta &p : std::as_const(puestas))
        if (p.nueva && p.tipo == QLatin1String("table"))
          nombradas.insert(p.nombre, nombradasPor(c_, lector(), p.nombre));
    auto probada = [&](const QString &tabla) {
      // Every whole index of a table, each by its own columns: the class
      // codes of every language's list are the same, their names are not.
      const auto suyas = nombradas.constFind(tabla);
      if (suyas == nombradas.cend() || suyas->isEmpty())
        return false;
      // Its own, then each other table's that has any, against one read of
      // its tree; `cortes`: where each table's begin and end in `de`.
      QList<std::pair<const Nombradas *, bool>> de;
      QList<qsizetype> cortes{0};
      auto anadir = [&](const QList<Nombradas> &lista, bool propias) {
        for (const Nombradas &n : lista)
          de.append({&n, propias});
        cortes << de.size();
      };
      anadir(*suyas, true);
      for (auto it = nombradas.cbegin(); it != nombradas.cend(); ++it)
        if (it.key() != tabla && !it->isEmpty())
          anadir(*it, false);
      const QList<bool> nombra = lasNombran(c_, tabla, de);
      auto todas = [&](qsizetype i) {
        return std::all_of(nombra.cbegin() + cortes[i], nombra.cbegin() + cortes[i + 1],
                           std::identity{});
      };
      if (!todas(0))
        return false;
      // No other table's whole indexes all name them.
      for (qsizetype i = 1; i + 1 < cortes.size(); ++i)
        if (todas(i))
          return false;
      return true;
    };
    // A root whose page does not read gives no row, so none it could give
    // is placed wrongly: the table is kept where a whole index of its own
    // names its rows, each going back only where the search finds it on a
    // page that index names row by row. Of its indexes, only those read
    // whole: nothing else says they are its.
    QSet<QString> sinRaiz;
    auto raizIlegible = [&](const QString &tabla) {
      bool saltos = false;
      return recuperacion::rowidsLegibles(c_, QStringLiteral("main.") + identificador(tabla),
                                          &saltos)
                 .isEmpty() &&
             saltos;
    };
    auto enteroDe = [&](const QString &tabla, const QString &indice) {
      const QList<Nombradas> de = nombradas.value(tabla);
      return sinRaiz.contains(tabla.toLower()) &&
             std::any_of(de.cbegin(), de.cend(), [&](const Nombradas &n) {
               return n.indice.compare(indice, Qt::CaseInsensitive) == 0;
             });
    };
    for (const Puesta &p : std::as_const(puestas)) {
      if (!p.nueva)
        continue;
      // Not taken by the engine: what it says of the pages is nothing.
      bool suya = !malas.contains(p.tabla, Qt::CaseInsensitive) &&
                  tomado(c_, Objeto{p.tipo, p.nombre, p.tabla, p.sql, p.raiz});
      if (suya && p.tipo == QLatin1String("table")) {
        if (raizPorRaiz && !nombradas.value(p.nombre).isEmpty() && raizIlegible(p.nombre))
          sinRaiz.insert(p.nombre.toLower());
        else
          suya = esDeLaTabla(c_, p.nombre,
                             conocida(p.nombre) ? conocida(p.nombre)->fechas : QStringList{},
                             cabecera_.has_value()) &&
                 (!raizPorRaiz || probada(p.nombre));
      } else if (suya) {
        suya = esDelIndice(c_, lector(), p.tabla, p.nombre,
                           cabecera_.has_value() || enteroDe(p.tabla, p.nombre));
      }
      if (!suya)
        malas << p.nombre;
    }
    if (!malas.isEmpty()) {
      Transaccion b(c_);
      for (const QString &m : std::as_const(malas))
        c_.Execute(QStringLiteral("DELETE FROM main.sqlite_master WHERE name = ?"), {m});
      b.confirmar();
      reabrir();
    }
    for (const Puesta &p : std::as_const(puestas))
      if (!malas.contains(p.nombre, Qt::CaseInsensitive))
        puestas_.insert(p.nombre.toLower());
  } catch (const Error &e) {
    r_.problemas << interno::texto(e);
    reabrir();
  }
  return true;
}

void Reconstruccion::leerEsquema() {
  leerObjetos();
  cabecera_ = deCabecera(principal_, k_.principal, "PRAGMA main.schema_version");
  guardadas_ = leerRaices(principal_, k_.principal);
  if (fuente_ != principal_ && ponerConocidas())
    leerObjetos();
  for (const Objeto &o : std::as_const(objetos_))
    if (puestas_.contains(o.nombre.toLower()) && o.nombre != QLatin1String("sqlite_sequence"))
      r_.definicionesRehechas << o.nombre;
  for (const Objeto &o : std::as_const(objetos_)) {
    if (o.raiz > 0)
      raices_.insert(o.raiz);
    legibles_.insert(o.nombre.toLower());
    if (o.sql.isEmpty() || o.nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
      continue;
    if (o.tipo == "table")
      tablas_ << o.nombre;
    else if (o.tipo == "index") {
      indices_[o.tabla.toLower()] << o.nombre;
      if (esParcial(o.sql))
        parciales_.insert(o.nombre);
    }
  }
  for (const Definicion &d : esquema_)
    if (d.tipo == QLatin1String("table") && !legibles_.contains(d.nombre.toLower()))
      faltan_ << d.nombre;
  if (tablas_.isEmpty() && faltan_.isEmpty())
    throw ErrorMantenimiento(SQLITE_CORRUPT, ErrorMantenimiento::NadaLegible, {principal_},
                             QStringLiteral("No se ha podido leer nada de %1").arg(principal_));
}

// Tables first, then what can be rebuilt from them.
void Reconstruccion::copiarLegibles() {
  AvanceEnSentencias avance(c_);
  int hechas = 0;
  for (const Objeto &o : std::as_const(objetos_)) {
    if (o.tipo != "table" || !tablas_.contains(o.nombre))
      continue;
    avanzar({QStringLiteral("reconstruyendo"), o.nombre, hechas++, int(tablas_.size())});
    try {
      c_.Execute(enNueva(o.sql));
    } catch (const Error &e) {
      // A definition cut short by a damaged page: the program's own, when
      // it has one, and the rows looked for as for a lost definition.
      r_.problemas << interno::texto(e);
      if (conocida(o.nombre)) {
        faltan_ << conocida(o.nombre)->nombre;
        if (o.raiz > 0)
          directas_.insert(faltan_.last(), o.raiz);
      } else {
        r_.tablasPerdidas << o.nombre;
      }
      continue;
    }
    // A definition that reads, of a table the engine did not take (its
    // schema stopped at a damaged definition before it): read from its
    // root page under its own definition.
    bool tomada = true;
    try {
      c_.consulta(QStringLiteral("SELECT rowid FROM main.%1 LIMIT 0").arg(identificador(o.nombre)));
    } catch (const Error &) {
      tomada = false;
    }
    if (!tomada && o.raiz > 0) {
      c_.Execute(QStringLiteral("DROP TABLE nueva.%1").arg(identificador(o.nombre)));
      faltan_ << (conocida(o.nombre) ? conocida(o.nombre)->nombre : o.nombre);
      directas_.insert(faltan_.last(), o.raiz);
      if (!conocida(o.nombre))
        propias_.insert(o.nombre, o.sql);
      continue;
    }
    creadas_.insert(o.nombre.toLower());
    const Copia copia =
        copiarTabla(c_, o.nombre, indices_.value(o.nombre.toLower()), parciales_, [&] {
          return o.raiz > 1 && lector() ? hojasDe(*lector_, o.raiz) : std::nullopt;
        });
    // A table whose root or an inner page does not read: its other rows
    // are looked for on the pages, as those of a lost definition.
    if (copia.danada)
      danada(o.nombre);
    if ((copia.perdidas > 0 || !copia.exacta) && copia.buscarResto)
      incompletas_.insert(o.nombre, copia);
    else
      perderDeSerie(c_, o.nombre, copia);
    if (puestas_.contains(o.nombre.toLower()))
      r_.tablasRecuperadas << o.nombre;
    ++r_.tablasCopiadas;
  }
}

// The rows of the shipped list `tabla` that the rebuilt file lacks, put back
// as a new installation writes them, each under its own number: its place in
// the list from 1 (datos::cargarDatosIniciales). Other tables may keep those
// numbers, and a list of automatic numbers filled anew would take new ones
// past its last: a row is never put back under another number, nor over a
// row that was read, which the school may have changed. A row put back is
// the table's own where whole indexes of it in the damaged file name its
// number with its value in every column; a number they do not name (nor
// `tenia`, where given) the table no longer held, and stays free. Where
// every row the list holds is as it shipped, the list is filled again as
// shipped, every number of it, and must be said so. Where the school's own
// rows were read, the rows nothing shows are put back as shipped among them
// (DeSerie::deSerie), to be said so too: a list the program works by is
// never left short of rows a new installation has. Only where `faltan`, the
// rows the table is counted to lack, are all shown to be back is nothing
// more put back: the school deleted the rest.
Reconstruccion::DeSerie Reconstruccion::ponerDeSerie(Conexion &escribe, const QString &tabla,
                                                     std::optional<QSet<qint64>> tenia,
                                                     std::optional<int> faltan) {
  DeSerie r;
  const Definicion *d = conocida(tabla);
  if (!d || d->filasIniciales.isEmpty())
    return r;
  const QString destino = QStringLiteral("nueva.") + identificador(d->nombre);
  const QList<Nombradas> indices = tablas_.contains(d->nombre, Qt::CaseInsensitive)
                                       ? nombradasPor(c_, lector(), d->nombre)
                                       : QList<Nombradas>{};
  if (!tenia && !indices.isEmpty()) {
    tenia.emplace();
    for (auto it = indices.first().filas.cbegin(); it != indices.first().filas.cend(); ++it)
      tenia->insert(it.key());
  }
  // The columns a row is shown by: all but an INTEGER PRIMARY KEY, which is
  // its number itself.
  QSet<int> columnas;
  for (Consulta q = escribe.consulta(
           QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext())
    if (!(q.campo(5).toInt() == 1 &&
          q.campo(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0))
      columnas.insert(q.campo(0).toInt());
  QSet<qint64> ocupados;
  for (Consulta q = escribe.consulta(QStringLiteral("SELECT rowid FROM %1").arg(destino)); !q.Eof();
       q.MoveNext())
    ocupados.insert(q.campo(0).toLongLong());
  QStringList nombres{QStringLiteral("rowid")}, marcas{QStringLiteral("?")};
  for (const QString &col : d->columnasIniciales) {
    nombres << identificador(col);
    marcas << QStringLiteral("?");
  }
  const QString pon = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(destino, nombres.join(','), marcas.join(','));
  const QString lee = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(destino);
  auto probada = [&](qint64 numero) {
    const QVariantList fila = escribe.consulta(lee, {numero}).todas().value(0);
    QSet<int> vistas;
    for (const Nombradas &n : indices) {
      const auto f = n.filas.constFind(numero);
      if (f == n.filas.cend())
        continue;
      for (qsizetype k = 0; k < n.columnas.size(); ++k) {
        if (f->value(k) != fila.value(n.columnas[k]))
          return false;
        vistas.insert(n.columnas[k]);
      }
    }
    return vistas.contains(columnas);
  };
  Transaccion t(escribe);
  QList<qint64> sinProbar;
  for (qsizetype i = 0; i < d->filasIniciales.size(); ++i) {
    const qint64 numero = i + 1;
    if (ocupados.contains(numero) || (tenia && !tenia->contains(numero)))
      continue;
    escribe.Execute(pon, QVariantList{numero} + d->filasIniciales[i]);
    if (probada(numero)) {
      ++r.propias;
      ocupados.insert(numero);
    } else {
      sinProbar << numero;
    }
  }
  if (!sinProbar.isEmpty()) {
    // Every row it holds as shipped, under its number?
    QStringList cuales{QStringLiteral("rowid")};
    cuales << nombres.mid(1);
    r.restaurada = true;
    for (Consulta q =
             escribe.consulta(QStringLiteral("SELECT %1 FROM %2").arg(cuales.join(','), destino));
         r.restaurada && !q.Eof(); q.MoveNext()) {
      const qint64 numero = q.campo(0).toLongLong();
      r.restaurada = numero >= 1 && numero <= d->filasIniciales.size();
      for (int k = 1; r.restaurada && k < q.numCampos(); ++k)
        r.restaurada = q.campo(k) == d->filasIniciales[numero - 1].value(k - 1);
    }
    for (qsizetype i = 0; r.restaurada && i < d->filasIniciales.size(); ++i)
      if (!ocupados.contains(i + 1) && !sinProbar.contains(i + 1))
        escribe.Execute(pon, QVariantList{i + 1} + d->filasIniciales[i]);
    if (!r.restaurada && faltan && *faltan <= r.propias) {
      for (qint64 numero : std::as_const(sinProbar))
        escribe.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(destino), {numero});
    } else if (!r.restaurada) {
      r.deSerie = int(sinProbar.size());
      r.contadas = tenia.has_value();
    }
  }
  t.confirmar();
  return r;
}

// A shipped list whose count is short of what it held (`copia`) gets back
// the rows it shipped with (ponerDeSerie): said filled again as shipped,
// wholly or among the school's rows, where that is what it became; its loss
// is what the rows put back leave. Rows put back under numbers it may not
// have held leave that loss uncounted.
void Reconstruccion::perderDeSerie(Conexion &escribe, const QString &tabla, Copia copia,
                                   const std::optional<QSet<qint64>> &tenia) {
  if (copia.perdidas > 0 || !copia.exacta) {
    const DeSerie s = ponerDeSerie(
        escribe, tabla, tenia, copia.exacta ? std::optional<int>(copia.perdidas) : std::nullopt);
    if (s.restaurada) {
      r_.tablasRestauradas << conocida(tabla)->nombre;
      return;
    }
    copia.perdidas = std::max(0, copia.perdidas - s.propias - s.deSerie);
    if (s.deSerie > 0) {
      r_.tablasCompletadas << conocida(tabla)->nombre;
      copia.exacta = copia.exacta && s.contadas;
    }
  }
  perder(tabla, copia);
}

// The last automatic number the file gave `tabla`, a table the program
// declares with automatic numbers, where the file's own table of them reads
// whole: one found among the pages may be a copy left from before, behind.
std::optional<qint64> Reconstruccion::ultimoNumero(const QString &tabla) {
  const Definicion *d = conocida(tabla);
  if (!d || !d->sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
    return std::nullopt;
  if (!numeros_) {
    numeros_.emplace();
    try {
      QHash<QString, qint64> n;
      for (Consulta q = c_.consulta(QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"));
           !q.Eof(); q.MoveNext())
        n.insert(q.campo(0).toString().toLower(), q.campo(1).toLongLong());
      numeros_->emplace(n);
    } catch (const Error &) {
    }
  }
  if (!*numeros_ || !(*numeros_)->contains(tabla.toLower()))
    return std::nullopt;
  return (*numeros_)->value(tabla.toLower());
}

// Whether `tabla`, declared with automatic numbers, was never given one by
// the file's own table of them, read whole: the engine numbers every row it
// writes there, so such a table never had a row, whatever of it reads now.
bool Reconstruccion::nuncaNumerada(const QString &tabla) {
  auto numerada = [](const Definicion &d) {
    return d.tipo == QLatin1String("table") &&
           d.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
  };
  const Definicion *d = conocida(tabla);
  if (!d || !numerada(*d))
    return false;
  const std::optional<qint64> n = ultimoNumero(tabla);
  if (n ? *n > 0 : !(numeros_ && numeros_->has_value()))
    return false;
  // A table of numbers that reads whole may still be another's page (two
  // pages traded places): it is the file's own only where it numbers the
  // rows of every table of automatic numbers that still reads, one at least.
  if (!numerosConfirmados_) {
    bool alguna = false, todas = true;
    for (const Definicion &o : esquema_) {
      if (!numerada(o) || !tablas_.contains(o.nombre, Qt::CaseInsensitive))
        continue;
      try {
        const QVariant ultima = c_.escalar(
            QStringLiteral("SELECT max(rowid) FROM main.%1").arg(identificador(o.nombre)));
        if (ultima.isNull())
          continue;
        const std::optional<qint64> dado = ultimoNumero(o.nombre);
        alguna = true;
        todas = todas && dado && *dado >= ultima.toLongLong();
      } catch (const Error &) {
      }
    }
    numerosConfirmados_ = alguna && todas;
  }
  return *numerosConfirmados_;
}

// The pages of the file's own schema tree, from its first page down through
// each inner page of it that reads, where every page of the file that does
// not read is one of them, which held definitions, or a page of the tree of
// an object whose definition reads and which is not a table looked for (its
// root, or a page a readable page of its tree points to), which held that
// object's: neither held the rows of a table looked for. Nothing where
// another page does not read, the first page itself does not (its tree is
// then not known), or the file is cut short (the pages past its end are
// lost, whatever a copy of it holds there). Read from the file itself: a
// stand-in's first page and what it writes past the file's end are the
// repair's own.
const std::optional<QSet<qint64>> &Reconstruccion::soloElEsquemaDanado() {
  if (esquemaDanado_)
    return *esquemaDanado_;
  esquemaDanado_.emplace();
  if (!enteroEnDisco(principal_, k_.principal))
    return *esquemaDanado_;
  std::unique_ptr<paginas::Lector> propio;
  paginas::Lector *archivo = fuente_ == principal_ ? lector() : nullptr;
  if (fuente_ != principal_) {
    propio = std::make_unique<paginas::Lector>(
        principal_, k_.principal, c_.escalar(QStringLiteral("PRAGMA main.page_size")).toInt());
    if (propio->abierto())
      archivo = propio.get();
  }
  if (!archivo)
    return *esquemaDanado_;
  const paginas::Pagina primera = archivo->leer(1);
  if (!primera.tabla())
    return *esquemaDanado_;
  // The pages below each inner page that reads, of a table or an index.
  QHash<qint64, QList<qint64>> debajo{{1, primera.hijas}};
  QList<qint64> danadas;
  for (qint64 p = 2; p <= archivo->paginas(); ++p) {
    if (p % 4096 == 0)
      avanzarOtraVez();
    const paginas::Pagina pagina = archivo->leer(p);
    if (pagina.clase == paginas::Clase::Danada)
      danadas << p;
    else if (pagina.clase == paginas::Clase::InteriorTabla ||
             pagina.clase == paginas::Clase::InteriorIndice)
      debajo.insert(p, pagina.hijas);
  }
  // Every page of the trees from `raices` down.
  auto arboles = [&](const QList<qint64> &raices) {
    QSet<qint64> r(raices.cbegin(), raices.cend());
    QList<qint64> pendientes = raices;
    while (!pendientes.isEmpty())
      for (qint64 h : debajo.value(pendientes.takeLast()))
        if (!r.contains(h)) {
          r.insert(h);
          pendientes << h;
        }
    return r;
  };
  // The tables looked for are left out: a damaged page of their own tree
  // may have held their rows.
  QSet<QString> buscadas;
  for (auto it = cabrian_.cbegin(); it != cabrian_.cend(); ++it)
    buscadas.insert(it.key().toLower());
  QList<qint64> otras;
  for (const Objeto &o : std::as_const(objetos_))
    if (o.raiz > 1 && !(o.tipo == QLatin1String("table") && buscadas.contains(o.nombre.toLower())))
      otras << o.raiz;
  QSet<qint64> esquema = arboles({1});
  const QSet<qint64> legibles = arboles(otras);
  if (std::all_of(danadas.cbegin(), danadas.cend(),
                  [&](qint64 p) { return esquema.contains(p) || legibles.contains(p); }))
    esquemaDanado_->emplace(std::move(esquema));
  return *esquemaDanado_;
}

// Whether no row of `tabla`, looked for among the pages, can be missing:
// no damaged page held rows of it (soloElEsquemaDanado), and every page with
// rows that went to no table is refused by its shape, or is a page of the
// schema's tree.
// Its rows, had it any, stood on whole pages that went to it.
bool Reconstruccion::nadaFalta(const QString &tabla) {
  const auto sinDueno = cabrian_.constFind(tabla);
  if (sinDueno == cabrian_.cend())
    return false;
  const std::optional<QSet<qint64>> &esquema = soloElEsquemaDanado();
  return esquema && std::all_of(sinDueno->cbegin(), sinDueno->cend(),
                                [&](qint64 p) { return esquema->contains(p); });
}

void Reconstruccion::completarIncompletas(
    Conexion &busqueda, const QHash<QString, QList<recuperacion::Filas>> &sueltas) {
  for (auto it = incompletas_.cbegin(); it != incompletas_.cend(); ++it) {
    perderDeSerie(
        busqueda, it.key(),
        completar(busqueda, it.key(), it.value(), sueltas.value(it.key()), ultimoNumero(it.key())));
  }
  incompletas_.clear();
}

void Reconstruccion::copiarHalladas(Conexion &busqueda,
                                    const QHash<QString, recuperacion::Hallazgo> &halladas,
                                    const QHash<QString, QList<recuperacion::Filas>> &sueltas) {
  for (const QString &t : std::as_const(faltan_)) {
    const auto h = halladas.constFind(t);
    if (h == halladas.cend() || (h->origen.isEmpty() && sueltas.value(t).isEmpty())) {
      // None of its pages found: what it had is only in the damaged copy,
      // counted by its whole indexes where they read. Where they name no
      // row, its automatic numbers say it never had one, or no page could
      // have held a row of it, it lost nothing, and is made again empty as
      // it was.
      const std::optional<QSet<qint64>> nombradas =
          h == halladas.cend() ? std::nullopt : h->nombradas;
      if ((nombradas && nombradas->isEmpty()) || (!nombradas && (nuncaNumerada(t) || nadaFalta(t))))
        continue;
      // Made again whole from the others, it stays empty until then.
      if (derivada(t))
        continue;
      if (ponerDeSerie(busqueda, t, nombradas).restaurada) {
        r_.tablasRestauradas << conocida(t)->nombre;
        continue;
      }
      r_.tablasPerdidas << t;
      perder(t, nombradas ? Copia{int(nombradas->size()), true, {}, true, {}}
                          : Copia{0, false, {}, true, {}});
      danada(t);
      continue;
    }
    const Copia copia =
        copiarHallada(busqueda, t, halladas.value(t), sueltas.value(t), ultimoNumero(t));
    if (copia.perdidas > 0 || !copia.exacta)
      danada(t);
    perder(t, copia);
    r_.tablasRecuperadas << t;
    ++r_.tablasCopiadas;
  }
  if (!halladas.contains(QStringLiteral("sqlite_sequence")))
    return;
  QStringList origenes{halladas.value(QStringLiteral("sqlite_sequence")).origen};
  for (const recuperacion::Filas &f : sueltas.value(QStringLiteral("sqlite_sequence")))
    origenes << f.origen;
  for (const QString &o : std::as_const(origenes)) {
    try {
      for (const QVariantList &f :
           busqueda.consulta(QStringLiteral("SELECT c0, c1 FROM %1").arg(o)).todas())
        secuencias_ << std::pair{f.value(0).toString(), f.value(1).toLongLong()};
    } catch (const Error &e) {
      r_.problemas << interno::texto(e);
    }
  }
}

// The most columns of any table whose rows the search may meet: those it
// looks for, and those the file still reads (the schema's own has five).
// 0 when one of them cannot be told.
int Reconstruccion::columnas() {
  int mas = 5;
  auto contar = [&](const QString &esquema, const QString &t) {
    const int n =
        int(c_.consulta(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, identificador(t)))
                .todas()
                .size());
    mas = n > 0 && mas > 0 ? std::max(mas, n) : 0;
  };
  try {
    for (const QString &t : std::as_const(faltan_))
      contar(QStringLiteral("nueva"), t);
    for (auto it = incompletas_.cbegin(); it != incompletas_.cend(); ++it)
      contar(QStringLiteral("nueva"), it.key());
    for (const QString &t : std::as_const(tablas_))
      contar(QStringLiteral("main"), t);
  } catch (const Error &) {
    return 0;
  }
  return mas;
}

void Reconstruccion::buscarPerdidas() {
  QHash<QString, QString> definiciones;
  QHash<QString, QStringList> fechas; // a page with a text that is no date there is not theirs
  for (const Definicion &d : esquema_)
    if (!d.fechas.isEmpty())
      fechas.insert(d.nombre, d.fechas);
  for (const QString &t : std::as_const(faltan_)) {
    definiciones.insert(t, conocida(t) ? conocida(t)->sql : propias_.value(t));
    c_.Execute(enNueva(definiciones.value(t)));
    creadas_.insert(t.toLower());
    if (conocida(t))
      r_.definicionesRehechas << conocida(t)->nombre;
  }
  // In the order of the definitions, which is the order of their pages.
  auto posicion = [&](const QString &t) {
    for (int i = 0; i < esquema_.size(); ++i)
      if (esquema_[i].nombre.compare(t, Qt::CaseInsensitive) == 0)
        return i;
    return int(esquema_.size());
  };
  std::stable_sort(faltan_.begin(), faltan_.end(),
                   [&](const QString &x, const QString &y) { return posicion(x) < posicion(y); });
  avanzar({QStringLiteral("buscando")});
  const QString copia = copiaDeBusqueda(principal_);
  // Named after the library, it copies the file being read: a stand-in's
  // hole goes with it.
  const Hueco hueco(copia, fuente_);
  try {
    c_.escalar(QStringLiteral("SELECT count(*) FROM main.sqlite_sequence"));
  } catch (const Error &) {
    for (const Objeto &o : std::as_const(objetos_))
      if (o.nombre == QLatin1String("sqlite_sequence") && o.raiz > 0)
        directas_.insert(o.nombre, o.raiz);
  }
  QStringList leidas = tablas_;
  leidas << QStringLiteral("sqlite_master");
  Conexion busqueda;
  QHash<QString, QSet<qint64>> copiadas;
  for (auto it = incompletas_.cbegin(); it != incompletas_.cend(); ++it) {
    QSet<qint64> &ids = copiadas[it.key()];
    for (Consulta q =
             c_.consulta(QStringLiteral("SELECT rowid FROM nueva.%1").arg(identificador(it.key())));
         !q.Eof(); q.MoveNext())
      ids.insert(q.campo(0).toLongLong());
  }
  try {
    QHash<QString, QList<recuperacion::Filas>> sueltas;
    const QHash<QString, recuperacion::Hallazgo> halladas = recuperacion::buscar(
        busqueda, fuente_, usuarios_, k_, nueva_, faltan_, definiciones, directas_, raices_, leidas,
        copia, r_.problemas, copiadas, sueltas, sinUso_ ? &*sinUso_ : nullptr, columnas(),
        sinSecuencias(), fechas, &cabrian_);
    // Where the search could not even begin, the rebuilt file is written
    // through this connection.
    Conexion &escribe = busqueda.abierta() ? busqueda : c_;
    AvanceEnSentencias avance(escribe);
    completarIncompletas(escribe, sueltas);
    copiarHalladas(escribe, halladas, sueltas);
  } catch (const Error &) {
    recuperacion::terminar(busqueda, copia);
    throw;
  }
  recuperacion::terminar(busqueda, copia);
}

// The program's own indexes whose definition was lost are made again.
void Reconstruccion::crearIndices() {
  QList<Objeto> porCrear = objetos_;
  QSet<QString> propias;
  for (const Definicion &d : esquema_)
    if (d.tipo == QLatin1String("index") && !d.sql.isEmpty() &&
        !legibles_.contains(d.nombre.toLower())) {
      porCrear << Objeto{d.tipo, d.nombre, d.tabla, d.sql};
      propias.insert(d.nombre);
    }
  // A large table's index takes seconds: the window is told meanwhile.
  AvanceEnSentencias avance(c_);
  const int total = int(std::count_if(porCrear.cbegin(), porCrear.cend(), [](const Objeto &o) {
    return o.tipo == QLatin1String("index") && !o.sql.isEmpty();
  }));
  int hechos = 0;
  for (const Objeto &o : std::as_const(porCrear)) {
    if (o.tipo != "index" || o.sql.isEmpty())
      continue;
    avanzar({QStringLiteral("reconstruyendo"), {}, hechos++, total});
    if (!creadas_.contains(o.tabla.toLower())) {
      // An index of a table whose definition was on a lost page.
      if (!r_.tablasPerdidas.contains(o.tabla, Qt::CaseInsensitive) && !derivada(o.tabla))
        r_.tablasPerdidas << o.tabla;
      continue;
    }
    const QString crea = enNueva(o.sql);
    try {
      c_.Execute(crea);
    } catch (const Error &e) {
      // A unique index the damaged rows now break is kept as a plain one.
      QString simple = crea;
      simple.replace("CREATE UNIQUE INDEX", "CREATE INDEX");
      c_.Execute(simple);
      r_.problemas << interno::texto(e);
    }
    if (propias.contains(o.nombre))
      r_.definicionesRehechas << o.nombre;
  }
}

// Triggers last, once the rows are in: the file's own, then the program's
// own that the file lost.
void Reconstruccion::crearDisparadores() {
  QSet<QString> hechos;
  QList<Objeto> triggers;
  for (const Objeto &o : std::as_const(objetos_))
    if (o.tipo == QLatin1String("trigger") && !o.sql.isEmpty())
      triggers << o;
  for (const Definicion &d : esquema_)
    if (d.tipo == QLatin1String("trigger") && !legibles_.contains(d.nombre.toLower()))
      triggers << Objeto{d.tipo, d.nombre, d.tabla, d.sql};
  for (const Objeto &o : std::as_const(triggers)) {
    if (hechos.contains(o.nombre.toLower()) || !creadas_.contains(o.tabla.toLower()))
      continue;
    try {
      c_.Execute(enNueva(o.sql));
      hechos.insert(o.nombre.toLower());
      if (!legibles_.contains(o.nombre.toLower()))
        r_.definicionesRehechas << o.nombre;
    } catch (const Error &e) {
      const Definicion *d = conocida(o.nombre);
      if (!d || d->sql == o.sql) {
        r_.problemas << interno::texto(e);
        continue;
      }
      // A definition cut short: the program's own.
      c_.Execute(enNueva(d->sql));
      hechos.insert(o.nombre.toLower());
      r_.definicionesRehechas << o.nombre;
    }
  }
}

// The automatic numbers and the version, and the new file closed and synced.
void Reconstruccion::cerrarNueva() {
  copiarSecuencias(c_, r_.problemas, secuencias_,
                   std::any_of(objetos_.cbegin(), objetos_.cend(), [](const Objeto &o) {
                     return o.nombre == QLatin1String("sqlite_sequence");
                   }));
  c_.Execute(QStringLiteral("PRAGMA nueva.user_version = %1").arg(version_));
  // Its roots, kept beside the file with the damaged one's until it has
  // taken the name, under a schema number of its own.
  try {
    qint64 otro = cabecera_.value_or(0);
    for (const Raices &j : std::as_const(guardadas_))
      otro = std::max(otro, j.esquema);
    if (c_.escalar(QStringLiteral("PRAGMA nueva.schema_version")).toLongLong() <= otro)
      c_.Execute(QStringLiteral("PRAGMA nueva.schema_version = %1").arg(otro + 1));
    raicesNuevas_ = raicesDe(c_, QStringLiteral("nueva"));
  } catch (const Error &) {
  }
  c_.Execute("DETACH DATABASE nueva");
  c_.cerrar();
  sincronizar(nueva_);
}

// The damaged file is kept beside the new one, which takes its name.
void Reconstruccion::sustituir(const Enlazador &enlazar, const Observador &obs) {
  // A name of its own: a repair stopped before the rename and made again
  // within the same second has kept one already.
  const QString nombre =
      principal_ + ".danada-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  r_.archivoDanado = nombre;
  for (int n = 2; QFileInfo::exists(r_.archivoDanado); ++n)
    r_.archivoDanado = nombre + QStringLiteral("-%1").arg(n);
  // A hard link keeps the damaged file beside the new one without a moment
  // in which the library has no main file. Where the file system has no
  // links, a copy, synced before the new file takes the name.
  const QByteArray de = QFile::encodeName(principal_), a = QFile::encodeName(r_.archivoDanado);
  const int enlazado =
      enlazar ? enlazar(de.constData(), a.constData()) : ::link(de.constData(), a.constData());
  if (enlazado != 0) {
    paso(obs, "copiando");
    if (!QFile::copy(principal_, r_.archivoDanado))
      throw ErrorMantenimiento(
          SQLITE_IOERR, ErrorMantenimiento::CopiaNoGuardada, {r_.archivoDanado},
          QStringLiteral("No se puede guardar la copia dañada %1").arg(r_.archivoDanado));
    sincronizar(r_.archivoDanado);
  }
  // What the repair found is on disk before the new file takes the name: a
  // stop from then on leaves the report to the next start.
  r_.reconstruida = true;
  bool diarioMovido = false;
  try {
    anotarReparacion(principal_, r_, false);
    // A repair that never opened the damaged file (a first page that does
    // not read, a file cut inside it) never played back the journal a stop
    // in the middle of a write left: beside the rebuilt file, the engine
    // would roll the old file's pages into it. It belongs with the damaged
    // copy kept, which is that same file.
    moverDiario(principal_, r_.archivoDanado);
    diarioMovido = true;
    if (raicesNuevas_) {
      QList<Raices> juegos{*raicesNuevas_};
      for (const Raices &j : std::as_const(guardadas_))
        if (!cabecera_ || j.esquema == *cabecera_)
          juegos << j;
      escribirRaices(principal_, k_.principal, juegos);
    }
    paso(obs, "renombrando");
    renombrar(nueva_, principal_);
  } catch (...) {
    r_.reconstruida = false;
    // Where it cannot go back, the record stays: the next start gives it
    // back.
    if (diarioMovido)
      moverDiario(r_.archivoDanado, principal_);
    olvidarReparacion(principal_);
    throw;
  }
  paso(obs, "sustituida");
  if (raicesNuevas_)
    escribirRaices(principal_, k_.principal, {*raicesNuevas_});
  olvidarDano(principal_);
}

} // namespace

Reparacion interno::reconstruir(Conexion &c, const Claves &k, const Observador &obs,
                                const Enlazador &enlazar, const QList<Definicion> &esquema,
                                const Aceptacion &aceptar, const QString &destino, Reparacion r,
                                const std::optional<QList<qint64>> &sinUso) {
  Reconstruccion rec(c, k, esquema, r, destino);
  if (sinUso)
    rec.buscarSoloEn(*sinUso);
  try {
    borrarConDiario(rec.nueva());
    rec.leerEsquema();
    // Under the same salt, which the installation keeps beside the key.
    adjuntar(c, rec.nueva(), k.principal + salDe(c.rutaPrincipal()), "nueva");
    // The new file is synced once, whole, before it takes the old one's name.
    c.Execute("PRAGMA nueva.synchronous = OFF");
    // Its indexes are built under the main file's cache: under the engine's
    // small default a large table's index was written page by page again.
    c.Execute(QStringLiteral("PRAGMA nueva.cache_size = %1")
                  .arg(c.escalar("PRAGMA main.cache_size").toLongLong()));
    paso(obs, "reconstruyendo");
    rec.copiarLegibles();
    if (rec.faltaAlgo()) {
      paso(obs, "buscando");
      rec.buscarPerdidas();
    }
    rec.crearIndices();
    rec.crearDisparadores();
    rec.cerrarNueva();
    if (aceptar)
      aceptar(rec.nueva(), r);
    paso(obs, "sustituyendo");
    rec.sustituir(enlazar, obs);
    reabrir(c, rec.principal(), rec.usuarios(), k);
  } catch (const Error &) {
    c.cerrar();
    borrarConDiario(rec.nueva());
    intentarReabrir(c, rec.principal(), rec.usuarios(), k);
    throw;
  }
  return r;
}

} // namespace db
