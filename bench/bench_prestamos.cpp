// A loan and a return of the loan desk against raw prepared SQLite statements
// doing the same reads and writes in one transaction, on the generated
// library with 5,000 current loans and 1,000 reservations. The return runs in
// sanction mode, so that it also writes the member's sanction date. Before the
// runs, the query plans of the statements the two saves use are printed and
// any full scan of ALUMNOS, ARCHPRES or SOCIOS is reported. Each pair runs
// twice: with commits that do not wait for the disk (the work compared alone)
// and with the disk sync on, as users run it.
#include "biblioteca.h"
#include "circulation/prestamos.h"
#include "cocientes.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kVeces = 2000;
// Free documents, one range for ours and one for the raw statements.
constexpr int kNuestros = 10001, kDirectos = 30001;

Aplicacion &app() {
  return banco::bibliotecaConPrestamos().app;
}
int socio(int i) {
  return (i * 31) % banco::kSocios + 1;
}

// The run's documents: each run (0 without the disk's sync, 1 with it) has
// a range of its own, for ours and for the raw statements.
int documento(const benchmark::State &s, int base, int i) {
  return base + int(s.range(0)) * kVeces + i;
}

// The disk's sync at each commit is the same for both sides and, on a shared
// machine, varies far more than the work compared; run 0 leaves it out.
void sincronia(const benchmark::State &s) {
  app().conexion().Execute(s.range(0) ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
}

void prepararAjustes(const QDate &hoy) {
  app().ajustes.DiasPrestamo = 15;
  app().ajustes.MultaEnDinero = "N";
  app().ajustes.MultaDiaria = 1;
  app().ajustes.EsColegio = "N";
  app().fijarHoy([hoy] { return hoy; });
}

sqlite3_stmt *preparar(const char *sql) {
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(app().conexion().nativa(), sql, -1, &st, nullptr);
  return st;
}

void ejecutar(const char *sql) {
  sqlite3_exec(app().conexion().nativa(), sql, nullptr, nullptr, nullptr);
}

void ours_prestar(benchmark::State &s) {
  prepararAjustes(QDate(2024, 4, 10));
  sincronia(s);
  int i = 0;
  for (auto _ : s) {
    const Resultado r =
        circulacion::prestar(app(), circulacion::vistoLibre(documento(s, kNuestros, i), socio(i)),
                             QDate(2024, 4, 25), QString(""));
    if (!r.hecho())
      s.SkipWithError("préstamo rehusado");
    ++i;
  }
}

void raw_prestar(benchmark::State &s) {
  sincronia(s);
  sqlite3_stmt *busca = preparar("SELECT 1 FROM ALUMNOS WHERE NULI = ?");
  sqlite3_stmt *alta =
      preparar("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)");
  int i = 0;
  for (auto _ : s) {
    ejecutar("BEGIN IMMEDIATE");
    sqlite3_bind_int(busca, 1, documento(s, kDirectos, i));
    const bool prestado = sqlite3_step(busca) == SQLITE_ROW;
    sqlite3_reset(busca);
    if (!prestado) {
      sqlite3_bind_int(alta, 1, socio(i));
      sqlite3_bind_int(alta, 2, documento(s, kDirectos, i));
      sqlite3_bind_text(alta, 3, "2024-04-10", -1, SQLITE_STATIC);
      sqlite3_bind_text(alta, 4, "2024-04-25", -1, SQLITE_STATIC);
      sqlite3_bind_text(alta, 5, "", -1, SQLITE_STATIC);
      sqlite3_step(alta);
      sqlite3_reset(alta);
    }
    ejecutar("COMMIT");
    ++i;
  }
  sqlite3_finalize(busca);
  sqlite3_finalize(alta);
}

// Returns what the lending runs left, six days late.
void ours_devolver(benchmark::State &s) {
  prepararAjustes(QDate(2024, 5, 1));
  sincronia(s);
  int i = 0;
  for (auto _ : s) {
    // As the return window does: the loan read where it is shown, then returned.
    db::Conexion &c = app().conexion();
    const auto p = circulacion::prestamoDe(c, documento(s, kNuestros, i));
    if (!p || !circulacion::devolver(app(), circulacion::vistoPrestamo(c, *p)).hecho())
      s.SkipWithError("devolución rehusada");
    ++i;
  }
}

void raw_devolver(benchmark::State &s) {
  sincronia(s);
  sqlite3_stmt *prestamo =
      preparar("SELECT NULI, NUSO, FEPE, FEDE, CURS FROM ALUMNOS WHERE NULI = ?");
  sqlite3_stmt *sancion = preparar("SELECT coalesce(SANC, '') FROM SOCIOS WHERE NUSO = ?");
  sqlite3_stmt *sancionar = preparar("UPDATE SOCIOS SET SANC = ? WHERE NUSO = ?");
  sqlite3_stmt *historial =
      preparar("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, ?, ?, ?)");
  sqlite3_stmt *baja = preparar("DELETE FROM ALUMNOS WHERE NULI = ?");
  int i = 0;
  for (auto _ : s) {
    const int nuli = documento(s, kDirectos, i);
    ejecutar("BEGIN IMMEDIATE");
    sqlite3_bind_int(prestamo, 1, nuli);
    if (sqlite3_step(prestamo) == SQLITE_ROW) {
      const int nuso = sqlite3_column_int(prestamo, 1);
      const QByteArray fepe(reinterpret_cast<const char *>(sqlite3_column_text(prestamo, 2)));
      const QDate fede = QDate::fromString(
          QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(prestamo, 3))),
          Qt::ISODate);
      const QDate hoy(2024, 5, 1);
      sqlite3_bind_int(sancion, 1, nuso);
      sqlite3_step(sancion);
      const QByteArray nueva = hoy.addDays(fede.daysTo(hoy)).toString(Qt::ISODate).toUtf8();
      sqlite3_reset(sancion);
      sqlite3_bind_text(sancionar, 1, nueva.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(sancionar, 2, nuso);
      sqlite3_step(sancionar);
      sqlite3_reset(sancionar);
      sqlite3_bind_int(historial, 1, nuli);
      sqlite3_bind_int(historial, 2, nuso);
      sqlite3_bind_text(historial, 3, "", -1, SQLITE_STATIC);
      sqlite3_bind_text(historial, 4, fepe.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(historial, 5, "2024-05-01", -1, SQLITE_STATIC);
      sqlite3_step(historial);
      sqlite3_reset(historial);
      sqlite3_bind_int(baja, 1, nuli);
      sqlite3_step(baja);
      sqlite3_reset(baja);
    }
    sqlite3_reset(prestamo);
    ejecutar("COMMIT");
    ++i;
  }
  for (sqlite3_stmt *st : {prestamo, sancion, sancionar, historial, baja})
    sqlite3_finalize(st);
}

// The plans of the statements a loan and a return run.
void planes() {
  const char *sentencias[] = {
      "SELECT 1 FROM ALUMNOS WHERE NULI = 1",
      "SELECT NULI, NUSO, FEPE, FEDE, CURS FROM ALUMNOS WHERE NULI = 1",
      "SELECT NUSO, SANC FROM SOCIOS WHERE NUSO = 1",
      "UPDATE SOCIOS SET SANC = '2024-05-01' WHERE NUSO = 1",
      "DELETE FROM ALUMNOS WHERE NULI = 1",
      "SELECT count(*) FROM ALUMNOS WHERE NUSO = 1",
      "SELECT 1 FROM RESERVAS WHERE NULI = 1",
      // In brackets: one statement written on two lines, not two.
      ("DELETE FROM RESERVAS WHERE rowid = (SELECT rowid FROM RESERVAS WHERE NULI = 1 AND NUSO = "
       "1 ORDER BY rowid LIMIT 1)"),
  };
  bool completo = false;
  std::printf("Planes de consulta:\n");
  for (const char *sql : sentencias) {
    std::printf("  %s\n", sql);
    for (const QVariantList &f :
         app().conexion().consulta(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).todas()) {
      const QString paso = f.value(3).toString();
      std::printf("    %s\n", paso.toUtf8().constData());
      for (const char *t : {"ALUMNOS", "ARCHPRES", "SOCIOS"})
        if (paso.startsWith("SCAN TABLE " + QString(t)) && !paso.contains("USING"))
          completo = true;
    }
  }
  std::printf("%s\n\n", completo ? "HAY RECORRIDOS COMPLETOS"
                                 : "Sin recorridos completos de "
                                   "ALUMNOS, ARCHPRES ni SOCIOS");
}

} // namespace

BENCHMARK(ours_prestar)->Arg(0)->Iterations(kVeces);
BENCHMARK(raw_prestar)->Arg(0)->Iterations(kVeces);
BENCHMARK(ours_devolver)->Arg(0)->Iterations(kVeces);
BENCHMARK(raw_devolver)->Arg(0)->Iterations(kVeces);
BENCHMARK(ours_prestar)->Arg(1)->Iterations(kVeces);
BENCHMARK(raw_prestar)->Arg(1)->Iterations(kVeces);
BENCHMARK(ours_devolver)->Arg(1)->Iterations(kVeces);
BENCHMARK(raw_devolver)->Arg(1)->Iterations(kVeces);

int main(int argc, char **argv) {
  QCoreApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  planes();
  Cocientes r("Cociente frente a SQLite directo, sin y con la espera del disco (objetivo: <= 1.5):",
              {{"ours_prestar/0", "raw_prestar/0", 0, 1.5, "prestar"},
               {"ours_devolver/0", "raw_devolver/0", 0, 1.5, "devolver"},
               {"ours_prestar/1", "raw_prestar/1", 0, 1.5, "prestar_disco"},
               {"ours_devolver/1", "raw_devolver/1", 0, 1.5, "devolver_disco"}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
