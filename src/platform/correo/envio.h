#pragma once
// Sending one message over SMTP: STARTTLS whenever the server offers it, the
// server's certificate and name checked, no login. The only code of the
// program that speaks SMTP.
#include "platform/correo/mensaje.h"

#include <chrono>
#include <optional>

namespace correo {

enum class Fallo {
  Ninguno,
  DireccionNoValida,    // an address or a header value refused before any connection
  ServidorInalcanzable, // no SMTP dialogue with the server (or the setting names no server)
  ServidorRechaza,      // the server answered with a refusal: its reply is in `respuesta`
  CertificadoNoFiable,  // TLS offered, but the certificate or its name failed the check
};

struct Resultado {
  Fallo fallo = Fallo::Ninguno;
  QString respuesta; // the server's refusal, one line
  QString detalle;   // the mail library's own words, for a log; never needed to decide
  bool enviado() const { return fallo == Fallo::Ninguno; }
};

struct Opciones {
  // A PEM certificate file trusted besides the system's ones (a school
  // server's own); empty: the system's only. A file that cannot be read
  // fails every mail: the installer asked for that certificate.
  QString certificado;
  // The most one connection may take, from connecting to the server's last
  // reply.
  std::chrono::milliseconds limite{30000};
};

// Sends m and says how it ended. Blocks for at most o.limite.
Resultado enviar(const Mensaje &m, const Opciones &o = {});

// A run of many mails: once a server cannot be reached, the rest of the run
// gets the same failure at once instead of waiting for it member by member.
class Sesion {
public:
  explicit Sesion(Opciones o = {}) : opciones_(std::move(o)) {}
  Resultado enviar(const Mensaje &m);
  // The run has met an unreachable server.
  bool servidorInalcanzable() const { return inalcanzable_.has_value(); }

private:
  Opciones opciones_;
  std::optional<QString> inalcanzable_; // the server setting that could not be reached
};

} // namespace correo
