/*
 * Builds the period reports for clmaslee: the documents added, the loans by date and three
 * rankings. The first two only need a selection on a date field between FechaDesde and FechaHasta,
 * written through seleccionPeriodo. The rankings first set InicioPeriodo and FinPeriodo, then
 * refill ESTPREST from ALUMNOS and then ARCHPRES inside one outer transaction, and only then run
 * the template taken from kClasificaciones. Headings always show FechaDesde and FechaHasta, while
 * the copied rows follow InicioPeriodo and FinPeriodo.
 */
#include "printing/periodos.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/informes/formula.h"
#include "platform/texto/fechas.h"
#include "printing/ordenes.h"
#include "shared/ejecutar_informe.h"
#include "shared/informes_comunes.h"

using informes::formulaTexto;

namespace periodos {

using listados::camposOrden;
using listados::kOrdenesCampos;
using listados::Orden;

namespace {

// The loans-by-date order list (no export); the last entry only in a school.
constexpr Orden kOrdenesPrestamos[] = {
    {"+{SOCIOS.APEL}", "+{SOCIOS.NOMB}", nullptr}, {"+{ALUMNOS.FEPE}", nullptr, nullptr},
    {"+{ALUMNOS.FEDE}", nullptr, nullptr},         {"+{SOCIOS.NUSO}", nullptr, nullptr},
    {"+{LIBROS.TITU}", nullptr, nullptr},          {"+{LIBROS.NULI}", nullptr, nullptr},
    {"+{ALUMNOS.CURS}", nullptr, nullptr},
};

// A heading: its text, FechaDesde, the joining text, FechaHasta.
QString cabecera(const Nucleo &app, int inicio, int union_) {
  // The four pieces are joined with no separator added: message inicio, the from-date, message
  // union_, the to-date.
  return app.TextoMensaje(inicio) + texto::fecha(app.estado.FechaDesde) + app.TextoMensaje(union_) +
         texto::fecha(app.estado.FechaHasta);
}

// Appends the loans of `tabla` made within InicioPeriodo..FinPeriodo.
void copiarPrestamos(Nucleo &app, const char *tabla) {
  const Estado &e = app.estado;
  // Both ends are inclusive. The table name is spliced in as text, while the dates are bound.
  app.conexion().Execute(
      QStringLiteral("INSERT INTO ESTPREST (NULI, CURS, NUSO) SELECT NULI, CURS, NUSO FROM %1 "
                     "WHERE FEPE >= ? AND FEPE <= ?")
          .arg(QLatin1String(tabla)),
      {e.InicioPeriodo, e.FinPeriodo});
}

struct Clasificacion {
  Proposito proposito;
  const char *plantilla;
  int titulo, cabecera;
  int columnas[5]; // xcol1..xcol5; 0 ends the list
  int sinClave;    // the caption of the loans without a group key (sincurso); 0: none
};

constexpr Clasificacion kClasificaciones[] = {
    {Proposito::DocumentosMasLeidos, "lmleidos.rpt", 202, 203, {800, 88, 806, 807, 808}, 0},
    {Proposito::SociosMasLectores, "smaslee.rpt", 207, 208, {817, 821, 806, 807, 808}, 0},
    // The quick desk lends without a course key.
    {Proposito::CursosMasLectores, "cmlee.rpt", 205, 206, {315, 806, 807, 808, 0}, 1102},
};

} // namespace

QString fechaFormula(const QDate &d) {
  return QStringLiteral("Date (%1, %2, %3)").arg(d.year()).arg(d.month()).arg(d.day());
}

QString seleccionPeriodo(const QString &campo, const QDate &desde, const QDate &hasta) {
  // The result reads, for example, "{LIBROS.SOLI} in Date (2004, 1, 1) to Date (2004, 6, 30)".
  return campo + QStringLiteral(" in ") + fechaFormula(desde) + QStringLiteral(" to ") +
         fechaFormula(hasta);
}

SeleccionExportacion exportacionIncorporaciones(const QDate &desde, const QDate &hasta, int orden) {
  const Orden *o = listados::orden(kOrdenesCampos, orden);
  // The dates are bound as QDate values, unlike the report, which receives them as Date formulas.
  return {QStringLiteral("SOLI BETWEEN ? AND ?"),
          {desde, hasta},
          o ? QString::fromLatin1(o->exportacion) : QString()};
}

void ImprimirIncorporaciones(Nucleo &app, int orden, bool exportar, const Decir &decir) {
  const Estado &e = app.estado;
  // The export goes first and its outcome goes only to decir; the report still runs after a failed
  // export.
  if (exportar) {
    const Resultado r =
        ExportarLibrosConAviso(app, exportacionIncorporaciones(e.FechaDesde, e.FechaHasta, orden));
    if (decir)
      decir(r);
  }
  TrabajoInforme t;
  t.plantilla = QStringLiteral("adquirid.rpt");
  t.orden = camposOrden(listados::orden(kOrdenesCampos, orden));
  t.seleccion = seleccionPeriodo(QStringLiteral("{LIBROS.SOLI}"), e.FechaDesde, e.FechaHasta);
  t.titulo = app.TextoMensaje(209);
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), cabecera(app, 210, 211)),
                formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)),
                formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(88)),
                formulaTexto(QStringLiteral("xcol3"), textoAutores(app)),
                formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(801)),
                formulaTexto(QStringLiteral("xcol5"), app.TextoMensaje(802))};
  EjecutarInforme(app, t, decir);
}

