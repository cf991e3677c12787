#include "authority/listados.h"
#include "authority/modos.h"

#include "app/aplicacion.h"
#include "platform/informes/formula.h"
#include "shared/fcrystal.h"

namespace autoridad {

std::optional<ListaInforme> informeDeLista(const Aplicacion &app, Contexto contexto) {
  const DefModo *m = modoDe(contexto);
  if (!m)
    return std::nullopt;
  const int idioma = app.ajustes.IdiomaInterfaz;
  auto t = [&app](int n) { return app.TextoMensaje(n); };
  ListaInforme r;
  r.titulo = t(m->msgTituloInforme);
  r.formulas = {{}, {QStringLiteral("centro"), app.ajustes.NombreCentro}, {}, {}};
  switch (m->modo) {
  case Modo::CDU:
    r.archivo = informeCDU(idioma);
    if (r.archivo.isEmpty())
      return std::nullopt;
    r.formulas[0] = {QStringLiteral("cabecera"), t(606)};
    r.formulas[2] = {QStringLiteral("xcol2"), t(140)};
    r.formulas[3] = {QStringLiteral("xcol3"), t(237)};
    r.orden = QStringLiteral("+{%1.MATE}").arg(tablaCDU(idioma).toUpper());
    break;
  case Modo::Cursos:
    r.archivo = QLatin1String(m->informe);
    r.formulas[0] = {QStringLiteral("cabecera"), t(228)};
    r.formulas[2] = {QStringLiteral("xcol2"), t(315)};
    r.formulas[3] = {QStringLiteral("xcol3"), t(316)};
    break;
  default:
    r.archivo = QLatin1String(m->informe);
    r.formulas[2] = {QStringLiteral("xcol2"), t(m->msgTituloInforme)};
  }
  return r;
}

} // namespace autoridad

namespace autoridad {

bool imprimirLista(Aplicacion &app, const QString &pdf) {
  ControlInforme &cr = NuevoInforme(app);
  const std::optional<ListaInforme> li = informeDeLista(app, app.estado.Contexto);
  if (!li)
    return false;
  cr.titulo = li->titulo;
  for (int i = 0; i < li->formulas.size(); ++i)
    if (!li->formulas[i].first.isEmpty())
      cr.setFormula(i, informes::formulaTexto(li->formulas[i].first, li->formulas[i].second));
  if (!li->orden.isEmpty())
    cr.setOrden(0, li->orden);
  cr.archivo = app.ruta(li->archivo);
  cr.destino = pdf.isEmpty() ? ControlInforme::Ventana : ControlInforme::Archivo;
  cr.archivoPdf = pdf;
  const bool hecho = cr.ejecutar();
  app.estado.NumFormulas = 4;
  LimpiarInforme(cr, app.estado.NumFormulas);
  return hecho;
}

} // namespace autoridad
