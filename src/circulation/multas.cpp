/*
 * Turns the daily fine into an exact decimal and does the late-return arithmetic in integers.
 * centimos and textoDiasSancion scale that decimal by the days late, and diasSancion rounds up to
 * whole days. escalar and potencia10 clamp every power of ten so that no product overflows.
 */
#include "circulation/multas.h"

#include "app/nucleo.h"
#include "shared/valores.h"

#include <limits>

namespace circulacion {

namespace {

// Both loops stop multiplying once a value passes this, so any result stays at most ten times it,
// well inside qint64.
constexpr qint64 kMaximo = std::numeric_limits<qint64>::max() / 100;
// Beyond this a sanction would leave the calendar; no setting reaches it.
constexpr qint64 kMaximoDias = 1000000;

qint64 potencia10(int k) {
  qint64 p = 1;
  for (int i = 0; i < k && p <= kMaximo; ++i)
    p *= 10;
  return p;
}

// p × 10^k without overflow (clamped), k >= 0.
qint64 escalar(qint64 p, int k) {
  qint64 r = p;
  for (int i = 0; i < k; ++i) {
    if (r > kMaximo || r < -kMaximo)
      return r < 0 ? -kMaximo : kMaximo;
    r *= 10;
  }
  return r;
}

} // namespace

Decimal decimalDe(float multaDiaria) {
  QString t = textoMulta(double(multaDiaria), QLocale::c());
  Decimal d;
  int exp = 0;
  const qsizetype pe = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
  if (pe >= 0) {
    exp = t.mid(pe + 1).toInt();
    t.truncate(pe);
  }
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo || t.startsWith(QLatin1Char('+')))
    t.remove(0, 1);
  const qsizetype punto = t.indexOf(QLatin1Char('.'));
  if (punto >= 0) {
    // Each digit after the point lowers the exponent: "0.25" gives exp -2 and the digits "025", so
    // m 25 and e -2.
    exp -= int(t.size() - punto - 1);
    t.remove(punto, 1);
  }
  bool ok = false;
  d.m = t.toLongLong(&ok);
  if (!ok)
    return {};
  if (negativo)
    d.m = -d.m;
  d.e = exp;
  // Trailing zeros move into the exponent, so 1.50 becomes 15 × 10^-1 and 200 becomes 2 × 10^2.
  while (d.m != 0 && d.m % 10 == 0) {
    d.m /= 10;
    ++d.e;
  }
  return d;
}

int diasRetraso(const QDate &vence, const QDate &hoy) {
  if (!vence.isValid() || !hoy.isValid())
    return 0;
  const qint64 d = vence.daysTo(hoy);
  return d > 0 ? int(qMin<qint64>(d, kMaximoDias)) : 0;
}

qint64 centimos(Decimal multa, int dias) {
  const qint64 p = multa.m * dias; // m has at most 7 digits
  // k is the result's exponent in cents: a fine of 0.25 (25, -2) gives k 0, so 3 days give exactly
  // 75 cents.
  const int k = multa.e + 2;
  if (k >= 0)
    return escalar(p, k);
  if (-k > 18)
    return 0;
  const qint64 div = potencia10(-k);
  qint64 q = p / div;
  const qint64 r = p % div; // same sign as p
  const qint64 dos = 2 * (r < 0 ? -r : r);
  // Half to even: a fine of 0.125 (125, -3) for 1 day gives k -1, q 12 and r 5. dos 10 equals div
  // and q is even, so the result stays 12 cents.
  if (dos > div || (dos == div && q % 2 != 0))
    q += p < 0 ? -1 : 1;
  return q;
}

QString textoDiasSancion(Decimal multa, int dias) {
  qint64 p = multa.m * dias;
  int e = multa.e;
  // Drops trailing zeros while decimals remain: 0.2 (2, -1) for 5 days gives p 10, then p 1 with e
  // 0, printed as "1".
  while (p != 0 && p % 10 == 0 && e < 0) {
    p /= 10;
    ++e;
  }
  if (e >= 0)
    return QString::number(escalar(p, e));
  const bool negativo = p < 0;
  QString cifras = QString::number(negativo ? -p : p);
  const int dec = -e;
  // Pads with zeros so a value below one keeps a digit before the point: p 5 with e -2 becomes
  // "005", then "0.05".
  if (cifras.size() <= dec)
    cifras = QString(dec - cifras.size() + 1, QLatin1Char('0')) + cifras;
  cifras.insert(cifras.size() - dec, QLatin1Char('.'));
  return negativo ? QLatin1Char('-') + cifras : cifras;
}

qint64 diasSancion(Decimal multa, int dias) {
  const qint64 p = multa.m * dias;
  qint64 q;
  if (multa.e >= 0) {
    q = escalar(p, multa.e);
  } else if (-multa.e > 18) {
    q = p > 0 ? 1 : 0;
  } else {
    const qint64 div = potencia10(-multa.e);
    q = p / div;
    // A fine of 0.3 (3, -1) for 5 days gives p 15, q 1 and remainder 5, so the sanction is 2 days.
    if (p % div > 0)
      ++q; // towards the later day; a negative quotient already rounded up
  }
  return qBound(-kMaximoDias, q, kMaximoDias);
}

QDate sancionGanada(const Nucleo &app, const QDate &vence) {
  const QDate hoy = app.hoy();
  const int d = diasRetraso(vence, hoy);
  if (d <= 0)
    return {};
  return hoy.addDays(diasSancion(decimalDe(app.ajustes.MultaDiaria), d));
}

QDate sancionTrasDevolver(const QDate &actual, const QDate &ganada) {
  if (!ganada.isValid())
    return actual;
  if (!actual.isValid() || ganada > actual)
    return ganada;
  return actual;
}

bool modoSancion(const Nucleo &app) {
  return app.ajustes.MultaEnDinero != QLatin1String("S");
}

QString lineaRetraso(const Nucleo &app, const QDate &vence, const QLocale &l) {
  const int d = diasRetraso(vence, app.hoy());
  if (d <= 0)
    return {};
  const Decimal multa = decimalDe(app.ajustes.MultaDiaria);
  if (!modoSancion(app)) {
    return app.TextoMensaje(166) + textoImporte(centimos(multa, d), l) + QLatin1Char(' ') +
           app.ajustes.Moneda;
  }
  return app.TextoMensaje(71) + textoDiasSancion(multa, d) + QLatin1Char(' ') +
         app.TextoMensaje(70);
}

} // namespace circulacion
