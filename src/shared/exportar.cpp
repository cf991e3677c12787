/*
 * Builds a SELECT from fixed column lists, the caller's condition with its bound values and an
 * order checked against the table's columns. It turns each value into text (dates "dd/MM/yyyy",
 * whole doubles as integers, other doubles with the system decimal point) and writes tab-separated
 * Windows-1252 lines through Escritor, which buffers them and hands the bytes to
 * archivo::Escritor. The document export adds names looked up in four code tables, a yes/no, a
 * type label and each document's references, gathered into a hash before the file is opened. The
 * ConAviso wrappers turn a file or database error, or the row count, into a Resultado message.
 */
#include "shared/exportar.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/texto/cp1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

const QString kCarpeta = QStringLiteral("ExportarNorvi32");

// A value of a line: nothing is quoted, so a tab or a line break inside a text
// would split the line; it becomes a blank.
QString limpio(QString s) {
  for (QChar &c : s)
    if (c == '\t' || c == '\r' || c == '\n')
      c = ' ';
  return s;
}

// Null or invalid values give an empty cell. Integers go out as digits; a double 12.0 gives "12",
// while 3.5 gives "3,5" under a locale whose decimal point is a comma. Other types go out as text
// with tabs and line breaks blanked.
QString valor(const QVariant &v) {
  if (v.isNull() || !v.isValid())
    return {};
  switch (v.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
    return QString::number(v.toLongLong());
  case QMetaType::Double: {
    const double d = v.toDouble();
    // The 1e15 bound keeps the cast to qint64 in range, and keeps the double an exact integer.
    if (d == std::floor(d) && std::abs(d) < 1e15)
      return QString::number(qint64(d));
    return QString::number(d, 'g', 15).replace('.', QLocale::system().decimalPoint());
  }
  default:
    return limpio(v.toString());
  }
}

