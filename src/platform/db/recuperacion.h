#pragma once
// Finding the rows of tables whose definition was on a damaged page of the
// schema: the program knows each table's definition, but not the page where
// its rows begin. Used by db::reparar only.
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/paginas.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace db::recuperacion {

// A lost table found again: its rows are read from `origen` (a table of the
// search's own connection), its columns from c0 on; `origen` is empty where
// only pages of its own were found (`sueltas`), or none, where `nombradas`
// still says what it had. `entera` when every row of its pages read.
// `nombradas`: every row it had, as its whole indexes name them: a row of
// them not found is lost, and counted.
struct Hallazgo {
  QString origen;
  bool entera = true;
  std::optional<QSet<qint64>> nombradas;
};

// Where a page's rows are found, and which of them.
struct Filas {
  QString origen; // as Hallazgo::origen
  QList<qint64> ids;
};

// Looks for the rows of tables some of whose pages no readable tree reaches,
// in a scratch copy `copia` of the main file, which `c` (a connection of the
// search's own) is left open on, with the rebuilt file `nueva` attached, to
// copy the rows found; the caller detaches and removes it (terminar).
//
// The tables looked for: `perdidas` (created, empty, in `nueva`, with the
// definitions `definiciones`), whose definition was on a damaged page;
// `directas`, those of them whose root page the readable schema names though
// the engine cannot use their definition, read from that root past a
// damaged page below it; and `incompletas`, whose definition reads but whose
// root or an inner page does not, each with the rows already copied.
//
// The pages looked at are the top of each table's tree that no readable page
// points to, not a root the schema names (`raices`) nor a page of the free
// list: `paginas`, where the engine's check found every page no readable
// tree holds; null, every page of the file. A page's rows go to a table only
// where its whole indexes (whose own trees read) name each of them with its
// rowid and its values; its shape (`columnas`: the most columns any table
// the pages may hold has, 0 where not known; `fechas`: the date columns of
// each table) only ever turns a page away. A page two tables' indexes name
// goes to neither, unless each names every column; a page whose rows a
// readable table (`legibles`) has as they stand only so too, where stale
// pages can be left. What no index names stays in the damaged copy: given
// back in `sueltas`, where to read each table's rows found and which.
//
// `secuencia`: the definition of the table of automatic numbers was lost
// too; every page each of whose rows names a table and a whole number is
// given back as "sqlite_sequence" (the first in the Hallazgo, the others in
// `sueltas`).
//
// `cabrian`, once every page looked at was read: for each table looked for
// whose shape is known, the pages holding rows that went to no table and
// that its shape does not turn away (the top page of each tree: the pages
// below it are read through it). Its rows could only have stood on those,
// on a damaged page, or on a page the search did not look at.
QHash<QString, Hallazgo>
buscar(Conexion &c, const QString &principal, const QString &usuarios, const Claves &claves,
       const QString &nueva, const QStringList &perdidas,
       const QHash<QString, QString> &definiciones, const QHash<QString, qint64> &directas,
       const QSet<qint64> &raices, const QStringList &legibles, const QString &copia,
       QStringList &problemas, const QHash<QString, QSet<qint64>> &incompletas,
       QHash<QString, QList<Filas>> &sueltas, const QList<qint64> *paginas, int columnas,
       bool secuencia, const QHash<QString, QStringList> &fechas,
       QHash<QString, QList<qint64>> *cabrian = nullptr);

// Whether the value of column `i` of `q` can stand in a column declared
// `tipo`; `fecha`: a date column, whose texts are dates as the program
// writes them.
bool cabe(const Consulta &q, int i, const QString &tipo, bool fecha);

void terminar(Conexion &c, const QString &copia);

// The first and last rowids of a table, where the pages that lead to them
// read: no row of it stands outside them.
struct Extremos {
  std::optional<qint64> primero, ultimo;
  // Whether `ids` (sorted, each once) are every rowid there can be between
  // them.
  bool todos(const QList<qint64> &ids) const {
    return primero && ultimo && !ids.isEmpty() && ids.first() == *primero &&
           ids.last() == *ultimo && ids.first() + (ids.size() - 1) == ids.last();
  }
};

// What the index `indice` names, read on the pages of its own tree (`l`:
// those of the file `c` is open on): each rowid with the values of the
// index's columns, in the index's order. Nothing where its tree does not read
// whole, or an entry is not as wide as the index or names a rowid twice.
std::optional<QHash<qint64, QVariantList>> nombradasPorIndice(Conexion &c, paginas::Lector &l,
                                                              const QString &indice);

// The rowids the tree `origen` (a table as a statement names it: "main.x")
// still gives, in order, past its damaged pages. `saltos`: set when one had
// to be passed.
QList<qint64> rowidsLegibles(Conexion &c, const QString &origen, bool *saltos = nullptr,
                             Extremos *extremos = nullptr);
// The same scan, each row handed to `fila` as it is read: its rowid, then
// `columnas` (empty, or a list that begins with a comma). A scan costs a
// statement for each damaged page it passes, never one for each row.
void recorrerLegibles(Conexion &c, const QString &origen, const QString &columnas,
                      const std::function<void(const Consulta &)> &fila, bool *saltos = nullptr,
                      Extremos *extremos = nullptr);

} // namespace db::recuperacion
