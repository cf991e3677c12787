/*
 * Checks and assembles an outgoing mail. Addresses, host names and header values are validated
 * before any connection, and leerServidor splits the server setting into host and port. componer
 * writes the headers and a base64 body with CRLF line ends. Short, plain ASCII header text goes as
 * typed; anything else becomes encoded words folded onto continuation lines, and display names
 * that are not plain atoms are quoted.
 */
#include "platform/correo/mensaje.h"

#include <QRandomGenerator>
#include <QStringList>

namespace correo {

namespace {

bool esAtext(char16_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  // The c < 128 check keeps a non-ASCII character from matching a punctuation sign after the
  // narrowing to char.
  return c < 128 && QByteArrayView("!#$%&'*+-/=?^_`{|}~").contains(char(c));
}

// Atoms separated by single dots, none empty.
bool puntoAtomos(QStringView s, bool (*valido)(char16_t)) {
  if (s.isEmpty())
    return false;
  // Splitting on dots turns "a..b", ".a" or "a." into an empty atom, which is refused.
  for (QStringView atomo : s.split(u'.')) {
    if (atomo.isEmpty())
      return false;
    for (QChar c : atomo)
      if (!valido(c.unicode()))
        return false;
  }
  return true;
}

bool esLetraHost(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool nombreHostValido(QStringView h) {
  if (h.size() > 253 || !puntoAtomos(h, esLetraHost))
    return false;
  // Each label is also refused when it is over 63 characters long or starts or ends with a hyphen,
  // so "-a.b" fails.
  for (QStringView etiqueta : h.split(u'.'))
    if (etiqueta.size() > 63 || etiqueta.startsWith(u'-') || etiqueta.endsWith(u'-'))
      return false;
  return true;
}

bool asciiImprimible(const QString &s) {
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e)
      return false;
  return true;
}

// RFC 2047 "B" words of at most 75 characters, each holding whole UTF-8
// characters, folded onto continuation lines.
QByteArray palabrasCodificadas(const QString &s) {
  // 52 base64 characters: with "=?UTF-8?B?" and "?=" a word of 64, so even
  // the first line, after "Subject: ", stays within 78.
  constexpr int kMaxBytes = 39;
  QList<QByteArray> trozos;
  QByteArray actual;
  for (int i = 0; i < s.size();) {
    // A surrogate pair is taken whole, so no word boundary falls inside a character. A 40-byte
    // ASCII text gives words of 39 and 1 bytes.
    const int n = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    const QByteArray car = s.mid(i, n).toUtf8();
    if (actual.size() + car.size() > kMaxBytes) {
      trozos << actual;
      actual.clear();
    }
    actual += car;
    i += n;
  }
  trozos << actual;
  QByteArray r;
  for (const QByteArray &t : trozos) {
    if (!r.isEmpty())
      r += "\r\n ";
    r += "=?UTF-8?B?" + t.toBase64() + "?=";
  }
  return r;
}

// Plain ASCII goes as typed while it is short enough for one line and holds
// nothing a reader would decode; anything else as encoded words.
bool vaTalCual(const QString &s) {
  return asciiImprimible(s) && s.size() <= 60 && !s.contains(QLatin1String("=?")) &&
         s.trimmed() == s;
}

QByteArray nombreMostrado(const QString &nombre) {
  if (!vaTalCual(nombre))
    return palabrasCodificadas(nombre);
  bool atomos = true;
  for (QChar c : nombre)
    if (c != ' ' && !esAtext(c.unicode()))
      atomos = false;
  // A name made only of atext characters and spaces needs no quoting; any other name is sent as a
  // quoted string with quote marks and backslashes escaped.
  if (atomos)
    return nombre.toLatin1();
  QByteArray q = "\"";
  for (QChar c : nombre) {
    if (c == '"' || c == '\\')
      q += '\\';
    q += char(c.unicode());
  }
  return q + '"';
}

QByteArray fechaRfc5322(const QDateTime &f) {
  static const char *dias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char *meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate d = f.date();
  const QTime t = f.time();
  // The offset is taken in minutes and printed as a sign, then hours, then minutes: an offset of
  // -330 minutes gives "-0530".
  const int desfase = f.offsetFromUtc() / 60;
  const int minutos = desfase < 0 ? -desfase : desfase;
  return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
      .arg(QLatin1String(dias[d.dayOfWeek() - 1]))
      .arg(d.day())
      .arg(QLatin1String(meses[d.month() - 1]))
      .arg(d.year())
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'))
      .arg(desfase < 0 ? '-' : '+')
      .arg(minutos / 60, 2, 10, QLatin1Char('0'))
      .arg(minutos % 60, 2, 10, QLatin1Char('0'))
      .toLatin1();
}

QByteArray identificador(const QString &remitente) {
  // 16 random bytes from the system generator become 32 hex digits, followed by the sender's
  // domain.
  QByteArray azar(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(azar.data()), 4);
  return '<' + azar.toHex() + '@' + remitente.section('@', 1).toLatin1() + '>';
}

QByteArray cuerpo(const QString &texto) {
  QString t = texto;
  // Every CR LF, lone CR and lone LF becomes one CR LF; the base64 text is then cut into lines of
  // at most 76 characters.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace('\r', '\n');
  t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  const QByteArray b64 = t.toUtf8().toBase64();
  QByteArray r;
  for (int i = 0; i < b64.size(); i += 76)
    r += b64.mid(i, 76) + "\r\n";
  return r;
}

} // namespace

bool direccionValida(const QString &direccion) {
  // An address needs exactly one '@', at most 254 characters in all, at most 64 dot-atom
  // characters before the '@', and a valid host name after it.
  if (direccion.size() > 254 || direccion.count('@') != 1)
    return false;
  const QStringView local = QStringView(direccion).left(direccion.indexOf('@'));
  const QStringView dominio = QStringView(direccion).mid(direccion.indexOf('@') + 1);
  return local.size() <= 64 && puntoAtomos(local, esAtext) && nombreHostValido(dominio);
}

bool valorCabeceraValido(const QString &valor) {
  for (QChar c : valor) {
    const char16_t u = c.unicode();
    // Refuses C0 and C1 controls, DEL and the Unicode line and paragraph separators, so no value
    // can break a header line.
    if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
      return false;
  }
  return true;
}

bool mensajeValido(const Mensaje &m) {
  return direccionValida(m.remitente) && direccionValida(m.destinatario) &&
         valorCabeceraValido(m.nombreRemitente) && valorCabeceraValido(m.asunto);
}

std::optional<Servidor> leerServidor(const QString &texto) {
  const QString s = texto.trimmed();
  Servidor r;
  QString puerto;
  // A bracketed host must be an IPv6 literal holding a colon and only hex digits, colons and dots.
  // For example, "[::1]:25" gives host ::1 and port 25.
  if (s.startsWith('[')) {
    const int cierre = s.indexOf(']');
    if (cierre < 0)
      return std::nullopt;
    r.host = s.mid(1, cierre - 1);
    const QString resto = s.mid(cierre + 1);
    if (!resto.isEmpty() && !resto.startsWith(':'))
      return std::nullopt;
    puerto = resto.mid(1);
    // In both forms, a colon with no port after it is refused.
    if (resto == QLatin1String(":"))
      return std::nullopt;
    if (r.host.isEmpty() || !r.host.contains(':'))
      return std::nullopt;
    for (QChar c : r.host)
      if (!(c.isDigit() || (c.toLower() >= 'a' && c.toLower() <= 'f') || c == ':' || c == '.'))
        return std::nullopt;
  } else {
    const int dos = s.indexOf(':');
    r.host = dos < 0 ? s : s.left(dos);
    if (dos >= 0) {
      puerto = s.mid(dos + 1);
      if (puerto.isEmpty())
        return std::nullopt;
    }
    if (!nombreHostValido(r.host))
      return std::nullopt;
  }
  if (!puerto.isEmpty()) {
    // The port must have at most five digits and lie within 1 to 65535, so "0" and "70000" are
    // refused; with no port given, r.puerto keeps its default.
    bool ok = puerto.size() <= 5;
    for (QChar c : puerto)
      ok = ok && c >= '0' && c <= '9';
    r.puerto = ok ? puerto.toInt() : 0;
    if (r.puerto < 1 || r.puerto > 65535)
      return std::nullopt;
  }
  return r;
}

QByteArray componer(const Mensaje &m) {
  const QDateTime fecha = m.fecha.isValid() ? m.fecha : QDateTime::currentDateTime();
  QByteArray de = m.remitente.toLatin1();
  if (!m.nombreRemitente.isEmpty()) {
    const QByteArray nombre = nombreMostrado(m.nombreRemitente);
    // ultima estimates the length of the From line so far: the tail after the last fold of an
    // encoded name, or else the header label plus the name.
    const qsizetype ultima = nombre.contains('\n') ? nombre.size() - nombre.lastIndexOf('\n')
                                                   : qsizetype(sizeof "From: ") + nombre.size();
    // A line that would pass 78 characters with the address and its brackets moves the address to
    // a continuation line. With the name Ana and a 20-byte address, 7 + 3 + 20 + 3 = 33 keeps it
    // on one line.
    de = nombre + (ultima + de.size() + 3 > 78 ? "\r\n <" : " <") + de + '>';
  }
  QByteArray r;
  r += "Date: " + fechaRfc5322(fecha) + "\r\n";
  r += "Message-ID: " + identificador(m.remitente) + "\r\n";
  r += "From: " + de + "\r\n";
  r += "To: " + m.destinatario.toLatin1() + "\r\n";
  r += "Subject: " + (vaTalCual(m.asunto) ? m.asunto.toLatin1() : palabrasCodificadas(m.asunto)) +
       "\r\n";
  r += "MIME-Version: 1.0\r\n";
  r += "Content-Type: text/plain; charset=UTF-8\r\n";
  r += "Content-Transfer-Encoding: base64\r\n";
  r += "\r\n";
  r += cuerpo(m.texto);
  return r;
}

} // namespace correo
