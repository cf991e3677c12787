// The loan statistics rebuild on the generated library (1,000,000 history
// rows, half of them in the year counted), annual and monthly, against the
// fastest honest way to the same table: a streaming scan that reads the
// documents and the members once into vectors indexed by their numbers, then
// the loans of the period as stored, and writes the same rows to E_ANUAL in
// one transaction. Program and scan run interleaved; after each, E_ANUAL is
// read back and both must have written the very same rows, with the same
// totals. One SQL statement doing the whole aggregation checks both once.
#include "statistics/estadistica.h"

#include "biblioteca.h"
#include "cocientes.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int kAno = 2024, kMes = 3;
const QDate kHoy(2025, 3, 10);
const QStringList kMeses{"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                         "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

Aplicacion &app() {
  Aplicacion &a = banco::bibliotecaDeEstadistica().app;
  a.fijarHoy([] { return kHoy; });
  a.ajustes.EdadAdulto = 18;
  return a;
}

struct Periodo {
  const char *nombre;
  estadistica::Modo modo;
  const char *desde, *hasta;
  int filas; // rows of E_ANUAL: months or days
};
const Periodo kAnual{"anual", estadistica::Modo::Anual, "2024-01-01", "2024-12-31", 12};
const Periodo kMensual{"mensual", estadistica::Modo::Mensual, "2024-03-01", "2024-03-31", 31};

bool anual(const Periodo &p) {
  return p.modo == estadistica::Modo::Anual;
}

double prestamos(const Periodo &p) {
  return app()
      .conexion()
      .escalar("SELECT (SELECT COUNT(*) FROM ARCHPRES WHERE FEPE BETWEEN ?1 AND ?2) + "
               "(SELECT COUNT(*) FROM ALUMNOS WHERE FEPE BETWEEN ?1 AND ?2)",
               {p.desde, p.hasta})
      .toDouble();
}

// What a side left: E_ANUAL whole, in key order, then the four totals.
using Tabla = QList<QVariantList>;
std::map<std::string, Tabla> escrito[2]; // 0 the program, 1 the scan

Tabla leida(const double (&totales)[4]) {
  Tabla t = app().conexion().consulta("SELECT * FROM E_ANUAL ORDER BY MES").todas();
  QVariantList v;
  for (double n : totales)
    v << qint64(n);
  t << v;
  return t;
}

void comparar(benchmark::State &s, const Periodo &p) {
  s.counters["prestamos"] = prestamos(p);
  const std::string n = p.nombre;
  if (escrito[0].count(n) && escrito[1].count(n) && escrito[0][n] != escrito[1][n])
    diferencia(s, n + ": el programa y el recorrido directo no escriben las mismas filas");
}

void programa(benchmark::State &s, const Periodo &p) {
  Aplicacion &a = app();
  estadistica::Totales t;
  for (auto _ : s)
    t = estadistica::rehacer(a, p.modo, kAno, kMes, kMeses);
  escrito[0][p.nombre] =
      leida({t.DocumentosHasta, t.DocumentosAltas, t.SociosHasta, t.SociosAltas});
  comparar(s, p);
}

// A date "yyyy-mm-dd" as yyyymmdd; 0 otherwise.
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

// The counters of E_ANUAL, in its order.
enum { HOMB, MUJE, NINO, NINA, LIBR, CINE, MUSI, FOTO, MULT, LITE, HUMA, CIEN, OTRO, kN };

int grupoTipo(sqlite3_stmt *st, int i) {
  if (sqlite3_column_type(st, i) != SQLITE_INTEGER)
    return -1; // the generator stores every type as a number
  switch (sqlite3_column_int64(st, i)) {
  case 0:
  case 1:
  case 2:
    return LIBR;
  case 10:
    return CINE;
  case 20:
  case 21:
    return MUSI;
  case 30:
  case 31:
  case 32:
    return FOTO;
  case 40:
    return MULT;
  default:
    return -1;
  }
}

int area(const unsigned char *c) {
  unsigned char k = c ? c[0] : 0;
  if (k == '(')
    k = c[1];
  switch (k) {
  case '5':
  case '6':
    return CIEN;
  case '2':
  case '3':
  case '7':
  case '9':
    return HUMA;
  case '8':
  case 'N':
  case 'T':
  case 'P':
    return LITE;
  default:
    return OTRO;
  }
}

// A date column against the period, as the engine compares a text column
// without collation: the totals up to its end and within it.
void fecha(sqlite3_stmt *st, int i, const Periodo &p, qint64 &hasta, qint64 &en) {
  if (sqlite3_column_type(st, i) != SQLITE_TEXT)
    return; // the generator writes every date as a text
  const char *f = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
  if (*f && std::strcmp(f, p.hasta) <= 0) {
    ++hasta;
    if (std::strcmp(f, p.desde) >= 0)
      ++en;
  }
}

sqlite3_stmt *preparar(sqlite3 *db, const char *sql) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  return st;
}

