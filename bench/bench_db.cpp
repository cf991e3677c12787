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

// What each side read or wrote, by benchmark: both must give the same.
std::map<std::string, qint64> lado[2];

void comparar(benchmark::State &s, const std::string &que) {
  if (lado[0].count(que) && lado[1].count(que) && lado[0][que] != lado[1][que])
    diferencia(s, que + ": el cursor y SQLite directo no leen ni escriben lo mismo");
}

void raw_seek(benchmark::State &s) {
  sqlite3 *db = biblioteca().c.nativa();
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT rowid, * FROM LIBROS WHERE NULI = ?1 ORDER BY NULI, rowid LIMIT 1",
                     -1, &st, nullptr);
  int i = 0;
  qint64 suma = 0;
  for (auto _ : s) {
    sqlite3_bind_int(st, 1, clave(++i));
    sqlite3_step(st);
    QVariantList fila;
    for (int k = 0; k < sqlite3_column_count(st); ++k)
      fila << db::columna(st, k);
    suma += fila.value(1).toLongLong() + fila.value(3).toString().size();
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  lado[1]["seek"] = suma;
  comparar(s, "seek");
}

void cursor_seek(benchmark::State &s) {
  db::Tabla t(biblioteca().c, "LIBROS");
  t.setIndex("Registro");
  int i = 0;
  qint64 suma = 0;
  for (auto _ : s) {
    t.Seek("=", clave(++i));
    suma += t.campo("NULI").toLongLong() + t.campo("TITU").toString().size();
  }
  lado[0]["seek"] = suma;
  comparar(s, "seek");
}

void raw_movenext(benchmark::State &s) {
  sqlite3 *db = biblioteca().c.nativa();
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT rowid, * FROM LIBROS WHERE NULI > ?1 ORDER BY NULI, rowid LIMIT 1",
                     -1, &st, nullptr);
  // From the first row, as the cursor starts on it; past the last row, the
  // cursor starts over on the first.
  int n = 1;
  qint64 suma = 0;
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
    suma += n;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  lado[1]["movenext"] = suma;
  comparar(s, "movenext");
}

void cursor_movenext(benchmark::State &s) {
  db::Tabla t(biblioteca().c, "LIBROS");
  t.setIndex("Registro");
  t.MoveFirst();
  qint64 suma = 0;
  for (auto _ : s) {
    t.MoveNext();
    if (t.Eof())
      t.MoveFirst();
    suma += t.campo("NULI").toLongLong();
  }
  lado[0]["movenext"] = suma;
  comparar(s, "movenext");
}

// The documents a run of the add wrote from `desde` on, as it left them;
// removed then, so that every run starts from the same catalogue.
qint64 altas(int desde) {
  db::Conexion &c = biblioteca().c;
  const qint64 n = c.escalar("SELECT count(*) FROM LIBROS WHERE NULI > ? AND NULI < ? + 10000000 "
                             "AND TITU = 'Cambiado'",
                             {desde, desde})
                       .toLongLong();
  c.Execute("DELETE FROM LIBROS WHERE NULI > ? AND NULI < ? + 10000000", {desde, desde});
  return n;
}

// Each add is committed on both sides, with the disk's sync as users run it.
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
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(ins);
  sqlite3_finalize(upd);
  lado[1]["alta"] = altas(10000000);
  comparar(s, "alta");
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
    c.CommitTrans();
  }
  lado[0]["alta"] = altas(20000000);
  comparar(s, "alta");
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
    diferencia(s, "scan: LIKE y GLOB no cuentan las mismas filas");
  for (auto _ : s)
    benchmark::DoNotOptimize(contarLike(c));
}

} // namespace

[[maybe_unused]] const int kSeek =
    intercalar("raw_seek", raw_seek, "cursor_seek", cursor_seek, kRondas, 5000);
[[maybe_unused]] const int kMove =
    intercalar("raw_movenext", raw_movenext, "cursor_movenext", cursor_movenext, kRondas, 5000);
[[maybe_unused]] const int kAlta =
    intercalar("raw_alta", raw_alta, "cursor_alta", cursor_alta, kRondas, 50);
[[maybe_unused]] const int kScan = intercalar("raw_scan", raw_scan, "cursor_scan", cursor_scan);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a SQLite directo (objetivo: seek, move, alta <= 1.5; scan <= 2):",
              {{"cursor_seek", "raw_seek", 0, 1.5},
               {"cursor_movenext", "raw_movenext", 0, 1.5},
               {"cursor_alta", "raw_alta", 0, 1.5},
               {"cursor_scan", "raw_scan", 0, 2}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
