// The consultation's search by tab over the generated library of 100,000
// documents, marks included, against the fastest honest way written here with
// raw SQLite: the same rows read through the same indexes, put in the same
// order the same way (sorted in memory by a key per row, or by the engine
// where the program leaves it the sort), the same marks moved in one
// transaction (only those that change; each round starts from another
// search's marks, marcas_previas.h), and the same sort of the grid. Every
// case finds rows, and both sides must find the same ones and leave the
// case's hits marked.
#include "biblioteca.h"
#include "cocientes.h"
#include "hallados.h"
#include "marcas_previas.h"

#include "platform/db/clave_idioma.h"
#include "platform/db/conexion.h"
#include "platform/db/texto_sql.h"
#include "search/consulta_busqueda.h"
#include "shared/tipo_documento.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>
#include <tuple>

namespace {

using consulta::Pestana;

// A column the rows are sorted by in memory: the row's title, author or the
// class the extra column reads.
enum Columna { kTitulo = 2, kAutor = 3, kClase = 5 };

struct Caso {
  const char *nombre;
  Pestana pestana;
  const char *criterio;
  const char *lectura; // the hits, ?1 the value (in the engine's order when `claves` is empty)
  std::vector<Columna> claves; // sorted in memory by these, then the number
  const char *marcas;          // the same rows as a condition on LIBROS
  bool plegar;                 // the value is folded first
  bool ordenar;                // the grid sorts them by type letter and title
  double objetivo;             // the goal for the ratio
};

constexpr const char *kCampos = "SELECT LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, "
                                "EXISTS (SELECT 1 FROM ALUMNOS WHERE ALUMNOS.NULI = LIBROS.NULI) ";

#define PREFIJO(C)                                                                                 \
  "NULI IN (SELECT NULI FROM PLEGADOS WHERE PLEGADOS." C " >= ?1 AND PLEGADOS." C                  \
  " < ?1 || char(1114111)) AND " C " <> ''"

// A tab that reads by a typed prefix: the same condition reads and marks.
Caso porPrefijo(const char *nombre, Pestana p, const char *criterio, const char *condicion,
                std::vector<Columna> claves, bool ordenar) {
  return {nombre, p, criterio, condicion, std::move(claves), condicion, true, ordenar, 1.5};
}
Caso porValor(const char *nombre, Pestana p, const char *criterio, const char *lectura,
              std::vector<Columna> claves, const char *marcas, bool ordenar) {
  return {nombre, p, criterio, lectura, std::move(claves), marcas, false, ordenar, 1.5};
}

const std::vector<Caso> kCasos = {
    porPrefijo("autores", Pestana::Autores, "garcia", PREFIJO("AUTO"), {kAutor, kTitulo}, false),
    porPrefijo("titulos", Pestana::Titulos, "niño", PREFIJO("TITU"), {kTitulo}, true),
    porPrefijo("titulos_pocos", Pestana::Titulos, "cancion rio noche", PREFIJO("TITU"), {kTitulo},
               true),
    // The rare terms of the library, typed without their accents.
    porPrefijo("autores_enie", Pestana::Autores, "muñoz", PREFIJO("AUTO"), {kAutor, kTitulo},
               false),
    porPrefijo("autores_acento", Pestana::Autores, "martin gaite", PREFIJO("AUTO"),
               {kAutor, kTitulo}, false),
    porPrefijo("titulos_enie", Pestana::Titulos, "ñandu", PREFIJO("TITU"), {kTitulo}, true),
    porPrefijo("cdu", Pestana::CDU, "82-5", PREFIJO("NUCO"), {kClase, kTitulo}, true),
    // 1235 follows 1234 in the catalogue: the number alone.
    porValor("registro", Pestana::Registro, "1234", "NULI = CAST(?1 AS INTEGER)", {},
             "NULI = CAST(?1 AS INTEGER)", false),
    porValor("materia", Pestana::Materia, "82-31", "NUCO = ?1", {kTitulo}, "NUCO = ?1", true),
    porValor("tipo", Pestana::Tipo, "10", "TIPO = CAST(?1 AS INTEGER)", {kTitulo},
             "TIPO = CAST(?1 AS INTEGER)", false),
    // ADAP compares as bytes: the engine sorts.
    porValor("adaptadas", Pestana::Adaptadas, "S", "ADAP IN ('S', 's') ORDER BY ADAP, TITU, NULI",
             {}, "ADAP IN ('S', 's')", true),
};

db::Conexion &conexion() {
  return banco::biblioteca().app.conexion();
}

// The value the case's conditions take as ?1, as the program binds it.
QString valor(const Caso &k) {
  const QString v = QString::fromUtf8(k.criterio);
  return k.plegar ? db::plegado(v) : v;
}
QVariantList valores(const Caso &k) {
  if (!QString::fromLatin1(k.marcas).contains(QLatin1String("?1")))
    return {};
  return {valor(k)};
}

void nuestro(benchmark::State &s, const Caso &k) {
  QList<consulta::Fila> filas;
  banco::marcarOtraBusqueda(QString::fromLatin1(k.marcas), valores(k));
  for (auto _ : s)
    filas = consulta::buscar(conexion(), k.pestana, QString::fromUtf8(k.criterio));
  banco::comprobarMarcas(s, k.nombre, QString::fromLatin1(k.marcas), valores(k));
  banco::Hallado &h = banco::anotar(0, k.nombre);
  for (const consulta::Fila &f : filas)
    h.anadir(f.registro, f.tipo, f.titulo, f.autor, f.prestado);
  s.counters["filas"] = double(filas.size());
}

struct FilaCruda {
  qint64 registro;
  QString tipo, titulo, autor;
  bool prestado;
  std::string clave; // the key of the sorted columns, then of the title for the grid
};

// The key of a column as the engine orders it: NULL first, then the collation.
void anadirClave(std::string &k, sqlite3_stmt *l, int columna) {
  if (sqlite3_column_type(l, columna) == SQLITE_NULL)
    return db::anadirClaveNula(k);
  const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(l, columna));
  db::anadirClaveIdioma(k, {t, size_t(sqlite3_column_bytes(l, columna))});
}