// Absent from a lookup: a number no row has.
constexpr qint8 kNada = -2;

// The entry of number n, the vector grown to hold it.
template <class T> T &lugar(std::vector<T> &v, qint64 n, const T &nada) {
  if (n < 0 || n > 50'000'000)
    throw std::out_of_range("un número lejos de los del generador");
  if (size_t(n) >= v.size())
    v.resize(size_t(n) + 1, nada);
  return v[size_t(n)];
}

// The scan: each table read once, the counters kept in vectors.
void recorrido(benchmark::State &s, const Periodo &p) {
  sqlite3 *db = app().conexion().nativa();
  const int hoy = kHoy.year() * 10000 + kHoy.month() * 100 + kHoy.day();
  qint64 totales[4] = {};
  for (auto _ : s) {
    std::fill(std::begin(totales), std::end(totales), 0);
    std::vector<std::pair<qint8, qint8>> docs;
    std::vector<qint8> socios;
    sqlite3_stmt *st = preparar(db, "SELECT NULI, TIPO, NUCO, SOLI FROM LIBROS");
    while (sqlite3_step(st) == SQLITE_ROW) {
      fecha(st, 3, p, totales[0], totales[1]);
      if (sqlite3_column_type(st, 0) == SQLITE_INTEGER)
        lugar(docs, sqlite3_column_int64(st, 0),
              {kNada, kNada}) = {qint8(grupoTipo(st, 1)), qint8(area(sqlite3_column_text(st, 2)))};
    }
    sqlite3_finalize(st);
    st = preparar(db, "SELECT NUSO, VARO, NCTO, ALTA FROM SOCIOS");
    while (sqlite3_step(st) == SQLITE_ROW) {
      fecha(st, 3, p, totales[2], totales[3]);
      if (sqlite3_column_type(st, 0) != SQLITE_INTEGER)
        continue;
      const char *v = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
      int g = -1;
      if (v && (!std::strcmp(v, "S") || !std::strcmp(v, "N"))) {
        const int n = fechaNumero(sqlite3_column_text(st, 2), sqlite3_column_bytes(st, 2));
        const int d = hoy - n;
        const int edad = n == 0 ? 0 : (d >= 0 ? d / 10000 : -((-d + 9999) / 10000));
        g = v[0] == 'S' ? (edad >= 18 ? HOMB : NINO) : (edad >= 18 ? MUJE : NINA);
      }
      lugar(socios, sqlite3_column_int64(st, 0), kNada) = qint8(g);
    }
    sqlite3_finalize(st);
    std::vector<std::array<qint64, kN>> filas(size_t(p.filas), std::array<qint64, kN>{});
    for (const char *sql :
         {"SELECT FEPE, NULI, NUSO FROM ARCHPRES WHERE FEPE >= ?1 AND FEPE <= ?2",
          "SELECT FEPE, NULI, NUSO FROM ALUMNOS WHERE FEPE >= ?1 AND FEPE <= ?2"}) {
      st = preparar(db, sql);
      sqlite3_bind_text(st, 1, p.desde, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, p.hasta, -1, SQLITE_STATIC);
      while (sqlite3_step(st) == SQLITE_ROW) {
        const int f = fechaNumero(sqlite3_column_text(st, 0), sqlite3_column_bytes(st, 0));
        const int k = anual(p) ? f / 100 % 100 : f % 100;
        if (f == 0 || k < 1 || k > p.filas)
          continue;
        std::array<qint64, kN> &fila = filas[size_t(k - 1)];
        if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
          const qint64 n = sqlite3_column_int64(st, 1);
          if (n >= 0 && size_t(n) < docs.size() && docs[size_t(n)].second != kNada) {
            if (docs[size_t(n)].first >= 0)
              ++fila[size_t(docs[size_t(n)].first)];
            ++fila[size_t(docs[size_t(n)].second)];
          }
        }
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
          const qint64 n = sqlite3_column_int64(st, 2);
          if (n >= 0 && size_t(n) < socios.size() && socios[size_t(n)] >= 0)
            ++fila[size_t(socios[size_t(n)])];
        }
      }
      sqlite3_finalize(st);
    }
    // The rows the program writes, in one transaction.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_exec(db,
                 anual(p) ? "DELETE FROM E_ANUAL WHERE MES >= 0"
                          : "DELETE FROM E_ANUAL WHERE MES > 0 OR MES IS NULL",
                 nullptr, nullptr, nullptr);
    st = preparar(db, "INSERT INTO E_ANUAL (MES, NMES, HOMB, MUJE, NINO, NINA, LIBR, CINE, MUSI, "
                      "FOTO, MULT, LITE, HUMA, CIEN, OTRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, ?)");
    for (int k = 1; k <= p.filas; ++k) {
      sqlite3_bind_int(st, 1, k);
      const QByteArray nombre = anual(p) ? kMeses.value(k - 1).toUtf8() : QByteArray("");
      sqlite3_bind_text(st, 2, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
      for (int c = 0; c < kN; ++c)
        sqlite3_bind_int64(st, 3 + c, filas[size_t(k - 1)][size_t(c)]);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  escrito[1][p.nombre] =
      leida({double(totales[0]), double(totales[1]), double(totales[2]), double(totales[3])});
  comparar(s, p);
}

// The check: the first character of the class, the one after "(" when it
// starts with one, compared exactly; the age as whole years of the yyyymmdd
// difference; %1 the row's key.
const char *kSql = R"(
WITH p AS (
  SELECT %1 AS k, NULI, NUSO FROM ARCHPRES WHERE FEPE >= ?1 AND FEPE <= ?2
  UNION ALL
  SELECT %1, NULI, NUSO FROM ALUMNOS WHERE FEPE >= ?1 AND FEPE <= ?2),
x AS (
  SELECT p.k, l.NULI IS NOT NULL AS doc, l.TIPO AS tipo,
    substr(l.NUCO, CASE WHEN substr(l.NUCO, 1, 1) = '(' THEN 2 ELSE 1 END, 1) COLLATE BINARY AS c,
    s.VARO COLLATE BINARY AS varo,
    COALESCE((?3 - CAST(NULLIF(replace(s.NCTO, '-', ''), '') AS INTEGER)) / 10000, 0) >= ?4 AS adulto
  FROM p LEFT JOIN LIBROS l ON l.NULI = p.NULI LEFT JOIN SOCIOS s ON s.NUSO = p.NUSO)
SELECT k,
  SUM(varo = 'S' AND adulto), SUM(varo = 'N' AND adulto),
  SUM(varo = 'S' AND NOT adulto), SUM(varo = 'N' AND NOT adulto),
  SUM(doc AND tipo IN (0, 1, 2)), SUM(doc AND tipo = 10), SUM(doc AND tipo IN (20, 21)),
  SUM(doc AND tipo IN (30, 31, 32)), SUM(doc AND tipo = 40),
  SUM(doc AND c IN ('8', 'N', 'T', 'P')), SUM(doc AND c IN ('2', '3', '7', '9')),
  SUM(doc AND c IN ('5', '6')), SUM(doc AND (c IS NULL OR c NOT IN ('8', 'N', 'T', 'P', '2', '3', '7', '9', '5', '6')))
FROM x GROUP BY k ORDER BY k
)";

