/*
 * Builds and runs the list report of each authority mode. informeDeLista finds the mode's row with
 * modoDe and fills a ListaInforme: template, title, four formula slots and an optional sort field,
 * with the CDU taking the template and table of the interface language. imprimirLista builds that
 * description from the Contexto in the application state, turns it into a TrabajoInforme and hands
 * it to EjecutarInforme.
 */
#include "authority/listados.h"
#include "authority/modos.h"

#include "app/nucleo.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"

namespace autoridad {

std::optional<ListaInforme> informeDeLista(const Nucleo &app, Contexto contexto) {
  const DefModo *m = modoDe(contexto);
  if (!m)
    return std::nullopt;
  const int idioma = app.ajustes.IdiomaInterfaz;
  auto t = [&app](int n) { return app.TextoMensaje(n); };
  ListaInforme r;
  r.titulo = t(m->msgTituloInforme);
  // Slot 1 carries the centre's name in every mode. Slots 0, 2 and 3 start with empty names and
  // are filled per mode below.
  r.formulas = {{}, {QStringLiteral("centro"), app.ajustes.NombreCentro}, {}, {}};
  switch (m->modo) {
  case Modo::CDU:
    r.archivo = informeCDU(idioma);
    if (r.archivo.isEmpty())
      return std::nullopt;
    r.formulas[0] = {QStringLiteral("cabecera"), t(606)};
    r.formulas[2] = {QStringLiteral("xcol2"), t(140)};
    r.formulas[3] = {QStringLiteral("xcol3"), t(237)};
    // The CDU report sorts on the subject column of the language's own table, with the table name
    // upper-cased.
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
    // Name lists fill only the second column's heading, using the same message as the report
    // title, and have no header formula.
    r.formulas[2] = {QStringLiteral("xcol2"), t(m->msgTituloInforme)};
  }
  return r;
}

} // namespace autoridad

namespace autoridad {

::Resultado imprimirLista(Nucleo &app, const QString &pdf) {
  const std::optional<ListaInforme> li = informeDeLista(app, app.estado.Contexto);
  if (!li)
    return ::Resultado::fallar({});
  TrabajoInforme t;
  t.plantilla = li->archivo;
  t.titulo = li->titulo;
  for (const auto &[nombre, valor] : li->formulas)
    t.formulas.append(nombre.isEmpty() ? QString() : informes::formulaTexto(nombre, valor));
  if (!li->orden.isEmpty())
    t.orden = {li->orden};
  t.destino = pdf.isEmpty() ? TrabajoInforme::Ventana : TrabajoInforme::Archivo;
  t.archivoPdf = pdf;
  return EjecutarInforme(app, t).resultado();
}

} // namespace autoridad
