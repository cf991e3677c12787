// The catalogue's two-condition search over the generated library of
// 100,000 documents, as the search window runs it (busqueda::Buscar: the hits
// gathered, the marks cleared and set in one transaction, the marked
// documents read in title order), against the fastest honest way to the same
// rows written with raw SQLite: the same steps (hits gathered under a read
// lock into a scratch table, each text compared in a copy of its column kept
// in memory while the database's versions say nothing changed, two texts
// joined by "o" gathered apart and joined by "y" the rows both copies give,
// marks moved in one write transaction), the marked rows read through the
// index on the marks and sorted in memory by a key per row in the library's
// collation. Cases with one and with two conditions, with a few dozen hits
// and with thousands; both sides must give the same rows in the same order,
// and leave the same marks.
//
// Each text case is run twice: as one desk searching after another (the
// copies taken), and just after another desk wrote to the database (every
// copy to be taken again); the baseline of the second walks the column's
// index with the engine's LIKE, the fastest way with nothing in memory.
#include "biblioteca.h"
#include "cocientes.h"
#include "hallados.h"
#include "marcas_previas.h"

#include "app/instalacion.h"
#include "platform/db/clave_idioma.h"
#include "platform/db/conexion.h"
#include "platform/db/texto_sql.h"
#include "search/busqueda.h"
#include "shared/tipo_documento.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <iterator>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <tuple>

