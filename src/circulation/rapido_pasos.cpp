/*
 * Turns what the quick desk types into its next step, reading only and writing nothing. numeroCaja
 * reads a box's number. pasoLibro looks the document and its loan up through app.conexion(): on
 * loan, it fills the label texts and the Visto a return or renewal must still find; otherwise it
 * reports the document free or refused. pasoSocio looks the member up and works out the quick
 * desk's refusal code and question from the loans counted now. A number of 0 stops either step at
 * Que::Nada with nothing else filled.
 */
#include "circulation/rapido_pasos.h"

#include "app/nucleo.h"
#include "catalogue/prestable.h"
#include "circulation/avisos.h"
#include "circulation/multas.h"
#include "members/socios.h"
#include "platform/texto/fechas.h"
#include "shared/valores.h"

#include <cmath>

namespace circulacion {

qint64 numeroCaja(const QString &texto) {
  const double v = numeroInicial(texto);
  // Whole numbers only, within what a stored number can be.
  if (!(v > 0) || v >= 9.0e15 || std::floor(v) != v)
    return 0;
  return qint64(v);
}

PasoLibro pasoLibro(Nucleo &app, const QString &texto, const QLocale &l) {
  PasoLibro r;
  r.nuli = numeroCaja(texto);
  if (r.nuli == 0)
    return r;
  db::Conexion &c = app.conexion();
  // Read before the loan check, so a loaned document whose catalogue row is gone still shows, with
  // 753 in place of its title.
  const auto d = documento(c, r.nuli);
  if (const auto p = prestamoDe(c, r.nuli)) {
    r.que = PasoLibro::Que::Prestado;
    r.nuso = p->NUSO;
    r.visto = vistoPrestamo(c, *p);
    r.documento = d ? d->TITU + QLatin1Char('\n') + d->AUTO : app.TextoMensaje(kYaNoExiste);
    QString nombre;
    if (const auto s = socios::leer(c, p->NUSO)) {
      // A member on file with either name empty shows no name, only the line break before the due
      // date.
      if (!s->NOMB.isEmpty() && !s->APEL.isEmpty())
        nombre = s->NOMB + QLatin1Char(' ') + s->APEL;
    } else {
      nombre = app.TextoMensaje(kYaNoExiste);
    }
    r.prestamo = nombre + QLatin1Char('\n') + app.TextoMensaje(66) + QStringLiteral(": ") +
                 texto::fecha(p->FEDE);
    const QString retraso = lineaRetraso(app, p->FEDE, l);
    if (!retraso.isEmpty())
      r.prestamo += QLatin1Char('\n') + retraso;
    return r;
  }
  // The missing row is refused with 60 first; only a document that exists is tested for
  // lendability on NOTA and DESI.
  if (!d) {
    r.que = PasoLibro::Que::Rehusado;
    r.mensaje = 60;
  } else if (!catalogo::prestable(d->NOTA, d->DESI)) {
    r.que = PasoLibro::Que::Rehusado;
    r.mensaje = 73;
    r.documento = d->TITU.isEmpty() ? d->AUTO : d->TITU + QLatin1Char(' ') + d->AUTO;
  } else {
    r.que = PasoLibro::Que::Libre;
    r.documento = d->TITU.isEmpty() ? d->AUTO : d->TITU + QLatin1Char(' ') + d->AUTO;
  }
  // Libre leaves mensaje at 0, so only a refusal gets a text.
  if (r.mensaje)
    r.texto = app.TextoMensaje(r.mensaje);
  return r;
}

PasoSocio pasoSocio(Nucleo &app, const QString &texto) {
  PasoSocio r;
  r.nuso = numeroCaja(texto);
  if (r.nuso == 0)
    return r;
  db::Conexion &c = app.conexion();
  const auto s = socios::leer(c, r.nuso);
  if (!s) {
    r.que = PasoSocio::Que::NoExiste;
    r.texto = app.TextoMensaje(346);
    return r;
  }
  const int k = socios::prestamosActuales(c, r.nuso);
  r.codigo = codigoRapido(app, *s, k);
  // A Yes to a question that names the loans lends beyond them.
  r.aceptados = r.codigo % 10 == 1 || r.codigo % 10 == 3 ? k : -1;
  if (r.codigo == 0) {
    r.que = PasoSocio::Que::Prestar;
  } else {
    r.que = PasoSocio::Que::Preguntar;
    r.texto = preguntaRapido(app, r.codigo, *s, k);
  }
  return r;
}

} // namespace circulacion
