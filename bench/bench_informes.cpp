// The report engine and the documents export, each against the shortest way
// to the same result, on a generated library of 100,000 documents:
// - the register book and the catalogue listing of every document written to
//   PDF, against the same rows read raw with the program's statement and a
//   bare QPdfWriter drawing the same strings and lines at the same places on
//   the same pages (the limit of the writer the report uses), in time and in
//   peak memory;
// - the 100,000 documents exported, against a raw query with the same joins
//   writing the byte-identical file (compared after the run).
// Each is reported with its time per row and its ratio to its baseline.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/informes/consulta_informe.h"
#include "platform/informes/informe.h"
#include "platform/informes/maquetador.h"
#include "platform/informes/pintor.h"
#include "platform/informes/plantilla.h"
#include "platform/texto/cp1252.h"
#include "shared/exportar.h"

#include "biblioteca.h"
#include "cocientes.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cmath>
#include <malloc.h>
#include <map>
#include <random>
#include <sqlite3.h>

// The bytes the heap holds now, and their high-water mark (see PicoMemoria).
namespace vivo {
std::atomic<long long> ahora{0}, pico{0};
} // namespace vivo

namespace {

using banco::kDocumentos;

// The register book and the catalogue listing of every document, from the
// templates the program ships, with the formulas their windows give; and the
// catalogue listing of the first tenth of the documents under a heading that
// holds a word of 4,000 letters pasted into its range, which takes most of
// each page (every page lays out and draws it).
struct Listado {
  const char *nombre, *plantilla;
  QStringList formulas;
  int documentos = kDocumentos;
};

const Listado kRegistro{
    "registro", "registro.rpt", {"xcol92='Biblioteca de prueba'", "cabecera='Libro de Registro'"}};
const Listado kCatalogo{
    "catalogo", "lautor.rpt", {"centro='Biblioteca de prueba'", "cabecera='Nº Reg.: 1 a 100000'"}};
const Listado kCatalogoPalabra{"catalogo_palabra",
                               "lautor.rpt",
                               {"centro='Biblioteca de prueba'",
                                QStringLiteral("cabecera='Autor: %1 a Z'")
                                    .arg(QStringLiteral("Supercalifragilístico").repeated(190))},
                               kDocumentos / 10};

struct Biblioteca {
  Aplicacion &app = banco::biblioteca().app;
  Biblioteca() {
    for (const char *n : {kRegistro.plantilla, kCatalogo.plantilla})
      QFile::copy(QDir(NORVI_CARPETA_PROGRAMA).filePath(n), app.ruta(n));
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

informes::Peticion peticion(const Listado &l) {
  informes::Peticion p;
  p.plantilla = biblioteca().app.ruta(l.plantilla);
  p.seleccion = QStringLiteral("{LIBROS.NULI} in 1 to %1").arg(l.documentos);
  p.formulas = l.formulas;
  p.hoy = QDate(2024, 3, 10);
  return p;
}

// The peak of the bytes the heap holds for a run, over what it held when the
// run began: every allocation of the process is counted as it is made and
// given back (see the allocator's functions at the end of this file). The
// growth of resident memory, which this bench measured before, depended on
// which freed pages the allocator had kept from earlier runs: the same code
// came out at 54.8/42.9 MiB in one run of the bench and 23.7/11.8 in the
// next. The bytes held do not.
class PicoMemoria {
public:
  PicoMemoria() : base_(vivo::ahora.load()) { vivo::pico = base_; }
  double mib() const { return double(vivo::pico.load() - base_) / (1 << 20); }

private:
  long long base_;
};

// What a listing puts on paper, as the layout placed it: each text with its
// font and the point of its baseline at the PDF's resolution, and each line.
struct Trazo {
  int fuente; // in Dibujo::fuentes; -1: a line from punto to fin
  QPointF punto, fin;
  QString texto;
};
struct Dibujo {
  QPageLayout pagina;
  QList<QFont> fuentes;
  QList<QList<Trazo>> paginas;
  // The statement the listing's rows come from, with its values.
  QString sql;
  QVariantList valores;
  qsizetype filas = 0;
};

Dibujo dibujo(const Listado &l) {
  const informes::Documento d = informes::generar(biblioteca().app.conexion(), peticion(l));
  Dibujo out;
  out.pagina = informes::disposicion(d);
  {
    const informes::Peticion pet = peticion(l);
    const informes::Plantilla p = informes::cargarPlantilla(pet.plantilla);
    informes::ConsultaInforme q(biblioteca().app.conexion(), p, pet);
    informes::Maquetador m(p, q); // registers the values the listing prints
    q.ejecutar();
    out.sql = q.sql();
    out.valores = q.valores();
    out.filas = q.filas().size();
  }
  QPdfWriter w(biblioteca().app.ruta("medidas.pdf"));
  w.setResolution(600);
  const double k = 600 / 25.4;
  QList<informes::Fuente> fuentes;
  QList<QFontMetricsF> medidas;
  for (const informes::Pagina &p : d.paginas) {
    QList<Trazo> t;
    for (const informes::ElementoPagina &e : p.elementos) {
      const QRectF r(e.caja.left() * k, e.caja.top() * k, e.caja.width() * k, e.caja.height() * k);
      if (e.tipo == informes::ElementoPagina::Tipo::Linea) {
        t.append({-1, r.topLeft(), r.bottomRight(), {}});
        continue;
      }
      if (e.tipo != informes::ElementoPagina::Tipo::Texto)
        continue;
      qsizetype f = fuentes.indexOf(e.fuente);
      if (f < 0) {
        f = fuentes.size();
        fuentes.append(e.fuente);
        out.fuentes.append(informes::fuenteQt(e.fuente));
        medidas.append(QFontMetricsF(out.fuentes.last(), &w));
      }
      const QFontMetricsF &m = medidas[f];
      double x = r.left();
      if (e.alineacion & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double ancho = m.horizontalAdvance(e.texto);
        x = (e.alineacion & Qt::AlignRight) ? r.right() - ancho
                                            : r.left() + (r.width() - ancho) / 2;
      }
      const double y = r.top() + (r.height() - (m.ascent() + m.descent())) / 2 + m.ascent();
      t.append({int(f), QPointF(x, y), {}, e.texto});
    }
    out.paginas.append(t);
  }
  return out;
}

// The listing's rows read raw, with the statement the program runs, and
// the same strings and lines drawn page by page with a bare QPdfWriter as the
// rows come: each page drawn once its share of the rows is read, and the rows
// let go with it, as a streaming writer would. Its time is the reading and
// the writing; its memory the writer's and a page's rows'. The places of the
// strings come from the program's layout, worked out before the runs.
std::map<std::string, int> paginasDe[2]; // the pages each side wrote, by listing

void directo(benchmark::State &s, const Listado &l) {
  static std::map<const Listado *, Dibujo> dibujos;
  if (!dibujos.count(&l))
    dibujos[&l] = dibujo(l);
  const Dibujo &d = dibujos[&l];
  const QString pdf = biblioteca().app.ruta(QStringLiteral("directo_%1.pdf").arg(l.nombre));
  // Whether the statement gave the program's rows.
  auto escribir = [&]() {
    sqlite3 *db = biblioteca().app.conexion().nativa();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = d.sql.toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    db::enlazar(db, st, d.valores);
    const int columnas = sqlite3_column_count(st);
    qsizetype leidas = 0;
    QPdfWriter w(pdf);
    w.setResolution(600);
    w.setPageLayout(d.pagina);
    QPainter p(&w);
    int actual = -1;
    const qsizetype paginas = d.paginas.size();
    for (qsizetype i = 0; i < paginas; ++i) {
      QList<QVariantList> filas;
      for (const qsizetype hasta = d.filas * (i + 1) / paginas; leidas < hasta; ++leidas) {
        if (sqlite3_step(st) != SQLITE_ROW)
          break;
        QVariantList f;
        f.reserve(columnas);
        for (int c = 0; c < columnas; ++c)
          f.append(db::columna(st, c));
        filas.append(std::move(f));
      }
      if (i > 0)
        w.newPage();
      for (const Trazo &t : d.paginas[i]) {
        if (t.fuente < 0) {
          p.drawLine(t.punto, t.fin);
          continue;
        }
        if (t.fuente != actual)
          p.setFont(d.fuentes[actual = t.fuente]);
        p.drawText(t.punto, t.texto);
      }
    }
    const bool todas = sqlite3_step(st) == SQLITE_DONE && leidas == d.filas;
    sqlite3_finalize(st);
    p.end();
    return todas;
  };
  double pico = 0;
  for (auto _ : s) {
    PicoMemoria m;
    if (!escribir())
      diferencia(s, std::string(l.nombre) + ": la consulta directa no da las filas del programa");
    pico = m.mib();
  }
  paginasDe[1][l.nombre] = int(d.paginas.size());
  s.counters["paginas"] = double(d.paginas.size());
  s.counters["pico_MiB"] = pico;
  porFila(s, l.documentos);
}

// The listing as the program writes it to a PDF file: laid out and painted
// page by page.
void programa(benchmark::State &s, const Listado &l) {
  const informes::Peticion p = peticion(l);
  const QString pdf = biblioteca().app.ruta(QStringLiteral("programa_%1.pdf").arg(l.nombre));
  int paginas = 0;
  auto escribir = [&]() {
    paginas = informes::generarPdf(biblioteca().app.conexion(), p, pdf).second;
  };
  double pico = 0;
  for (auto _ : s) {
    PicoMemoria m;
    escribir();
    pico = m.mib();
  }
  paginasDe[0][l.nombre] = paginas;
  s.counters["paginas"] = paginas;
  s.counters["pico_MiB"] = pico;
  porFila(s, l.documentos);
}

// After the rounds: both files hold the same pages with the same texts, as a
// PDF reader extracts them.
QByteArray textoPdf(const QString &ruta) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
  if (!p.waitForFinished(600000) || p.exitCode() != 0)
    return {};
  return p.readAllStandardOutput();
}

void iguales(benchmark::State &s, const Listado &l) {
  for (auto _ : s)
    benchmark::DoNotOptimize(l);
  const std::string n = l.nombre;
  if (paginasDe[0][n] != paginasDe[1][n] || paginasDe[0][n] == 0)
    diferencia(s, n + ": el programa y el escritor directo no escriben las mismas páginas");
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
    std::printf("%s: sin pdftotext no se comparan los textos de los dos PDF\n", n.c_str());
    return;
  }
  const QByteArray a =
      textoPdf(biblioteca().app.ruta(QStringLiteral("programa_%1.pdf").arg(l.nombre)));
  const QByteArray b =
      textoPdf(biblioteca().app.ruta(QStringLiteral("directo_%1.pdf").arg(l.nombre)));
  // Blanks may fall apart where the two place a text a fraction of a point
  // apart; the texts and their order may not.
  if (a.isEmpty() || a.simplified() != b.simplified())
    diferencia(s, n + ": los dos PDF no tienen los mismos textos");
}

void raw_registro(benchmark::State &s) {
  directo(s, kRegistro);
}
void registro(benchmark::State &s) {
  programa(s, kRegistro);
}
void raw_catalogo(benchmark::State &s) {
  directo(s, kCatalogo);
}
void catalogo(benchmark::State &s) {
  programa(s, kCatalogo);
}
void raw_catalogo_palabra(benchmark::State &s) {
  directo(s, kCatalogoPalabra);
}
void catalogo_palabra(benchmark::State &s) {
  programa(s, kCatalogoPalabra);
}

// The export's statement and its references join, run raw, writing the file
// the program writes: its caption line; each value as the program gives it
// (whole numbers in digits, dates "dd/mm/yyyy", the looked-up names, the
// type's label, "Sí" or "No"), tabs and line breaks inside a text blanked, a
// text that begins like a formula behind an apostrophe; joined by tabs, in
// Windows-1252, CR LF, through the program's safe write.
QString celdaDirecta(QString v) {
  for (QChar &c : v)
    if (c == '\t' || c == '\r' || c == '\n')
      c = ' ';
  if (v.isEmpty())
    return v;
  const QChar c = v.front();
  if (c != '=' && c != '+' && c != '-' && c != '@')
    return v;
  static const QRegularExpression numero(QStringLiteral("^[-+]?\\d+([.,]\\d+)?$"));
  return numero.match(v).hasMatch() ? v : QLatin1Char('\'') + v;
}

QString valorDirecto(sqlite3_stmt *st, int k) {
  switch (sqlite3_column_type(st, k)) {
  case SQLITE_NULL:
    return {};
  case SQLITE_INTEGER:
    return QString::number(sqlite3_column_int64(st, k));
  case SQLITE_FLOAT: {
    const double d = sqlite3_column_double(st, k);
    if (d == std::floor(d) && std::abs(d) < 1e15)
      return QString::number(qint64(d));
    return QString::number(d, 'g', 15).replace('.', QLocale::system().decimalPoint());
  }
  default:
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, k)),
                             sqlite3_column_bytes(st, k));
  }
}