namespace {

using busqueda::Conector;
using busqueda::Eleccion;

constexpr int kTitulo = 0, kAutor = 3, kEditorial = 7, kIdioma = 14;

struct Caso {
  const char *nombre;
  Eleccion eleccion;
};

Eleccion una(int campo, const QString &valor) {
  Eleccion e;
  e.primera = {campo, valor, {}};
  return e;
}
Eleccion dos(int campo, const QString &valor, Conector c, int campo2, const QString &valor2) {
  Eleccion e = una(campo, valor);
  e.conector = c;
  e.segunda = {campo2, valor2, {}};
  return e;
}

Nucleo &app() {
  return banco::biblioteca().app;
}
db::Conexion &conexion() {
  return app().conexion();
}

// The cases, typed as a user types them: without the accents.
std::vector<Caso> casos() {
  const QString idioma = QString::number(banco::biblioteca().idiomas.front());
  return {
      {"editorial_pocos", una(kEditorial, "peñiscola")},
      {"autor_acento", una(kAutor, "martin gaite")},
      {"autor_y_titulo_pocos", dos(kAutor, "ibañez", Conector::Y, kTitulo, "noche")},
      {"editorial_o_autor_pocos", dos(kEditorial, "peñiscola", Conector::O, kAutor, "muñoz")},
      {"titulo_muchos", una(kTitulo, "nino")},
      {"idioma_muchos", una(kIdioma, idioma)},
      {"titulo_y_idioma_muchos", dos(kTitulo, "rio", Conector::Y, kIdioma, idioma)},
  };
}

void ejecutar(sqlite3 *db, const char *sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

busqueda::Seleccion seleccion(const Caso &k) {
  return busqueda::seleccion(k.eleccion, [](int n) { return app().TextoMensaje(n); });
}

void marcasDeOtraBusqueda(const Caso &k) {
  const busqueda::Seleccion sel = seleccion(k);
  banco::marcarOtraBusqueda(sel.sql, sel.parametros);
}

void comprobarMarcas(benchmark::State &s, const Caso &k) {
  const busqueda::Seleccion sel = seleccion(k);
  banco::comprobarMarcas(s, k.nombre, sel.sql, sel.parametros);
}

// Another desk writes to the database (untimed): every copy of a column in
// memory, the program's and the baseline's, must be taken again.
void otroPuestoEscribe() {
  static db::Conexion otra;
  if (!otra.abierta()) {
    const db::Claves &k = app().instalacion.claves;
    otra.abrir(conexion().rutaPrincipal(), k.principal, conexion().rutaUsuarios(), k.usuarios);
  }
  otra.Execute(QStringLiteral("UPDATE LIBROS SET FICH = FICH WHERE rowid = 1"));
}

enum class Copias { Tomadas, PorTomar };

std::string nombre(const Caso &k, Copias copias) {
  return std::string(k.nombre) + (copias == Copias::PorTomar ? "_sin_copia" : "");
}

void nuestro(benchmark::State &s, const Caso &k, Copias copias) {
  busqueda::Resultado r;
  marcasDeOtraBusqueda(k);
  if (copias == Copias::PorTomar)
    otroPuestoEscribe();
  for (auto _ : s)
    r = busqueda::Buscar(app(), k.eleccion);
  comprobarMarcas(s, k);
  banco::Hallado &h = banco::anotar(0, nombre(k, copias));
  for (const busqueda::Fila &f : r.filas)
    h.anadir(f.registro, f.tipo, f.titulo, f.autor, f.prestado);
  s.counters["filas"] = double(r.filas.size());
}

struct FilaCruda {
  qint64 rowid, registro;
  QString tipo, titulo, autor;
  bool prestado;
  std::string clave; // title, then author: NULL first, then the collation
};

void anadirClave(std::string &k, sqlite3_stmt *l, int columna) {
  if (sqlite3_column_type(l, columna) == SQLITE_NULL)
    return db::anadirClaveNula(k);
  const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(l, columna));
  db::anadirClaveIdioma(k, {t, size_t(sqlite3_column_bytes(l, columna))});
}

// The baseline's copy of a column: the rows and their texts, as the engine
// gives a LIKE to compare, and the database's versions it was taken at.
struct CopiaCruda {
  std::vector<qint64> filas;
  std::string textos;
  std::vector<size_t> finales;
  qint64 datos = -1, esquema = -1;
};

qint64 entero(sqlite3 *db, const char *sql) {
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  sqlite3_step(st);
  const qint64 v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

// The hits of a "contains" on one column, from the copy (taken again when
// either version moved), in rowid order.
std::vector<qint64> hallarEnCopiaCruda(sqlite3 *db, const busqueda::Parte &p) {
  static std::map<QString, CopiaCruda> copias;
  CopiaCruda &k = copias[p.columna];
  const qint64 datos = entero(db, "PRAGMA main.data_version");
  const qint64 esquema = entero(db, "PRAGMA main.schema_version");
  if (k.datos != datos || k.esquema != esquema) {
    k = CopiaCruda{{}, {}, {}, datos, esquema};
    const QByteArray sql =
        ("SELECT rowid, " + p.columna + " FROM LIBROS WHERE " + p.columna + " IS NOT NULL")
            .toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      k.filas.push_back(sqlite3_column_int64(st, 0));
      const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
      k.textos.append(t ? t : "", size_t(sqlite3_column_bytes(st, 1)));
      k.finales.push_back(k.textos.size());
    }
    sqlite3_finalize(st);
  }
  const db::PatronLike patron(p.parametros.value(0).toString().toStdString());
  std::vector<qint64> hallados;
  size_t desde = 0;
  for (size_t i = 0; i < k.filas.size(); ++i) {
    if (patron.coincide(std::string_view(k.textos.data() + desde, k.finales[i] - desde)))
      hallados.push_back(k.filas[i]);
    desde = k.finales[i];
  }
  std::sort(hallados.begin(), hallados.end());
  return hallados;
}

void anadirHallados(sqlite3_stmt *anadir, const std::vector<qint64> &hallados) {
  for (qint64 f : hallados) {
    sqlite3_bind_int64(anadir, 1, f);
    sqlite3_step(anadir);
    sqlite3_reset(anadir);
  }
}

void crudo(benchmark::State &s, const Caso &k, Copias copias) {
  sqlite3 *db = conexion().nativa();
  const busqueda::Seleccion sel =
      busqueda::seleccion(k.eleccion, [](int n) { return app().TextoMensaje(n); });
  if (sel.contenido)
    throw std::logic_error("sin casos del contenido");
  ejecutar(db, "CREATE TEMP TABLE IF NOT EXISTS DIRECTOS (ID INTEGER PRIMARY KEY)");
  // Each part of the condition gathered apart, as the program does.
  std::vector<sqlite3_stmt *> hallar;
  for (const busqueda::Parte &p : sel.partes) {
    const QByteArray sql =
        ("INSERT OR IGNORE INTO temp.DIRECTOS (ID) SELECT rowid FROM LIBROS WHERE " + p.sql)
            .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &hallar.emplace_back(), nullptr);
  }
  sqlite3_stmt *anadir = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO temp.DIRECTOS (ID) VALUES (?)", -1, &anadir,
                     nullptr);
  sqlite3_stmt *l = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT LIBROS.rowid, LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, "
                     "ALUMNOS.NULI IS NOT NULL FROM LIBROS LEFT JOIN ALUMNOS "
                     "ON ALUMNOS.NULI = LIBROS.NULI WHERE LIBROS.CONS <> 0",
                     -1, &l, nullptr);
  std::vector<FilaCruda> filas;
  marcasDeOtraBusqueda(k);
  if (copias == Copias::PorTomar)
    otroPuestoEscribe();
  for (auto _ : s) {
    ejecutar(db, "DELETE FROM temp.DIRECTOS");
    ejecutar(db, "SAVEPOINT hallazgo");
    if (copias == Copias::Tomadas && !sel.ambas.isEmpty()) {
      const std::vector<qint64> a = hallarEnCopiaCruda(db, sel.ambas[0]),
                                b = hallarEnCopiaCruda(db, sel.ambas[1]);
      std::vector<qint64> ambas;
      std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(ambas));
      anadirHallados(anadir, ambas);
    }
    for (size_t i = 0; i < hallar.size(); ++i) {
      const busqueda::Parte &p = sel.partes[qsizetype(i)];
      if (copias == Copias::Tomadas && !sel.ambas.isEmpty())
        break;
      if (copias == Copias::Tomadas && !p.columna.isEmpty()) {
        anadirHallados(anadir, hallarEnCopiaCruda(db, p));
        continue;
      }
      db::enlazar(db, hallar[i], p.parametros);
      sqlite3_step(hallar[i]);
      sqlite3_reset(hallar[i]);
    }
    ejecutar(db, "RELEASE hallazgo");
    ejecutar(db, "BEGIN IMMEDIATE");
    ejecutar(db, "UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0 "
                 "AND rowid NOT IN (SELECT ID FROM temp.DIRECTOS)");
    ejecutar(db, "UPDATE LIBROS SET CONS = -1 "
                 "WHERE rowid IN (SELECT ID FROM temp.DIRECTOS) AND CONS IS NOT -1");
    ejecutar(db, "COMMIT");
    ejecutar(db, "DELETE FROM temp.DIRECTOS");
    filas.clear();
    while (sqlite3_step(l) == SQLITE_ROW) {
      FilaCruda f{sqlite3_column_int64(l, 0),
                  sqlite3_column_int64(l, 1),
                  codigoTipo(db::columna(l, 2)),
                  db::columna(l, 3).toString(),
                  db::columna(l, 4).toString(),
                  sqlite3_column_int(l, 5) != 0,
                  {}};
      anadirClave(f.clave, l, 3);
      anadirClave(f.clave, l, 4);
      filas.push_back(std::move(f));
    }
    sqlite3_reset(l);
    std::sort(filas.begin(), filas.end(), [](const FilaCruda &a, const FilaCruda &b) {
      return std::tie(a.clave, a.rowid) < std::tie(b.clave, b.rowid);
    });
  }
  for (sqlite3_stmt *h : hallar)
    sqlite3_finalize(h);
  sqlite3_finalize(anadir);
  sqlite3_finalize(l);
  comprobarMarcas(s, k);
  banco::Hallado &r = banco::anotar(1, nombre(k, copias));
  for (const FilaCruda &f : filas)
    r.anadir(f.registro, f.tipo, f.titulo, f.autor, f.prestado);
  s.counters["filas"] = double(filas.size());
  if (filas.empty())
    diferencia(s, std::string(k.nombre) + ": el caso no halla ninguna fila");
}

