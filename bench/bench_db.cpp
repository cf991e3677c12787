// The cursor layer against raw SQLite statements doing the same work, on a
// generated library of 100,000 documents, 5,000 members and 1,000,000 loan
// history rows. Each of ours is reported with its ratio to the raw one.
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/tabla.h"

#include "biblioteca.h"
#include "cocientes.h"
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace {

using banco::kDocumentos;
using banco::kHistorial;
using banco::kSocios;

struct Enlace {
  db::Conexion &c = banco::biblioteca().app.conexion();
};

Enlace &biblioteca() {
  static Enlace e;
  return e;
}

int clave(int i) {
  return (i * 7919) % kDocumentos + 1;
}

void raw_seek(benchmark::State &s) {
  sqlite3 *db = biblioteca().c.nativa();
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT rowid, * FROM LIBROS WHERE NULI = ?1 ORDER BY NULI, rowid LIMIT 1",
                     -1, &st, nullptr);
  int i = 0;
  for (auto _ : s) {
    sqlite3_bind_int(st, 1, clave(++i));
    sqlite3_step(st);
    QVariantList fila;
    for (int k = 0; k < sqlite3_column_count(st); ++k)
      fila << db::columna(st, k);
    benchmark::DoNotOptimize(fila);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

void cursor_seek(benchmark::State &s) {
  db::Tabla t(biblioteca().c, "LIBROS");
  t.setIndex("Registro");
  int i = 0;
  for (auto _ : s) {
    t.Seek("=", clave(++i));
    benchmark::DoNotOptimize(t.campo("TITU"));
  }
}

void raw_movenext(benchmark::State &s) {
  sqlite3 *db = biblioteca().c.nativa();
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT rowid, * FROM LIBROS WHERE NULI > ?1 ORDER BY NULI, rowid LIMIT 1",
                     -1, &st, nullptr);
  int n = 1;
  for (auto _ : s) {
    sqlite3_bind_int(st, 1, n);
    if (sqlite3_step(st) == SQLITE_ROW) {
      QVariantList fila;
      for (int k = 0; k < sqlite3_column_count(st); ++k)
        fila << db::columna(st, k);
      n = fila[1].toInt();
    } else {
      n = 1;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

void cursor_movenext(benchmark::State &s) {
  db::Tabla t(biblioteca().c, "LIBROS");
  t.setIndex("Registro");
  t.MoveFirst();
  for (auto _ : s) {
    t.MoveNext();
    if (t.Eof())
      t.MoveFirst();
    benchmark::DoNotOptimize(t.campo("NULI"));
  }
}

void raw_alta(benchmark::State &s) {
  db::Conexion &c = biblioteca().c;
  sqlite3 *db = c.nativa();
  sqlite3_stmt *ins, *upd;
  sqlite3_prepare_v2(db, "INSERT INTO LIBROS (NULI, TITU) VALUES (?1, ?2)", -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "UPDATE LIBROS SET TITU = ?1 WHERE rowid = ?2", -1, &upd, nullptr);
  int n = 10000000;
  for (auto _ : s) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(ins, 1, ++n);
    sqlite3_bind_text(ins, 2, "Nuevo", -1, SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_reset(ins);
    sqlite3_bind_text(upd, 1, "Cambiado", -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(upd, 2, sqlite3_last_insert_rowid(db));
    sqlite3_step(upd);
    sqlite3_reset(upd);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(ins);
  sqlite3_finalize(upd);
}

void cursor_alta(benchmark::State &s) {
  db::Conexion &c = biblioteca().c;
  db::Tabla t(c, "LIBROS");
  t.setIndex("Registro");
  int n = 20000000;
  for (auto _ : s) {
    c.BeginTrans();
    t.AddNew();
    t.setCampo("NULI", ++n);
    t.setCampo("TITU", "Nuevo");
    t.Update();
    t.Edit();
    t.setCampo("TITU", "Cambiado");
    t.Update();
    c.Rollback();
  }
}

// The scan finds "río" in any letter case, accented or not. The raw one asks the
// engine's own GLOB with the same character classes, each case spelt out since
// GLOB knows no case; both must count the same rows.
constexpr const char *kPatronLike = "*r[iíÍ]o*";
constexpr const char *kPatronGlob = "*[rR][iIíÍ][oO]*";

int contarGlob(sqlite3 *h) {
  sqlite3_stmt *st;
  sqlite3_prepare_v2(h, "SELECT count(*) FROM LIBROS WHERE TITU GLOB ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, kPatronGlob, -1, SQLITE_STATIC);
  sqlite3_step(st);
  const int n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

int contarLike(db::Conexion &c) {
  return c
      .escalar("SELECT count(*) FROM LIBROS WHERE TITU LIKE ?", {QString::fromUtf8(kPatronLike)})
      .toInt();
}

void raw_scan(benchmark::State &s) {
  sqlite3 *h = biblioteca().c.nativa();
  for (auto _ : s)
    benchmark::DoNotOptimize(contarGlob(h));
}

void cursor_scan(benchmark::State &s) {
  db::Conexion &c = biblioteca().c;
  if (contarLike(c) != contarGlob(c.nativa()))
    s.SkipWithError("LIKE y GLOB no cuentan las mismas filas");
  for (auto _ : s)
    benchmark::DoNotOptimize(contarLike(c));
}

} // namespace

BENCHMARK(raw_seek);
BENCHMARK(cursor_seek);
BENCHMARK(raw_movenext);
BENCHMARK(cursor_movenext);
BENCHMARK(raw_alta);
BENCHMARK(cursor_alta);
BENCHMARK(raw_scan)->Unit(benchmark::kMillisecond);
BENCHMARK(cursor_scan)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a SQLite directo (objetivo: seek, move, alta <= 1.5; scan <= 2):",
              {{"cursor_seek", "raw_seek"},
               {"cursor_movenext", "raw_movenext"},
               {"cursor_alta", "raw_alta"},
               {"cursor_scan", "raw_scan"}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
