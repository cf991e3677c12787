#pragma once
// Finding the rows of tables whose definition was on a damaged page of the
// schema: the program knows each table's definition, but not the page where
// its rows begin. Used by db::reparar only.
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace db::recuperacion {

// A lost table found again: its rows are read from `origen` (a table of the
// search's own connection), its columns from c0 on; `origen` is empty where
// no root of it was found, only pages of its own (`sueltas`), or none, where
// `nombradas` still says what it had. `entera` when
// every row of its pages read. `nombradas`: every row it had, as its indexes
// whose definitions read name them, where they read whole: a row of them not
// found is lost, and counted.
struct Hallazgo {
  QString origen;
  bool entera = true;
  std::optional<QSet<qint64>> nombradas;
};

// Looks for the root pages of `perdidas` (tables already created, empty, in
// the file `nueva`, with the definitions `definiciones`) in a scratch copy of
// the main file, which `c` (a connection of the search's own) is left open on,
// with `nueva` attached, to copy the rows found. A page can be a table's when
// its rows have the table's shape, no two of them share a key of one of its
// unique indexes (`unicos`: the statements that make them, by table), and the
// table's whole indexes whose definitions read name every one of them with
// the same values, and none of them holds a text other than a date in one of
// its date columns (`fechas`: their names, by table). A table takes a page
// only when every way of giving as many lost tables as can be a page each
// that can be theirs gives it that one, and still does with the dates of any
// one table not looked at (a date column may hold a text the program never
// wrote); what stays in doubt is not taken. A tree with a damaged page below
// its root is read past it. A lost table whose root
// is not found, or whose tree does not read whole, is looked for page by page
// as `incompletas` are (below), and its rows given back in `sueltas` too.
// `raices` are the root pages the readable schema already names, `legibles`
// the tables it can read. `directas` are tables of `perdidas` whose root page
// the schema names though the engine cannot use their definition: they are
// read from that page, past a damaged page below it, and their pages the
// reading does not reach are looked for as `incompletas`' are (below). The
// scratch copy is `copia`; the caller detaches and removes it (terminar).
//
// `incompletas` are tables whose definition reads but some of whose pages do
// not (the root, an inner page), each with the rows already copied into
// `nueva`: their other rows are looked for on the pages no readable table
// holds, and given back in `sueltas` (where to read each, which rows). A row
// is taken for such a table when one of its whole indexes names it with the
// same values; for a table without one, when its page fits that table only
// (no other table's types, whatever its dates, fit it). A page with a text
// other than a date in one of a table's date columns is never taken for it.
//
// `paginas`: the pages to look at, where the engine's check found every page
// no readable tree holds (the roots of `directas` are looked at too); null:
// every page of the file. `columnas`: the most columns any table the pages
// may hold has (0: not known). `secuencia`: the definition of the table of
// automatic numbers was lost too; every page each of whose rows names a
// table and a whole number is given back as "sqlite_sequence" (the first in
// the Hallazgo, the others in `sueltas`).
struct Filas {
  QString origen; // as Hallazgo::origen
  QList<qint64> ids;
};
QHash<QString, Hallazgo>
buscar(Conexion &c, const QString &principal, const QString &usuarios, const Claves &claves,
       const QString &nueva, const QStringList &perdidas,
       const QHash<QString, QString> &definiciones, const QHash<QString, qint64> &directas,
       const QSet<qint64> &raices, const QStringList &legibles, const QString &copia,
       QStringList &problemas, const QHash<QString, QSet<qint64>> &incompletas = {},
       QHash<QString, QList<Filas>> *sueltas = nullptr, const QList<qint64> *paginas = nullptr,
       int columnas = 0, bool secuencia = false, const QHash<QString, QStringList> &unicos = {},
       const QHash<QString, QStringList> &fechas = {});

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
