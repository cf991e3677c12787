#pragma once
// One e-mail as it goes to the server: its header section and its body, with
// every typed value checked first. Nothing here speaks to a server.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace correo {

struct Mensaje {
  QString servidor;        // "host" or "host:port" (25 without a port); "[::1]:25" for IPv6
  QString remitente;       // the sender's address: one plain address
  QString nombreRemitente; // shown beside it; may be empty
  QString destinatario;    // one plain address
  QString asunto;
  QString texto;   // any line ends; it goes out with CR LF
  QDateTime fecha; // the Date header; empty: now
};

// Exactly one plain address "local@domain": no display name, no list, no
// group, no comment, nothing outside ASCII. Anything else could add a
// recipient or a header.
bool direccionValida(const QString &direccion);
// A header value that cannot start another header: no CR, LF or any other
// control character.
bool valorCabeceraValido(const QString &valor);
// Both addresses valid and no control character in the name or the subject.
bool mensajeValido(const Mensaje &m);

struct Servidor {
  QString host; // without brackets
  int puerto = 25;
};
// The server setting read as host and port; nothing when it is empty or not a
// host name, an IPv4 address or a bracketed IPv6 address with an optional
// port 1-65535.
std::optional<Servidor> leerServidor(const QString &texto);

// The whole message as sent after DATA: the headers Date, Message-ID, From,
// To, Subject and the MIME ones, the name and subject as RFC 2047 words when
// they are not plain ASCII, the body in UTF-8 with CR LF line ends (base64,
// so no line of the text is ever taken for the end of the message).
// The message must be valid (mensajeValido).
QByteArray componer(const Mensaje &m);

} // namespace correo