void crudo(benchmark::State &s, const Caso &k) {
  sqlite3 *db = conexion().nativa();
  const QByteArray valor = ::valor(k).toUtf8();
  const QByteArray leer =
      QByteArray(kCampos) +
      (k.pestana == Pestana::CDU ? ", NUCO FROM LIBROS WHERE " : "FROM LIBROS WHERE ") + k.lectura;
  // The marks as the program moves them: only those that change, but for
  // a registration number's rows, which it clears all and marks one by one.
  const bool porNumero = k.pestana == Pestana::Registro;
  const QByteArray borrar =
      porNumero ? QByteArray("UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0")
                : QByteArray("UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0 AND NOT coalesce((") +
                      k.marcas + "), 0)";
  const QByteArray marcar = porNumero ? QByteArray("UPDATE LIBROS SET CONS = -1 WHERE ") + k.marcas
                                      : QByteArray("UPDATE LIBROS SET CONS = -1 WHERE (") +
                                            k.marcas + ") AND CONS IS NOT -1";
  sqlite3_stmt *l = nullptr, *b = nullptr, *m = nullptr;
  sqlite3_prepare_v2(db, leer.constData(), -1, &l, nullptr);
  sqlite3_prepare_v2(db, borrar.constData(), -1, &b, nullptr);
  sqlite3_prepare_v2(db, marcar.constData(), -1, &m, nullptr);
  banco::marcarOtraBusqueda(QString::fromLatin1(k.marcas), valores(k));
  std::vector<FilaCruda> filas;
  for (auto _ : s) {
    filas.clear();
    if (sqlite3_bind_parameter_count(l) > 0)
      sqlite3_bind_text(l, 1, valor.constData(), int(valor.size()), SQLITE_STATIC);
    while (sqlite3_step(l) == SQLITE_ROW) {
      FilaCruda f{sqlite3_column_int64(l, 0),    codigoTipo(db::columna(l, 1)),
                  db::columna(l, 2).toString(),  db::columna(l, 3).toString(),
                  sqlite3_column_int(l, 4) != 0, {}};
      for (Columna c : k.claves)
        anadirClave(f.clave, l, c);
      filas.push_back(std::move(f));
    }
    sqlite3_reset(l);
    if (!k.claves.empty())
      std::sort(filas.begin(), filas.end(), [](const FilaCruda &a, const FilaCruda &b) {
        return std::tie(a.clave, a.registro) < std::tie(b.clave, b.registro);
      });
    if (k.ordenar) {
      // The grid's sort, by the title as the grid holds it.
      for (FilaCruda &f : filas) {
        f.clave.clear();
        const QByteArray t = f.titulo.toUtf8();
        db::anadirClaveIdioma(f.clave, {t.constData(), size_t(t.size())});
      }
      std::stable_sort(filas.begin(), filas.end(), [](const FilaCruda &a, const FilaCruda &b) {
        if (a.tipo != b.tipo)
          return a.tipo < b.tipo;
        return a.clave < b.clave;
      });
    }
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (sqlite3_stmt *u : {b, m}) {
      if (sqlite3_bind_parameter_count(u) > 0)
        sqlite3_bind_text(u, 1, valor.constData(), int(valor.size()), SQLITE_STATIC);
      sqlite3_step(u);
      sqlite3_reset(u);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(l);
  sqlite3_finalize(b);
  sqlite3_finalize(m);
  banco::comprobarMarcas(s, k.nombre, QString::fromLatin1(k.marcas), valores(k));
  banco::Hallado &h = banco::anotar(1, k.nombre);
  for (const FilaCruda &f : filas)
    h.anadir(f.registro, f.tipo, f.titulo, f.autor, f.prestado);
  s.counters["filas"] = double(filas.size());
  if (filas.empty())
    diferencia(s, std::string(k.nombre) + ": el caso no halla ninguna fila");
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  banco::biblioteca(); // generated before anything is timed
  std::vector<ParCociente> pares;
  // Pairs interleaved, so that both sides of a ratio see the same state of
  // the cache and of the machine.
  for (const Caso &k : kCasos) {
    const std::string n = k.nombre;
    intercalar(
        "crudo_" + n, [&k](benchmark::State &s) { crudo(s, k); }, "nuestro_" + n,
        [&k](benchmark::State &s) { nuestro(s, k); });
    benchmark::RegisterBenchmark(("iguales_" + n).c_str(), banco::compararHallados, n)
        ->Iterations(1);
    // The goals in time: under 20 ms up to 100 hits, under 0.5 s up to
    // 20,000 (the cases of about 20,000 rows find a few more or fewer).
    pares.push_back({"nuestro_" + n,
                     "crudo_" + n,
                     0,
                     k.objetivo,
                     "",
                     "",
                     "la forma directa tarda lo mismo: es lo que cuesta leer, ordenar y marcar "
                     "esas filas en esta máquina",
                     {{100, 0.020}, {25000, 0.5}}});
  }
  Cocientes r("Cociente frente a la forma directa más rápida (objetivo: <= 1.5; además, en "
              "tiempo, < 20 ms hasta 100 filas y < 0.5 s con 20.000):",
              pares);
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
