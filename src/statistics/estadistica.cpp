#include "statistics/estadistica.h"

#include "app/nucleo.h"
#include "platform/db/consulta.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace estadistica {

namespace {

// A date as the number yyyymmdd; 0 for an empty or unreadable one. Read from
// the text as stored (UTF-8): only ASCII digits and dashes make a date, so a
// position holds the same character in UTF-8 as in any other reading.
int numeroFecha(std::string_view s) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-')
    return 0;
  int n = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    const char c = s[size_t(i)];
    if (c < '0' || c > '9')
      return 0;
    n = n * 10 + (c - '0');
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

int grupoTipo(qint64 tipo) {
  switch (tipo) {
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

// A type that is not stored as a whole number, read as the program always
// read it.
int grupoTipo(const QVariant &tipo) {
  return tipo.isNull() ? -1 : grupoTipo(tipo.toInt());
}

// The subject area of a CDU class by its first character, the one after an
// opening parenthesis when it begins with one. Case counts: "n3" is no
// literature.
int area(std::string_view clase) {
  char c = clase.empty() ? '\0' : clase[0];
  if (c == '(')
    c = clase.size() > 1 ? clase[1] : '\0';
  switch (c) {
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
  std::string desde, hasta; // the period, "yyyy-mm-dd"
};

// What a loan adds for its document and for its member, read once for the
// whole catalogue and every member: the loans are then streamed without a
// look-up in the file for each of them.
// A value by a row's number. Numbers are mostly 1 to a little over the row
// count: then a vector indexed by the number, which half a million loans
// look up far faster than a hash; a table with scattered numbers gets the
// hash. A number given twice keeps its last value, as the hash did.
template <class T> class PorNumero {
public:
  void poner(qint64 n, T v) { entradas_.push_back({n, v}); }
  void cerrar() {
    qint64 max = -1;
    bool denso = true;
    for (const auto &[n, v] : entradas_) {
      denso = denso && n >= 0;
      max = std::max(max, n);
    }
    denso = denso && max < qint64(entradas_.size()) * 4 + 1024;
    if (denso) {
      vector_.assign(size_t(max + 1), {false, T{}});
      for (const auto &[n, v] : entradas_)
        vector_[size_t(n)] = {true, v};
    } else {
      for (const auto &[n, v] : entradas_)
        hash_.insert(n, v);
    }
    entradas_ = {};
  }
  const T *buscar(qint64 n) const {
    if (!hash_.isEmpty()) {
      const auto i = hash_.constFind(n);
      return i == hash_.constEnd() ? nullptr : &*i;
    }
    if (n < 0 || size_t(n) >= vector_.size() || !vector_[size_t(n)].first)
      return nullptr;
    return &vector_[size_t(n)].second;
  }

private:
  std::vector<std::pair<qint64, T>> entradas_;
  std::vector<std::pair<bool, T>> vector_;
  QHash<qint64, T> hash_;
};

struct Sumandos {
  PorNumero<std::pair<qint8, qint8>> documentos; // type group (or -1), subject area
  PorNumero<qint8> socios;                       // HOMB, MUJE, NINO, NINA or -1
};

// The key of a number as the engine compares it with the loans' column: only
// whole numbers join; a text or a missing number joins nothing.
bool clave(const db::Consulta &q, int i, qint64 &n) {
  if (q.clase(i) != db::Consulta::Clase::Entero)
    return false;
  n = q.entero(i);
  return true;
}

// Whether a date field is up to the end of the period and whether it is
// within it, as the engine compares the column (no collation) with the
// period's texts: an empty or missing date is in neither, a number sorts
// before every text and a blob after.
void contarFecha(const db::Consulta &q, int i, const Recuento &r, double &hasta, double &en) {
  using Clase = db::Consulta::Clase;
  switch (q.clase(i)) {
  case Clase::Texto: {
    const std::string_view f = q.texto(i);
    if (!f.empty() && f <= r.hasta) {
      ++hasta;
      if (f >= r.desde)
        ++en;
    }
    break;
  }
  case Clase::Entero:
  case Clase::Real:
    ++hasta;
    break;
  default:
    break;
  }
}

// The catalogue and the member register, each read once: what their loans
// add, and the totals of the period.
Sumandos sumandos(db::Conexion &c, const Recuento &r, Totales &tot) {
  Sumandos s;
  qint64 n = 0;
  for (db::Consulta q = c.consulta(QStringLiteral("SELECT NULI, TIPO, NUCO, SOLI FROM LIBROS"));
       !q.Eof(); q.MoveNext()) {
    contarFecha(q, 3, r, tot.DocumentosHasta, tot.DocumentosAltas);
    if (!clave(q, 0, n))
      continue;
    const int grupo =
        q.clase(1) == db::Consulta::Clase::Entero ? grupoTipo(q.entero(1)) : grupoTipo(q.campo(1));
    s.documentos.poner(n, {qint8(grupo), qint8(area(q.texto(2)))});
  }
  for (db::Consulta q = c.consulta(QStringLiteral("SELECT NUSO, VARO, NCTO, ALTA FROM SOCIOS"));
       !q.Eof(); q.MoveNext()) {
    contarFecha(q, 3, r, tot.SociosHasta, tot.SociosAltas);
    if (!clave(q, 0, n))
      continue;
    const std::string_view varo = q.texto(1);
    const bool hombre = varo == "S";
    qint8 grupo = -1;
    if (hombre || varo == "N") {
      const bool adulto = edadNumeros(numeroFecha(q.texto(2)), r.hoy) >= r.edadAdulto;
      grupo = qint8(hombre ? (adulto ? HOMB : NINO) : (adulto ? MUJE : NINA));
    }
    s.socios.poner(n, grupo);
  }
  s.documentos.cerrar();
  s.socios.cerrar();
  return s;
}

// Every loan of one table dated within the period, with what its document and
// member add. The date is read as stored.
void contarPrestamos(db::Conexion &c, const char *tabla, const Sumandos &s, Recuento &r) {
  const QString sql =
      QStringLiteral("SELECT FEPE, NULI, NUSO FROM %1 WHERE FEPE >= ? AND FEPE <= ?")
          .arg(QLatin1String(tabla));
  qint64 n = 0;
  for (db::Consulta q =
           c.consulta(sql, {QString::fromStdString(r.desde), QString::fromStdString(r.hasta)});
       !q.Eof(); q.MoveNext()) {
    const int fepe = numeroFecha(q.texto(0));
    if (fepe == 0)
      continue;
    const int clave_ = r.anual ? fepe / 100 % 100 : fepe % 100;
    if (clave_ < 1 || clave_ > int(r.filas.size()))
      continue;
    Fila &f = r.filas[clave_ - 1];
    if (clave(q, 1, n))
      if (const auto *d = s.documentos.buscar(n)) {
        if (d->first >= 0)
          ++f[d->first];
        ++f[d->second];
      }
    if (clave(q, 2, n))
      if (const auto *m = s.socios.buscar(n); m && *m >= 0)
        ++f[*m];
  }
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

  r.desde = desde.toStdString();
  r.hasta = hasta.toStdString();

  db::Conexion &c = app.conexion();
  // Counted before the table is written: the write lock is held only for
  // replacing the rows, not for reading every loan.
  Totales tot;
  {
    const Sumandos s = sumandos(c, r, tot);
    contarPrestamos(c, "ARCHPRES", s, r);
    contarPrestamos(c, "ALUMNOS", s, r);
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
