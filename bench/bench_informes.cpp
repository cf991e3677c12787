// The report engine and the documents export against raw SQLite statements
// that read the same rows, on a generated library of 100,000 documents: a
// 10,000-row list laid out and written to PDF, and the 100,000 documents
// exported. Each is reported with its time per row and its ratio to the raw
// read.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/informes/informe.h"
#include "platform/informes/pintor.h"
#include "shared/exportar.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "cocientes.h"

#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int kDocumentos = 100000, kLista = 10000;

const char *kPlantilla = R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} <= 10000
orden = +{LIBROS.NULI}
[formulas]
centro = 'Biblioteca de prueba'
[encabezado]
texto negrita : {@centro}
texto derecha junto : {#fecha}
raya
[columnas]
columna 10 derecha : Nº Reg. | {LIBROS.NULI}
columna 14 : CDU | {LIBROS.NUCO}
columna 30 : Autor | {LIBROS.AUTO}
columna 46 : Título | {LIBROS.TITU}
[pie]
texto centro : {#pagina} / {#paginas}
)";

struct Biblioteca {
  QTemporaryDir dir, casa;
  Aplicacion app{dir.path()};
  Biblioteca() {
    qputenv("HOME", casa.path().toUtf8());
    app.fijarMensajes(Mensajes::integrada());
    app.ajustes = Ajustes::porDefecto(1);
    app.instalacion = Instalacion::crear(dir.path());
    db::Conexion &c = app.conexion();
    c.abrir(app.ruta(archivos::kPrincipal), app.instalacion.claves.principal,
            app.ruta(archivos::kUsuarios), app.instalacion.claves.usuarios);
    datos::migrar(c);
    datos::cargarDatosIniciales(c);
    const QStringList palabras{"casa",  "árbol",  "niño", "canción", "río", "espíritus", "mar",
                               "noche", "camión", "León", "ÁGUILA",  "sol", "luna",      "pájaro"};
    const QStringList autores{"García Lorca, Federico", "Machado, Antonio", "Pérez Galdós, Benito",
                              "Cervantes Saavedra, Miguel de", "Bécquer, Gustavo Adolfo"};
    std::mt19937 g(7);
    c.BeginTrans();
    for (int r = 1; r <= 200; ++r)
      c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?, ?)",
                {r, QStringLiteral("Materia %1").arg(r)});
    for (int i = 1; i <= kDocumentos; ++i) {
      const QString t = palabras[g() % palabras.size()] + ' ' + palabras[g() % palabras.size()] +
                        ' ' + palabras[g() % palabras.size()] + ' ' + QString::number(i);
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO, EDIT, CIUD, ANOP, SOLI, IDIO, "
                "FORM, PUBL, "
                "GENE, ADAP) VALUES (?, ?, ?, ?, ?, 'Cátedra', 'Madrid', '2005', ?, 501, 501, 501, "
                "501, 'N')",
                {i, int(g() % 3), t, autores[g() % autores.size()],
                 QStringLiteral("82-%1").arg(g() % 100),
                 QDate(2000, 1, 1).addDays(i % 9000).toString("yyyy-MM-dd")});
      for (int k = 0; k < int(g() % 3); ++k)
        c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (?, ?)", {i, int(g() % 200) + 1});
    }
    c.CommitTrans();
    QFile f(app.ruta("lista.rpt"));
    f.open(QIODevice::WriteOnly);
    f.write(kPlantilla);
  }
};

Biblioteca &biblioteca() {
  static Biblioteca b;
  return b;
}

// Reads every column of every row a statement returns, as our layers do.
void leer(sqlite3 *db, const char *sql) {
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    QVariantList fila;
    for (int k = 0; k < sqlite3_column_count(st); ++k)
      fila << db::columna(st, k);
    benchmark::DoNotOptimize(fila);
  }
  sqlite3_finalize(st);
}

void porFila(benchmark::State &s, int filas) {
  s.SetItemsProcessed(int64_t(s.iterations()) * filas);
  s.counters["por_fila"] = benchmark::Counter(filas, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void raw_lista(benchmark::State &s) {
  sqlite3 *db = biblioteca().app.conexion().nativa();
  for (auto _ : s)
    leer(db, "SELECT NULI, NUCO, AUTO, TITU FROM LIBROS WHERE NULI <= 10000 ORDER BY NULI");
  porFila(s, kLista);
}

void informe_lista(benchmark::State &s) {
  Biblioteca &b = biblioteca();
  informes::Peticion p;
  p.plantilla = b.app.ruta("lista.rpt");
  p.hoy = QDate(2024, 3, 10);
  const QString pdf = b.app.ruta("lista.pdf");
  int paginas = 0;
  for (auto _ : s) {
    const informes::Documento d = informes::generar(b.app.conexion(), p);
    informes::guardarPdf(d, pdf);
    paginas = d.numPaginas();
  }
  s.counters["paginas"] = paginas;
  porFila(s, kLista);
}

// The same list laid out but not written: how the time splits between the
// layout and the PDF.
void informe_lista_sin_pdf(benchmark::State &s) {
  Biblioteca &b = biblioteca();
  informes::Peticion p;
  p.plantilla = b.app.ruta("lista.rpt");
  p.hoy = QDate(2024, 3, 10);
  for (auto _ : s)
    benchmark::DoNotOptimize(informes::generar(b.app.conexion(), p).numPaginas());
  porFila(s, kLista);
}

void raw_exportacion(benchmark::State &s) {
  sqlite3 *db = biblioteca().app.conexion().nativa();
  for (auto _ : s)
    leer(db, "SELECT * FROM LIBROS");
  porFila(s, kDocumentos);
}

void exportacion(benchmark::State &s) {
  Biblioteca &b = biblioteca();
  int filas = 0;
  for (auto _ : s)
    filas = ExportarLibrosExcel(b.app, {});
  if (filas != kDocumentos)
    s.SkipWithError("la exportación no escribió todos los documentos");
  porFila(s, kDocumentos);
}

} // namespace

BENCHMARK(raw_lista)->Unit(benchmark::kMillisecond);
BENCHMARK(informe_lista)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(informe_lista_sin_pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(raw_exportacion)->Unit(benchmark::kMillisecond);
BENCHMARK(exportacion)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a la lectura directa de las mismas filas:",
              {{"informe_lista", "raw_lista", kLista}, {"exportacion", "raw_exportacion", kDocumentos}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
