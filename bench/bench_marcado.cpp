// Marking for printing over the generated library of 100,000 documents, as
// the marking window's Aceptar runs it (one transaction each), against raw
// SQLite statements changing the same rows: an author range in the library's
// text order, a registration-number range, and the whole catalogue of one
// type (marks cleared, then set).
#include "biblioteca.h"
#include "cocientes.h"

#include "printing/marcado.h"

#include <QApplication>
#include <array>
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

// What a run left marked: how many rows, and which (the sum of their
// numbers), beside the count the run gave.
std::map<std::string, std::array<qint64, 3>> lado[2];

void anotar(benchmark::State &s, int cual, const std::string &caso, int filas) {
  const QVariantList m = banco::biblioteca()
                             .app.conexion()
                             .consulta("SELECT count(*), total(NULI) FROM LIBROS WHERE FICH <> 0")
                             .todas()
                             .value(0);
  lado[cual][caso] = {filas, m.value(0).toLongLong(), qint64(m.value(1).toDouble())};
  s.counters["filas"] = filas;
  if (lado[0].count(caso) && lado[1].count(caso) && lado[0][caso] != lado[1][caso])
    diferencia(s, caso + ": el programa y SQLite directo no marcan las mismas filas");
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
  anotar(s, 0, "autor", filas);
}
void crudo_autor(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = crudo("UPDATE LIBROS SET FICH = -1 WHERE AUTO BETWEEN 'b' AND 'g'");
  }
  anotar(s, 1, "autor", filas);
}

void nuestro_registro(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = nuestro(rango(13, "20000", "60000"));
  }
  anotar(s, 0, "registro", filas);
}
void crudo_registro(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = crudo("UPDATE LIBROS SET FICH = -1 WHERE NULI BETWEEN 20000 AND 60000");
  }
  anotar(s, 1, "registro", filas);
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
  anotar(s, 0, "tipo", filas);
}
void crudo_tipo(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s) {
    sinMarcas(s);
    filas = crudo("UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0; "
                  "UPDATE LIBROS SET FICH = -1 WHERE TIPO = 2");
  }
  anotar(s, 1, "tipo", filas);
}

} // namespace

[[maybe_unused]] const int kAutor =
    intercalar("crudo_autor", crudo_autor, "nuestro_autor", nuestro_autor, kRondas, 3);
[[maybe_unused]] const int kRegistro =
    intercalar("crudo_registro", crudo_registro, "nuestro_registro", nuestro_registro, kRondas, 3);
[[maybe_unused]] const int kTipo =
    intercalar("crudo_tipo", crudo_tipo, "nuestro_tipo", nuestro_tipo, kRondas, 3);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  banco::biblioteca().app.AbrirBasesDatos();
  Cocientes r("Cociente frente a SQLite directo (objetivo: <= 2):",
              {{"nuestro_autor", "crudo_autor", 0, 2},
               {"nuestro_registro", "crudo_registro", 0, 2},
               {"nuestro_tipo", "crudo_tipo", 0, 2}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
