#include "members/carnets.h"

#include "app/nucleo.h"
#include "platform/db/conexion.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/valores.h"

using informes::formulaTexto;

namespace carnets {

namespace {

// "That member is no longer on file: no card printed."
constexpr int kSinSocio = 1238;

Corrida imprimir(Nucleo &app, const QString &plantilla, const QString &seleccion,
                 bool eligeQuienLlama) {
  TrabajoInforme t;
  t.plantilla = plantilla;
  t.seleccion = seleccion;
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(355)),
                formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(803))};
  // A template that cannot be opened is the editor's to handle (it offers its
  // chooser); any other failure is returned to be told.
  const CorridaInforme r = EjecutarInforme(app, t);
  if (r.hecho)
    return {Fin::Hecho, {}};
  if (r.codigoError == informes::Error::NoSeAbre && eligeQuienLlama)
    return {Fin::NoSeAbre, {}};
  return {r.codigoError == informes::Error::NoSeAbre ? Fin::NoSeAbre : Fin::Fallo, r.textoError};
}

} // namespace

int marcar(Nucleo &app, const QString &desde, const QString &hasta) {
  db::Conexion &c = app.conexion();
  db::Transaccion t(c);
  c.Execute("UPDATE SOCIOS SET CARN = 0 WHERE CARN <> 0");
  const int n = c.Execute("UPDATE SOCIOS SET CARN = -1 WHERE NUSO >= ? AND NUSO <= ?",
                          {numeroInicial(desde), numeroInicial(hasta)});
  t.confirmar();
  return n;
}

Corrida imprimirSocio(Nucleo &app, qint64 nuso, const QString &plantilla, qint64 fila) {
  {
    db::Conexion &c = app.conexion();
    db::Transaccion t(c);
    // A member deleted at another desk printed an empty page, and one given
    // the number since would print another person's card.
    const QVariant ahora = c.escalar("SELECT rowid FROM SOCIOS WHERE NUSO = ?", {nuso});
    if (ahora.isNull() || (fila && ahora.toLongLong() != fila))
      return {Fin::SinSocio, app.TextoMensaje(kSinSocio)};
    c.Execute("UPDATE SOCIOS SET CARN = 0 WHERE NUSO = ?", {nuso});
    t.confirmar();
  }
  return imprimir(app, plantilla, QStringLiteral("{SOCIOS.NUSO} = ") + QString::number(nuso), true);
}

Corrida imprimirMarcados(Nucleo &app, const QString &plantilla) {
  return imprimir(app, plantilla, QStringLiteral("{SOCIOS.CARN}"), false);
}

} // namespace carnets