void consulta(benchmark::State &s, const Periodo &p) {
  sqlite3 *db = app().conexion().nativa();
  const QByteArray sql =
      QString::fromLatin1(kSql)
          .arg(QString::fromLatin1(anual(p) ? "CAST(substr(FEPE, 6, 2) AS INTEGER)"
                                            : "CAST(substr(FEPE, 9, 2) AS INTEGER)"))
          .toUtf8();
  std::vector<std::vector<qint64>> filas;
  for (auto _ : s) {
    filas.clear();
    sqlite3_stmt *st = preparar(db, sql.constData());
    sqlite3_bind_text(st, 1, p.desde, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, p.hasta, -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 3, kHoy.year() * 10000 + kHoy.month() * 100 + kHoy.day());
    sqlite3_bind_int(st, 4, 18);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<qint64> f;
      for (int i = 0; i < 1 + kN; ++i)
        f.push_back(sqlite3_column_int64(st, i));
      filas.push_back(f);
    }
    sqlite3_finalize(st);
  }
  // The key and the counters of what the program wrote.
  std::vector<std::vector<qint64>> programa;
  const Tabla &t = escrito[0][p.nombre];
  for (qsizetype i = 0; i + 1 < t.size(); ++i) {
    std::vector<qint64> f{t[i].value(0).toLongLong()};
    for (int c = 0; c < kN; ++c)
      f.push_back(t[i].value(2 + c).toLongLong());
    programa.push_back(f);
  }
  if (filas != programa)
    diferencia(s, std::string(p.nombre) + ": el programa no da lo que da la consulta SQL");
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::vector<ParCociente> pares;
  for (const Periodo *p : {&kAnual, &kMensual}) {
    const std::string n = p->nombre;
    intercalar(
        "directo_" + n, [p](benchmark::State &s) { recorrido(s, *p); }, "estadistica_" + n,
        [p](benchmark::State &s) { programa(s, *p); });
    benchmark::RegisterBenchmark(("consulta_sql_" + n).c_str(), consulta, *p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    pares.push_back({"estadistica_" + n, "directo_" + n, 0, 1.5, n});
  }
  Cocientes r("Estadística frente a un recorrido directo que lee cada tabla una vez y escribe las "
              "mismas filas (objetivo: <= 1.5):",
              pares);
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
