// The work rows of a loan ranking: ESTPREST emptied and filled with the
// loans of a period that takes in the whole generated history (1,000,000
// returned loans), through the ranking's own fills in their one transaction,
// against the same statements run raw in one transaction.
#include "app/aplicacion.h"
#include "platform/db/consulta.h"
#include "printing/periodos.h"

#include "biblioteca.h"
#include "cocientes.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using banco::kHistorial;

const QDate kDesde(2023, 9, 1), kHasta(2024, 6, 30);

qint64 filasDeTrabajo(Aplicacion &app) {
  return app.conexion().escalar("SELECT count(*) FROM ESTPREST").toLongLong();
}

void porFila(benchmark::State &s, qint64 filas) {
  s.SetItemsProcessed(int64_t(s.iterations()) * filas);
}

void raw_llenado(benchmark::State &s) {
  Aplicacion &app = banco::biblioteca().app;
  sqlite3 *db = app.conexion().nativa();
  const char *copia = "INSERT INTO ESTPREST (NULI, CURS, NUSO) SELECT NULI, CURS, NUSO FROM %s "
                      "WHERE FEPE >= '2023-09-01' AND FEPE <= '2024-06-30'";
  char alumnos[256], archivo[256];
  std::snprintf(alumnos, sizeof alumnos, copia, "ALUMNOS");
  std::snprintf(archivo, sizeof archivo, copia, "ARCHPRES");
  for (auto _ : s) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM ESTPREST WHERE NULI >= 0", nullptr, nullptr, nullptr);
    sqlite3_exec(db, alumnos, nullptr, nullptr, nullptr);
    sqlite3_exec(db, archivo, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (filasDeTrabajo(app) != kHistorial)
    s.SkipWithError("la copia directa no llenó todas las filas");
  porFila(s, kHistorial);
}

void llenado(benchmark::State &s) {
  Aplicacion &app = banco::biblioteca().app;
  app.estado.InicioPeriodo = kDesde;
  app.estado.FinPeriodo = kHasta;
  for (auto _ : s) {
    db::Transaccion t(app.conexion());
    periodos::LlenarEstPrestPrestamos(app);
    periodos::LlenarEstPrestArchivo(app);
    t.confirmar();
  }
  if (filasDeTrabajo(app) != kHistorial)
    s.SkipWithError("el llenado no copió todos los préstamos del período");
  porFila(s, kHistorial);
}

} // namespace

// Pairs interleaved, twice: the first raw run finds the work table empty,
// every later run finds it full, so the ratio comes from the second pair.
BENCHMARK(raw_llenado)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(llenado)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(raw_llenado)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(llenado)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a las mismas sentencias directas:",
              {{"llenado", "raw_llenado", double(kHistorial), 0, ""}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
