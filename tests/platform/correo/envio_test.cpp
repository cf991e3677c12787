#include "platform/correo/envio.h"
#include "support/servidor_correo.h"

#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace correo;
using prueba::ServidorCorreo;

// What the server writes to its mailbox, read by Python: the name and the
// subject decoded to what was typed, the body line for line with CR LF ends,
// the envelope and the To header the one recipient.
TEST(CorreoEnvio, LlegaTalComoSeEscribio) {
  struct Caso {
    QString nombre, asunto, texto, cuerpo; // cuerpo: the text as it arrives
    QDateTime fecha;
    QString fechaLeida; // empty: now, only checked to be readable
  } casos[] = {
      {"Núria Pérez", "Reclamación de préstamos: «El Quijote»",
       "Estimada Ana:\n\nTiene estos préstamos vencidos:\n.\n..\n  sangrado\t y tabulado  \n\nUn "
       "saludo.",
       "Estimada Ana:\r\n\r\nTiene estos préstamos vencidos:\r\n.\r\n..\r\n  sangrado\t y "
       "tabulado  \r\n\r\nUn saludo.",
       QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7), QTimeZone(3600)), "2024-03-10T09:05:07+01:00"},
      {"Biblioteca \"Sol\", Centro", "Plain subject", "una\r\ndos\rtres\n",
       "una\r\ndos\r\ntres\r\n",
       QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0), QTimeZone(-5 * 3600)),
       "2024-12-31T23:59:00-05:00"},
      {"", "", "", "", {}, {}},
      {"Biblioteca", "=?UTF-8?B?SG9sYQ==?= no se descodifica", ".", ".", {}, {}},
      {QString("Ñ€𝄞 ").repeated(30).trimmed(),
       QString("Préstamo ñ€𝄞 ").repeated(20).trimmed(),
       QString("x").repeated(2000),
       QString("x").repeated(2000),
       {},
       {}},
  };
  QSet<QString> ids;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.asunto.toStdString());
    ServidorCorreo servidor;
    ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
    Mensaje m = prueba::mensajeCorreo(servidor.direccion());
    m.nombreRemitente = c.nombre;
    m.asunto = c.asunto;
    m.texto = c.texto;
    m.fecha = c.fecha;
    const Resultado r = enviar(m);
    ASSERT_TRUE(r.enviado()) << r.detalle.toStdString();

    const auto recibidos = servidor.recibidos();
    ASSERT_EQ(recibidos.size(), 1);
    const prueba::CorreoRecibido &e = recibidos[0];
    EXPECT_TRUE(e.defectos.isEmpty()) << e.defectos.join(", ").toStdString();
    EXPECT_EQ(e.nombreRemitente, c.nombre);
    EXPECT_EQ(e.direccionRemitente, "biblioteca@escola.cat");
    EXPECT_EQ(e.para, QStringList{"socio@escola.cat"});
    EXPECT_EQ(e.sobreDe, "biblioteca@escola.cat");
    EXPECT_EQ(e.sobrePara, "socio@escola.cat");
    EXPECT_EQ(e.asunto, c.asunto);
    EXPECT_EQ(e.cuerpo, c.cuerpo);
    EXPECT_EQ(e.tipo, "text/plain");
    EXPECT_EQ(e.juego, "utf-8");
    if (c.fechaLeida.isEmpty()) {
      EXPECT_FALSE(e.fecha.isEmpty());
    } else {
      EXPECT_EQ(e.fecha, c.fechaLeida);
    }
    EXPECT_TRUE(e.idMensaje.startsWith('<') && e.idMensaje.endsWith("@escola.cat>"))
        << e.idMensaje.toStdString();
    ids << e.idMensaje;
    const QStringList cabeceras{
        "Date",    "Message-ID",   "From",         "To",
        "Subject", "MIME-Version", "Content-Type", "Content-Transfer-Encoding",
        "X-Peer",  "X-MailFrom",   "X-RcptTo"};
    EXPECT_EQ(e.cabeceras, cabeceras);
  }
  EXPECT_EQ(ids.size(), int(std::size(casos)));
}

