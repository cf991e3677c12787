// The consultation's search by tab over the generated library of 100,000
// documents, marks included, against a raw full scan of LIBROS applying the
// same test (marks cleared and set in one transaction, the marked rows read).
// The typed-prefix tabs read their hits through the folded indexes, so they
// should stay well under the scan; no tab should pass twice it.
#include "biblioteca.h"
#include "cocientes.h"

#include "platform/db/conexion.h"
#include "platform/db/texto_sql.h"
#include "search/consulta_busqueda.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using consulta::Pestana;

struct Caso {
  const char *nombre;
  Pestana pestana;
  const char *criterio;
  const char *prueba; // the same test as one SQL condition, ?1 the value
  bool plegar;        // the value is folded first
};

const Caso kCasos[] = {
    {"autores", Pestana::Autores, "garcia",
     "plegado(AUTO) >= ?1 AND plegado(AUTO) < ?1 || char(1114111) AND AUTO <> ''", true},
    {"titulos", Pestana::Titulos, "nino",
     "plegado(TITU) >= ?1 AND plegado(TITU) < ?1 || char(1114111) AND TITU <> ''", true},
    {"cdu", Pestana::CDU, "82-5",
     "plegado(NUCO) >= ?1 AND plegado(NUCO) < ?1 || char(1114111) AND NUCO <> ''", true},
    {"registro", Pestana::Registro, "1234", "NULI = CAST(?1 AS INTEGER)", false},
    {"materia", Pestana::Materia, "82-31", "NUCO = ?1", false},
    {"referencia", Pestana::Referencia, "7",
     "NULI IN (SELECT NULI FROM CL_REFE WHERE NURE = CAST(?1 AS INTEGER))", false},
    {"tipo", Pestana::Tipo, "10", "TIPO = CAST(?1 AS INTEGER)", false},
    {"adaptadas", Pestana::Adaptadas, "S", "ADAP IN ('S', 's')", false},
};

db::Conexion &conexion() { return banco::biblioteca().app.conexion(); }

void nuestro(benchmark::State &s, const Caso &k) {
  qsizetype filas = 0;
  for (auto _ : s)
    filas = consulta::buscar(conexion(), k.pestana, QString::fromUtf8(k.criterio)).size();
  s.counters["filas"] = double(filas);
}

void crudo(benchmark::State &s, const Caso &k) {
  sqlite3 *db = conexion().nativa();
  const QByteArray valor =
      (k.plegar ? db::plegado(QString::fromUtf8(k.criterio)) : QString::fromUtf8(k.criterio))
          .toUtf8();
  const QByteArray marcar =
      QByteArray("UPDATE LIBROS NOT INDEXED SET CONS = -1 WHERE ") + k.prueba;
  sqlite3_stmt *m = nullptr, *l = nullptr;
  sqlite3_prepare_v2(db, marcar.constData(), -1, &m, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, "
                     "EXISTS (SELECT 1 FROM ALUMNOS WHERE ALUMNOS.NULI = LIBROS.NULI) "
                     "FROM LIBROS NOT INDEXED WHERE CONS <> 0",
                     -1, &l, nullptr);
  int filas = 0;
  for (auto _ : s) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0", nullptr, nullptr, nullptr);
    sqlite3_bind_text(m, 1, valor.constData(), int(valor.size()), SQLITE_TRANSIENT);
    sqlite3_step(m);
    sqlite3_reset(m);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    filas = 0;
    while (sqlite3_step(l) == SQLITE_ROW) {
      QVariantList fila;
      for (int c = 0; c < 5; ++c)
        fila << db::columna(l, c);
      benchmark::DoNotOptimize(fila);
      ++filas;
    }
    sqlite3_reset(l);
  }
  sqlite3_finalize(m);
  sqlite3_finalize(l);
  s.counters["filas"] = filas;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  banco::biblioteca(); // generated before anything is timed
  std::vector<ParCociente> pares;
  for (const Caso &k : kCasos) {
    const std::string n = k.nombre;
    benchmark::RegisterBenchmark(("crudo_" + n).c_str(), crudo, k)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark(("nuestro_" + n).c_str(), nuestro, k)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    pares.push_back({"nuestro_" + n, "crudo_" + n});
  }
  Cocientes r("Cociente frente a un recorrido completo de LIBROS (objetivo: autores, titulos, "
              "cdu, registro muy por debajo de 1; ninguno por encima de 2):",
              pares);
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
