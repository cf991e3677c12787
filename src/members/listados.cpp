#include "members/listados.h"

#include "app/aplicacion.h"
#include "platform/ui/espera.h"
#include "shared/fcrystal.h"
#include "shared/valores.h"

using informes::formulaTexto;
using informes::literal;

namespace socios {

namespace {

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

QString conEdad(const QString &antes, Tipo t, int edadAdulto) {
  const QString e = edad(t, edadAdulto);
  return e.isEmpty() ? antes : antes + QStringLiteral(" and ") + e;
}

void formulas(ControlInforme &cr, const QList<QPair<const char *, QString>> &f) {
  for (int i = 0; i < f.size(); ++i)
    cr.setFormula(i, formulaTexto(QLatin1String(f[i].first), f[i].second));
}

} // namespace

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

SeleccionExportacion exportacionAlfabetica(const Aplicacion &app, const QString &desde,
                                           const QString &hasta, Tipo t) {
  SeleccionExportacion s;
  s.condicion = QStringLiteral("APEL BETWEEN ? AND ?");
  s.valores = {desde, hasta};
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

qint64 desplazamientoPagina(const QString &primera) {
  return enteroInicial(primera) - 1;
}

void ListadoAlfabetico(Aplicacion &app, const QString &desde, const QString &hasta,
                       const QString &primera, Tipo t, bool exportar, const Decir &decir) {
  if (exportar) {
    Resultado r;
    {
      ui::Espera espera;
      r = ExportarSociosConAviso(app, exportacionAlfabetica(app, desde, hasta, t));
    }
    if (decir)
      decir(r);
  }
  ControlInforme &cr = NuevoInforme(app);
  cr.titulo = app.TextoMensaje(193) + app.ajustes.NombreCentro;
  cr.seleccion = seleccionAlfabetica(desde, hasta, t, app.ajustes.EdadAdulto);
  formulas(cr, {{"cabecera", app.TextoMensaje(194)},
                {"xcol1", app.TextoMensaje(818)},
                {"xcol2", app.TextoMensaje(819)},
                {"xcol3", app.TextoMensaje(820)},
                {"xcol4", app.TextoMensaje(353)},
                {"xcol5", app.TextoMensaje(101)},
                {"wctr", app.ajustes.NombreCentro}});
  cr.setFormula(7, QStringLiteral("xcol8=") + QString::number(desplazamientoPagina(primera)));
  cr.archivo = app.ruta(QStringLiteral("Socios.rpt"));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 8;
  LimpiarInforme(cr, app.estado.NumFormulas);
}

void ListadoRenovar(Aplicacion &app, Orden o, Tipo t) {
  ui::Espera espera;
  ControlInforme &cr = NuevoInforme(app);
  cr.setOrden(0, campoOrden(o));
  cr.titulo = app.TextoMensaje(193) + app.ajustes.NombreCentro + app.TextoMensaje(198);
  cr.seleccion = seleccionRenovar(t, app.ajustes.EdadAdulto);
  formulas(cr, {{"cabecera", app.TextoMensaje(199)},
                {"xcol1", app.TextoMensaje(810)},
                {"xcol2", app.TextoMensaje(353)},
                {"xcol3", app.TextoMensaje(821)},
                {"xcol4", app.TextoMensaje(822)},
                {"wctr", app.ajustes.NombreCentro}});
  cr.archivo = app.ruta(QStringLiteral("SociosCu.rpt"));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 6;
  LimpiarInforme(cr, app.estado.NumFormulas);
}

void ListadoPrestamos(Aplicacion &app, Tipo t) {
  ui::Espera espera;
  ControlInforme &cr = NuevoInforme(app);
  cr.seleccion = seleccionPrestamos(t, app.ajustes.EdadAdulto);
  cr.titulo = app.TextoMensaje(197);
  formulas(cr, {{"cabecera", app.TextoMensaje(197)},
                {"xcol1", app.TextoMensaje(810)},
                {"xcol2", app.TextoMensaje(821)},
                {"xcol3", app.TextoMensaje(353)},
                {"xcol4", app.TextoMensaje(823)},
                {"xcol5", app.TextoMensaje(824)},
                {"wctr", app.ajustes.NombreCentro}});
  cr.archivo = app.ruta(QStringLiteral("SociosLi.rpt"));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 7;
  LimpiarInforme(cr, app.estado.NumFormulas);
}

} // namespace socios
