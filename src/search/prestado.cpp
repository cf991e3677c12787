#include "search/prestado.h"

#include "app/nucleo.h"
#include "circulation/prestamos.h"
#include "members/socios.h"
#include "platform/db/conexion.h"

namespace busqueda {

Prestamo leerPrestamo(Nucleo &app, const QVariant &nuli) {
  Prestamo p;
  const qint64 n = nuli.toLongLong();
  auto prestamo = circulacion::prestamoDe(app.conexion(), n);
  // A loan saved without a due date gets one before it is shown. Only then is
  // a transaction begun: it waits for the writes of every other desk.
  if (prestamo && !prestamo->FEDE.isValid() && prestamo->FEPE.isValid()) {
    const Resultado r = circulacion::repararVencimiento(app, n);
    if (r.fallo())
      p.error = r.texto;
    prestamo = circulacion::prestamoDe(app.conexion(), n);
  }
  if (!prestamo)
    return p;
  p.hay = true;
  p.fepe = prestamo->FEPE;
  p.fede = prestamo->FEDE;
  p.curso = prestamo->CURS;
  p.socio = prestamo->NUSO;
  if (const auto s = socios::leer(app.conexion(), p.socio)) {
    p.socioHallado = true;
    p.nombre = s->NOMB;
    p.apellidos = s->APEL;
  }
  return p;
}

} // namespace busqueda
