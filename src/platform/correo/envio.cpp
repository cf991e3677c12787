/*
 * Sends one message with libcurl's SMTP client. enviar checks the message and the server setting,
 * gathers the trusted certificates, and sets up one easy handle that uploads the text from
 * componer through leer. It also records the server's replies through depurar, so a refusal can be
 * returned word for word. The libcurl result, the last response code and the captured refusal
 * decide which Fallo is returned. Sesion wraps enviar and remembers the first server setting found
 * unreachable.
 */
#include "platform/correo/envio.h"

#include <QFile>
#include <QSysInfo>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

// CURLOPT_PROTOCOLS_STR, CURLOPT_CAINFO_BLOB and CURLINFO_CAINFO.
#if LIBCURL_VERSION_NUM < 0x075500
#error "the mail layer needs libcurl 7.85 or later"
#endif

namespace correo {

namespace {

struct Lectura {
  QByteArray datos;
  qsizetype posicion = 0;
};

size_t leer(char *destino, size_t tam, size_t n, void *p) {
  auto *l = static_cast<Lectura *>(p);
  // Copies at most what libcurl's buffer holds, starting at the current position; once everything
  // is handed over it returns 0, which libcurl takes as the end of the upload.
  const qsizetype cuantos = std::min<qsizetype>(qsizetype(tam * n), l->datos.size() - l->posicion);
  memcpy(destino, l->datos.constData() + l->posicion, size_t(cuantos));
  l->posicion += cuantos;
  return size_t(cuantos);
}

// The server's replies as they arrive. The last refusal explains a failure
// (the polite QUIT that follows it is answered too).
struct Dialogo {
  QByteArray enCurso, rechazo;
};

int depurar(CURL *, curl_infotype tipo, char *datos, size_t n, void *p) {
  if (tipo != CURLINFO_HEADER_IN)
    return 0;
  auto *d = static_cast<Dialogo *>(p);
  // One callback may bring several lines, and one reply may span several. For example, 250-A then
  // 250 B are joined in enCurso as "250-A 250 B" until the last line closes the reply.
  for (const QByteArray &linea : QByteArray(datos, qsizetype(n)).split('\n')) {
    const QByteArray l = linea.trimmed();
    if (l.isEmpty())
      continue;
    d->enCurso += (d->enCurso.isEmpty() ? "" : " ") + l;
    if (l.size() < 4 || l.at(3) != '-') { // the last line of a reply
      // Only another 4xx or 5xx reply replaces rechazo; positive replies that come later never
      // clear it.
      if (l.startsWith('4') || l.startsWith('5'))
        d->rechazo = d->enCurso;
      d->enCurso.clear();
    }
  }
  return 0;
}

QString imprimible(const QByteArray &b) {
  QString s = QString::fromUtf8(b);
  // Control characters become spaces, so the server's reply stays on one line.
  for (QChar &c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      c = ' ';
  return s.simplified();
}

// The name this machine gives in EHLO, when it is a usable host name.
QByteArray nombreEquipo() {
  const QString h = QSysInfo::machineHostName();
  // The host name is checked with the address rules by putting it after a dummy local part.
  return direccionValida(QStringLiteral("x@") + h) ? h.toLatin1() : QByteArray("localhost");
}

struct Liberar {
  void operator()(CURL *c) const { curl_easy_cleanup(c); }
  void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

Resultado fallo(Fallo f, const QString &detalle = {}) {
  Resultado r;
  r.fallo = f;
  r.detalle = detalle;
  return r;
}

} // namespace

Resultado enviar(const Mensaje &m, const Opciones &o) {
  if (!mensajeValido(m))
    return fallo(Fallo::DireccionNoValida);
  const std::optional<Servidor> servidor = leerServidor(m.servidor);
  if (!servidor)
    return fallo(Fallo::ServidorInalcanzable,
                 QStringLiteral("no server in \"%1\"").arg(m.servidor));

  // The certificates the server may show: the system's ones and, when the
  // installation names one, that one too.
  QByteArray autoridades;
  if (!o.certificado.isEmpty()) {
    QFile f(o.certificado);
    if (!f.open(QIODevice::ReadOnly))
      return fallo(Fallo::CertificadoNoFiable, f.errorString());
    autoridades = f.readAll();
    if (!autoridades.contains("-----BEGIN CERTIFICATE-----"))
      return fallo(Fallo::CertificadoNoFiable,
                   QStringLiteral("no certificate in %1").arg(o.certificado));
  }

  static std::once_flag iniciada;
  // libcurl's global setup runs once per process, however many mails are sent.
  std::call_once(iniciada, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, Liberar> c(curl_easy_init());
  if (!c)
    return fallo(Fallo::ServidorInalcanzable, QStringLiteral("curl_easy_init"));
  CURL *h = c.get();

  // A CAINFO_BLOB replaces libcurl's default bundle. So the system bundle, when its path is known
  // and readable, is put in front of the named certificate to keep both trusted.
  if (!autoridades.isEmpty()) {
    char *sistema = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CAINFO, &sistema) == CURLE_OK && sistema) {
      QFile f(QString::fromLocal8Bit(sistema));
      if (f.open(QIODevice::ReadOnly))
        autoridades = f.readAll() + '\n' + autoridades;
    }
  }

  // An IPv6 literal needs brackets in a URL; libcurl gives the URL path to the server as the EHLO
  // name.
  const QByteArray host = servidor->host.contains(':') ? '[' + servidor->host.toLatin1() + ']'
                                                       : servidor->host.toLatin1();
  const QByteArray url =
      "smtp://" + host + ':' + QByteArray::number(servidor->puerto) + '/' + nombreEquipo();
  const QByteArray de = '<' + m.remitente.toLatin1() + '>';
  std::unique_ptr<curl_slist, Liberar> para(
      curl_slist_append(nullptr, ('<' + m.destinatario.toLatin1() + '>').constData()));
  Lectura lectura{componer(m)};
  Dialogo dialogo;
  char error[CURL_ERROR_SIZE] = {};
  // NOCOPY makes libcurl read autoridades in place; the array lives until this function returns,
  // after curl_easy_perform.
  curl_blob blob{autoridades.data(), size_t(autoridades.size()), CURL_BLOB_NOCOPY};
  const long limite = long(o.limite.count());

  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
  // An empty proxy makes libcurl ignore any proxy set in the environment.
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, para.get());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, leer);
  curl_easy_setopt(h, CURLOPT_READDATA, &lectura);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(lectura.datos.size()));
  // TLS whenever offered; a failed check ends the mail, never a plain retry.
  curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!autoridades.isEmpty())
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limite);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limite);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, depurar);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &dialogo);
  // libcurl calls the debug callback only in verbose mode.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);

  const CURLcode rc = curl_easy_perform(h);
  if (rc == CURLE_OK)
    return {};
  const QString detalle = QString::fromUtf8(*error ? error : curl_easy_strerror(rc));
  switch (rc) {
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_INVALIDCERTSTATUS:
    return fallo(Fallo::CertificadoNoFiable, detalle);
  default:
    break;
  }
  long codigo = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &codigo);
  // A response code of 400 or more counts as a refusal only when a refusal reply was captured;
  // otherwise the failure is taken as no dialogue with the server.
  if (codigo >= 400 && !dialogo.rechazo.isEmpty()) {
    Resultado r = fallo(Fallo::ServidorRechaza, detalle);
    r.respuesta = imprimible(dialogo.rechazo);
    return r;
  }
  return fallo(Fallo::ServidorInalcanzable, detalle);
}

Resultado Sesion::enviar(const Mensaje &m) {
  // mensajeValido is checked here so an invalid message still gets DireccionNoValida and not the
  // remembered failure.
  if (inalcanzable_ && m.servidor == *inalcanzable_ && mensajeValido(m))
    return fallo(Fallo::ServidorInalcanzable, QStringLiteral("not reachable earlier in this run"));
  Resultado r = correo::enviar(m, opciones_);
  // Only an unreachable server is remembered; refusals and certificate failures apply to that one
  // mail.
  if (r.fallo == Fallo::ServidorInalcanzable)
    inalcanzable_ = m.servidor;
  return r;
}

} // namespace correo
