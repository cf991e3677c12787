// The annual statistics rebuild on the generated library (1,000,000 history
// rows, half of them in the year counted), against two raw ways of the same
// counting: one SQL statement doing the whole aggregation, and a streaming
// scan that reads documents and members once into lookups and then the
// loans. Both must give the counters the rebuild writes.
#include "statistics/estadistica.h"

#include "biblioteca.h"
#include "cocientes.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <sqlite3.h>
#include <unordered_map>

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

// The counters a streaming scan gives: documents and members read once into
// lookups, then the loans of the year one by one.
std::vector<std::vector<qint64>> secuencial;

int fechaNumero(const unsigned char *t, int n) {
  if (!t || n < 10 || t[4] != '-' || t[7] != '-')
    return 0;
  int v = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (t[i] < '0' || t[i] > '9')
      return 0;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

void raw_estadistica_secuencial(benchmark::State &s) {
  sqlite3 *db = app().conexion().nativa();
  const int hoy = kHoy.year() * 10000 + kHoy.month() * 100 + kHoy.day();
  auto escalar = [db](const char *sql) {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "2024-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2024-12-31", -1, SQLITE_STATIC);
    qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  };
  for (auto _ : s) {
    std::unordered_map<qint64, std::pair<int, int>> docs;
    std::unordered_map<qint64, int> socios;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT NULI, TIPO, NUCO FROM LIBROS", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (sqlite3_column_type(st, 0) != SQLITE_INTEGER)
        continue;
      int g = -1;
      if (sqlite3_column_type(st, 1) != SQLITE_NULL)
        switch (sqlite3_column_int(st, 1)) {
        case 0:
        case 1:
        case 2:
          g = 4;
          break;
        case 10:
          g = 5;
          break;
        case 20:
        case 21:
          g = 6;
          break;
        case 30:
        case 31:
        case 32:
          g = 7;
          break;
        case 40:
          g = 8;
          break;
        }
      const unsigned char *c = sqlite3_column_text(st, 2);
      unsigned char k = c ? c[0] : 0;
      if (k == '(')
        k = c[1];
      const int a = (k == '5' || k == '6')                           ? 11
                    : (k == '2' || k == '3' || k == '7' || k == '9') ? 10
                    : (k == '8' || k == 'N' || k == 'T' || k == 'P') ? 9
                                                                     : 12;
      docs[sqlite3_column_int64(st, 0)] = {g, a};
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT NUSO, VARO, NCTO FROM SOCIOS", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (sqlite3_column_type(st, 0) != SQLITE_INTEGER)
        continue;
      const char *v = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
      int g = -1;
      if (v && (!std::strcmp(v, "S") || !std::strcmp(v, "N"))) {
        const int n = fechaNumero(sqlite3_column_text(st, 2), sqlite3_column_bytes(st, 2));
        const int d = hoy - n;
        const int edad = n == 0 ? 0 : (d >= 0 ? d / 10000 : -((-d + 9999) / 10000));
        g = v[0] == 'S' ? (edad >= 18 ? 0 : 2) : (edad >= 18 ? 1 : 3);
      }
      socios[sqlite3_column_int64(st, 0)] = g;
    }
    sqlite3_finalize(st);
    std::vector<std::vector<qint64>> filas(12, std::vector<qint64>(14, 0));
    for (const char *sql :
         {"SELECT FEPE, NULI, NUSO FROM ARCHPRES WHERE FEPE >= ?1 AND FEPE <= ?2",
          "SELECT FEPE, NULI, NUSO FROM ALUMNOS WHERE FEPE >= ?1 AND FEPE <= ?2"}) {
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
      sqlite3_bind_text(st, 1, "2024-01-01", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, "2024-12-31", -1, SQLITE_STATIC);
      while (sqlite3_step(st) == SQLITE_ROW) {
        const int f = fechaNumero(sqlite3_column_text(st, 0), sqlite3_column_bytes(st, 0));
        const int mes = f / 100 % 100;
        if (f == 0 || mes < 1 || mes > 12)
          continue;
        std::vector<qint64> &fila = filas[mes - 1];
        if (sqlite3_column_type(st, 1) == SQLITE_INTEGER)
          if (auto d = docs.find(sqlite3_column_int64(st, 1)); d != docs.end()) {
            if (d->second.first >= 0)
              ++fila[1 + d->second.first];
            ++fila[1 + d->second.second];
          }
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER)
          if (auto m = socios.find(sqlite3_column_int64(st, 2));
              m != socios.end() && m->second >= 0)
            ++fila[1 + m->second];
      }
      sqlite3_finalize(st);
    }
    const qint64 totales[] = {
        escalar("SELECT COUNT(*) FROM LIBROS WHERE SOLI <> '' AND SOLI <= ?2 AND ?1 = ?1"),
        escalar("SELECT COUNT(*) FROM LIBROS WHERE SOLI >= ?1 AND SOLI <= ?2"),
        escalar("SELECT COUNT(*) FROM SOCIOS WHERE ALTA <> '' AND ALTA <= ?2 AND ?1 = ?1"),
        escalar("SELECT COUNT(*) FROM SOCIOS WHERE ALTA >= ?1 AND ALTA <= ?2")};
    for (int m = 0; m < 12; ++m) {
      filas[m][0] = m + 1;
      filas[m].insert(filas[m].end(), std::begin(totales), std::end(totales));
    }
    secuencial = filas;
    benchmark::DoNotOptimize(secuencial);
  }
  if (!directo.empty() && secuencial != directo)
    s.SkipWithError("el recorrido secuencial no da lo mismo que la consulta directa");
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
  if (!secuencial.empty() && hecho != secuencial)
    s.SkipWithError("el recuento no da lo mismo que el recorrido secuencial");
  s.counters["documentos"] = t.DocumentosHasta;
  porPrestamo(s);
}

} // namespace

BENCHMARK(raw_estadistica_anual)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(raw_estadistica_secuencial)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(estadistica_anual)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a una sola consulta SQL con la misma agregación, y frente a un "
              "recorrido secuencial con tablas de consulta en memoria (objetivo: <= 1.5):",
              {{"estadistica_anual", "raw_estadistica_anual", 0, 0, "frente_sql"},
               {"estadistica_anual", "raw_estadistica_secuencial", 0, 1.5, "frente_secuencial"}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
