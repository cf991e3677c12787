#pragma once
// The reports of a period (clmaslee's accept button), without widgets: the
// documents added, the current loans by date, and the three loan rankings,
// which copy one work row per loan of the period into ESTPREST for their
// templates to group and count.
#include "app/codigos_estado.h"
#include "app/resultado.h"
#include "shared/exportar.h"

#include <QDate>
#include <QString>

class Nucleo;

namespace periodos {

// A day as the report's formulas write it: "Date (2004, 3, 5)".
QString fechaFormula(const QDate &d);
// "{TABLA.CAMPO} in Date (...) to Date (...)": both days belong to the period.
QString seleccionPeriodo(const QString &campo, const QDate &desde, const QDate &hasta);

// Documents added from FechaDesde to FechaHasta, sorted by the position of
// the order list (-1: the template's own order, and none for the export).
SeleccionExportacion exportacionIncorporaciones(const QDate &desde, const QDate &hasta, int orden);
void ImprimirIncorporaciones(Nucleo &app, int orden, bool exportar, const Decir &decir = {});

// Current loans made (or, with `devolucion`, due) from FechaDesde to
// FechaHasta, sorted by the position of the order list (-1: none).
Resultado ImprimirPrestamosPorFecha(Nucleo &app, int orden, bool devolucion);

// The work rows of the period InicioPeriodo to FinPeriodo: the first empties
// ESTPREST (every row whose NULI is 0 or more) and adds the current loans, the
// second adds the returned ones. Only the loan date decides.
void LlenarEstPrestPrestamos(Nucleo &app);
void LlenarEstPrestArchivo(Nucleo &app);

// The ranking of `proposito` (one of the three rankings) for the period desde to
// hasta, headed by FechaDesde and FechaHasta. Both fills are one transaction:
// when either fails nothing of them stays, message 795 says why and no
// ranking is printed (false).
bool ImprimirClasificacion(Nucleo &app, Proposito proposito, const QDate &desde, const QDate &hasta,
                           const Decir &decir = {});

} // namespace periodos