QString fechaDirecta(sqlite3_stmt *st, int k) {
  if (sqlite3_column_type(st, k) != SQLITE_TEXT || sqlite3_column_bytes(st, k) < 10)
    return {};
  const QDate d = QDate::fromString(
      QString::fromLatin1(reinterpret_cast<const char *>(sqlite3_column_text(st, k)), 10),
      Qt::ISODate);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

int exportarDirecto(Aplicacion &app, const QString &ruta) {
  sqlite3 *db = app.conexion().nativa();
  auto dos = [&](int a, int b) { return app.TextoMensaje(a) + ' ' + app.TextoMensaje(b); };
  const QHash<qint64, QString> tipos{{0, dos(612, 537)},  {1, dos(612, 538)},
                                     {2, dos(612, 539)},  {10, app.TextoMensaje(585)},
                                     {20, dos(557, 542)}, {21, dos(557, 543)},
                                     {30, dos(582, 546)}, {31, dos(582, 547)},
                                     {32, dos(582, 548)}, {40, app.TextoMensaje(586)}};
  QHash<qint64, QString> referencias;
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db,
                     "SELECT C.NULI, R.REFE FROM CL_REFE AS C JOIN REFERENC AS R ON R.NURE = "
                     "C.NURE WHERE C.NULI IN (SELECT NULI FROM LIBROS) ORDER BY C.NULI, C.rowid",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    QString &r = referencias[sqlite3_column_int64(st, 0)];
    if (!r.isEmpty())
      r += QStringLiteral(", ");
    r += valorDirecto(st, 1);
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
  archivo::Escritor f(ruta, archivo::Permisos::SoloPropietario);
  QByteArray buffer = texto::aCp1252(QStringLiteral(
      "NumReg\tTitulo\tSubitulo\tAutor\tSegundoAutor\tCDU\tLetAutor\tLetTitulo\tCiudad\tAño\t"
      "Editorial\tEdición\tPáginas\tVolúmenes\tTamaño\tISBN\tUbicación\tColección\tObservaciones\t"
      "Valoración\tAlta\tNotas\tTitOriginal\tTraductor\tTercerAutor\tIdioma\tFormato\tDirigido\t"
      "Género\tAdaptación\tTipoDocumento\tOtrosDatos\tReferencias\r\n"));
  int filas = 0;
  for (; sqlite3_step(st) == SQLITE_ROW; ++filas) {
    QString linea;
    for (int k = 0; k < 29; ++k) {
      if (k > 0)
        linea += QLatin1Char('\t');
      linea += celdaDirecta(k == 20 ? fechaDirecta(st, k) : valorDirecto(st, k));
    }
    const bool adaptacion =
        sqlite3_column_type(st, 29) == SQLITE_TEXT &&
        qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 29)), "S") == 0;
    linea += adaptacion ? QStringLiteral("\tSí\t") : QStringLiteral("\tNo\t");
    if (sqlite3_column_type(st, 30) != SQLITE_NULL)
      linea += celdaDirecta(tipos.value(sqlite3_column_int64(st, 30)));
    linea += QLatin1Char('\t') + celdaDirecta(valorDirecto(st, 31));
    linea += QLatin1Char('\t') + celdaDirecta(referencias.value(sqlite3_column_int64(st, 0)));
    buffer += texto::aCp1252(linea);
    buffer += "\r\n";
    if (buffer.size() > (1 << 20)) {
      f.escribir(buffer);
      buffer.clear();
    }
  }
  f.escribir(buffer);
  f.terminar();
  sqlite3_finalize(st);
  return filas;
}

