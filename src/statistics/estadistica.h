#pragma once
// The loan statistics of one year (a row per month) or one month (a row per
// day), written to the work table E_ANUAL, which the statistics templates read;
// and the four totals of the catalogue and the member register printed beside
// it. No widget here: the window Datos calls these and shows what they return.
#include <QDate>
#include <QStringList>

class Nucleo;

namespace estadistica {

// Age in whole years on `hoy`; 0 without a date. A birthday of 29 February
// falls on 1 March in other years: the same rule as the templates' Edad().
qint16 Edad(const QDate &nacimiento, const QDate &hoy);

enum class Modo { Anual, Mensual };

struct Totales {
  double DocumentosHasta = 0; // catalogued up to the end of the period
  double DocumentosAltas = 0; // catalogued within it
  double SociosHasta = 0;     // joined up to the end of the period
  double SociosAltas = 0;     // joined within it
};

// The last day of the month of `d`.
QDate finDeMes(const QDate &d);

// Empties E_ANUAL and fills it for year `ano` (annual: rows 1 to 12 named by
// `nombresMes`) or month `mes` of `ano` (monthly: rows 1 to the month's last
// day, InicioPeriodo and FinPeriodo set). Ages are taken on app.hoy(). All in
// one transaction: on an engine error nothing changes and db::Error is raised.
Totales rehacer(Nucleo &app, Modo modo, int ano, int mes, const QStringList &nombresMes);

} // namespace estadistica
