// The claim e-mails against a real SMTP server on loopback: who gets a mail,
// what it says, what the user is told, and that refused or failed mails are
// listed, never counted as sent.
#include "correspondence/cartas.h"
#include "correspondence/comun.h"
#include "correspondence/correos.h"
#include "mesa.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"
#include "support/servidor_correo.h"

#include <gtest/gtest.h>

using prueba::marzo;

namespace {

// Mail body lines are joined with CRLF.
const QString kFin = QStringLiteral("\r\n");

// Five members: 1 and 2 accept e-mails and have overdue loans, 3 accepts them
// with loans not yet due, 4 has overdue loans and does not accept them, 5
// accepts them and has no address. Model 1, claimed on 10/3/2024.
struct CorreosReclamacion : ::testing::Test {
  prueba::AppTemporal t{prueba::OpcionesApp{1, marzo(10), false}};
  Aplicacion &app = t.app();
  prueba::MesaCartas m{app};
  prueba::Cuadros cuadros;
  prueba::InformesGrabados grabados;
  // A real SMTP server listens on loopback, and the messages it took are read back with recibidos.
  prueba::ServidorCorreo servidor;

  CorreosReclamacion() {
    for (const char *p : {"carta.rpt", "cartacur.rpt"})
      t.copiarDelPrograma(p);
    m.modelo(1, QStringLiteral("Carta"));
    socio(1, "Ana", "Pérez", "ana@ejemplo.es", 1);
    socio(2, "Luis", "Gil", "luis@ejemplo.es", 1);
    socio(3, "Eva", "Ruiz", "eva@ejemplo.es", 1);
    socio(4, "Pau", "Vidal", "pau@ejemplo.es", 0);
    socio(5, "Sara", "Díaz", "", 1);
    m.libro(101, QStringLiteral("Bosque"));
    m.libro(102, QStringLiteral("Árbol"), QStringLiteral("Rosalía"));
    m.libro(103, QStringLiteral("Casa"));
    m.libro(104, QStringLiteral("Duna"), QString(""));
    m.libro(105, QStringLiteral("Eco"));
    m.libro(106, QStringLiteral("Faro"));
    m.libro(107, QStringLiteral("Gato"));
    // Member 1 has 101 (1 March) and 102 (9 March) overdue but not 103. Member 2 has 104 overdue,
    // whose author is empty, and loan 199 has no document.
    m.prestamo(101, 1, marzo(1));
    m.prestamo(103, 1, marzo(20)); // not yet due
    m.prestamo(102, 1, marzo(9));
    m.prestamo(104, 2, marzo(2));
    m.prestamo(199, 2, marzo(2)); // document gone
    m.prestamo(105, 3, marzo(20));
    m.prestamo(106, 4, marzo(1));
    m.prestamo(107, 5, marzo(1));
    // The mail code reads the server address and the sender's name and address from the settings.
    app.ajustes.ServidorSmtp = servidor.direccion();
    app.ajustes.EmailBibliotecario = QStringLiteral("biblioteca@instituto.es");
    app.ajustes.NombreBibliotecario = QStringLiteral("Núria Pérez");
  }
  // The member is added by the desk, then its address and accept-mail flag are set directly in
  // SOCIOS.
  void socio(qint64 n, const char *nomb, const char *apel, const char *email, int usare) {
    m.socio(n, QString::fromUtf8(nomb), QString::fromUtf8(apel));
    app.conexion().Execute("UPDATE SOCIOS SET EMAIL = ?, USARE = ? WHERE NUSO = ?",
                           {QString::fromUtf8(email), usare, n});
  }
  // Returns what reclamarPorCorreo reported. The letter run follows whatever it returned.
  bool reclamar(Proposito proposito, qint64 socio = 0) {
    app.estado.Proposito = proposito;
    app.estado.SocioActual = socio;
    // What the claims window does: the mails, their boxes, then the letters.
    correos::Envio::Informe informe;
    const cartas::ModeloCarta modelo = prueba::modeloCarta(app, 1);
    const bool enviado = correos::reclamarPorCorreo(app, marzo(10), modelo, informe);
    // informar gets no parent window and shows the mailing report as boxes, which cuadros records.
    cartas::informar(nullptr, informe);
    cartas::reclamar(app, marzo(10), modelo);
    return enviado;
  }
  // The body is name, street, postcode, address, blank lines, the first paragraph, then one line
  // per overdue document as author, title and date. It ends with the second paragraph and the
  // signature, joined with CRLF.
  static QString cuerpo(const char *nombre, const char *email, const QStringList &documentos) {
    return QString::fromUtf8(nombre) + kFin + "Calle Mayor 1" + kFin + "28001" + kFin +
           QString::fromUtf8(email) + kFin + kFin + kFin + "Primer párrafo 1" + kFin + kFin + kFin +
           documentos.join(kFin) + kFin + kFin + "Segundo párrafo 1" + kFin + "La bibliotecaria";
  }
};

TEST_F(CorreosReclamacion, TodosLosSociosRecibenSusPrestamosVencidosSiAceptanCorreo) {
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  struct Caso {
    int idioma;
    const char *asunto, *enviados, *cabecera, *fallo;
  } casos[] = {
      {1, "Reclamar préstamos", "Se han enviado 2 e-mails reclamando préstamos",
       "No se han enviado estos correos electrónicos:", "dirección no válida"},
      {2, "Reclamació de préstecs", "S'han enviat 2 correus electrònics de reclamació de préstecs",
       "No s'han enviat aquests correus electrònics:", "adreça no vàlida"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.idioma);
    // A fresh server for each language means its list holds only this case's mails.
    prueba::ServidorCorreo s;
    ASSERT_TRUE(s.enMarcha()) << s.error().toStdString();
    app.ajustes.ServidorSmtp = s.direccion();
    app.ajustes.IdiomaInterfaz = c.idioma;
    cuadros.vistos.clear();
    // Member 5 has no address, so one mail fails and the call returns false, although two mails
    // were sent.
    EXPECT_FALSE(reclamar(Proposito::CartasTodos));

    const auto r = s.recibidos();
    ASSERT_EQ(r.size(), 2);
    // Only members 1 and 2 are mailed: 3 has nothing due, 4 does not accept mail and 5 has no
    // address. Member 1's list leaves out 103, which is not yet due. Book 104 has an empty author,
    // so its line begins with a space, and loan 199, without a document, is left out.
    const QString esperados[][2] = {
        {"ana@ejemplo.es", cuerpo("Ana Pérez", "ana@ejemplo.es",
                                  {"Autor Bosque 1/3/2024", "Rosalía Árbol 9/3/2024"})},
        {"luis@ejemplo.es", cuerpo("Luis Gil", "luis@ejemplo.es", {" Duna 2/3/2024"})},
    };
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(r[i].sobrePara, esperados[i][0]);
      EXPECT_EQ(r[i].para, QStringList{esperados[i][0]});
      EXPECT_EQ(r[i].nombreRemitente, "Núria Pérez");
      EXPECT_EQ(r[i].direccionRemitente, "biblioteca@instituto.es");
      EXPECT_EQ(r[i].asunto, QString::fromUtf8(c.asunto));
      EXPECT_EQ(r[i].cuerpo, esperados[i][1]);
    }

    ASSERT_EQ(cuadros.vistos.size(), 2);
    // Two boxes appear: first the count sent, then a header and one line per failure in the form
    // "number  name  <address>: reason".
    EXPECT_EQ(cuadros.vistos[0].texto, QString::fromUtf8(c.enviados));
    EXPECT_EQ(cuadros.vistos[1].texto, QString::fromUtf8(c.cabecera) +
                                           "\n\n5  Sara Díaz  <>: " + QString::fromUtf8(c.fallo));
    // The letters go to every member with overdue loans, mailed or not.
    EXPECT_EQ(m.reclamados().size(), 5);
  }
}

