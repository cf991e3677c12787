#pragma once
// Numbers and dates as a user types them in a box, and a fine as a box shows
// it: the rules of the settings window, which later windows (fines, members)
// follow too.
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

// The number at the start of a text, "." as decimal point, after an optional
// sign ("12 días" 12, "31/12/2005" 31, "" and "abc" 0).
double numeroInicial(const QString &s);
// The whole part of numeroInicial, held within what a double holds exactly
// (+-(2^53 - 1)): a typed "100000000000000000000" is a code or a page no row
// has, where converting it to an integer unbounded would be undefined.
qint64 enteroInicial(const QString &s);
// The number a fine box holds: as numeroInicial, with "," and the locale's
// decimal separator accepted as well.
double numeroMulta(const QString &s, const QLocale &l);
// A fine as a box shows it: the locale's decimal separator, no grouping, at
// most seven significant digits and never an exponent (which numeroMulta
// would read back as another number).
QString textoMulta(double v, const QLocale &l);
// An amount of money from its cents: the locale's decimal separator, no
// grouping, every digit, the cents without a trailing zero and only when
// there are any ("410177342,5", "0,38", "6").
QString textoImporte(qint64 centimos, const QLocale &l);
// A membership period as a date (day first, "31/12/2005", "5-6-2005"), or
// nothing for a number of days and for a year not written in full ("5/6/05").
std::optional<QDate> fechaSocio(const QString &s);

// The membership period of the settings, read the one way the settings window
// checks it and the member editor uses it: a valid date (fechaSocio) wins;
// else the leading whole number is a number of days ("365 días" 365, "1e3"
// 1); a text that begins with neither, or a date with a short year
// ("30/06/30"), gives neither.
struct PeriodoSocio {
  std::optional<QDate> fecha;
  std::optional<qint64> dias;
};
PeriodoSocio leerPeriodoSocio(const QString &s);
// Whether that reading uses all of the text, so that the settings may keep
// it: a valid date, or a whole number of days from 0 to `maximo`, which only
// words may follow ("365", "365 días"; not "1,5", "1e3", "31/02/2005" or
// "2030-12-31").
bool periodoSocioValido(const QString &s, qint64 maximo);