// Typed or stored text in a header could add recipients or headers: such a
// mail is refused before any connection, and the server sees nothing of it.
TEST(CorreoEnvio, DireccionesYCabecerasRechazadasNoLleganAlServidor) {
  ServidorCorreo servidor;
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  struct Caso {
    QString Mensaje::*campo;
    const char *valor;
  } casos[] = {
      {&Mensaje::destinatario, "a@b.es\r\nBcc: x@y.es"},
      {&Mensaje::destinatario, "Ana <a@b.es>"},
      {&Mensaje::destinatario, "uno@a.es, dos@b.es"},
      {&Mensaje::destinatario, ""},
      {&Mensaje::remitente, "a@b.es\r\nBcc: x@y.es"},
      {&Mensaje::remitente, "Ana <a@b.es>"},
      {&Mensaje::remitente, "uno@a.es, dos@b.es"},
      {&Mensaje::nombreRemitente, "Ana\r\nBcc: x@y.es"},
      {&Mensaje::nombreRemitente, "Ana\nBcc: x@y.es"},
      {&Mensaje::asunto, "Hola\r\nBcc: x@y.es"},
      {&Mensaje::asunto, "Hola\rBcc: x@y.es"},
  };
  Sesion sesion;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.valor);
    Mensaje m = prueba::mensajeCorreo(servidor.direccion());
    m.*c.campo = QString::fromUtf8(c.valor);
    EXPECT_EQ(enviar(m).fallo, Fallo::DireccionNoValida);
    EXPECT_EQ(sesion.enviar(m).fallo, Fallo::DireccionNoValida);
  }
  EXPECT_FALSE(sesion.servidorInalcanzable());
  // The server works: only this one arrives, with no added header.
  ASSERT_TRUE(sesion.enviar(prueba::mensajeCorreo(servidor.direccion())).enviado());
  const auto recibidos = servidor.recibidos();
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_FALSE(recibidos[0].cabeceras.contains("Bcc"));
  EXPECT_EQ(recibidos[0].sobrePara, "socio@escola.cat");
}

TEST(CorreoEnvio, SinServidorNoSeEnviaYLaSesionNoVuelveAIntentarlo) {
  const quint16 puerto = ServidorCorreo::puertoLibre();
  const QString direccion = QStringLiteral("127.0.0.1:%1").arg(puerto);
  Sesion sesion;
  const Resultado r = sesion.enviar(prueba::mensajeCorreo(direccion));
  EXPECT_EQ(r.fallo, Fallo::ServidorInalcanzable) << r.detalle.toStdString();
  EXPECT_TRUE(sesion.servidorInalcanzable());

  // A server on that port now: the same run does not try it again, a new one does.
  prueba::OpcionesServidorCorreo o;
  o.puerto = puerto;
  ServidorCorreo servidor(o);
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  EXPECT_EQ(sesion.enviar(prueba::mensajeCorreo(direccion)).fallo, Fallo::ServidorInalcanzable);
  EXPECT_TRUE(servidor.recibidos().isEmpty());
  Sesion otra;
  EXPECT_TRUE(otra.enviar(prueba::mensajeCorreo(direccion)).enviado());
  EXPECT_FALSE(otra.servidorInalcanzable());
  EXPECT_EQ(servidor.recibidos().size(), 1);
}

TEST(CorreoEnvio, UnServidorQueNoNombraUnHostEsInalcanzable) {
  for (const char *s : {"", "   ", "mail escola", "usuario@mail.escola.cat", "smtp://127.0.0.1"}) {
    SCOPED_TRACE(s);
    Sesion sesion;
    EXPECT_EQ(sesion.enviar(prueba::mensajeCorreo(QString::fromUtf8(s))).fallo,
              Fallo::ServidorInalcanzable);
    EXPECT_TRUE(sesion.servidorInalcanzable());
  }
}

// A server that takes the connection and never greets: the time limit ends
// the mail instead of the program waiting forever.
TEST(CorreoEnvio, UnServidorMudoAgotaElTiempoLimite) {
  prueba::EscuchaMuda mudo;
  ASSERT_NE(mudo.puerto(), 0);
  Opciones o;
  o.limite = std::chrono::milliseconds(300);
  Sesion sesion(o);
  const Resultado r =
      sesion.enviar(prueba::mensajeCorreo(QStringLiteral("127.0.0.1:%1").arg(mudo.puerto())));
  EXPECT_EQ(r.fallo, Fallo::ServidorInalcanzable) << r.detalle.toStdString();
  EXPECT_TRUE(sesion.servidorInalcanzable());
}

TEST(CorreoEnvio, ElRechazoDelServidorTraeSuRespuesta) {
  prueba::OpcionesServidorCorreo o;
  o.tamanoMaximo = 500;
  ServidorCorreo servidor(o);
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  Mensaje m = prueba::mensajeCorreo(servidor.direccion());
  m.texto = QString(2000, 'x');
  Sesion sesion;
  const Resultado r = sesion.enviar(m);
  EXPECT_EQ(r.fallo, Fallo::ServidorRechaza) << r.detalle.toStdString();
  EXPECT_TRUE(r.respuesta.startsWith("552 ")) << r.respuesta.toStdString();
  EXPECT_FALSE(r.respuesta.contains('\r') || r.respuesta.contains('\n'));
  EXPECT_FALSE(sesion.servidorInalcanzable()); // the next member may still be sent
  EXPECT_TRUE(servidor.recibidos().isEmpty());
  m.texto = QStringLiteral("corto");
  EXPECT_TRUE(sesion.enviar(m).enviado());
}