TEST_F(CorreosReclamacion, UnSocioSoloRecibeCorreoSiLoAceptaYTieneVencidos) {
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  struct Caso {
    qint64 socio;
    int idioma;
    bool enviado;
    const char *asunto;
  } casos[] = {
      {1, 1, true, "Reclamar préstamos"},
      {2, 2, true, "Reclamació de préstecs"},
      {3, 1, false, ""}, // nothing overdue
      {4, 1, false, ""}, // does not accept e-mails
  };
  // The shared server keeps every mail across cases, so the expected total grows by one for each
  // case that sends.
  int antes = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.socio);
    app.ajustes.IdiomaInterfaz = c.idioma;
    cuadros.vistos.clear();
    grabados.limpiar();
    // For members 3 and 4 nothing is sent and the call returns false, yet the letter still runs.
    EXPECT_EQ(reclamar(Proposito::CartaSocio, c.socio), c.enviado);
    const auto r = servidor.recibidos();
    ASSERT_EQ(r.size(), antes + (c.enviado ? 1 : 0));
    if (c.enviado) {
      EXPECT_EQ(r.last().asunto, QString::fromUtf8(c.asunto));
    }
    antes = r.size();
    EXPECT_EQ(grabados.ejecuciones().size(), 1u) << "the letter follows";
  }
}

