/*
 * Builds the return window's texts from the database. bloqueDocumento reads the document's titles
 * and authors. vistaDevolucion first repairs an empty due date, then reads the loan, its member
 * and the late-return line into one VistaDevolucion.
 */
#include "circulation/devolucion.h"

#include "app/nucleo.h"
#include "circulation/multas.h"
#include "members/socios.h"
#include "platform/texto/fechas.h"

namespace circulacion {

BloqueDocumento bloqueDocumento(Nucleo &app, qint64 nuli) {
  BloqueDocumento b;
  b.registro = app.TextoMensaje(331) + QStringLiteral(": ") + QString::number(nuli);
  const auto d = documento(app.conexion(), nuli);
  if (!d) {
    b.titulo = app.TextoMensaje(kYaNoExiste);
    return b;
  }
  b.titulo = d->TITU;
  b.subtitulo = d->TIT1;
  b.tituloOriginal = d->TORI;
  b.autores = autores(*d);
  return b;
}

std::optional<VistaDevolucion> vistaDevolucion(Nucleo &app, qint64 nuli, const QLocale &l) {
  // Runs before the loan is read, so the due-date text and the late-return line are built from the
  // repaired FEDE and not from an empty one.
  repararVencimiento(app, nuli);
  db::Conexion &c = app.conexion();
  const auto p = prestamoDe(c, nuli);
  if (!p)
    return std::nullopt;
  VistaDevolucion v;
  v.prestamo = *p;
  v.visto = vistoPrestamo(c, *p);
  if (const auto s = socios::leer(c, p->NUSO)) {
    if (!s->APEL.isEmpty()) {
      v.numeroSocio = QString::number(s->NUSO);
      v.nombre = s->NOMB + QLatin1Char(' ') + s->APEL;
    }
  } else {
    v.nombre = app.TextoMensaje(kYaNoExiste);
  }
  if (app.ajustes.EsColegio == QLatin1String("S"))
    v.curso = p->CURS;
  v.documento = bloqueDocumento(app, nuli);
  v.devolucion = app.TextoMensaje(165) + QStringLiteral(": ") + texto::fecha(p->FEDE);
  v.multa = lineaRetraso(app, p->FEDE, l);
  v.renovacion = vencimientoPropuesto(app);
  return v;
}

} // namespace circulacion
