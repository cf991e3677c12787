// The record card's reads of one document (its row, the names of its codes,
// its film's adaptation, its references, its contents, its loan and its
// borrower, whether there are members and courses) through the program's
// shared cursors, against the same values read by raw prepared statements,
// over documents of every kind: lent and free, films with an adaptation, with
// and without contents and references; each card in one read snapshot on both
// sides. Both sides must read the same.
#include "biblioteca.h"
#include "cocientes.h"

#include "platform/db/conexion.h"
#include "search/datos_ficha.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

Aplicacion &app() {
  return banco::bibliotecaConPrestamos().app;
}

// The documents each run reads, lent ones (1 to 5,000) among them.
std::vector<int> documentos() {
  std::vector<int> d;
  for (int k = 0; k < 40; ++k)
    d.push_back(1 + (k * 7919) % banco::kDocumentos);
  for (int k = 0; k < 10; ++k)
    d.push_back(1 + k * 487);
  for (int k = 1; k <= 10; ++k) // every 40th may be a film's adaptation
    d.push_back(k * 4000);
  return d;
}

// Contents for every third document read and an adaptation for every
// document marked as having one, added once to this executable's library.
void preparar() {
  db::Conexion &c = app().conexion();
  c.BeginTrans();
  const std::vector<int> d = documentos();
  for (size_t i = 0; i < d.size(); i += 3)
    c.Execute("INSERT OR IGNORE INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)",
              {d[i], QStringLiteral("Resumen del documento %1").arg(d[i])});
  c.Execute("INSERT OR IGNORE INTO ADAPTACIONES (NULI, TITU, AUTO) SELECT NULI, 'Novela ' || "
            "NULI, 'Autor ' || NULI FROM LIBROS WHERE ADAP = 'S'");
  c.CommitTrans();
  app().AbrirBasesDatos(); // the shared cursors, as the program opens them
}

// What each side read, the last run: both must be the same.
std::vector<busqueda::DatosFicha> leido[2];

bool iguales(const busqueda::DatosFicha &a, const busqueda::DatosFicha &b) {
  const auto &x = a.busquedas, &y = b.busquedas;
  const auto &p = a.prestamo, &q = b.prestamo;
  return a.fila == b.fila && x.genero == y.genero && x.calificacion == y.calificacion &&
         x.idioma == y.idioma && x.formato == y.formato && x.hayAdaptacion == y.hayAdaptacion &&
         x.adaptacionTitulo == y.adaptacionTitulo && x.adaptacionAutor == y.adaptacionAutor &&
         a.referencias == b.referencias && a.contenido == b.contenido && p.hay == q.hay &&
         p.fepe == q.fepe && p.fede == q.fede && p.curso == q.curso && p.socio == q.socio &&
         p.socioHallado == q.socioHallado && p.nombre == q.nombre && p.apellidos == q.apellidos &&
         a.sinSocios == b.sinSocios && a.sinCursos == b.sinCursos;
}

void comparar(benchmark::State &s) {
  if (leido[0].empty() || leido[1].empty())
    return;
  if (leido[0].size() != leido[1].size())
    return diferencia(s, "ficha: no leen tantas fichas");
  for (size_t i = 0; i < leido[0].size(); ++i)
    if (!iguales(leido[0][i], leido[1][i]))
      return diferencia(s, "ficha: no leen lo mismo del documento " +
                               leido[0][i].fila.value("NULI").toString().toStdString());
}

void ficha(benchmark::State &s) {
  const std::vector<int> d = documentos();
  std::vector<busqueda::DatosFicha> v;
  for (auto _ : s) {
    v.clear();
    for (int nuli : d)
      // As the card finds its document and reads it.
      v.push_back(*busqueda::leerFicha(app(), nuli));
  }
  leido[0] = std::move(v);
  comparar(s);
}

struct Sentencia {
  sqlite3_stmt *st = nullptr;
  explicit Sentencia(const char *sql) {
    sqlite3_prepare_v2(app().conexion().nativa(), sql, -1, &st, nullptr);
    if (!st)
      throw std::runtime_error(sql);
  }
  ~Sentencia() { sqlite3_finalize(st); }
  // The first row's first column for `clave`, or null.
  QVariant valor(const QVariant &clave, int columna = 0) {
    sqlite3_bind_int64(st, 1, clave.toLongLong());
    QVariant v;
    if (sqlite3_step(st) == SQLITE_ROW)
      v = db::columna(st, columna);
    sqlite3_reset(st);
    return v;
  }
};

// A code looked up as the card looks it up: a null or out-of-range code has no name.
QVariant nombre(Sentencia &s, const QVariant &codigo) {
  bool ok = false;
  const int n = codigo.toInt(&ok);
  if (codigo.isNull() || !ok || n < -32768 || n > 32767)
    return {};
  return s.valor(n);
}

