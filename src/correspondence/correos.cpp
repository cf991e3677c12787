/*
 * Sends e-mails to members through one mail session per Envio. The sender is checked once, when
 * the Envio is built; each enviar checks the subject, then counts or records the outcome; informe
 * turns the count and the failures into the two texts cartas::informar shows. destinatarios lists
 * the members to mail, and reclamarPorCorreo reads all the overdue loans first and then sends each
 * member one mail listing them.
 */
#include "correspondence/correos.h"
#include "app/envio_correo.h"
#include "app/nucleo.h"
#include "correspondence/cartas.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/error.h"
#include "platform/texto/fechas.h"

namespace correos {

namespace {

const QString kFin = QStringLiteral("\r\n");

} // namespace

bool configurado(const Nucleo &app) {
  return !app.ajustes.ServidorSmtp.isEmpty() && !app.ajustes.EmailBibliotecario.isEmpty();
}

Envio::Envio(const Nucleo &app) : app_(app), sesion_(opcionesCorreo(app)) {
  // A rejected sender address or name makes every later enviar return false without contacting the
  // server, and textoFallidos reports only that.
  remitenteRechazado_ = !correo::direccionValida(app.ajustes.EmailBibliotecario) ||
                        !correo::valorCabeceraValido(app.ajustes.NombreBibliotecario);
}

bool Envio::enviar(qint64 socio, const QString &nombre, const QString &direccion,
                   const QString &asunto, const QString &cuerpo) {
  if (remitenteRechazado_)
    return false;
  // A rejected subject is flagged without recording the member, since it would fail for everyone
  // alike.
  if (!correo::valorCabeceraValido(asunto)) {
    asuntoRechazado_ = true;
    return false;
  }
  correo::Mensaje m;
  m.servidor = app_.ajustes.ServidorSmtp;
  m.remitente = app_.ajustes.EmailBibliotecario;
  m.nombreRemitente = app_.ajustes.NombreBibliotecario;
  m.destinatario = direccion;
  m.asunto = asunto;
  m.texto = cuerpo;
  const correo::Resultado r = sesion_.enviar(m);
  if (r.enviado()) {
    ++enviados_;
    return true;
  }
  fallidos_.append({socio, nombre, direccion, r});
  return false;
}

QString Envio::textoFallidos() const {
  if (remitenteRechazado_)
    return app_.TextoMensaje(782) + QStringLiteral("\n\n") + app_.ajustes.EmailBibliotecario +
           QStringLiteral(": ") + app_.TextoMensaje(783);
  // The subject's message shows only when no member failed; otherwise the list of failures is
  // shown instead.
  if (asuntoRechazado_ && fallidos_.isEmpty())
    return app_.TextoMensaje(782) + QStringLiteral("\n\n") + app_.TextoMensaje(1061);
  if (fallidos_.isEmpty())
    return {};
  QString t = app_.TextoMensaje(782) + QLatin1Char('\n');
  bool inalcanzable = false;
  for (const Fallido &f : fallidos_) {
    // Each failure reads as number, name and address in angle brackets, followed by its reason
    // unless the server was unreachable.
    t += QStringLiteral("\n%1  %2  <%3>").arg(f.socio).arg(f.nombre, f.direccion);
    // An unreachable server is said once, below the list.
    if (f.resultado.fallo == correo::Fallo::ServidorInalcanzable)
      inalcanzable = true;
    else
      t += QStringLiteral(": ") + textoFalloCorreo(app_, f.resultado);
  }
  if (inalcanzable)
    t += QStringLiteral("\n\n") + app_.TextoMensaje(784);
  return t;
}

Envio::Informe Envio::informe(int mensajeFinal) const {
  Informe i;
  // The count text appears only when something was sent and mensajeFinal is non-zero: with 5 sent
  // it is message 22, then "5", then message mensajeFinal.
  if (enviados_ > 0 && mensajeFinal)
    i.enviados =
        app_.TextoMensaje(22) + QString::number(enviados_) + app_.TextoMensaje(mensajeFinal);
  i.fallos = textoFallidos();
  return i;
}

QList<Destinatario> destinatarios(Nucleo &app) {
  QList<Destinatario> r;
  // A null USARE counts as 0, so only members marked to accept mail are listed, in member-number
  // order; a null address becomes an empty string.
  for (db::Consulta q =
           app.conexion().consulta(QStringLiteral("SELECT NUSO, NOMB, APEL, EMAIL FROM SOCIOS "
                                                  "WHERE COALESCE(USARE, 0) <> 0 ORDER BY NUSO"));
       !q.Eof(); q.MoveNext())
    r.append({q.campo(0).toLongLong(),
              q.campo(1).toString() + QLatin1Char(' ') + q.campo(2).toString(),
              cartas::texto(q.campo(3))});
  return r;
}

bool reclamarPorCorreo(Nucleo &app, const QDate &fecha, const cartas::ModeloCarta &modelo,
                       Envio::Informe &informe) {
  const Estado &e = app.estado;
  const bool uno = e.Proposito == Proposito::CartaSocio;
  if ((!uno && e.Proposito != Proposito::CartasTodos) || !configurado(app))
    return false;

  db::Conexion &c = app.conexion();
  const QString par1 = cartas::texto(modelo.par1), par2 = cartas::texto(modelo.par2),
                firma = cartas::texto(modelo.firma);
  struct Linea {
    qint64 socio;
    QString nombre, direccion, cabecera, documento;
  };
  QList<Linea> lineas;
  try {
    // Only members who accept e-mails, and of their loans only the overdue
    // ones whose document still exists, in the member's loan order.
    QString sql = QStringLiteral(
        "SELECT A.NUSO, S.NOMB, S.APEL, S.DIRE, S.CODI, S.EMAIL, L.AUTO, L.TITU, A.FEDE "
        "FROM ALUMNOS A JOIN SOCIOS S ON S.NUSO = A.NUSO JOIN LIBROS L ON L.NULI = A.NULI "
        "WHERE COALESCE(S.USARE, 0) <> 0 AND A.FEDE < ?");
    QVariantList valores{fecha};
    if (uno) {
      sql += QStringLiteral(" AND A.NUSO = ?");
      valores << e.SocioActual;
    }
    sql += QStringLiteral(" ORDER BY A.NUSO, A.rowid");
    for (db::Consulta q = c.consulta(sql, valores); !q.Eof(); q.MoveNext()) {
      Linea l;
      l.socio = q.campo(0).toLongLong();
      l.nombre = cartas::texto(q.campo(1)) + QLatin1Char(' ') + cartas::texto(q.campo(2));
      l.direccion = cartas::texto(q.campo(5));
      l.cabecera = l.nombre + kFin + cartas::texto(q.campo(3)) + kFin + cartas::texto(q.campo(4)) +
                   kFin + l.direccion + kFin + kFin + kFin + par1 + kFin + kFin + kFin;
      l.documento = cartas::texto(q.campo(6)) + QLatin1Char(' ') + cartas::texto(q.campo(7)) +
                    QLatin1Char(' ') + texto::fecha(q.campo(8).toDate()) + kFin;
      lineas.append(l);
    }
  } catch (const db::Error &) {
    // Without the loans there is nothing to mail; the letters still follow.
    return false;
  }

  Envio envio(app);
  const QString asunto = app.TextoMensaje(6);
  // The rows come sorted by member, so each run of equal socio values becomes one mail: a member
  // with three overdue loans gets a single mail built from the first row's header, three document
  // lines, then PAR2 and the signature.
  for (qsizetype i = 0; i < lineas.size();) {
    const Linea &primera = lineas[i];
    QString lista;
    for (; i < lineas.size() && lineas[i].socio == primera.socio; ++i)
      lista += lineas[i].documento;
    envio.enviar(primera.socio, primera.nombre, primera.direccion, asunto,
                 primera.cabecera + lista + kFin + par2 + kFin + firma);
  }
  // The count is the claim to all members' own: one member's claim reports
  // only a mail that failed.
  informe = envio.informe(uno ? 0 : 886);
  // True only for a single member's claim when at least one mail went; the all-members claim
  // always returns false.
  return uno && envio.enviados() > 0;
}

} // namespace correos
