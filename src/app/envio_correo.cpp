/*
 * Builds the mail options from the installation's certificate setting and turns a mail result's
 * failure kind into a message in the interface language.
 */
#include "app/envio_correo.h"

correo::Opciones opcionesCorreo(const Nucleo &app) {
  correo::Opciones o;
  if (!app.instalacion.certificadoCorreo.isEmpty())
    o.certificado = app.ruta(app.instalacion.certificadoCorreo);
  return o;
}

QString textoFalloCorreo(const Nucleo &app, const correo::Resultado &r) {
  switch (r.fallo) {
  case correo::Fallo::Ninguno:
    return {};
  case correo::Fallo::DireccionNoValida:
    return app.TextoMensaje(783);
  case correo::Fallo::ServidorInalcanzable:
    return app.TextoMensaje(784);
  case correo::Fallo::ServidorRechaza:
    // A refusal puts the server's own reply straight after message 785's text, with no separator
    // between them.
    return app.TextoMensaje(785) + r.respuesta;
  case correo::Fallo::CertificadoNoFiable:
    return app.TextoMensaje(786);
  }
  return {};
}