QByteArray contenido(const QString &ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void raw_exportacion(benchmark::State &s) {
  const QString ruta = biblioteca().app.ruta("directo.xls");
  int filas = 0;
  for (auto _ : s)
    filas = exportarDirecto(biblioteca().app, ruta);
  if (filas != kDocumentos)
    diferencia(s, "exportación: la lectura directa no escribió todos los documentos");
  porFila(s, kDocumentos);
}

void exportacion(benchmark::State &s) {
  Biblioteca &b = biblioteca();
  int filas = 0;
  for (auto _ : s)
    filas = ExportarLibrosExcel(b.app, {});
  if (filas != kDocumentos)
    diferencia(s, "exportación: el programa no escribió todos los documentos");
  // The baseline must have written the very same file.
  const QByteArray directo = contenido(b.app.ruta("directo.xls"));
  if (!directo.isEmpty() && contenido(ArchivoDocumentos()) != directo)
    diferencia(s, "exportación: la lectura directa no escribe el mismo archivo que el programa");
  porFila(s, kDocumentos);
}

} // namespace

// Five rounds of each listing: a run takes seconds.
constexpr int kRondasListado = 5;
[[maybe_unused]] const int kRegistroPar =
    intercalar("raw_registro", raw_registro, "registro", registro, kRondasListado);
