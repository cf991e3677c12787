// The catalogue search over the generated library of 100,000 documents, as
// the window runs it (marks cleared and set, the marked documents read in
// title order into the grid), against raw SQLite statements marking the same
// rows and reading them in title order.
#include "biblioteca.h"
#include "cocientes.h"

#include "platform/db/conexion.h"
#include "platform/ui/impresoras.h"
#include "search/BuscaLenta.h"
#include "shared/textos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kCampoTitulo = 0, kCampoIdioma = 14;

// The window, made once; each run starts a new search on it.
BuscaLenta &ventana() {
  static BuscaLenta *b = [] {
    ui::fijarImpresorasPrueba(QStringList{});
    return new BuscaLenta(banco::biblioteca().app);
  }();
  return *b;
}

// One search through the window: field, value, search.
int buscar(int campo, int nombre, const QString &texto) {
  BuscaLenta &b = ventana();
  b.BtnNuevaBusca_Click();
  b.Combo3->setCurrentIndex(campo);
  if (nombre >= 0)
    b.Combo1[0]->setCurrentIndex(nombre);
  else
    b.Text1->setText(texto);
  b.BtnAceptar_Click();
  return b.Flex->rowCount();
}

// The same work in raw statements: clear, mark, read in title order.
int crudo(const char *condicion, const QVariant &valor) {
  sqlite3 *db = banco::biblioteca().app.conexion().nativa();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0", nullptr, nullptr, nullptr);
  sqlite3_stmt *st;
  const QByteArray marcar = QByteArray("UPDATE LIBROS SET CONS = -1 WHERE ") + condicion;
  sqlite3_prepare_v2(db, marcar.constData(), -1, &st, nullptr);
  if (valor.typeId() == QMetaType::QString)
    sqlite3_bind_text(st, 1, valor.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_int(st, 1, valor.toInt());
  sqlite3_step(st);
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, ALUMNOS.NULI "
                     "FROM LIBROS LEFT JOIN ALUMNOS ON ALUMNOS.NULI = LIBROS.NULI "
                     "WHERE LIBROS.CONS <> 0 ORDER BY LIBROS.TITU, LIBROS.AUTO",
                     -1, &st, nullptr);
  int filas = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    QVariantList fila;
    for (int k = 0; k < 5; ++k)
      fila << db::columna(st, k);
    benchmark::DoNotOptimize(fila);
    ++filas;
  }
  sqlite3_finalize(st);
  return filas;
}

// "niño" typed without its accent, as a user types it.
const QString kPalabra = QStringLiteral("nino");

void nuestro_titulo(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s)
    filas = buscar(kCampoTitulo, -1, kPalabra);
  s.counters["filas"] = filas;
}
void crudo_titulo(benchmark::State &s) {
  const QVariant patron = QStringLiteral("*") + PatronSinAcentos(kPalabra) + QStringLiteral("*");
  int filas = 0;
  for (auto _ : s)
    filas = crudo("LIBROS.TITU LIKE ?", patron);
  s.counters["filas"] = filas;
}

void nuestro_idioma(benchmark::State &s) {
  int filas = 0;
  for (auto _ : s)
    filas = buscar(kCampoIdioma, 0, {});
  s.counters["filas"] = filas;
}
void crudo_idioma(benchmark::State &s) {
  // The language the window's first name stands for.
  BuscaLenta &b = ventana();
  b.BtnNuevaBusca_Click();
  b.Combo3->setCurrentIndex(kCampoIdioma);
  const int codigo = b.Combo1[1]->itemText(0).toInt();
  int filas = 0;
  for (auto _ : s)
    filas = crudo("LIBROS.IDIO = ?", codigo);
  s.counters["filas"] = filas;
}

} // namespace

PAR_INTERCALADO(crudo_titulo, nuestro_titulo);
PAR_INTERCALADO(crudo_idioma, nuestro_idioma);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Generated and opened as the program opens it (with its cursors, which the
  // window's lookup lists read) before anything is timed.
  banco::biblioteca().app.AbrirBasesDatos();
  ventana();
  Cocientes r(
      "Cociente frente a SQLite directo (objetivo: <= 1.5):",
      {{"nuestro_titulo", "crudo_titulo", 0, 1.5, "", "", {}, {{100, 0.020}, {25000, 0.5}}},
       {"nuestro_idioma", "crudo_idioma", 0, 1.5, "", "", {}, {{100, 0.020}, {25000, 0.5}}}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return 0;
}
