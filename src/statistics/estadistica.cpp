#include "statistics/estadistica.h"

#include "app/nucleo.h"
#include "platform/db/consulta.h"

#include <QHash>
#include <array>
#include <vector>

namespace estadistica {

namespace {

// A date as the number yyyymmdd; 0 for an empty or unreadable one.
int numeroFecha(const QString &s) {
  if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
    return 0;
  int n = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    const QChar c = s[i];
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return 0;
    n = n * 10 + (c.unicode() - '0');
  }
  return n;
}

int numeroFecha(const QDate &d) {
  return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

// Whole years between two yyyymmdd numbers, rounded down also before the
// birth: 29 February is passed on 1 March of a year without it.
qint16 edadNumeros(int nacimiento, int hoy) {
  if (nacimiento == 0)
    return 0;
  const int d = hoy - nacimiento;
  return qint16(d >= 0 ? d / 10000 : -((-d + 9999) / 10000));
}

// The counters of one row of E_ANUAL, in the table's order.
enum Contador {
  HOMB,
  MUJE,
  NINO,
  NINA,
  LIBR,
  CINE,
  MUSI,
  FOTO,
  MULT,
  LITE,
  HUMA,
  CIEN,
  OTRO,
  kContadores
};
const char *const kNombres[kContadores] = {"HOMB", "MUJE", "NINO", "NINA", "LIBR", "CINE", "MUSI",
                                           "FOTO", "MULT", "LITE", "HUMA", "CIEN", "OTRO"};
using Fila = std::array<qint64, kContadores>;

int grupoTipo(const QVariant &tipo) {
  if (tipo.isNull())
    return -1;
  switch (tipo.toInt()) {
  case 0:
  case 1:
  case 2:
    return LIBR;
  case 10:
    return CINE;
  case 20:
  case 21:
    return MUSI;
  case 30:
  case 31:
  case 32:
    return FOTO;
  case 40:
    return MULT;
  default:
    return -1;
  }
}

// The subject area of a CDU class by its first character, the one after an
// opening parenthesis when it begins with one. Case counts: "n3" is no
// literature.
int area(const QString &clase) {
  QChar c = clase.isEmpty() ? QChar() : clase[0];
  if (c == QLatin1Char('('))
    c = clase.size() > 1 ? clase[1] : QChar();
  switch (c.unicode()) {
  case '5':
  case '6':
    return CIEN;
  case '2':
  case '3':
  case '7':
  case '9':
    return HUMA;
  case '8':
  case 'N':
  case 'T':
  case 'P':
    return LITE;
  default:
    return OTRO;
  }
}

struct Recuento {
  std::vector<Fila> filas; // index: the key (month or day) - 1
  int hoy = 0;
  int edadAdulto = 0;
  bool anual = true;
};

// What a loan adds for its document and for its member, read once for the
// whole catalogue and every member: the loans are then streamed without a
// look-up in the file for each of them.
struct Sumandos {
  QHash<qint64, std::pair<qint8, qint8>> documentos; // number: type group (or -1), subject area
  QHash<qint64, qint8> socios;                       // number: HOMB, MUJE, NINO, NINA or -1
};

// The key of a number as the engine compares it with the loans' column: only
// whole numbers join; a text or a missing number joins nothing.
bool clave(const QVariant &v, qint64 &n) {
  if (v.typeId() != QMetaType::LongLong)
    return false;
  n = v.toLongLong();
  return true;
}

Sumandos sumandos(db::Conexion &c, const Recuento &r) {
  Sumandos s;
  qint64 n = 0;
  for (db::Consulta q = c.consulta(QStringLiteral("SELECT NULI, TIPO, NUCO FROM LIBROS")); !q.Eof();
       q.MoveNext())
    if (clave(q.campo(0), n))
      s.documentos.insert(n, {qint8(grupoTipo(q.campo(1))), qint8(area(q.campo(2).toString()))});
  for (db::Consulta q = c.consulta(QStringLiteral("SELECT NUSO, VARO, NCTO FROM SOCIOS")); !q.Eof();
       q.MoveNext()) {
    if (!clave(q.campo(0), n))
      continue;
    const QString varo = q.campo(1).toString();
    const bool hombre = varo == QLatin1String("S");
    qint8 grupo = -1;
    if (hombre || varo == QLatin1String("N")) {
      const bool adulto = edadNumeros(numeroFecha(q.campo(2).toString()), r.hoy) >= r.edadAdulto;
      grupo = qint8(hombre ? (adulto ? HOMB : NINO) : (adulto ? MUJE : NINA));
    }
    s.socios.insert(n, grupo);
  }
  return s;
}

// Every loan of one table dated within the period, with what its document and
// member add.
void contarPrestamos(db::Conexion &c, const char *tabla, const QString &desde, const QString &hasta,
                     const Sumandos &s, Recuento &r) {
  // The date as numeroFecha reads it, made by the engine: no text per loan.
  const QString sql =
      QStringLiteral("SELECT CASE WHEN FEPE GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
                     "THEN CAST(substr(FEPE, 1, 4) || substr(FEPE, 6, 2) || substr(FEPE, 9, 2) "
                     "AS INTEGER) ELSE 0 END, NULI, NUSO FROM %1 WHERE FEPE >= ? AND FEPE <= ?")
          .arg(QLatin1String(tabla));
  qint64 n = 0;
  for (db::Consulta q = c.consulta(sql, {desde, hasta}); !q.Eof(); q.MoveNext()) {
    const int fepe = q.campo(0).toInt();
    if (fepe == 0)
      continue;
    const int clave_ = r.anual ? fepe / 100 % 100 : fepe % 100;
    if (clave_ < 1 || clave_ > int(r.filas.size()))
      continue;
    Fila &f = r.filas[clave_ - 1];
    if (clave(q.campo(1), n))
      if (const auto d = s.documentos.constFind(n); d != s.documentos.constEnd()) {
        if (d->first >= 0)
          ++f[d->first];
        ++f[d->second];
      }
    if (clave(q.campo(2), n))
      if (const auto m = s.socios.constFind(n); m != s.socios.constEnd() && *m >= 0)
        ++f[*m];
  }
}

// Rows up to `fin` and rows from `inicio` to `fin`, of a date field; an empty
// date is in neither.
std::pair<double, double> contarHastaYEn(db::Conexion &c, const char *tabla, const char *campo,
                                         const QString &inicio, const QString &fin) {
  const QString sql = QStringLiteral("SELECT COALESCE(SUM(%2 <= ?1), 0), "
                                     "COALESCE(SUM(%2 >= ?2 AND %2 <= ?1), 0) "
                                     "FROM %1 WHERE %2 IS NOT NULL AND %2 <> ''")
                          .arg(QLatin1String(tabla), QLatin1String(campo));
  db::Consulta q = c.consulta(sql, {fin, inicio});
  return {q.campo(0).toDouble(), q.campo(1).toDouble()};
}

} // namespace

qint16 Edad(const QDate &nacimiento, const QDate &hoy) {
  return edadNumeros(numeroFecha(nacimiento), numeroFecha(hoy));
}

QDate finDeMes(const QDate &d) {
  return QDate(d.year(), d.month(), d.daysInMonth());
}

Totales rehacer(Nucleo &app, Modo modo, int ano, int mes, const QStringList &nombresMes) {
  const bool anual = modo == Modo::Anual;
  const QDate inicio = anual ? QDate(ano, 1, 1) : QDate(ano, mes, 1);
  const QDate fin = anual ? QDate(ano, 12, 31) : finDeMes(inicio);
  const QString desde = inicio.toString(QStringLiteral("yyyy-MM-dd"));
  const QString hasta = fin.toString(QStringLiteral("yyyy-MM-dd"));

  Recuento r;
  r.anual = anual;
  r.hoy = numeroFecha(app.hoy());
  r.edadAdulto = app.ajustes.EdadAdulto;
  r.filas.assign(anual ? 12 : fin.day(), Fila{});

  db::Conexion &c = app.conexion();
  // Counted before the table is written: the write lock is held only for
  // replacing the rows, not for reading every loan.
  Totales tot;
  std::tie(tot.DocumentosHasta, tot.DocumentosAltas) =
      contarHastaYEn(c, "LIBROS", "SOLI", desde, hasta);
  std::tie(tot.SociosHasta, tot.SociosAltas) = contarHastaYEn(c, "SOCIOS", "ALTA", desde, hasta);
  {
    const Sumandos s = sumandos(c, r);
    contarPrestamos(c, "ARCHPRES", desde, hasta, s, r);
    contarPrestamos(c, "ALUMNOS", desde, hasta, s, r);
  }

  db::Transaccion t(c);
  c.Execute(anual ? QStringLiteral("DELETE FROM E_ANUAL WHERE MES >= 0")
                  : QStringLiteral("DELETE FROM E_ANUAL WHERE MES > 0 OR MES IS NULL"));
  QString sql = QStringLiteral("INSERT INTO E_ANUAL (MES, NMES");
  for (const char *n : kNombres)
    sql += QStringLiteral(", ") + QLatin1String(n);
  sql += QStringLiteral(") VALUES (?, ?") + QStringLiteral(", ?").repeated(kContadores) +
         QLatin1Char(')');
  for (int k = 1; k <= int(r.filas.size()); ++k) {
    QVariantList v{k, anual ? nombresMes.value(k - 1) : QStringLiteral("")};
    for (qint64 n : r.filas[k - 1])
      v << n;
    c.Execute(sql, v);
  }
  t.confirmar();
  if (!anual) {
    app.estado.InicioPeriodo = inicio;
    app.estado.FinPeriodo = fin;
  }
  return tot;
}

} // namespace estadistica