// The least work a search by contents must do: the same walks over the
// documents (the same plans, reading the same columns), with each "contains"
// left out for a check that reads the column and keeps nothing, just after
// another desk wrote, as the searches without copies it stands beside. What
// the search takes beyond it is the copying or comparing, the marks and the
// reading of the hits.
struct Recorrido {
  QString sql;
  QVariantList valores;
};

Recorrido sinComparar(const busqueda::Parte &p) {
  static const QRegularExpression contiene(QStringLiteral(R"((\S+) LIKE \?)"));
  Recorrido r;
  qsizetype desde = 0, parametro = 0;
  for (auto i = contiene.globalMatch(p.sql); i.hasNext();) {
    const QRegularExpressionMatch m = i.next();
    const QString antes = p.sql.mid(desde, m.capturedStart() - desde);
    for (qsizetype n = antes.count(QLatin1Char('?')); n > 0; --n)
      r.valores << p.parametros.value(parametro++);
    r.sql += antes + QStringLiteral("length(%1) < 0").arg(m.captured(1));
    ++parametro;
    desde = m.capturedEnd();
  }
  for (const QVariant &v : p.parametros.mid(parametro))
    r.valores << v;
  r.sql += p.sql.mid(desde);
  return r;
}

// The engine's plan for a walk: the floor must take the search's.
QString plan(const QString &donde, const QVariantList &v) {
  QStringList p;
  for (const QVariantList &f :
       conexion().consulta("EXPLAIN QUERY PLAN SELECT rowid FROM LIBROS WHERE " + donde, v).todas())
    p << f.value(3).toString();
  return p.join(QLatin1Char('\n'));
}

