#include "search/prestado.h"

#include "app/nucleo.h"
#include "circulation/prestamos.h"
#include "members/socios.h"
#include "platform/db/conexion.h"

namespace busqueda {

namespace {

// A loan saved without a due date gets one before it is shown.
bool sinVencimiento(const std::optional<circulacion::Prestamo> &prestamo) {
  return prestamo && !prestamo->FEDE.isValid() && prestamo->FEPE.isValid();
}

Prestamo conSocio(Nucleo &app, const std::optional<circulacion::Prestamo> &prestamo) {
  Prestamo p;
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

} // namespace

Prestamo leerPrestamo(Nucleo &app, const QVariant &nuli) {
  const qint64 n = nuli.toLongLong();
  auto prestamo = circulacion::prestamoDe(app.conexion(), n);
  // Only then is a transaction begun: it waits for the writes of every other
  // desk.
  QString error;
  if (sinVencimiento(prestamo)) {
    const Resultado r = circulacion::repararVencimiento(app, n);
    if (r.fallo())
      error = r.texto;
    prestamo = circulacion::prestamoDe(app.conexion(), n);
  }
  Prestamo p = conSocio(app, prestamo);
  p.error = error;
  return p;
}

Prestamo leerPrestamoSinReparar(Nucleo &app, const QVariant &nuli, bool &aReparar) {
  const auto prestamo = circulacion::prestamoDe(app.conexion(), nuli.toLongLong());
  aReparar = sinVencimiento(prestamo);
  return aReparar ? Prestamo{} : conSocio(app, prestamo);
}

} // namespace busqueda
