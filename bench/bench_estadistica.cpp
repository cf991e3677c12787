// The annual statistics rebuild on the generated library (1,000,000 history
// rows, half of them in the year counted), against one raw SQLite statement
// over the same rows doing the same aggregation: the year's loans by month,
// type group, subject area and member class, with the four totals.
#include "statistics/estadistica.h"

#include "biblioteca.h"
#include "cocientes.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kAno = 2024;
const QDate kHoy(2025, 3, 10);

Aplicacion &app() {
  Aplicacion &a = banco::bibliotecaDeEstadistica().app;
  a.fijarHoy([] { return kHoy; });
  a.ajustes.EdadAdulto = 18;
  return a;
}

double prestamosDelAno() {
  return app()
      .conexion()
      .escalar("SELECT (SELECT COUNT(*) FROM ARCHPRES WHERE FEPE BETWEEN '2024-01-01' AND "
               "'2024-12-31') + (SELECT COUNT(*) FROM ALUMNOS WHERE FEPE BETWEEN '2024-01-01' "
               "AND '2024-12-31')")
      .toDouble();
}

void porPrestamo(benchmark::State &s) {
  const double n = prestamosDelAno();
  s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(n));
  s.counters["prestamos"] = n;
}

// The first character of the class, the one after "(" when it starts with
// one, compared exactly; the age as whole years of the yyyymmdd difference.
const char *kDirecto = R"(
WITH p AS (
  SELECT CAST(substr(FEPE, 6, 2) AS INTEGER) AS mes, NULI, NUSO FROM ARCHPRES
    WHERE FEPE >= ?1 AND FEPE <= ?2
  UNION ALL
  SELECT CAST(substr(FEPE, 6, 2) AS INTEGER), NULI, NUSO FROM ALUMNOS
    WHERE FEPE >= ?1 AND FEPE <= ?2),
x AS (
  SELECT p.mes, l.NULI IS NOT NULL AS doc, l.TIPO AS tipo,
    substr(l.NUCO, CASE WHEN substr(l.NUCO, 1, 1) = '(' THEN 2 ELSE 1 END, 1) COLLATE BINARY AS c,
    s.VARO COLLATE BINARY AS varo,
    COALESCE((?3 - CAST(NULLIF(replace(s.NCTO, '-', ''), '') AS INTEGER)) / 10000, 0) >= ?4 AS adulto
  FROM p LEFT JOIN LIBROS l ON l.NULI = p.NULI LEFT JOIN SOCIOS s ON s.NUSO = p.NUSO)
SELECT mes,
  SUM(varo = 'S' AND adulto), SUM(varo = 'N' AND adulto),
  SUM(varo = 'S' AND NOT adulto), SUM(varo = 'N' AND NOT adulto),
  SUM(doc AND tipo IN (0, 1, 2)), SUM(doc AND tipo = 10), SUM(doc AND tipo IN (20, 21)),
  SUM(doc AND tipo IN (30, 31, 32)), SUM(doc AND tipo = 40),
  SUM(doc AND c IN ('8', 'N', 'T', 'P')), SUM(doc AND c IN ('2', '3', '7', '9')),
  SUM(doc AND c IN ('5', '6')), SUM(doc AND (c IS NULL OR c NOT IN ('8', 'N', 'T', 'P', '2', '3', '7', '9', '5', '6'))),
  (SELECT COUNT(*) FROM LIBROS WHERE SOLI <> '' AND SOLI <= ?2),
  (SELECT COUNT(*) FROM LIBROS WHERE SOLI >= ?1 AND SOLI <= ?2),
  (SELECT COUNT(*) FROM SOCIOS WHERE ALTA <> '' AND ALTA <= ?2),
  (SELECT COUNT(*) FROM SOCIOS WHERE ALTA >= ?1 AND ALTA <= ?2)
FROM x GROUP BY mes ORDER BY mes
)";

// What the raw statement gave: per month the thirteen counters, then the
// four totals; the rebuild must give the same.
std::vector<std::vector<qint64>> directo;

void raw_estadistica_anual(benchmark::State &s) {
  sqlite3 *db = app().conexion().nativa();
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, kDirecto, -1, &st, nullptr);
  sqlite3_bind_text(st, 1, "2024-01-01", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "2024-12-31", -1, SQLITE_STATIC);
  sqlite3_bind_int64(st, 3, kHoy.year() * 10000 + kHoy.month() * 100 + kHoy.day());
  sqlite3_bind_int(st, 4, 18);
  int filas = 0;
  for (auto _ : s) {
    filas = 0;
    directo.clear();
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++filas;
      std::vector<qint64> f;
      for (int i = 0; i < 18; ++i)
        f.push_back(sqlite3_column_int64(st, i));
      directo.push_back(f);
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (filas != 12)
    s.SkipWithError("la consulta directa no dio los doce meses");
  porPrestamo(s);
}

void estadistica_anual(benchmark::State &s) {
  Aplicacion &a = app();
  const QStringList meses{"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                          "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  estadistica::Totales t;
  for (auto _ : s)
    t = estadistica::rehacer(a, estadistica::Modo::Anual, kAno, 0, meses);
  std::vector<std::vector<qint64>> hecho;
  for (const QVariantList &f :
       a.conexion()
           .consulta("SELECT MES, HOMB, MUJE, NINO, NINA, LIBR, CINE, MUSI, FOTO, MULT, LITE, "
                     "HUMA, CIEN, OTRO FROM E_ANUAL ORDER BY MES")
           .todas()) {
    std::vector<qint64> v;
    for (const QVariant &x : f)
      v.push_back(x.toLongLong());
    for (double n : {t.DocumentosHasta, t.DocumentosAltas, t.SociosHasta, t.SociosAltas})
      v.push_back(qint64(n));
    hecho.push_back(v);
  }
  if (!directo.empty() && hecho != directo)
    s.SkipWithError("el recuento no da lo mismo que la consulta directa");
  s.counters["documentos"] = t.DocumentosHasta;
  porPrestamo(s);
}

} // namespace

BENCHMARK(raw_estadistica_anual)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(estadistica_anual)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a una sola consulta SQL con la misma agregación (objetivo: <= 2):",
              {{"estadistica_anual", "raw_estadistica_anual", 0}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