[[maybe_unused]] const int kRegistroIguales =
    (benchmark::RegisterBenchmark("iguales_registro", iguales, kRegistro)->Iterations(1), 0);
[[maybe_unused]] const int kCatalogoPar =
    intercalar("raw_catalogo", raw_catalogo, "catalogo", catalogo, kRondasListado);
[[maybe_unused]] const int kCatalogoIguales =
    (benchmark::RegisterBenchmark("iguales_catalogo", iguales, kCatalogo)->Iterations(1), 0);
[[maybe_unused]] const int kCatalogoPalabraPar =
    intercalar("raw_catalogo_palabra", raw_catalogo_palabra, "catalogo_palabra", catalogo_palabra,
               kRondasListado);
[[maybe_unused]] const int kCatalogoPalabraIguales =
    (benchmark::RegisterBenchmark("iguales_catalogo_palabra", iguales, kCatalogoPalabra)
         ->Iterations(1),
     0);
[[maybe_unused]] const int kExportacion =
    intercalar("raw_exportacion", raw_exportacion, "exportacion", exportacion, kRondasListado);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r(
      "Cociente frente al camino más corto al mismo resultado (objetivos: listados a PDF <= 1.3 "
      "en tiempo y <= 2 en pico de memoria):",
      {{"registro", "raw_registro", kDocumentos, 1.3, "registro"},
       {"registro", "raw_registro", 0, 2, "registro_memoria", "pico_MiB"},
       {"catalogo",
        "raw_catalogo",
        kDocumentos,
        1.3,
        "catalogo",
        {},
        "su pie muestra el total de páginas: se maqueta dos veces (la segunda sin medir lo que "
        "cabe), y al dibujar se miden otra vez los textos alineados a la derecha o al centro"},
       {"catalogo", "raw_catalogo", 0, 2, "catalogo_memoria", "pico_MiB"},
       {"catalogo_palabra", "raw_catalogo_palabra", kDocumentos / 10, 1.3, "catalogo_palabra"},
       {"catalogo_palabra", "raw_catalogo_palabra", 0, 2, "catalogo_palabra_memoria", "pico_MiB"},
       {"exportacion", "raw_exportacion", kDocumentos, 0, ""}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}

// The allocator's functions, for the whole process: glibc's own, each
// allocation and release counted in vivo::ahora, its high-water mark in
// vivo::pico. A few nanoseconds a call, on both sides alike.
extern "C" {
void *__libc_malloc(size_t);
void __libc_free(void *);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
}

namespace vivo {
inline void *tomado(void *p) {
  if (p) {
    const auto t = static_cast<long long>(malloc_usable_size(p));
    const long long n = ahora.fetch_add(t, std::memory_order_relaxed) + t;
    long long m = pico.load(std::memory_order_relaxed);
    while (n > m && !pico.compare_exchange_weak(m, n, std::memory_order_relaxed)) {
    }
  }
  return p;
}
inline void dejado(void *p) {
  if (p)
    ahora.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace vivo

extern "C" void *malloc(size_t n) {
  return vivo::tomado(__libc_malloc(n));
}
extern "C" void free(void *p) {
  vivo::dejado(p);
  __libc_free(p);
}
extern "C" void *calloc(size_t n, size_t t) {
  return vivo::tomado(__libc_calloc(n, t));
}
extern "C" void *realloc(void *p, size_t n) {
  vivo::dejado(p);
  void *q = __libc_realloc(p, n);
  if (q)
    return vivo::tomado(q);
  if (p && n) // the old block stays where it was
    vivo::tomado(p);
  return q;
}
extern "C" void *memalign(size_t a, size_t n) {
  return vivo::tomado(__libc_memalign(a, n));
}
extern "C" void *aligned_alloc(size_t a, size_t n) {
  return vivo::tomado(__libc_memalign(a, n));
}
extern "C" int posix_memalign(void **r, size_t a, size_t n) {
  void *p = __libc_memalign(a, n);
  if (!p)
    return ENOMEM;
  *r = vivo::tomado(p);
  return 0;
}