Resultado ImprimirPrestamosPorFecha(Nucleo &app, int orden, bool devolucion) {
  const Estado &e = app.estado;
  // Only the exact text "S" selects the school template; any other value, empty included, uses
  // PrefecNC.rpt.
  const bool colegio = app.ajustes.EsColegio == QLatin1String("S");
  auto m = [&](int n) { return app.TextoMensaje(n); };
  TrabajoInforme t;
  t.plantilla = colegio ? QStringLiteral("Prefec.rpt") : QStringLiteral("PrefecNC.rpt");
  t.orden = camposOrden(listados::orden(kOrdenesPrestamos, orden));
  // With devolucion the range applies to FEDE instead of FEPE; the heading stays the same.
  t.seleccion = seleccionPeriodo(devolucion ? QStringLiteral("{ALUMNOS.FEDE}")
                                            : QStringLiteral("{ALUMNOS.FEPE}"),
                                 e.FechaDesde, e.FechaHasta);
  t.titulo = m(182);
  // Place 7 stays empty: the engine matches formulas by name.
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), cabecera(app, 183, 211)),
                formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol1"), m(800)),
                formulaTexto(QStringLiteral("xcol2"), m(805)),
                formulaTexto(QStringLiteral("xcol3"), m(810)),
                formulaTexto(QStringLiteral("xcol4"), m(315)),
                formulaTexto(QStringLiteral("xcol5"), m(88)),
                QString(),
                formulaTexto(QStringLiteral("xcol6"), m(818)),
                formulaTexto(QStringLiteral("xcol7"), m(847))};
  // No decir is used here: the caller receives the engine's Resultado directly.
  return EjecutarInforme(app, t).resultado();
}

void LlenarEstPrestPrestamos(Nucleo &app) {
  db::Conexion &c = app.conexion();
  db::Transaccion t(c, db::Conexion::Alcance::Propias);
  // Every filler's rows go, whichever window wrote them.
  c.Execute(QStringLiteral("DELETE FROM ESTPREST WHERE NULI >= ?"), {0});
  // Refilled from ALUMNOS inside the same transaction as the delete above.
  copiarPrestamos(app, "ALUMNOS");
  t.confirmar();
}

void LlenarEstPrestArchivo(Nucleo &app) {
  db::Conexion &c = app.conexion();
  db::Transaccion t(c, db::Conexion::Alcance::Propias);
  // Adds to what LlenarEstPrestPrestamos left without deleting anything, so it must run after that
  // function; run before it, the delete would wipe these rows.
  copiarPrestamos(app, "ARCHPRES");
  t.confirmar();
}

bool ImprimirClasificacion(Nucleo &app, Proposito proposito, const QDate &desde, const QDate &hasta,
                           const Decir &decir) {
  const Clasificacion *k = nullptr;
  // Each purpose appears once in kClasificaciones. A purpose outside the three finds no entry and
  // returns false before touching the period or ESTPREST.
  for (const Clasificacion &c : kClasificaciones)
    if (proposito == c.proposito)
      k = &c;
  if (!k)
    return false;
  // The fills read the period from app.estado, so it is set before them. FechaDesde and
  // FechaHasta, which head the report, are left as they are.
  app.estado.InicioPeriodo = desde;
  app.estado.FinPeriodo = hasta;
  try {
    // A ranking of half the loans would print as if it were the whole.
    db::Transaccion t(app.conexion(), db::Conexion::Alcance::Propias);
    LlenarEstPrestPrestamos(app);
    LlenarEstPrestArchivo(app);
    t.confirmar();
  } catch (const db::Error &e) {
    if (decir)
      decir(Resultado::fallar(app.TextoMensaje(795) + textos_error::motor(app, e)));
    // A failed fill prints nothing, and it is reported only when a decir was given.
    return false;
  }
  TrabajoInforme t;
  t.plantilla = QString::fromLatin1(k->plantilla);
  t.titulo = app.TextoMensaje(k->titulo);
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), cabecera(app, k->cabecera, 204)),
                formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro)};
  for (int col : k->columnas) {
    if (col == 0)
      break;
    // The name follows the formula count. After cabecera and centro the size is 2, so the first
    // column becomes xcol1 and the next xcol2. For CursosMasLectores the 0 entry stops the list
    // after xcol4.
    t.formulas << formulaTexto(QStringLiteral("xcol%1").arg(t.formulas.size() - 1),
                               app.TextoMensaje(col));
  }
  // sincurso is added only for the course ranking, the only entry whose sinClave is not zero.
  if (k->sinClave)
    t.formulas << formulaTexto(QStringLiteral("sincurso"), app.TextoMensaje(k->sinClave));
  return EjecutarInforme(app, t, decir);
}

} // namespace periodos
