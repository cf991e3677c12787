#pragma once
// The late-return rule: days late, the fine in money, the days of sanction
// and the date a sanction runs to. The daily fine is taken as the decimal the
// settings window shows for it (seven significant digits), and cents and days
// are counted in whole units, so that 0,2 a day for 5 days is 1 day and not
// the float's 1.0000000149.
#include <QDate>
#include <QLocale>
#include <QString>

class Nucleo;

namespace circulacion {

// A decimal number m × 10^e.
struct Decimal {
  qint64 m = 0;
  int e = 0;
};
// The daily fine as the decimal textoMulta writes for it.
Decimal decimalDe(float multaDiaria);

// Days late of a loan due on `vence`, returned `hoy`: 0 when on time or when
// the due date is empty.
int diasRetraso(const QDate &vence, const QDate &hoy);

// The fine of d days in cents: 100 × fine × d brought to the nearest whole
// cent, an exact half going to the even neighbour.
qint64 centimos(Decimal multa, int dias);
// The days of sanction of d days late, as exact text with "." as decimal
// point and no trailing zeros ("6", "1.5").
QString textoDiasSancion(Decimal multa, int dias);
// The whole days a sanction adds: fine × d rounded up (1.5 days give 2), since
// a stored date has no time of day.
qint64 diasSancion(Decimal multa, int dias);

// The date a late return earns in sanction mode: today + the whole days of
// sanction. Invalid when the loan is not late.
QDate sancionGanada(const Nucleo &app, const QDate &vence);
// The member's sanction date after a return: the later of the date held and
// the date earned; a return on time leaves it as it was.
QDate sancionTrasDevolver(const QDate &actual, const QDate &ganada);

// The late-return line of a loan due on `vence`, or empty text when it is not
// late. Money mode (MultaEnDinero "S"): message 166, the amount with the
// locale's decimal separator and no trailing zeros, a blank and Moneda;
// otherwise message 71, the days of sanction, a blank and message 70.
QString lineaRetraso(const Nucleo &app, const QDate &vence, const QLocale &l = QLocale());

// Whether late returns are punished with days of sanction.
bool modoSancion(const Nucleo &app);

} // namespace circulacion
