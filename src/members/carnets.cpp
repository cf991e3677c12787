#include "members/carnets.h"

#include "app/aplicacion.h"
#include "platform/db/conexion.h"
#include "platform/informes/error.h"
#include "shared/fcrystal.h"
#include "shared/valores.h"

using informes::formulaTexto;

namespace carnets {

namespace {

Corrida ejecutar(Aplicacion &app, const QString &plantilla, const QString &seleccion,
                 bool eligeQuienLlama) {
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = plantilla;
  cr.seleccion = seleccion;
  cr.setFormula(0, formulaTexto(QStringLiteral("cabecera"), app.ajustes.NombreCentro));
  cr.setFormula(1, formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(355)));
  cr.setFormula(2, formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(803)));
  cr.destino = ControlInforme::Ventana;
  // A template that cannot be opened is the editor's to handle (it offers its
  // chooser); any other failure is told here.
  cr.avisarErrores = false;
  const bool hecho = cr.ejecutar();
  const int codigo = cr.codigoError();
  const QString texto = cr.textoError();
  app.estado.NumFormulas = 3;
  LimpiarInforme(cr, app.estado.NumFormulas);
  if (hecho)
    return {Fin::Hecho, {}};
  if (codigo == informes::Error::NoSeAbre && eligeQuienLlama)
    return {Fin::NoSeAbre, {}};
  return {codigo == informes::Error::NoSeAbre ? Fin::NoSeAbre : Fin::Fallo, texto};
}

} // namespace

int marcar(Aplicacion &app, const QString &desde, const QString &hasta) {
  db::Conexion &c = app.conexion();
  db::Transaccion t(c);
  c.Execute("UPDATE SOCIOS SET CARN = 0 WHERE CARN <> 0");
  const int n = c.Execute("UPDATE SOCIOS SET CARN = -1 WHERE NUSO >= ? AND NUSO <= ?",
                          {numeroInicial(desde), numeroInicial(hasta)});
  t.confirmar();
  return n;
}

Corrida imprimirSocio(Aplicacion &app, qint64 nuso, const QString &plantilla) {
  {
    db::Conexion &c = app.conexion();
    db::Transaccion t(c);
    c.Execute("UPDATE SOCIOS SET CARN = 0 WHERE NUSO = ?", {nuso});
    t.confirmar();
  }
  return ejecutar(app, plantilla, QStringLiteral("{SOCIOS.NUSO} = ") + QString::number(nuso), true);
}

Corrida imprimirMarcados(Aplicacion &app, const QString &plantilla) {
  return ejecutar(app, plantilla, QStringLiteral("{SOCIOS.CARN}"), false);
}

} // namespace carnets
