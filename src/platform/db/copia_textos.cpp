#include "platform/db/copia_textos.h"

#include "platform/db/conexion.h"
#include "platform/db/texto_sql.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string>

namespace db {

namespace {

// What a connection's copies were taken from: a copy whose mark differs from
// the connection's present one is taken again.
struct Sello {
  qint64 datos = -1;   // PRAGMA data_version: another connection committed
  qint64 esquema = -1; // PRAGMA schema_version
  quint64 cambios = 0; // this connection's own changes, counted by its triggers
  bool operator==(const Sello &) const = default;
};

struct Copia {
  std::vector<qint64> filas;
  std::string textos;
  std::vector<size_t> finales; // where each text ends in `textos`
  Sello sello;
  bool tomada = false;
};

// The copies of one connection, and the counter its triggers move.
struct Copias {
  quint64 cambios = 0;
  std::map<std::pair<QString, QString>, Copia> columnas; // by table, by column
  Copia *tomando = nullptr;
};

// Never destroyed: a connection closed as the program ends, after the
// statics, still lets its copies go through them.
std::mutex &guarda() {
  static auto *g = new std::mutex;
  return *g;
}
QHash<sqlite3 *, Copias *> &registro() {
  static auto *r = new QHash<sqlite3 *, Copias *>;
  return *r;
}

void contarCambio(sqlite3_context *ctx, int, sqlite3_value **) {
  ++static_cast<Copias *>(sqlite3_user_data(ctx))->cambios;
}

void tomarPaso(sqlite3_context *ctx, int, sqlite3_value **argv) {
  Copia *c = static_cast<Copias *>(sqlite3_user_data(ctx))->tomando;
  if (!c || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return;
  // As the pattern matcher reads it: a number as its text, a blob as its
  // bytes.
  const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
  const int n = sqlite3_value_bytes(argv[1]);
  try {
    c->filas.push_back(sqlite3_value_int64(argv[0]));
    c->textos.append(t ? t : "", size_t(n));
    c->finales.push_back(c->textos.size());
  } catch (const std::bad_alloc &) {
    sqlite3_result_error_nomem(ctx); // the copy is dropped with the statement's error
  }
}

void tomarFin(sqlite3_context *ctx) {
  sqlite3_result_null(ctx);
}

// The engine lets the copies go with the connection (or with the function,
// were it ever defined again).
void soltar(void *p) {
  auto *k = static_cast<Copias *>(p);
  {
    const std::lock_guard<std::mutex> l(guarda());
    for (auto i = registro().begin(); i != registro().end();)
      i = i.value() == k ? registro().erase(i) : std::next(i);
  }
  delete k;
}

Copias &copiasDe(sqlite3 *db) {
  {
    const std::lock_guard<std::mutex> l(guarda());
    if (Copias *k = registro().value(db))
      return *k;
  }
  auto *k = new Copias;
  // The counting function owns the copies: soltar runs when it goes, and on a
  // failure here at once.
  int rc = sqlite3_create_function_v2(db, "norvi_copia_cambio", 0, SQLITE_UTF8, k, contarCambio,
                                      nullptr, nullptr, soltar);
  if (rc != SQLITE_OK)
    lanzar(db, rc);
  rc = sqlite3_create_function_v2(db, "norvi_copia_toma", 2, SQLITE_UTF8, k, nullptr, tomarPaso,
                                  tomarFin, nullptr);
  if (rc != SQLITE_OK)
    lanzar(db, rc);
  const std::lock_guard<std::mutex> l(guarda());
  registro().insert(db, k);
  return *k;
}

// The triggers that count this connection's changes of the table's rows and
// of the column. Temporary: they live in this connection alone, and another
// desk, or an older version of the program, never meets them. Triggers made
// now count only what comes after: what was missing says which copies are of
// no use.
enum class Faltaban { Ninguno, DeLaColumna, DeLaTabla };

Faltaban vigilar(Conexion &c, const QString &tabla, const QString &columna) {
  struct Disparador {
    QString nombre, suceso;
    Faltaban falta;
  };
  const Disparador disparadores[] = {
      {QStringLiteral("NorviCopia_%1_alta").arg(tabla), QStringLiteral("INSERT"),
       Faltaban::DeLaTabla},
      {QStringLiteral("NorviCopia_%1_baja").arg(tabla), QStringLiteral("DELETE"),
       Faltaban::DeLaTabla},
      // A row given another rowid keeps its texts, but the copy names it by
      // the old one.
      {QStringLiteral("NorviCopia_%1_col_%2").arg(tabla, columna),
       QStringLiteral("UPDATE OF rowid, oid, _rowid_, ") + identificador(columna),
       Faltaban::DeLaColumna},
  };
  Faltaban r = Faltaban::Ninguno;
  for (const Disparador &d : disparadores) {
    if (c.escalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master "
                                 "WHERE type = 'trigger' AND name = ?"),
                  {d.nombre})
            .toInt() > 0)
      continue;
    r = std::max(r, d.falta);
    c.Execute(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.%3 "
                             "BEGIN SELECT norvi_copia_cambio(); END")
                  .arg(identificador(d.nombre), d.suceso, identificador(tabla)));
  }
  return r;
}

} // namespace

std::vector<qint64> hallarEnCopia(Conexion &c, const QString &tabla, const QString &columna,
                                  std::string_view patron) {
  sqlite3 *db = c.nativa();
  if (!db)
    throw Error(BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  Copias &k = copiasDe(db);
  const Faltaban faltaban = vigilar(c, tabla, columna);
  if (faltaban == Faltaban::DeLaTabla)
    ++k.cambios;
  Copia &copia = k.columnas[{tabla, columna}];
  if (faltaban == Faltaban::DeLaColumna)
    copia.tomada = false;
  const Sello ahora{c.escalar(QStringLiteral("PRAGMA main.data_version")).toLongLong(),
                    c.escalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong(),
                    k.cambios};
  if (!copia.tomada || !(copia.sello == ahora)) {
    // Taken again into the room the last one had: growing it anew would cost
    // as much as the copying.
    copia.filas.clear();
    copia.textos.clear();
    copia.finales.clear();
    copia.tomada = false;
    k.tomando = &copia;
    try {
      // The engine walks the narrowest index that holds the column.
      c.escalar(QStringLiteral("SELECT norvi_copia_toma(rowid, %1) FROM main.%2")
                    .arg(identificador(columna), identificador(tabla)));
    } catch (...) {
      k.tomando = nullptr;
      copia = Copia{}; // and its room given back
      throw;
    }
    k.tomando = nullptr;
    copia.sello = ahora;
    copia.tomada = true;
  }
  const PatronLike p(patron);
  std::vector<qint64> hallados;
  size_t desde = 0;
  for (size_t i = 0; i < copia.filas.size(); ++i) {
    const size_t hasta = copia.finales[i];
    if (p.coincide(std::string_view(copia.textos.data() + desde, hasta - desde)))
      hallados.push_back(copia.filas[i]);
    desde = hasta;
  }
  return hallados;
}

} // namespace db
