#pragma once
// The report runs of the statistics window: the documents and the members
// statistics of the period last rebuilt (annual or monthly variant), and the
// birthdays of a month. Each passes only texts; the templates read E_ANUAL or
// SOCIOS themselves.
#include "app/resultado.h"
#include "statistics/estadistica.h"

#include <QString>

class Nucleo;

namespace estadistica {

// What the window holds of the period last rebuilt.
struct Periodo {
  Modo modo = Modo::Anual;
  QString AnoElegido; // as the year list shows it
  QString NombreMes;  // as the month list shows it
  QDate FinPeriodo;   // monthly: the last day of the month
  Totales totales;
};

enum class Informe { Documentos, Socios };

// E_Anual2.rpt, E_Menli.rpt, E_SocAn.rpt or E_MenSo.rpt in the preview window.
Resultado imprimirEstadistica(Nucleo &app, Informe cual, const Periodo &p);
// SociosRC.rpt: the members born in month `mes` (1 to 12), named `nombreMes`.
Resultado imprimirCumpleanos(Nucleo &app, int mes, const QString &nombreMes);

} // namespace estadistica