// A value that db::fecha cannot read as a date gives an empty cell.
QString fecha(const QVariant &v) {
  const QDate d = db::fecha(v);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The order comes from code, but it still reaches the statement as text: only
// column names of the table, each with an optional ASC or DESC, pass.
QString ordenComprobado(Nucleo &app, const QString &tabla, const QString &orden) {
  // An empty order adds no ORDER BY, so rows come in the table's own order.
  if (orden.trimmed().isEmpty())
    return {};
  QStringList columnas;
  for (db::Consulta q =
           app.conexion().consulta(QStringLiteral("PRAGMA main.table_info(%1)").arg(tabla));
       !q.Eof(); q.MoveNext())
    columnas << q.campo(1).toString().toUpper();
  // A term may carry a table prefix, which is dropped; group 1 is the column and group 3 the
  // direction. For example, "libros.auto desc, TITU" gives " ORDER BY auto DESC, TITU".
  static const QRegularExpression re(
      QStringLiteral("^\\s*(?:\\w+\\.)?(\\w+)(\\s+(ASC|DESC))?\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList partes;
  for (const QString &p : orden.split(',')) {
    const auto m = re.match(p);
    // An unknown column or any extra token throws std::invalid_argument before the query runs.
    if (!m.hasMatch() || !columnas.contains(m.captured(1).toUpper()))
      throw std::invalid_argument(
          QStringLiteral("orden de exportación no válido: %1").arg(p).toStdString());
    partes << m.captured(1) + (m.captured(3).isEmpty() ? QString() : ' ' + m.captured(3).toUpper());
  }
  return QStringLiteral(" ORDER BY ") + partes.join(QStringLiteral(", "));
}

// The condition is wrapped in parentheses so an OR inside it stays grouped; the references query
// reuses the same text inside its subquery.
QString donde(const SeleccionExportacion &s) {
  return s.condicion.trimmed().isEmpty() ? QString()
                                         : QStringLiteral(" WHERE (") + s.condicion + ')';
}

// A spreadsheet runs a cell that begins like a formula (a title or a name
// "=HYPERLINK(...)" sends the row away when the file is opened): such a text
// goes out behind an apostrophe, which the spreadsheet shows as text. A plain
// number, negative ones included, goes out as it is.
QString celda(const QString &v) {
  if (v.isEmpty())
    return v;
  // Only the first character decides; most texts go out untouched.
  const QChar c = v.front();
  if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t' && c != '\r')
    return v;
  // "-5" and "+3,2" pass as numbers, while "-A1" or "@x" go out as "'-A1" and "'@x".
  static const QRegularExpression numero(QStringLiteral("^[-+]?\\d+([.,]\\d+)?$"));
  return numero.match(v).hasMatch() ? v : QLatin1Char('\'') + v;
}

// The file holds members' addresses, phones and birth dates: owner-only, like
// the settings.
class Escritor {
public:
  // A folder that cannot be made throws with carpeta set, which makes TextoErrorExportacion choose
  // the folder message. File errors from opening the file with owner-only permissions become
  // ErrorExportacion through intentar.
  explicit Escritor(const QString &ruta) : ruta_(ruta) {
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta))
      throw ErrorExportacion(ruta, carpeta, carpeta);
    intentar([&] { f_.emplace(ruta, archivo::Permisos::SoloPropietario); });
  }
  // Each value passes through celda, the cells are joined by tabs, encoded as Windows-1252 and
  // ended with CR LF. The buffer is written once it passes 1 << 20 = 1048576 bytes, so memory
  // stays bounded on large tables.
  void linea(const QStringList &valores) {
    QStringList celdas;
    celdas.reserve(valores.size());
    for (const QString &v : valores)
      celdas << celda(v);
    buffer_ += texto::aCp1252(celdas.join('\t'));
    buffer_ += "\r\n";
    if (buffer_.size() > (1 << 20))
      vaciar();
  }
  // Must follow the last linea: up to that point, the last buffered lines exist only in memory.
  void terminar() {
    vaciar();
    intentar([&] { f_->terminar(); });
  }

private:
  // Turns archivo::Error into ErrorExportacion with the path, the cause and the errno; carpeta
  // stays empty, so the message is the write one.
  template <typename F> void intentar(F &&f) {
    try {
      f();
    } catch (const archivo::Error &e) {
      throw ErrorExportacion(ruta_, e.causa(), {}, e.codigo());
    }
  }
  // The buffer is cleared only after a successful write.
  void vaciar() {
    intentar([&] { f_->escribir(buffer_); });
    buffer_.clear();
  }
  QString ruta_;
  std::optional<archivo::Escritor> f_;
  QByteArray buffer_;
};

// The label of a document type: one message, or two joined by a blank.
QString etiquetaTipo(const Nucleo &app, qint64 tipo, bool hay) {
  if (!hay)
    return {};
  auto dos = [&](int a, int b) { return app.TextoMensaje(a) + ' ' + app.TextoMensaje(b); };
  switch (tipo) {
  case 0:
    return dos(612, 537);
  case 1:
    return dos(612, 538);
  case 2:
    return dos(612, 539);
  case 10:
    return app.TextoMensaje(585);
  case 20:
    return dos(557, 542);
  case 21:
    return dos(557, 543);
  case 30:
    return dos(582, 546);
  case 31:
    return dos(582, 547);
  case 32:
    return dos(582, 548);
  case 40:
    return app.TextoMensaje(586);
  default:
    return {};
  }
}

} // namespace

QString CarpetaExportacion() {
  return QDir(QDir::homePath()).filePath(kCarpeta);
}
QString ArchivoDocumentos() {
  return QDir(CarpetaExportacion()).filePath(QStringLiteral("ExportarDocumentos.xls"));
}
QString ArchivoSocios() {
  return QDir(CarpetaExportacion()).filePath(QStringLiteral("ExportarSocios.xls"));
}

