#include "shared/valores.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// The leading number of a text: blanks, an optional sign, digits and, after
// one of the given decimal points, more digits.
double leerNumero(const QString &s, const QList<QChar> &puntos) {
  int i = 0;
  const int n = int(s.size());
  while (i < n && s[i] == ' ')
    ++i;
  QString t;
  if (i < n && (s[i] == '-' || s[i] == '+'))
    t += s[i++];
  while (i < n && s[i].isDigit() && s[i].unicode() < 128)
    t += s[i++];
  if (i < n && puntos.contains(s[i])) {
    QString dec;
    ++i;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128)
      dec += s[i++];
    if (!dec.isEmpty())
      t += '.' + dec;
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

} // namespace

double numeroInicial(const QString &s) {
  return leerNumero(s, {'.'});
}

qint64 enteroInicial(const QString &s) {
  constexpr double kExacto = 9007199254740991.0; // 2^53 - 1
  const double v = std::trunc(numeroInicial(s));
  return qint64(std::clamp(v, -kExacto, kExacto));
}

double numeroMulta(const QString &s, const QLocale &l) {
  return leerNumero(s, {'.', ',', l.decimalPoint().at(0)});
}

QString textoMulta(double v, const QLocale &l) {
  QLocale sin = l;
  sin.setNumberOptions(QLocale::OmitGroupSeparator);
  // Seven digits: what a single-precision fine holds, without the float's
  // binary tail (0.1 and not 0.100000001); written out in full, as a tiny or
  // huge value in 'g' would take an exponent.
  if (v == 0 || !std::isfinite(v))
    return sin.toString(v, 'g', 7);
  const int cifras = int(std::floor(std::log10(std::abs(v))));
  QString t = sin.toString(v, 'f', std::max(0, 6 - cifras));
  const QString punto = sin.decimalPoint();
  if (t.contains(punto)) {
    while (t.endsWith(QLatin1Char('0')))
      t.chop(1);
    if (t.endsWith(punto))
      t.chop(punto.size());
  }
  return t;
}

QString textoImporte(qint64 centimos, const QLocale &l) {
  const bool negativo = centimos < 0;
  // As unsigned: the lowest qint64 has no positive counterpart.
  const quint64 a = negativo ? 0 - quint64(centimos) : quint64(centimos);
  QString t = (negativo ? l.negativeSign() : QString()) + QString::number(a / 100);
  if (const quint64 c = a % 100) {
    t += l.decimalPoint() + QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('0')))
      t.chop(1);
  }
  return t;
}

namespace {

// Day, month and year with one separator between them; the year is read only
// when written in full, so that no century is guessed for "30/06/30".
const QRegularExpression &formaDeFecha() {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d+)\\s*$"));
  return re;
}

} // namespace

std::optional<QDate> fechaSocio(const QString &s) {
  const auto m = formaDeFecha().match(s);
  if (!m.hasMatch() || m.capturedLength(4) != 4)
    return std::nullopt;
  const QDate d(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
  if (!d.isValid())
    return std::nullopt;
  return d;
}

PeriodoSocio leerPeriodoSocio(const QString &s) {
  PeriodoSocio p;
  p.fecha = fechaSocio(s);
  // A date with a short year is no date, and no number of days either.
  const auto forma = formaDeFecha().match(s);
  if (forma.hasMatch() && forma.capturedLength(4) < 4)
    return p;
  static const QRegularExpression numero(QStringLiteral("^ *[-+]?[0-9]"));
  if (!p.fecha && numero.match(s).hasMatch())
    p.dias = enteroInicial(s);
  return p;
}

bool periodoSocioValido(const QString &s, qint64 maximo) {
  if (fechaSocio(s))
    return true;
  static const QRegularExpression dias(QStringLiteral("^\\s*\\+?([0-9]{1,18})(\\s+\\p{L}+)*\\s*$"));
  const auto m = dias.match(s);
  return m.hasMatch() && m.captured(1).toLongLong() <= maximo;
}
