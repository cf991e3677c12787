/*
 * Drives the report engine, the settings readers and the LIKE matcher with arbitrary bytes, and
 * lets through only the errors the program reports for refused input. The connection is built on
 * first use and shared for the whole process. It has three small tables whose rows hold quotes,
 * accented names, NULLs and text shaped like a field reference or a placeholder. Template and
 * formula inputs both end in the same run: a query over that connection, a layout bound to it, the
 * query run, then the layout.
 */
#include "entradas.h"
#include "app/ajustes.h"
#include "platform/db/conexion.h"
#include "platform/db/texto_sql.h"
#include "platform/informes/error.h"
#include "platform/informes/maquetador.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string_view>

namespace fuzz {

namespace {

// A few rows of documents, members and loans, made once per process.
struct Entorno {
  // Declared before conexion because members are built in order and destroyed in reverse. The
  // folder therefore exists before the databases open and is removed only after the connection
  // closes.
  QTemporaryDir carpeta;
  db::Conexion conexion;

  Entorno() {
    // Fresh random keys on each process start, so no key carries over from a previous run.
    conexion.abrir(carpeta.filePath("fuzz.db"), db::claveAleatoria(),
                   carpeta.filePath("usuarios.db"), db::claveAleatoria());
    for (const char *sql : {
             "CREATE TABLE LIBROS (NULI INTEGER PRIMARY KEY, TITU TEXT COLLATE IDIOMA, "
             "AUTO TEXT COLLATE IDIOMA, AUT1 TEXT, NUCO TEXT, FICH INTEGER, CONS INTEGER, "
             "SOLI TEXT, IDIO INTEGER)",
             "CREATE TABLE SOCIOS (NUSO INTEGER PRIMARY KEY, APEL TEXT COLLATE IDIOMA, "
             "NOMB TEXT, BAJA TEXT, NCTO TEXT, CARN INTEGER)",
             "CREATE TABLE ALUMNOS (NULI INTEGER, NUSO INTEGER, FEPE TEXT, FEDE TEXT)",
             "INSERT INTO LIBROS VALUES (1, 'La casa', 'Allende, Isabel', '', '82-31', -1, -1, "
             "'2004-03-05', 501), (2, 'O''Brien', 'Ñúñez, Íñigo', NULL, '821', 0, -1, NULL, 0), "
             "(3, '{LIBROS.TITU} %1', '', 'x', '9', -1, 0, '', 502)",
             "INSERT INTO SOCIOS VALUES (1, 'Azcona', 'Ana', '2024-03-10', '2010-05-01', -1), "
             "(2, 'O''Brien', 'Pat', NULL, NULL, 0)",
             "INSERT INTO ALUMNOS VALUES (1, 1, '2024-03-01', '2024-03-05'), "
             "(2, 2, '2024-03-05', NULL)",
         })
      conexion.Execute(QString::fromUtf8(sql));
  }
};

Entorno &entorno() {
  // A function-local static is built on the first call and then reused by every later input, so
  // the tables are created once per process.
  static Entorno e;
  return e;
}

informes::Peticion peticion() {
  informes::Peticion p;
  p.plantilla = QStringLiteral("fuzz.rpt");
  // A fixed date keeps results such as Edad's the same for the same input, whatever the day the
  // fuzzer runs.
  p.hoy = QDate(2024, 3, 10);
  return p;
}

// What a report run does after reading its template.
void ejecutar(const informes::Plantilla &p, const informes::Peticion &pet) {
  informes::ConsultaInforme q(entorno().conexion, p, pet);
  informes::Maquetador m(p, q);
  // The layout is bound to the query before the query runs, then lays out what it fetched.
  q.ejecutar();
  m.maquetar();
}

QString texto(const uint8_t *datos, size_t largo) {
  // The length is passed explicitly, so zero bytes inside the input are kept. Invalid UTF-8
  // becomes replacement characters rather than failing.
  return QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));
}

} // namespace

void plantilla(const uint8_t *datos, size_t largo) {
  // Only informes::Error is caught: any other exception escapes and the fuzzer records it.
  try {
    ejecutar(informes::analizarPlantilla(texto(datos, largo), QStringLiteral("fuzz.rpt")),
             peticion());
  } catch (const informes::Error &) {
  }
}

void formula(const uint8_t *datos, size_t largo) {
  const QString f = texto(datos, largo);
  // A template that uses each function and yes/no field, and formulas of its own.
  static const informes::Plantilla p = informes::analizarPlantilla(
      QStringLiteral("[informe]\ntabla = ALUMNOS\nunir izquierda = LIBROS : {LIBROS.NULI} = "
                     "{ALUMNOS.NULI}\nunir = SOCIOS : {SOCIOS.NUSO} = {ALUMNOS.NUSO}\n"
                     "[formulas]\nedad = Edad({SOCIOS.NCTO})\ndoble = {@edad} + {@edad}\n"
                     "nombre = {SOCIOS.NOMB} & ' ' & {SOCIOS.APEL}\n"
                     "[detalle]\ntexto si {LIBROS.FICH} : {@nombre} {@doble} {LIBROS.TITU}\n"),
      QStringLiteral("fuzz.rpt"));
  informes::Peticion pet = peticion();
  // The raw bytes become the selection, which is parsed against the template's tables and
  // formulas.
  pet.seleccion = f;
  // Run formulas the selection may use, this one holding the bytes themselves.
  pet.formulas = {informes::formulaTexto(QStringLiteral("y"), f), QStringLiteral("n=3")};
  try {
    ejecutar(p, pet);
  } catch (const informes::Error &) {
  }
  // The other two forms a window passes.
  try {
    // Only ErrorFormula is expected from these two parsers.
    informes::analizarAsignacion(f);
  } catch (const informes::ErrorFormula &) {
  }
  try {
    informes::analizarOrden(f);
  } catch (const informes::ErrorFormula &) {
  }
}

void ajustes(const uint8_t *datos, size_t largo) {
  const QString ruta = entorno().carpeta.filePath(QStringLiteral("ajustes.rpt"));
  {
    // The inner block closes the QFile, flushing the bytes, before either reader opens the path.
    QFile f(ruta);
    // If the file cannot be written, the input is skipped rather than read stale.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return;
    f.write(reinterpret_cast<const char *>(datos), qint64(largo));
  }
  // Separate objects, so neither reader starts from what the other filled in.
  Ajustes a;
  archivos::leerDatos(ruta, a);
  Ajustes b;
  archivos::leerImprimir(ruta, b);
}

void like(const uint8_t *datos, size_t largo) {
  if (largo == 0)
    return;
  // An odd first byte chooses the backslash; an even one passes 0 as the escape argument.
  const char32_t escape = datos[0] % 2 ? U'\\' : 0;
  const std::string_view resto(reinterpret_cast<const char *>(datos) + 1, largo - 1);
  // For the rest "a%\0abc", the pattern is "a%" and the text is "abc". With no zero byte,
  // everything is the pattern and the text is empty.
  const size_t cero = resto.find('\0');
  const std::string_view patron = resto.substr(0, cero);
  const std::string_view cadena =
      cero == std::string_view::npos ? std::string_view() : resto.substr(cero + 1);
  db::coincideLike(patron, cadena, escape);
  // Swapped, so the text is also tried as a pattern.
  db::coincideLike(cadena, patron, escape);
  db::compararIdioma(patron, cadena);
}

} // namespace fuzz
