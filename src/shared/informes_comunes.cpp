// The two reports that several windows share.
#include "app/aplicacion.h"
#include "platform/informes/formula.h"
#include "shared/fcrystal.h"

using informes::formulaTexto;

QString textoAutores(const Aplicacion &app) {
  return app.TextoMensaje(90) + '/' + app.TextoMensaje(569) + '/' + app.TextoMensaje(555) + '/' +
         app.TextoMensaje(568);
}

void ImprimirPrestamosSocio(Aplicacion &app, qint64 socio) {
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = app.ruta(QStringLiteral("lSocio.rpt"));
  cr.titulo = app.TextoMensaje(192);
  cr.seleccion = QStringLiteral("{SOCIOS.NUSO} = ") + QString::number(socio);
  cr.setFormula(0, formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro));
  cr.setFormula(1, formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)));
  cr.setFormula(2, formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(88)));
  cr.setFormula(3, formulaTexto(QStringLiteral("xcol3"), textoAutores(app)));
  cr.setFormula(4, formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(805)));
  cr.setFormula(5, formulaTexto(QStringLiteral("xcol5"), app.TextoMensaje(809)));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 6;
  LimpiarInforme(cr, app.estado.NumFormulas);
}

void ImprimirMarcados(Aplicacion &app) {
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = app.ruta(QStringLiteral("Fichados.rpt"));
  cr.titulo = app.TextoMensaje(201);
  // Empty until the marking window chose an order: the template's own applies.
  cr.setOrden(0, app.estado.OrdenMarcados);
  cr.setFormula(0, formulaTexto(QStringLiteral("cabecera"), app.TextoMensaje(201)));
  cr.setFormula(1, formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)));
  cr.setFormula(2, formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(140)));
  cr.setFormula(3, formulaTexto(QStringLiteral("xcol3"), textoAutores(app)));
  cr.setFormula(4, formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(88)));
  cr.setFormula(5, formulaTexto(QStringLiteral("wctr"), app.ajustes.NombreCentro));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 6;
  LimpiarInforme(cr, app.estado.NumFormulas);
}
