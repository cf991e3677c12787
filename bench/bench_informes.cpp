// The report engine and the documents export, each against the shortest way
// to the same result, on a generated library of 100,000 documents:
// - a 10,000-row list laid out and written to PDF, against a bare QPdfWriter
//   drawing the same strings at the same places on the same pages (the limit
//   of the writer the report uses);
// - the 100,000 documents exported, against a raw query with the same joins
//   writing the same rows and columns to a file in the same encoding.
// Each is reported with its time per row and its ratio to its baseline.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/informes/informe.h"
#include "platform/informes/pintor.h"
#include "platform/texto/cp1252.h"
#include "shared/exportar.h"

#include "biblioteca.h"
#include "cocientes.h"
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int kLista = 10000;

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

using banco::kDocumentos;

struct Biblioteca {
  Aplicacion &app = banco::biblioteca().app;
  Biblioteca() {
    QFile f(app.ruta("lista.rpt"));
    f.open(QIODevice::WriteOnly);
    f.write(kPlantilla);
  }
};

Biblioteca &biblioteca() {
  static Biblioteca b;
  return b;
}

void porFila(benchmark::State &s, int filas) {
  s.SetItemsProcessed(int64_t(s.iterations()) * filas);
  s.counters["por_fila"] = benchmark::Counter(filas, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

informes::Peticion peticionLista() {
  informes::Peticion p;
  p.plantilla = biblioteca().app.ruta("lista.rpt");
  p.hoy = QDate(2024, 3, 10);
  return p;
}

// The strings of the list as the layout placed them, page by page, each with
// its font and its place in points.
struct Trazo {
  QFont fuente;
  QPointF punto;
  QString texto;
};

QList<QList<Trazo>> trazosDeLaLista(QPageLayout &pagina) {
  const informes::Documento d = informes::generar(biblioteca().app.conexion(), peticionLista());
  pagina = informes::disposicion(d);
  const double k = 600 / 25.4;
  QList<QList<Trazo>> paginas;
  for (const informes::Pagina &p : d.paginas) {
    QList<Trazo> t;
    for (const informes::ElementoPagina &e : p.elementos)
      if (e.tipo == informes::ElementoPagina::Tipo::Texto)
        t.append({informes::fuenteQt(e.fuente), QPointF(e.caja.left() * k, e.caja.bottom() * k),
                  e.texto});
    paginas.append(t);
  }
  return paginas;
}

void raw_lista(benchmark::State &s) {
  QPageLayout pagina;
  const QList<QList<Trazo>> paginas = trazosDeLaLista(pagina);
  const QString pdf = biblioteca().app.ruta("directo.pdf");
  for (auto _ : s) {
    QPdfWriter w(pdf);
    w.setResolution(600);
    w.setPageLayout(pagina);
    QPainter p(&w);
    for (qsizetype i = 0; i < paginas.size(); ++i) {
      if (i > 0)
        w.newPage();
      for (const Trazo &t : paginas[i]) {
        p.setFont(t.fuente);
        p.drawText(t.punto, t.texto);
      }
    }
  }
  s.counters["paginas"] = double(paginas.size());
  porFila(s, kLista);
}

void informe_lista(benchmark::State &s) {
  Biblioteca &b = biblioteca();
  const informes::Peticion p = peticionLista();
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
  const informes::Peticion p = peticionLista();
  for (auto _ : s)
    benchmark::DoNotOptimize(informes::generar(b.app.conexion(), p).numPaginas());
  porFila(s, kLista);
}

// The export's statement and its references join, run raw; each row's columns
// as the engine gives their text, joined by tabs, in Windows-1252, CR LF.
int exportarDirecto(sqlite3 *db, const QString &ruta) {
  QHash<qint64, QByteArray> referencias;
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db,
                     "SELECT C.NULI, R.REFE FROM CL_REFE AS C JOIN REFERENC AS R ON R.NURE = "
                     "C.NURE WHERE C.NULI IN (SELECT NULI FROM LIBROS) ORDER BY C.NULI, C.rowid",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    QByteArray &r = referencias[sqlite3_column_int64(st, 0)];
    if (!r.isEmpty())
      r += ", ";
    r += reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(
      db,
      "SELECT LIBROS.NULI, LIBROS.TITU, LIBROS.TIT1, LIBROS.AUTO, LIBROS.AUT1, LIBROS.NUCO, "
      "LIBROS.SIGL, LIBROS.LETI, LIBROS.CIUD, LIBROS.ANOP, LIBROS.EDIT, LIBROS.EDIC, LIBROS.PAGI, "
      "LIBROS.VOLU, LIBROS.TAMA, LIBROS.ISBN, LIBROS.UBIC, LIBROS.COLE, LIBROS.OBSE, LIBROS.VALO, "
      "LIBROS.SOLI, LIBROS.NOTA, LIBROS.TORI, LIBROS.TRAD, LIBROS.AUT2"
      ", (SELECT x.NOMB FROM IDIOMAS AS x WHERE x.NUID = LIBROS.IDIO ORDER BY x.rowid LIMIT 1)"
      ", (SELECT x.NOMB FROM FORMATOS AS x WHERE x.NUFO = LIBROS.FORM ORDER BY x.rowid LIMIT 1)"
      ", (SELECT x.NOMB FROM CALIFICACION AS x WHERE x.NUCA = LIBROS.PUBL ORDER BY x.rowid LIMIT 1)"
      ", (SELECT x.NOMB FROM GENECINE AS x WHERE x.NUGE = LIBROS.GENE ORDER BY x.rowid LIMIT 1)"
      ", LIBROS.ADAP, LIBROS.TIPO, LIBROS.FOTO FROM LIBROS",
      -1, &st, nullptr);
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  int filas = 0;
  QByteArray buffer;
  const int n = sqlite3_column_count(st);
  for (; sqlite3_step(st) == SQLITE_ROW; ++filas) {
    QString linea;
    for (int k = 0; k < n; ++k) {
      if (k > 0)
        linea += QLatin1Char('\t');
      linea += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, k)));
    }
    linea += QLatin1Char('\t') + QString::fromUtf8(referencias.value(sqlite3_column_int64(st, 0)));
    buffer += texto::aCp1252(linea);
    buffer += "\r\n";
    if (buffer.size() > (1 << 20)) {
      f.write(buffer);
      buffer.clear();
    }
  }
  f.write(buffer);
  sqlite3_finalize(st);
  return filas;
}

void raw_exportacion(benchmark::State &s) {
  sqlite3 *db = biblioteca().app.conexion().nativa();
  const QString ruta = biblioteca().app.ruta("directo.xls");
  int filas = 0;
  for (auto _ : s)
    filas = exportarDirecto(db, ruta);
  if (filas != kDocumentos)
    s.SkipWithError("la lectura directa no escribió todos los documentos");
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

BENCHMARK(raw_lista)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(informe_lista)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(informe_lista_sin_pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(raw_exportacion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(exportacion)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente al camino más corto al mismo resultado (objetivo: lista <= 1.3):",
              {{"informe_lista", "raw_lista", kLista, 1.3, ""},
               {"exportacion", "raw_exportacion", kDocumentos, 0, ""}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
