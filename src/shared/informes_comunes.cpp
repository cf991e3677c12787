// The two reports that several windows share.
#include "shared/informes_comunes.h"
#include "app/nucleo.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"

using informes::formulaTexto;

// Joins messages 90, 569, 555 and 568 with "/", so four texts A, B, C and D give "A/B/C/D".
QString textoAutores(const Nucleo &app) {
  return app.TextoMensaje(90) + '/' + app.TextoMensaje(569) + '/' + app.TextoMensaje(555) + '/' +
         app.TextoMensaje(568);
}

// Six formulas in a fixed order; only the heading and the last column's message change between
// listings. Every value passes through formulaTexto.
QStringList formulasListaCatalogo(const Nucleo &app, const QString &cabecera, int ultimaColumna) {
  return {formulaTexto(QStringLiteral("cabecera"), cabecera),
          formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
          formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)),
          formulaTexto(QStringLiteral("xcol2"), textoAutores(app)),
          formulaTexto(QStringLiteral("xcol3"), app.TextoMensaje(88)),
          formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(ultimaColumna))};
}

// The column order here differs from the catalogue listings: xcol2 is message 88 and xcol3 is the
// authors caption.
Resultado ImprimirPrestamosSocio(Nucleo &app, qint64 socio) {
  TrabajoInforme t;
  t.plantilla = QStringLiteral("lSocio.rpt");
  t.titulo = app.TextoMensaje(192);
  // socio is an integer, so only digits join the selection formula.
  t.seleccion = QStringLiteral("{SOCIOS.NUSO} = ") + QString::number(socio);
  t.formulas = {formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)),
                formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(88)),
                formulaTexto(QStringLiteral("xcol3"), textoAutores(app)),
                formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(805)),
                formulaTexto(QStringLiteral("xcol5"), app.TextoMensaje(809))};
  // The run's outcome goes back to the caller, whose window shows any failure.
  return EjecutarInforme(app, t).resultado();
}

Resultado ImprimirMarcados(Nucleo &app) {
  TrabajoInforme t;
  t.plantilla = QStringLiteral("Fichados.rpt");
  t.titulo = app.TextoMensaje(201);
  // Empty until the marking window chose an order: the template's own applies.
  t.orden = {app.estado.OrdenMarcados};
  // The heading repeats the title message 201, and the centre name goes into the "wctr" formula
  // instead of "centro".
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), app.TextoMensaje(201)),
                formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)),
                formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(140)),
                formulaTexto(QStringLiteral("xcol3"), textoAutores(app)),
                formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(88)),
                formulaTexto(QStringLiteral("wctr"), app.ajustes.NombreCentro)};
  return EjecutarInforme(app, t).resultado();
}