int ExportarLibrosExcel(Nucleo &app, const SeleccionExportacion &s) {
  // These 25 columns map to caption positions 0..24; position 20 (SOLI) is the date column.
  static const QStringList campos{"NULI", "TITU", "TIT1", "AUTO", "AUT1", "NUCO", "SIGL",
                                  "LETI", "CIUD", "ANOP", "EDIT", "EDIC", "PAGI", "VOLU",
                                  "TAMA", "ISBN", "UBIC", "COLE", "OBSE", "VALO", "SOLI",
                                  "NOTA", "TORI", "TRAD", "AUT2"};
  // The looked-up names: the first row with the code, as a seek on the code's index finds it.
  const QString busqueda = QStringLiteral(
      ", (SELECT x.NOMB FROM IDIOMAS AS x WHERE x.NUID = LIBROS.IDIO ORDER BY x.rowid LIMIT 1)"
      ", (SELECT x.NOMB FROM FORMATOS AS x WHERE x.NUFO = LIBROS.FORM ORDER BY x.rowid LIMIT 1)"
      ", (SELECT x.NOMB FROM CALIFICACION AS x WHERE x.NUCA = LIBROS.PUBL ORDER BY x.rowid LIMIT 1)"
      ", (SELECT x.NOMB FROM GENECINE AS x WHERE x.NUGE = LIBROS.GENE ORDER BY x.rowid LIMIT 1)"
      ", LIBROS.ADAP, LIBROS.TIPO, LIBROS.FOTO");
  // The statement returns 32 columns: the 25 above at 0..24, the four looked-up names at n..n+3,
  // then ADAP, TIPO and FOTO at n+4..n+6. The references make a 33rd cell, matching the 33
  // captions.
  const QString sql = QStringLiteral("SELECT LIBROS.") + campos.join(QStringLiteral(", LIBROS.")) +
                      busqueda + QStringLiteral(" FROM LIBROS") + donde(s) +
                      ordenComprobado(app, "LIBROS", s.orden);
  const auto espera = app.esperar();
  const QString ruta = ArchivoDocumentos();
  // The query runs before any file is touched, so an empty result only removes the old file.
  db::Consulta q = app.conexion().consulta(sql, s.valores);
  if (q.Eof()) {
    QFile::remove(ruta); // no stale file left to be taken for this export
    return 0;
  }
  // Every reference of the selected documents, in link order.
  QHash<qint64, QString> referencias;
  // The subquery repeats the same condition, so the values are bound again here. Rows come by
  // document and then rowid, so two links "A" and "B" join into "A, B".
  for (db::Consulta r = app.conexion().consulta(
           QStringLiteral(
               "SELECT C.NULI, R.REFE FROM CL_REFE AS C JOIN REFERENC AS R ON R.NURE = C.NURE "
               "WHERE C.NULI IN (SELECT NULI FROM LIBROS%1) ORDER BY C.NULI, C.rowid")
               .arg(donde(s)),
           s.valores);
       !r.Eof(); r.MoveNext()) {
    QString &t = referencias[r.campo(0).toLongLong()];
    if (!t.isEmpty())
      t += QStringLiteral(", ");
    t += valor(r.campo(1));
  }

  // The file is opened only once at least one row exists.
  Escritor w(ruta);
  w.linea({"NumReg",        "Titulo",     "Subitulo",   "Autor",    "SegundoAutor", "CDU",
           "LetAutor",      "LetTitulo",  "Ciudad",     "Año",      "Editorial",    "Edición",
           "Páginas",       "Volúmenes",  "Tamaño",     "ISBN",     "Ubicación",    "Colección",
           "Observaciones", "Valoración", "Alta",       "Notas",    "TitOriginal",  "Traductor",
           "TercerAutor",   "Idioma",     "Formato",    "Dirigido", "Género",       "Adaptación",
           "TipoDocumento", "OtrosDatos", "Referencias"});
  const int n = int(campos.size());
  int filas = 0;
  for (; !q.Eof(); q.MoveNext(), ++filas) {
    QStringList l;
    l.reserve(33);
    for (int i = 0; i < n; ++i)
      l << (i == 20 ? fecha(q.campo(i)) : valor(q.campo(i)));
    for (int i = n; i < n + 4; ++i)
      l << valor(q.campo(i));
    // ADAP "S" becomes "Sí"; anything else, null included, becomes "No".
    l << (q.campo(n + 4).toString() == QLatin1String("S") ? QStringLiteral("Sí")
                                                          : QStringLiteral("No"));
    const QVariant tipo = q.campo(n + 5);
    l << etiquetaTipo(app, tipo.toLongLong(), !tipo.isNull());
    l << valor(q.campo(n + 6));
    // A document with no references gets an empty text from QHash::value.
    l << referencias.value(q.campo(0).toLongLong());
    w.linea(l);
  }
  w.terminar();
  return filas;
}

