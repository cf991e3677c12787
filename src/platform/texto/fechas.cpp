/*
 * Writes a date as day/month/four-digit year and reads that same form back.
 */
#include "platform/texto/fechas.h"

#include <QRegularExpression>

namespace texto {

QString fecha(const QDate &d) {
  if (!d.isValid())
    return {};
  return QStringLiteral("%1/%2/%3")
      .arg(d.day())
      .arg(d.month())
      .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QDate leerFecha(const QString &s) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
  const auto m = re.match(s);
  if (!m.hasMatch())
    return {};
  // QDate rejects days that do not exist, so 31/2/2024 matches the pattern but still gives an
  // invalid date.
  return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace texto