void suelo(benchmark::State &s, const Caso &k) {
  sqlite3 *db = conexion().nativa();
  const busqueda::Seleccion sel =
      busqueda::seleccion(k.eleccion, [](int n) { return app().TextoMensaje(n); });
  std::vector<std::pair<sqlite3_stmt *, QVariantList>> recorridos;
  for (const busqueda::Parte &p : sel.partes) {
    const Recorrido r = sinComparar(p);
    if (plan(r.sql, r.valores) != plan(p.sql, p.parametros))
      diferencia(s, std::string(k.nombre) + ": el suelo no recorre lo que recorre la búsqueda");
    const QByteArray sql = ("SELECT rowid FROM LIBROS WHERE " + r.sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    recorridos.emplace_back(st, r.valores);
  }
  qint64 n = 0;
  otroPuestoEscribe();
  for (auto _ : s)
    for (auto &[st, valores] : recorridos) {
      db::enlazar(db, st, valores);
      while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
      sqlite3_reset(st);
    }
  for (auto &r : recorridos)
    sqlite3_finalize(r.first);
  if (n != 0)
    diferencia(s, std::string(k.nombre) + ": el suelo halla filas");
}

} // namespace

// After another connection's commit, the engine (in rollback journal mode,
// the one a shared folder allows) finds the file's change counter moved and
// drops every page it held: the search reads and decrypts again every page it
// walks, and the same walk takes three to four times as long.
const char *const kTrasOtroPuesto =
    "tras escribir otro puesto, el motor descarta toda su caché de páginas y vuelve a leer y "
    "descifrar cada página que recorre la búsqueda: la forma directa tarda lo mismo";

int main(int argc, char **argv) {
  QCoreApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  banco::biblioteca(); // generated before anything is timed
  static const std::vector<Caso> todos = casos();
  std::vector<ParCociente> pares;
  for (const Caso &k : todos) {
    const std::string n = k.nombre;
    // A search with no "contains" seeks or walks for codes alone: no floor.
    const bool contiene = busqueda::seleccion(k.eleccion, [](int m) {
                            return app().TextoMensaje(m);
                          }).sql.contains(QStringLiteral(" LIKE "));
    // A case without a "contains" keeps no copy: it runs once.
    std::vector<Copias> modos{Copias::Tomadas};
    if (contiene)
      modos.push_back(Copias::PorTomar);
    for (Copias copias : modos) {
      const std::string c = nombre(k, copias);
      // The baseline, ours and the floor in turn, round after round.
      for (int i = 0; i <= kRondas; ++i) {
        benchmark::RegisterBenchmark(("crudo_" + c).c_str(),
                                     [&k, copias](benchmark::State &s) { crudo(s, k, copias); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("nuestro_" + c).c_str(),
                                     [&k, copias](benchmark::State &s) { nuestro(s, k, copias); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        if (copias == Copias::PorTomar)
          benchmark::RegisterBenchmark(("suelo_" + n).c_str(),
                                       [&k](benchmark::State &s) { suelo(s, k); })
              ->Unit(benchmark::kMillisecond)
              ->Iterations(1);
      }
      benchmark::RegisterBenchmark(("iguales_" + c).c_str(), banco::compararHallados, c)
          ->Iterations(1);
      pares.push_back({"nuestro_" + c,
                       "crudo_" + c,
                       0,
                       1.5,
                       c,
                       "",
                       copias == Copias::PorTomar ? kTrasOtroPuesto : "",
                       {{100, 0.020}, {25000, 0.5}},
                       copias == Copias::PorTomar ? "suelo_" + n : std::string()});
    }
  }
  Cocientes r("Búsqueda de dos condiciones frente a la forma directa más rápida (objetivo: <= "
              "1.5; además, en tiempo, < 20 ms hasta 100 filas y < 0.5 s con 20.000; "
              "\"_sin_copia\": justo después de escribir otro puesto, cada columna se copia "
              "de nuevo):",
              pares);
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
