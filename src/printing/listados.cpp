/*
 * Turns what the Impres1 and LAutor windows hold into report jobs and export selections. Typed
 * boxes become numbers through entero or texts through informes::literal. The selection builders
 * write the same range twice: once in the report's formula syntax and once as an SQL condition
 * with bound values. Both Imprimir functions run the export first, pass its result to decir, then
 * hand the TrabajoInforme to EjecutarInforme. The catalogue run works on its own copy of the
 * listing, so it can put the range in order and return it.
 */
#include "printing/listados.h"
#include "app/nucleo.h"
#include "platform/db/texto_sql.h"
#include "platform/informes/formula.h"
#include "printing/ordenes.h"
#include "shared/ejecutar_informe.h"
#include "shared/informes_comunes.h"
#include "shared/valores.h"

#include <algorithm>
#include <cmath>

using informes::formulaNumero;
using informes::formulaTexto;
using informes::literal;

namespace listados {

namespace {

// Beyond this a double no longer holds every whole number, and no
// registration number comes near it.
constexpr double kMayorEntero = 9e15;

// Impres1, by option button.
constexpr Orden kOrdenesRegistro[] = {
    {"+{LIBROS.NULI}", nullptr, "NULI"},
    {"+{LIBROS.AUTO}", "+{LIBROS.TITU}", "AUTO,TITU"},
    {"+{LIBROS.TITU}", "+{LIBROS.NUCO}", "TITU,NUCO"},
    {"+{LIBROS.NUCO}", "+{LIBROS.TITU}", "NUCO,TITU"},
};

// LAutor's field list, by position: caption and column of the range.
struct Campo {
  int mensaje;
  const char *columna;
};
constexpr Campo kCampos[] = {
    {90, "AUTO"},  {88, "TITU"},  {140, "NUCO"}, {102, "UBIC"}, {91, "AUT1"},
    {89, "TIT1"},  {107, "VALO"}, {105, "CIUD"}, {106, "EDIT"}, {96, "ISBN"},
    {101, "OBSE"}, {103, "NOTA"}, {565, "COLE"}, {98, "NULI"},  {141, "IDIO"},
};

// An out-of-range position falls back to the nearest end instead of reading past the table: -1
// gives AUTO, 20 gives IDIO.
const Campo &campo(int i) {
  return kCampos[size_t(std::clamp(i, 0, int(std::size(kCampos)) - 1))];
}

} // namespace

qint64 entero(const QString &texto) {
  // Truncation drops the fraction, so 2.9 becomes 2. The clamp keeps the cast to qint64 defined
  // when the text holds a number far beyond any registration number.
  const double n = std::trunc(numeroInicial(texto));
  return qint64(std::clamp(n, -kMayorEntero, kMayorEntero));
}

// --- Impres1 ---------------------------------------------------------------

LibroRegistro leerLibroRegistro(const QString &del, const QString &al, const QString &pagina,
                                int orden) {
  // Each box goes through entero, so a range typed as "abc" to "" becomes 0 to 0, and a page box
  // holding "5x" starts the numbering at 5.
  return {entero(del), entero(al), entero(pagina), orden};
}

QString seleccionRegistro(const LibroRegistro &l) {
  // With the default range the text reads "{LIBROS.NULI} in 1 to 99999", and both ends are
  // included.
  return QStringLiteral("{LIBROS.NULI} in %1 to %2").arg(l.desde).arg(l.hasta);
}

SeleccionExportacion exportacionRegistro(const LibroRegistro &l) {
  // An order position outside kOrdenesRegistro gives nullptr, so the export gets an empty order
  // and the report gets no sort fields.
  const Orden *o = orden(kOrdenesRegistro, l.orden);
  return {QStringLiteral("NULI BETWEEN ? AND ?"),
          {l.desde, l.hasta},
          o ? QString::fromLatin1(o->exportacion) : QString()};
}

void ImprimirLibroRegistro(Nucleo &app, const LibroRegistro &l, bool exportar, const Decir &decir) {
  auto m = [&](int n) { return app.TextoMensaje(n); };
  TrabajoInforme t;
  t.plantilla = QStringLiteral("registro.rpt");
  t.orden = camposOrden(orden(kOrdenesRegistro, l.orden));
  t.titulo = m(334);
  // xcol8 receives one less than the first page: a listing that starts at page 1 passes 0.
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), m(335)),
                formulaTexto(QStringLiteral("xcol1"), m(812)),
                formulaTexto(QStringLiteral("xcol2"), m(284)),
                formulaTexto(QStringLiteral("xcol3"), m(813)),
                formulaTexto(QStringLiteral("xcol4"), m(814)),
                formulaTexto(QStringLiteral("xcol5"), m(95)),
                formulaTexto(QStringLiteral("xcol6"), m(815)),
                formulaTexto(QStringLiteral("xcol7"), m(816)),
                formulaTexto(QStringLiteral("xcol92"), app.ajustes.NombreCentro),
                formulaNumero(QStringLiteral("xcol8"), l.primeraPagina - 1)};
  t.seleccion = seleccionRegistro(l);
  // The export runs before the report, and its result goes only to decir. The report runs whether
  // or not the export succeeded.
  if (exportar) {
    const Resultado r = ExportarLibrosConAviso(app, exportacionRegistro(l));
    if (decir)
      decir(r);
  }
  EjecutarInforme(app, t, decir);
}

