/*
 * Maps each condition to the number of the message saying it is unmet, or 0, from one table's row
 * count or the school setting.
 */
#include "main/condiciones.h"
#include "app/nucleo.h"

namespace principal {

int mensajeSiFalta(Nucleo &app, Condicion c) {
  Cursores &t = app.tablas();
  switch (c) {
  case Condicion::Documentos:
    return t.LIBROS.RecordCount() > 0 ? 0 : 299;
  case Condicion::Socios:
    return t.SOCIOS.RecordCount() > 0 ? 0 : 305;
  case Condicion::Prestamos:
    return t.ALUMNOS.RecordCount() > 0 ? 0 : 870;
  case Condicion::PrestamosOHistorico:
    // Either current loans or loan history is enough; only when both are empty is the loan
    // message, 870, given.
    return t.ALUMNOS.RecordCount() > 0 || t.ARCHPRES.RecordCount() > 0 ? 0 : 870;
  case Condicion::Modelos:
    return t.MODELOS.RecordCount() > 0 ? 0 : 871;
  case Condicion::Reservas:
    return t.RESERVAS.RecordCount() > 0 ? 0 : 64;
  case Condicion::Colegio:
    return app.ajustes.EsColegio != QLatin1String("N") ? 0 : 65;
  case Condicion::Impresora:
    break;
  }
  return 0;
}

} // namespace principal
