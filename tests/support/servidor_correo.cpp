/*
 * Runs an aiosmtpd process on loopback whose Mailbox handler stores each accepted mail in a
 * maildir inside a temporary folder, and reads those mails back by running a Python script and
 * turning its JSON output into CorreoRecibido values. The constructor picks the port, starts the
 * process with its output sent to a log file in the same folder, and then polls the port until a
 * connect succeeds, the process exits or the deadline passes; enMarcha and error tell which of
 * these happened. recibidos reads the whole maildir again on each call. The destructor stops the
 * process.
 */
#include "support/servidor_correo.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace prueba {

namespace {

const char *const kPython = "/usr/bin/python3";

// The script takes the maildir as its argument and lists the files of its "new" subfolder by
// modification time, then by name, so mails come out in the order they were stored. Each file is
// parsed twice: with the default policy for addresses, body and charset, and with compat32 for the
// raw From that nombre decodes. A missing From or To gives empty fields, and an unreadable Date
// gives an empty fecha. Defects come from the message and from each header.
const char *const kLector = R"(
import email, email.header, email.policy, email.utils, json, os, sys

# The default policy keeps the folding space between two encoded words of a
# display name; RFC 2047 drops it, as the legacy decoder does.
def nombre(valor):
    return str(email.header.make_header(email.header.decode_header(email.utils.parseaddr(valor)[0])))

carpeta = os.path.join(sys.argv[1], 'new')
nombres = [] if not os.path.isdir(carpeta) else sorted(os.listdir(carpeta), key=lambda n: (os.stat(os.path.join(carpeta, n)).st_mtime_ns, n))
salida = []
for n in nombres:
    with open(os.path.join(carpeta, n), 'rb') as f:
        bruto = f.read()
    m = email.message_from_bytes(bruto, policy=email.policy.default)
    crudo = email.message_from_bytes(bruto, policy=email.policy.compat32)
    de = m['From'].addresses if m['From'] is not None else ()
    para = m['To'].addresses if m['To'] is not None else ()
    try:
        fecha = m['Date'].datetime.isoformat()
    except Exception:
        fecha = ''
    salida.append({
        'nombre': nombre(crudo['From']) if len(de) == 1 else '',
        'direccion': de[0].username + '@' + de[0].domain if len(de) == 1 else '',
        'para': [a.username + '@' + a.domain for a in para],
        'asunto': str(m['Subject']) if m['Subject'] is not None else '',
        'cuerpo': m.get_content(),
        'tipo': m.get_content_type(),
        'juego': m.get_content_charset() or '',
        'fecha': fecha,
        'id': str(m['Message-ID'] or ''),
        'cabeceras': list(m.keys()),
        'sobreDe': str(m['X-MailFrom'] or ''),
        'sobrePara': str(m['X-RcptTo'] or ''),
        'defectos': [repr(d) for d in m.defects] + [repr(d) for h in m.values() for d in getattr(h, 'defects', ())],
    })
json.dump(salida, sys.stdout)
)";

// Port 0 lets bind choose a free port, as EscuchaMuda does.
sockaddr_in bucleLocal(quint16 puerto) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(puerto);
  return a;
}

// A blocking connect succeeds only once something listens on the port. The socket is closed
// whatever the result.
bool aceptaConexiones(quint16 puerto) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in a = bucleLocal(puerto);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

QStringList lista(const QJsonValue &v) {
  QStringList r;
  for (const QJsonValue &e : v.toArray())
    r << e.toString();
  return r;
}

} // namespace

// The socket is bound to port 0, and getsockname then reads back the port the system chose. If any
// step fails, puerto_ stays 0. Connections complete into the backlog of 8 and are never accepted
// or read.
EscuchaMuda::EscuchaMuda() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = bucleLocal(0);
  socklen_t n = sizeof a;
  if (::bind(socket_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
      ::listen(socket_, 8) == 0 &&
      ::getsockname(socket_, reinterpret_cast<sockaddr *>(&a), &n) == 0)
    puerto_ = ntohs(a.sin_port);
}

EscuchaMuda::~EscuchaMuda() {
  ::close(socket_);
}

// The listening socket closes when e is destroyed on return, so the port is known free only at
// that moment.
quint16 ServidorCorreo::puertoLibre() {
  EscuchaMuda e;
  return e.puerto();
}

