#pragma once
// A real SMTP server on loopback for the mail tests: Debian's aiosmtpd
// (/usr/bin/python3, not the python3 of the PATH) writing each mail it accepts
// to a maildir. What arrived is read back with Python's own e-mail parser, so
// the mails are never judged by the code that wrote them.
#include "platform/correo/mensaje.h"
#include "support/carpeta_temporal.h"

#include <QDateTime>
#include <QProcess>
#include <QStringList>

namespace prueba {

struct OpcionesServidorCorreo {
  quint16 puerto = 0;         // 0: a free one
  QString certificado, clave; // both: STARTTLS offered with this certificate
  bool exigirTls = true;      // with a certificate: MAIL refused before STARTTLS
  int tamanoMaximo = 0;       // bytes; 0: the server's default
};

// One mail as Python's parser read it.
struct CorreoRecibido {
  QString nombreRemitente, direccionRemitente; // From, decoded
  QStringList para;                            // To, decoded addresses
  QString asunto;                              // decoded
  QString cuerpo;                              // decoded text, line ends as sent
  QString tipo, juego;                         // content type and charset
  QString fecha;                               // Date as ISO 8601, empty when unreadable
  QString idMensaje;
  QStringList cabeceras;      // names, in order
  QString sobreDe, sobrePara; // the envelope, as the server recorded it
  QStringList defectos;       // what the parser found wrong
};

// A loopback port that takes connections and never says a word.
class EscuchaMuda {
public:
  EscuchaMuda();
  ~EscuchaMuda();
  EscuchaMuda(const EscuchaMuda &) = delete;
  EscuchaMuda &operator=(const EscuchaMuda &) = delete;
  quint16 puerto() const { return puerto_; }

private:
  int socket_ = -1;
  quint16 puerto_ = 0;
};

class ServidorCorreo {
public:
  explicit ServidorCorreo(OpcionesServidorCorreo o = {});
  ~ServidorCorreo();
  ServidorCorreo(const ServidorCorreo &) = delete;
  ServidorCorreo &operator=(const ServidorCorreo &) = delete;

  bool enMarcha() const { return listo_; }
  // Why it did not start.
  QString error() const { return error_; }
  quint16 puerto() const { return puerto_; }
  // "127.0.0.1:PORT", as the server setting names it.
  QString direccion() const { return QStringLiteral("127.0.0.1:%1").arg(puerto_); }
  QList<CorreoRecibido> recibidos() const;

  // A loopback port nobody listens on at the moment.
  static quint16 puertoLibre();

private:
  CarpetaTemporal buzon_;
  QProcess proceso_;
  quint16 puerto_ = 0;
  bool listo_ = false;
  QString error_;
};

// A valid message to that server: a sender named "Núria Pérez", one member,
// a subject with an accent.
correo::Mensaje mensajeCorreo(const QString &servidor);

} // namespace prueba