// --- LAutor ----------------------------------------------------------------

QLatin1String columnaCampo(int campo) {
  return QLatin1String(listados::campo(campo).columna);
}

QString tituloCampo(const Nucleo &app, int campo) {
  return app.TextoMensaje(listados::campo(campo).mensaje);
}

QString cabeceraCatalogo(const Nucleo &app, const ListadoCatalogo &l) {
  // The language listing is headed by the chosen language's name, not by a range.
  if (l.campo == kCampoIdioma)
    return app.TextoMensaje(141) + QStringLiteral(": ") + l.nombreIdioma;
  return tituloCampo(app, l.campo) + app.TextoMensaje(321) + l.v1 + app.TextoMensaje(186) + l.v2;
}

bool ordenarRango(ListadoCatalogo &l) {
  if (l.campo == kCampoIdioma)
    return false;
  // A reversed range is exchanged. For the registration number, v1 "200" and v2 "15" compare as
  // 200 and 15, so the texts swap. Other fields compare their UTF-8 text through
  // db::compararIdioma.
  const bool cambiar = l.campo == kCampoRegistro
                           ? entero(l.v2) < entero(l.v1)
                           : db::compararIdioma(l.v2.toStdString(), l.v1.toStdString()) < 0;
  if (cambiar)
    std::swap(l.v1, l.v2);
  return cambiar;
}

QString seleccionCatalogo(const ListadoCatalogo &l) {
  if (l.campo == kCampoIdioma)
    // With no language to choose from, nothing is listed.
    return l.idioma ? QStringLiteral("{LIBROS.IDIO} = %1").arg(*l.idioma) : QStringLiteral("false");
  if (l.campo == kCampoRegistro)
    return QStringLiteral("{LIBROS.NULI} in %1 to %2").arg(entero(l.v1)).arg(entero(l.v2));
  return QStringLiteral("{LIBROS.%1} in %2 to %3")
      .arg(columnaCampo(l.campo), literal(l.v1), literal(l.v2));
}

SeleccionExportacion exportacionCatalogo(const ListadoCatalogo &l) {
  const Orden *o = orden(kOrdenesCampos, l.orden);
  SeleccionExportacion s;
  s.orden = o ? QString::fromLatin1(o->exportacion) : QString();
  if (l.campo == kCampoIdioma) {
    if (l.idioma) {
      s.condicion = QStringLiteral("IDIO = ?");
      s.valores = {*l.idioma};
    } else {
      // The constant condition 0 selects no row, matching the report's false.
      s.condicion = QStringLiteral("0");
    }
  } else if (l.campo == kCampoRegistro) {
    s.condicion = QStringLiteral("NULI BETWEEN ? AND ?");
    s.valores = {entero(l.v1), entero(l.v2)};
  } else {
    // The column's own collation (the library's text order) compares.
    s.condicion = QStringLiteral("%1 BETWEEN ? AND ?").arg(columnaCampo(l.campo));
    s.valores = {l.v1, l.v2};
  }
  return s;
}

ListadoCatalogo ImprimirCatalogo(Nucleo &app, ListadoCatalogo l, bool exportar,
                                 const Decir &decir) {
  // The wait state lasts until the function returns, so it covers both the export and the report.
  auto espera = app.esperar();
  TrabajoInforme t;
  t.plantilla = QStringLiteral("lautor.rpt");
  t.orden = camposOrden(orden(kOrdenesCampos, l.orden));
  t.titulo = tituloCampo(app, l.campo);
  const QString cabecera = cabeceraCatalogo(app, l);
  // The range is ordered after the heading, which keeps the typed values. It is ordered before the
  // selection and the export, so both query with the ordered bounds. The bool result is not needed
  // because the returned listing carries the exchange.
  ordenarRango(l);
  t.seleccion = seleccionCatalogo(l);
  if (exportar) {
    const Resultado r = ExportarLibrosConAviso(app, exportacionCatalogo(l));
    if (decir)
      decir(r);
  }
  t.formulas = formulasListaCatalogo(app, cabecera, 140);
  EjecutarInforme(app, t, decir);
  return l;
}

} // namespace listados
