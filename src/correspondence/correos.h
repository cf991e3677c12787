#pragma once
// The library's e-mails to members: the claim e-mails that come before the
// claim letters, and one run of mails the window Emilios sends. A mail counts
// only when the server accepted it; every one that was not is listed.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/correo/envio.h"

class Nucleo;
namespace cartas {
struct ModeloCarta;
}

namespace correos {

// Mail is configured: a server and a sender address hold text.
bool configurado(const Nucleo &app);

// One run of mails from the library's sender to members, one server session.
class Envio {
public:
  explicit Envio(const Nucleo &app);
  // Sends one mail to member `socio`; true when the server accepted it.
  bool enviar(qint64 socio, const QString &nombre, const QString &direccion, const QString &asunto,
              const QString &texto);
  int enviados() const { return enviados_; }
  // What the run says: message 22 + the count + message `mensajeFinal` when
  // anything was sent and `mensajeFinal` is not 0, then the mails that were
  // not sent (each empty when there is nothing to say).
  struct Informe {
    QString enviados, fallos;
  };
  Informe informe(int mensajeFinal) const;

  struct Fallido {
    qint64 socio = 0;
    QString nombre, direccion;
    correo::Resultado resultado;
  };
  const QList<Fallido> &fallidos() const { return fallidos_; }
  // The sender's address or name cannot go into a header: nothing is sent.
  bool remitenteRechazado() const { return remitenteRechazado_; }
  // The text of the box of failed mails; empty when none failed.
  QString textoFallidos() const;

private:
  const Nucleo &app_;
  correo::Sesion sesion_;
  bool remitenteRechazado_ = false;
  // A subject that cannot go into a header (a tab, a line break): said once,
  // not as every member's address.
  bool asuntoRechazado_ = false;
  int enviados_ = 0;
  QList<Fallido> fallidos_;
};

// A member who accepts e-mails, as the e-mail to all members addresses them:
// "Name Surnames" and the address (empty when the member has none).
struct Destinatario {
  qint64 numero;
  QString nombre, direccion;
};
// Every member who accepts e-mails, by number. Throws db::Error when the
// engine fails.
QList<Destinatario> destinatarios(Nucleo &app);

// The claim e-mails of the claims window's current claim (Proposito CartaSocio
// or CartasTodos) of `modelo`: one mail to every member who accepts e-mails,
// listing the loans due before `fecha`. Nothing for other claims or without
// mail. True when a CartaSocio mail was sent; `informe` holds what the run says.
bool reclamarPorCorreo(Nucleo &app, const QDate &fecha, const cartas::ModeloCarta &modelo,
                       Envio::Informe &informe);

} // namespace correos