ServidorCorreo::ServidorCorreo(OpcionesServidorCorreo o) {
  puerto_ = o.puerto ? o.puerto : puertoLibre();
  // The -l argument comes from direccion(), which reads puerto_, so the port has to be chosen
  // first.
  QStringList args{"-m", "aiosmtpd", "-n", "-l", direccion(), "-c", "aiosmtpd.handlers.Mailbox"};
  // TLS options are added only when a certificate is given. The key is passed as it is.
  if (!o.certificado.isEmpty()) {
    args << "--tlscert" << o.certificado << "--tlskey" << o.clave;
    if (!o.exigirTls)
      args << "--no-requiretls";
  }
  if (o.tamanoMaximo > 0)
    args << "-s" << QString::number(o.tamanoMaximo);
  // The maildir path is the last argument, the one the Mailbox handler receives.
  args << buzon_.archivo("buzon");
  proceso_.setProcessChannelMode(QProcess::MergedChannels);
  // Merged output goes to registro.txt, so the error branch below can show why the server stopped.
  proceso_.setStandardOutputFile(buzon_.archivo("registro.txt"));
  proceso_.start(QString::fromLatin1(kPython), args);
  if (!proceso_.waitForStarted(10000)) {
    error_ = proceso_.errorString();
    return;
  }
  // Ready once it accepts a connection.
  QDeadlineTimer plazo(20000);
  while (!plazo.hasExpired()) {
    if (aceptaConexiones(puerto_)) {
      listo_ = true;
      return;
    }
    // The process exited before listening. It gets time to finish, and its log becomes error_.
    if (proceso_.state() != QProcess::Running) {
      proceso_.waitForFinished(1000);
      QFile registro(buzon_.archivo("registro.txt"));
      registro.open(QIODevice::ReadOnly);
      error_ = QString::fromUtf8(registro.readAll());
      return;
    }
    QThread::msleep(20);
  }
  error_ = QStringLiteral("aiosmtpd does not answer on %1").arg(direccion());
}

// A process that never started or has already exited needs no stopping. Otherwise terminate is
// tried first, then kill after 5 s.
ServidorCorreo::~ServidorCorreo() {
  if (proceso_.state() == QProcess::NotRunning)
    return;
  proceso_.terminate();
  if (!proceso_.waitForFinished(5000)) {
    proceso_.kill();
    proceso_.waitForFinished(5000);
  }
}

QList<CorreoRecibido> ServidorCorreo::recibidos() const {
  QProcess p;
  p.start(QString::fromLatin1(kPython),
          {"-c", QString::fromUtf8(kLector), buzon_.archivo("buzon")});
  p.waitForFinished(20000);
  const QByteArray salida = p.readAllStandardOutput();
  QList<CorreoRecibido> r;
  const QJsonDocument doc = QJsonDocument::fromJson(salida);
  // Output that is not an array (the script failed, Python is missing, or the run timed out) gives
  // a single entry whose defectos holds stderr. A test checking the count or the defects then sees
  // the failure.
  if (!doc.isArray()) {
    CorreoRecibido malo;
    malo.defectos << QStringLiteral("the parser failed: ") +
                         QString::fromUtf8(p.readAllStandardError());
    return {malo};
  }
  for (const QJsonValue &v : doc.array()) {
    const QJsonObject o = v.toObject();
    CorreoRecibido c;
    c.nombreRemitente = o["nombre"].toString();
    c.direccionRemitente = o["direccion"].toString();
    c.para = lista(o["para"]);
    c.asunto = o["asunto"].toString();
    c.cuerpo = o["cuerpo"].toString();
    c.tipo = o["tipo"].toString();
    c.juego = o["juego"].toString();
    c.fecha = o["fecha"].toString();
    c.idMensaje = o["id"].toString();
    c.cabeceras = lista(o["cabeceras"]);
    c.sobreDe = o["sobreDe"].toString();
    c.sobrePara = o["sobrePara"].toString();
    c.defectos = lista(o["defectos"]);
    r << c;
  }
  return r;
}

// servidor is expected in the form direccion() returns.
correo::Mensaje mensajeCorreo(const QString &servidor) {
  correo::Mensaje m;
  m.servidor = servidor;
  m.remitente = QStringLiteral("biblioteca@escola.cat");
  m.nombreRemitente = QStringLiteral("Núria Pérez");
  m.destinatario = QStringLiteral("socio@escola.cat");
  m.asunto = QStringLiteral("Reclamar préstamos");
  m.texto = QStringLiteral("Hola");
  return m;
}

} // namespace prueba
