/*
 * Builds the statistics and birthday report runs. Each function fills a TrabajoInforme with a
 * title, text formulas and a template name, hands it to EjecutarInforme and returns its resultado.
 * imprimirEstadistica picks one of four templates by report kind and period mode. It puts the
 * heading texts at formula indexes 0 to 3, then places each column caption at the index kRotulos
 * gives for that variant. imprimirCumpleanos passes a heading, five column captions and a
 * selection formula on the birth month.
 */
#include "statistics/informes_estadistica.h"

#include "app/nucleo.h"
#include "platform/informes/formula.h"
#include "platform/texto/fechas.h"
#include "shared/ejecutar_informe.h"

namespace estadistica {

namespace {

// The column captions, each one message, and the formula index at which each
// variant passes it (-1: that variant has no such column).
struct Rotulo {
  const char *nombre;
  int mensaje;
  int docAnual, docMensual, socAnual, socMensual;
};
// In each variant the indexes that are not -1 start at 4, after the four heading formulas, and run
// without a gap: to 17 for documents, to 13 for members. The order of the table does not matter:
// u14, for instance, lands at 17 in the annual documents report and at 4 in the monthly one.
const Rotulo kRotulos[] = {
    {"u1", 223, 4, 5, -1, -1},    {"u2", 229, 5, 6, -1, -1},   {"u3", 36, 6, -1, 5, -1},
    {"u25", 222, -1, 17, -1, 8},  {"u4", 37, 7, 11, -1, -1},   {"u5", 585, 8, 7, -1, -1},
    {"u6", 557, 9, 8, -1, -1},    {"u7", 582, 10, 9, -1, -1},  {"u8", 586, 11, 10, -1, -1},
    {"u9", 38, 12, 12, -1, -1},   {"u10", 39, 13, 13, -1, -1}, {"u11", 537, 14, 14, -1, -1},
    {"u12", 539, 15, 15, -1, -1}, {"u13", 808, 16, 16, 6, 9},  {"u14", 59, 17, 4, 4, 4},
    {"u21", 134, -1, -1, 7, 5},   {"u15", 877, -1, -1, 8, 6},  {"u16", 876, -1, -1, 9, 7},
    {"u17", 40, -1, -1, 10, 10},  {"u18", 41, -1, -1, 11, 11}, {"u19", 42, -1, -1, 12, 12},
    {"u20", 43, -1, -1, 13, 13},
};

// A count as the heading prints it: digits only, no separator.
QString cifras(double n) {
  // The cast drops any fraction toward zero, so 1234.0 prints as 1234 and 12.7 as 12.
  return QString::number(qint64(n));
}

} // namespace

Resultado imprimirEstadistica(Nucleo &app, Informe cual, const Periodo &p) {
  const bool anual = p.modo == Modo::Anual;
  const bool documentos = cual == Informe::Documentos;
  auto m = [&app](int n) { return app.TextoMensaje(n); };
  TrabajoInforme t;
  t.titulo = m(anual ? 851 : 855);

  const QString mesYAno = p.NombreMes + m(321) + p.AnoElegido;
  const QString fin = texto::fecha(p.FinPeriodo);
  const Totales &tot = p.totales;
  // The colon and the count, as each language writes them (a blank between
  // them in Catalan and Galician).
  const auto cuenta = [&m](double n) { return m(1123).arg(cifras(n)); };
  QString hasta, en;
  if (documentos) {
    // The annual variants name the year. The monthly ones name the last day of the month for the
    // running total, and the month and year for the period's own count.
    hasta = anual ? m(853) + p.AnoElegido + cuenta(tot.DocumentosHasta)
                  : m(857) + fin + cuenta(tot.DocumentosHasta);
    en = anual ? m(854) + p.AnoElegido + cuenta(tot.DocumentosAltas)
               : m(858) + mesYAno + cuenta(tot.DocumentosAltas);
  } else {
    hasta = anual ? m(859) + p.AnoElegido + cuenta(tot.SociosHasta)
                  : m(861) + fin + cuenta(tot.SociosHasta);
    en = anual ? m(860) + p.AnoElegido + cuenta(tot.SociosAltas)
               : m(862) + mesYAno + cuenta(tot.SociosAltas);
  }
  t.formulas = {informes::formulaTexto(QStringLiteral("cabecera"), app.ajustes.NombreCentro),
                informes::formulaTexto(QStringLiteral("FechaEstadstica"),
                                       anual ? m(852) + p.AnoElegido : m(856) + mesYAno),
                informes::formulaTexto(QStringLiteral("nTotalLibros"), hasta),
                informes::formulaTexto(QStringLiteral("nLibrosAno"), en)};
  for (const Rotulo &r : kRotulos) {
    const int i =
        documentos ? (anual ? r.docAnual : r.docMensual) : (anual ? r.socAnual : r.socMensual);
    if (i < 0)
      continue;
    // Padding with empty strings lets each caption be assigned at its index whatever order the
    // table lists it in.
    while (t.formulas.size() <= i)
      t.formulas.append(QString());
    t.formulas[i] = informes::formulaTexto(QLatin1String(r.nombre), m(r.mensaje));
  }
  t.plantilla = documentos
                    ? (anual ? QStringLiteral("E_Anual2.rpt") : QStringLiteral("E_Menli.rpt"))
                    : (anual ? QStringLiteral("E_SocAn.rpt") : QStringLiteral("E_MenSo.rpt"));
  return EjecutarInforme(app, t).resultado();
}

Resultado imprimirCumpleanos(Nucleo &app, int mes, const QString &nombreMes) {
  auto m = [&app](int n) { return app.TextoMensaje(n); };
  TrabajoInforme t;
  t.titulo = m(882);
  t.formulas = {informes::formulaTexto(QStringLiteral("wctr"), app.ajustes.NombreCentro),
                informes::formulaTexto(QStringLiteral("cabecera"), m(881) + nombreMes)};
  // i starts at 0 and is raised before use, so message 818 goes to xcol1 and 880 to xcol5.
  for (int i = 0; const int columna : {818, 304, 222, 353, 880})
    t.formulas.append(informes::formulaTexto(QStringLiteral("xcol%1").arg(++i), m(columna)));
  // The month comes from the list, never from typed text: always 1 to 12.
  t.seleccion = QStringLiteral("{@MesNacto}=") + QString::number(mes);
  t.plantilla = QStringLiteral("SociosRC.rpt");
  return EjecutarInforme(app, t).resultado();
}

} // namespace estadistica