// 14 columns; indices 7, 8 and 9 (ALTA, BAJA, NCTO) and 13 (SANC) are written as dates.
int ExportarSociosExcel(Nucleo &app, const SeleccionExportacion &s) {
  const QString sql =
      QStringLiteral(
          "SELECT NUSO, APEL, NOMB, DIRE, CODI, TELE, OBSE, ALTA, BAJA, NCTO, EMAIL, VARO, "
          "ADUL, SANC FROM SOCIOS") +
      donde(s) + ordenComprobado(app, "SOCIOS", s.orden);
  const auto espera = app.esperar();
  const QString ruta = ArchivoSocios();
  db::Consulta q = app.conexion().consulta(sql, s.valores);
  if (q.Eof()) {
    QFile::remove(ruta);
    return 0;
  }
  Escritor w(ruta);
  w.linea({"NumSocio", "Apellidos", "Nombre", "Dirección", "CodPostal", "Teléfono", "Observaciones",
           "FechaAlta", "FechaBaja", "NacidoEl", "Email", "Varon", "Adulto", "Sancionado"});
  int filas = 0;
  for (; !q.Eof(); q.MoveNext(), ++filas) {
    QStringList l;
    for (int i = 0; i < 14; ++i)
      l << ((i >= 7 && i <= 9) || i == 13 ? fecha(q.campo(i)) : valor(q.campo(i)));
    w.linea(l);
  }
  w.terminar();
  return filas;
}

// With a folder named, the text is message 669 with the file, then part 1 of message 703 with the
// folder on a new line. Otherwise textos_error::escritura words the file system's text and errno.
QString TextoErrorExportacion(const Nucleo &app, const ErrorExportacion &e) {
  if (!e.carpeta().isEmpty())
    return app.TextoMensaje(669).arg(QDir::toNativeSeparators(e.archivo())) + QLatin1Char('\n') +
           app.TextoParte(703, 1).arg(QDir::toNativeSeparators(e.carpeta()));
  return textos_error::escritura(app, e.archivo(), e.texto(), e.codigo());
}

// The message's %1 receives the export folder in native separators.
QString MensajeExportado(const Nucleo &app, int mensaje) {
  return app.TextoMensaje(mensaje).arg(QDir::toNativeSeparators(CarpetaExportacion()));
}

namespace {

// The path is worked out before the export so the database message can name it even when nothing
// was written. A count of 0 gives message 667 (668 for members); any rows give 121 (168) naming
// the folder.
Resultado exportarConAviso(Nucleo &app, const SeleccionExportacion &s, bool socios) {
  const QString ruta = socios ? ArchivoSocios() : ArchivoDocumentos();
  int n = 0;
  try {
    n = socios ? ExportarSociosExcel(app, s) : ExportarLibrosExcel(app, s);
  } catch (const ErrorExportacion &e) {
    return Resultado::fallar(TextoErrorExportacion(app, e));
  } catch (const db::Error &e) {
    // The database failed, not the file written: it says which, and what to do.
    return Resultado::fallar(app.TextoMensaje(1071).arg(QDir::toNativeSeparators(ruta)) +
                             QLatin1Char('\n') + textos_error::motor(app, e));
  }
  return Resultado::aviso(n > 0 ? MensajeExportado(app, socios ? 168 : 121)
                                : app.TextoMensaje(socios ? 668 : 667));
}

} // namespace

Resultado ExportarLibrosConAviso(Nucleo &app, const SeleccionExportacion &s) {
  return exportarConAviso(app, s, false);
}

Resultado ExportarSociosConAviso(Nucleo &app, const SeleccionExportacion &s) {
  return exportarConAviso(app, s, true);
}
