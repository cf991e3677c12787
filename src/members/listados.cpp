#include "members/listados.h"

#include "app/nucleo.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/textos.h"
#include "shared/valores.h"

using informes::formulaTexto;
using informes::literal;

namespace socios {

namespace {

// Selects members whose end date is today or earlier, comparing against a date built from today's
// year, month and day.
const QString kHoy =
    QStringLiteral("{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today))");

QString edad(Tipo t, int edadAdulto) {
  switch (t) {
  case Tipo::Infantil:
    return QStringLiteral("{@EdadBuena} > 0 and  {@EdadBuena} <") + QString::number(edadAdulto);
  case Tipo::Adultos:
    return QStringLiteral("{@EdadBuena} >=") + QString::number(edadAdulto);
  case Tipo::Todos:
    break;
  }
  return {};
}

// With an empty age condition the base condition is returned unchanged, with no dangling " and ".
QString conEdad(const QString &antes, Tipo t, int edadAdulto) {
  const QString e = edad(t, edadAdulto);
  return e.isEmpty() ? antes : antes + QStringLiteral(" and ") + e;
}

QStringList formulas(const QList<QPair<const char *, QString>> &f) {
  QStringList r;
  for (const auto &[nombre, valor] : f)
    r << formulaTexto(QLatin1String(nombre), valor);
  return r;
}

} // namespace

// Surnames from `desde` to `hasta`, each passed through literal before it joins the formula.
QString seleccionAlfabetica(const QString &desde, const QString &hasta, Tipo t, int edadAdulto) {
  return conEdad(QStringLiteral("{SOCIOS.APEL} in ") + literal(desde) + QStringLiteral(" to ") +
                     literal(hasta),
                 t, edadAdulto);
}

QString seleccionRenovar(Tipo t, int edadAdulto) {
  return conEdad(kHoy, t, edadAdulto);
}

QString seleccionPrestamos(Tipo t, int edadAdulto) {
  return edad(t, edadAdulto);
}

// The end-date order carries a minus sign, the surname and number orders a plus.
QString campoOrden(Orden o) {
  switch (o) {
  case Orden::Baja:
    return QStringLiteral("-{SOCIOS.BAJA}");
  case Orden::Apellidos:
    return QStringLiteral("+{SOCIOS.APEL}");
  case Orden::Numero:
    return QStringLiteral("+{SOCIOS.NUSO}");
  }
  return {};
}

SeleccionExportacion exportacionAlfabetica(const Nucleo &app, const QString &desde,
                                           const QString &hasta, Tipo t) {
  SeleccionExportacion s;
  s.condicion = QStringLiteral("APEL BETWEEN ? AND ?");
  s.valores = {desde, hasta};
  // The placeholders take their values in order: desde, hasta, this year, EdadAdulto. With
  // EdadAdulto 18 this year 2025 and NCTO "2010…", 2025 - 2010 = 15 < 18 puts the member among
  // children.
  if (t != Tipo::Todos) {
    // Whole calendar years: someone born in December of year Y is, in
    // January of Y + 18, an adult of 18 here, though not in the list.
    s.condicion += QStringLiteral(" AND NCTO IS NOT NULL AND NCTO <> '' AND ? - "
                                  "CAST(substr(NCTO, 1, 4) AS INTEGER) ") +
                   (t == Tipo::Infantil ? QStringLiteral("< ?") : QStringLiteral(">= ?"));
    s.valores << app.hoy().year() << app.ajustes.EdadAdulto;
  }
  s.orden = QStringLiteral("APEL");
  return s;
}

// For "5" the offset is 4, so the first page prints as 5.
qint64 desplazamientoPagina(const QString &primera) {
  return enteroInicial(primera) - 1;
}

void ListadoAlfabetico(Nucleo &app, const QString &desde, const QString &hasta,
                       const QString &primera, Tipo t, bool exportar, const Decir &decir) {
  if (exportar) {
    Resultado r;
    {
      auto espera = app.esperar();
      r = ExportarSociosConAviso(app, exportacionAlfabetica(app, desde, hasta, t));
    }
    if (decir)
      decir(r);
  }
  // The report runs whether or not the export was asked for or succeeded.
  TrabajoInforme trabajo;
  trabajo.plantilla = QStringLiteral("Socios.rpt");
  trabajo.titulo =
      unirDe(app.ajustes.IdiomaInterfaz, app.TextoMensaje(193), app.ajustes.NombreCentro);
  trabajo.seleccion = seleccionAlfabetica(desde, hasta, t, app.ajustes.EdadAdulto);
  trabajo.formulas = formulas({{"cabecera", app.TextoMensaje(194)},
                               {"xcol1", app.TextoMensaje(818)},
                               {"xcol2", app.TextoMensaje(819)},
                               {"xcol3", app.TextoMensaje(820)},
                               {"xcol4", app.TextoMensaje(353)},
                               {"xcol5", app.TextoMensaje(101)},
                               {"wctr", app.ajustes.NombreCentro}});
  // The offset goes in as a bare number, not through formulaTexto.
  trabajo.formulas << QStringLiteral("xcol8=") + QString::number(desplazamientoPagina(primera));
  EjecutarInforme(app, trabajo, decir);
}

Resultado ListadoRenovar(Nucleo &app, Orden o, Tipo t) {
  // The wait lasts for the whole run, up to the return.
  auto espera = app.esperar();
  TrabajoInforme trabajo;
  trabajo.plantilla = QStringLiteral("SociosCu.rpt");
  trabajo.orden = {campoOrden(o)};
  trabajo.titulo =
      unirDe(app.ajustes.IdiomaInterfaz, app.TextoMensaje(193), app.ajustes.NombreCentro) +
      app.TextoMensaje(198);
  trabajo.seleccion = seleccionRenovar(t, app.ajustes.EdadAdulto);
  trabajo.formulas = formulas({{"cabecera", app.TextoMensaje(199)},
                               {"xcol1", app.TextoMensaje(810)},
                               {"xcol2", app.TextoMensaje(353)},
                               {"xcol3", app.TextoMensaje(821)},
                               {"xcol4", app.TextoMensaje(822)},
                               {"wctr", app.ajustes.NombreCentro}});
  return EjecutarInforme(app, trabajo).resultado();
}

Resultado ListadoPrestamos(Nucleo &app, Tipo t) {
  auto espera = app.esperar();
  TrabajoInforme trabajo;
  trabajo.plantilla = QStringLiteral("SociosLi.rpt");
  trabajo.seleccion = seleccionPrestamos(t, app.ajustes.EdadAdulto);
  trabajo.titulo = app.TextoMensaje(197);
  trabajo.formulas = formulas({{"cabecera", app.TextoMensaje(197)},
                               {"xcol1", app.TextoMensaje(810)},
                               {"xcol2", app.TextoMensaje(821)},
                               {"xcol3", app.TextoMensaje(353)},
                               {"xcol4", app.TextoMensaje(823)},
                               {"xcol5", app.TextoMensaje(824)},
                               {"wctr", app.ajustes.NombreCentro}});
  return EjecutarInforme(app, trabajo).resultado();
}

} // namespace socios