TEST_F(CorreosReclamacion, SinCorreoOParaCursosNoSeEnviaNadaYLasCartasSiguen) {
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  struct Caso {
    Proposito proposito;
    // A null servidor means the fixture's running server is used, and an empty string means no
    // server is set.
    const char *remitente, *servidor;
  } casos[] = {
      {Proposito::CartasCurso, "biblioteca@instituto.es", nullptr},
      {Proposito::CartasTodosCursos, "biblioteca@instituto.es", nullptr},
      {Proposito::CartasTodos, "", nullptr},
      {Proposito::CartasTodos, "biblioteca@instituto.es", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(int(c.proposito)) + " " + c.remitente);
    app.ajustes.EmailBibliotecario = QString::fromUtf8(c.remitente);
    app.ajustes.ServidorSmtp = c.servidor ? QString::fromUtf8(c.servidor) : servidor.direccion();
    app.estado.CursoActual = QStringLiteral("");
    cuadros.vistos.clear();
    grabados.limpiar();
    reclamar(c.proposito, 1);
    EXPECT_TRUE(servidor.recibidos().isEmpty());
    EXPECT_TRUE(cuadros.vistos.isEmpty());
    EXPECT_EQ(grabados.ejecuciones().size(), 1u);
  }
}

// An address that is not exactly one plain address could add recipients or
// headers: the member gets no attempt and is listed.
TEST_F(CorreosReclamacion, UnaDireccionQueNoEsUnaSolaSeRechazaYSeLista) {
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  for (const char *direccion : {"a@b.es\r\nBcc: x@y.es", "Ana <a@b.es>", "uno@a.es, dos@b.es"}) {
    SCOPED_TRACE(direccion);
    prueba::ServidorCorreo s;
    ASSERT_TRUE(s.enMarcha());
    app.ajustes.ServidorSmtp = s.direccion();
    app.conexion().Execute("UPDATE SOCIOS SET EMAIL = ? WHERE NUSO = 1",
                           {QString::fromUtf8(direccion)});
    cuadros.vistos.clear();
    reclamar(Proposito::CartasTodos);
    const auto r = s.recibidos();
    ASSERT_EQ(r.size(), 1);
    // Only member 2 is mailed, and no Bcc header reaches the server.
    EXPECT_EQ(r[0].para, QStringList{"luis@ejemplo.es"});
    EXPECT_FALSE(r[0].cabeceras.contains("Bcc"));
    ASSERT_EQ(cuadros.vistos.size(), 2);
    // The count box says one mail was sent. The failure line quotes the refused address as stored,
    // with the invalid-address reason.
    EXPECT_EQ(cuadros.vistos[0].texto, "Se han enviado 1 e-mails reclamando préstamos");
    EXPECT_TRUE(cuadros.vistos[1].texto.contains("1  Ana Pérez  <" + QString::fromUtf8(direccion) +
                                                 ">: dirección no válida"));
  }
}

TEST_F(CorreosReclamacion, UnServidorQueNoContestaSeDiceUnaVezYNadaCuentaComoEnviado) {
  // Nothing listens on a free port, so every connection fails.
  app.ajustes.ServidorSmtp =
      QStringLiteral("127.0.0.1:%1").arg(prueba::ServidorCorreo::puertoLibre());
  reclamar(Proposito::CartasTodos);
  ASSERT_EQ(cuadros.vistos.size(), 1);
  const QString t = cuadros.vistos[0].texto;
  EXPECT_TRUE(t.startsWith("No se han enviado estos correos electrónicos:"));
  // The connection failure is reported once for the whole run rather than once per member. Members
  // 1 and 2 are listed without a reason of their own, and member 5 with its invalid address.
  EXPECT_EQ(t.count("no se puede conectar con el servidor de correo"), 1);
  for (const char *linea : {"1  Ana Pérez  <ana@ejemplo.es>", "2  Luis Gil  <luis@ejemplo.es>",
                            "5  Sara Díaz  <>: dirección no válida"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(linea))) << linea;
  // The letters still hold the five overdue loans whose document exists, mailed or not.
  EXPECT_EQ(m.reclamados().size(), 5) << "the letters are printed";
}

TEST_F(CorreosReclamacion, UnRemitenteQueNoEsUnaSolaDireccionNoEnviaNadaYSeDiceUnaVez) {
  ASSERT_TRUE(servidor.enMarcha());
  // A sender holding two addresses stops all mailing before any attempt. The single box names that
  // sender with the invalid-address reason, and no count box appears.
  app.ajustes.EmailBibliotecario = QStringLiteral("a@b.es, c@d.es");
  reclamar(Proposito::CartasTodos);
  EXPECT_TRUE(servidor.recibidos().isEmpty());
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, "No se han enviado estos correos electrónicos:\n\na@b.es, "
                                     "c@d.es: dirección no válida");
}

} // namespace