void raw_ficha(benchmark::State &s) {
  const std::vector<int> d = documentos();
  Sentencia libro("SELECT * FROM LIBROS WHERE NULI = ?1");
  Sentencia genero("SELECT NOMB FROM GENECINE WHERE NUGE = ?1");
  Sentencia calificacion("SELECT NOMB FROM CALIFICACION WHERE NUCA = ?1");
  Sentencia idioma("SELECT NOMB FROM IDIOMAS WHERE NUID = ?1");
  Sentencia formato("SELECT NOMB FROM FORMATOS WHERE NUFO = ?1");
  Sentencia adaptacion("SELECT TITU, AUTO FROM ADAPTACIONES WHERE NULI = ?1");
  Sentencia referencias("SELECT REFE FROM CL_REFE JOIN REFERENC ON REFERENC.NURE = CL_REFE.NURE "
                        "WHERE CL_REFE.NULI = ?1 ORDER BY CL_REFE.rowid");
  Sentencia contenido("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = ?1");
  Sentencia prestamo("SELECT ALUMNOS.NUSO, ALUMNOS.FEPE, ALUMNOS.FEDE, ALUMNOS.CURS, SOCIOS.NUSO, "
                     "SOCIOS.NOMB, SOCIOS.APEL FROM ALUMNOS LEFT JOIN SOCIOS ON SOCIOS.NUSO = "
                     "ALUMNOS.NUSO WHERE ALUMNOS.NULI = ?1");
  Sentencia vacias("SELECT NOT EXISTS (SELECT 1 FROM SOCIOS), NOT EXISTS (SELECT 1 FROM CURSOS)");
  Sentencia empezar("BEGIN"), terminar("COMMIT");
  std::vector<busqueda::DatosFicha> v;
  for (auto _ : s) {
    v.clear();
    for (int nuli : d) {
      busqueda::DatosFicha f;
      sqlite3_step(empezar.st); // one snapshot, one lock, as the card reads
      sqlite3_reset(empezar.st);
      sqlite3_bind_int(libro.st, 1, nuli);
      if (sqlite3_step(libro.st) == SQLITE_ROW)
        for (int k = 0; k < sqlite3_column_count(libro.st); ++k)
          f.fila.insert(QString::fromUtf8(sqlite3_column_name(libro.st, k)),
                        db::columna(libro.st, k));
      sqlite3_reset(libro.st);
      const int tipo = f.fila.value("TIPO").toInt();
      f.busquedas.genero = nombre(genero, f.fila.value("GENE"));
      f.busquedas.calificacion = nombre(calificacion, f.fila.value("PUBL"));
      f.busquedas.idioma = nombre(idioma, f.fila.value("IDIO"));
      if (tipo == 10 || tipo == 20 || tipo == 21 || tipo == 30 || tipo == 31 || tipo == 32)
        f.busquedas.formato = nombre(formato, f.fila.value("FORM"));
      if (tipo == 10 && f.fila.value("ADAP").toString() == QLatin1String("S")) {
        sqlite3_bind_int(adaptacion.st, 1, nuli);
        f.busquedas.hayAdaptacion = sqlite3_step(adaptacion.st) == SQLITE_ROW;
        if (f.busquedas.hayAdaptacion) {
          f.busquedas.adaptacionTitulo = db::columna(adaptacion.st, 0);
          f.busquedas.adaptacionAutor = db::columna(adaptacion.st, 1);
        }
        sqlite3_reset(adaptacion.st);
      }
      sqlite3_bind_int(referencias.st, 1, nuli);
      while (sqlite3_step(referencias.st) == SQLITE_ROW)
        f.referencias << db::columna(referencias.st, 0).toString();
      sqlite3_reset(referencias.st);
      sqlite3_bind_int(contenido.st, 1, nuli);
      if (sqlite3_step(contenido.st) == SQLITE_ROW)
        f.contenido = db::columna(contenido.st, 0).toString();
      sqlite3_reset(contenido.st);
      sqlite3_bind_int(prestamo.st, 1, nuli);
      if (sqlite3_step(prestamo.st) == SQLITE_ROW) {
        busqueda::Prestamo &p = f.prestamo;
        p.hay = true;
        p.socio = sqlite3_column_int64(prestamo.st, 0);
        p.fepe = db::fecha(db::columna(prestamo.st, 1));
        p.fede = db::fecha(db::columna(prestamo.st, 2));
        p.curso = db::columna(prestamo.st, 3).toString();
        p.socioHallado = sqlite3_column_type(prestamo.st, 4) != SQLITE_NULL;
        p.nombre = db::columna(prestamo.st, 5).toString();
        p.apellidos = db::columna(prestamo.st, 6).toString();
      }
      sqlite3_reset(prestamo.st);
      sqlite3_step(vacias.st);
      f.sinSocios = sqlite3_column_int(vacias.st, 0) != 0;
      f.sinCursos = sqlite3_column_int(vacias.st, 1) != 0;
      sqlite3_reset(vacias.st);
      sqlite3_step(terminar.st);
      sqlite3_reset(terminar.st);
      v.push_back(std::move(f));
    }
  }
  leido[1] = std::move(v);
  comparar(s);
}

[[maybe_unused]] const int kFicha = intercalar("raw_ficha", raw_ficha, "ficha", ficha, kRondas, 20);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  preparar();
  Cocientes r("Cociente frente a SQLite directo (objetivo: la ficha <= 1.3):",
              {{"ficha", "raw_ficha", 0, 1.3}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
