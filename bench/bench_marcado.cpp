// Marking for printing over the generated library of 100,000 documents, as
// the marking window's Aceptar runs it (one transaction each), against raw
// SQLite statements changing the same rows: an author range in the library's
// text order, a registration-number range, and the whole catalogue of one
// type (marks cleared, then set).
#include "biblioteca.h"
#include "cocientes.h"

#include "printing/marcado.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Every run of either side starts from the same marks: none.
void sinMarcas(benchmark::State &s) {
  s.PauseTiming();
  banco::biblioteca().app.conexion().Execute(
      QStringLiteral("UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0"));
  s.ResumeTiming();
}

int crudo(const char *sql) {
  sqlite3 *db = banco::biblioteca().app.conexion().nativa();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  const int n = sqlite3_changes(db);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return n;
}

int nuestro(const marcado::Peticion &p) {
  return marcado::aplicar(banco::biblioteca().app, p);
}

marcado::Peticion rango(int campo, const char *inicio, const char *fin) {
  marcado::Peticion p;
  p.campo = campo;
  p.inicio = QString::fromUtf8(inicio);
  p.fin = QString::fromUtf8(fin);
  return p;
}

void nuestro_autor(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = nuestro(rango(0, "b", "g"));
  }
  s.counters["filas"] = filas;
}
void crudo_autor(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = crudo("UPDATE LIBROS SET FICH = -1 WHERE AUTO BETWEEN 'b' AND 'g'");
  }
  s.counters["filas"] = filas;
}

void nuestro_registro(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = nuestro(rango(13, "20000", "60000"));
  }
  s.counters["filas"] = filas;
}
void crudo_registro(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = crudo("UPDATE LIBROS SET FICH = -1 WHERE NULI BETWEEN 20000 AND 60000");
  }
  s.counters["filas"] = filas;
}

void nuestro_tipo(benchmark::State &s) {
  marcado::Peticion p;
  p.todo = true;
  p.tipo = 2;
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = nuestro(p);
  }
  s.counters["filas"] = filas;
}
void crudo_tipo(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = crudo("UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0; "
                  "UPDATE LIBROS SET FICH = -1 WHERE TIPO = 2");
  }
  s.counters["filas"] = filas;
}

} // namespace

PAR_INTERCALADO(crudo_autor, nuestro_autor);
PAR_INTERCALADO(crudo_registro, nuestro_registro);
PAR_INTERCALADO(crudo_tipo, nuestro_tipo);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  banco::biblioteca().app.AbrirBasesDatos();
  Cocientes r("Cociente frente a SQLite directo (objetivo: <= 2):",
              {{"nuestro_autor", "crudo_autor"},
               {"nuestro_registro", "crudo_registro"},
               {"nuestro_tipo", "crudo_tipo"}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
