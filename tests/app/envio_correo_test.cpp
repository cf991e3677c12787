/*
 * Checks how the mail settings come from the installation file and how a mail session fares
 * against a local test server. The fixture `Instalada` creates an installation in a temporary
 * folder, may append a `[correo]` section naming a certificate, and reads it back into an
 * `Aplicacion` with the built-in messages and a chosen interface language. The tests check four
 * things: a new installation names no certificate, a relative certificate path resolves inside the
 * program folder, sending succeeds only with a certificate that matches the server, and each
 * failure has its text in three languages.
 */
#include "app/aplicacion.h"
#include "app/envio_correo.h"
#include "support/carpeta_temporal.h"
#include "support/servidor_correo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Joins a file name onto the `correo` folder under the test data path given by
// `NORVI_DATOS_PRUEBA`.
QString fijo(const char *archivo) {
  return QStringLiteral(NORVI_DATOS_PRUEBA "/correo/") + QString::fromLatin1(archivo);
}

// An installation file with [correo] certificado= as the installer writes it
// by hand, read back the way the program reads it at start-up.
struct Instalada {
  prueba::CarpetaTemporal carpeta;
  Aplicacion app{carpeta.ruta()};

  explicit Instalada(const QString &certificado = {}, int idioma = 1) {
    Instalacion::crear(carpeta.ruta());
    // A default `QString` is null, so the default adds no section. An empty but non-null string
    // would still write `certificado=` with no value.
    if (!certificado.isNull()) {
      QFile f(carpeta.archivo(Instalacion::kArchivo));
      // Append keeps what `crear` wrote, so the section lands after the file's own content.
      f.open(QIODevice::Append);
      f.write("\n[correo]\ncertificado=" + certificado.toUtf8() + "\n");
    }
    // Read only after the write, so the app sees the appended section as start-up would.
    app.instalacion = Instalacion::leer(carpeta.ruta());
    app.fijarMensajes(Mensajes::integrada());
    app.ajustes.IdiomaInterfaz = idioma;
  }
};

} // namespace

TEST(EnvioCorreo, UnaInstalacionNuevaNoNombraCertificadoYElNombradoSeConserva) {
  prueba::CarpetaTemporal c;
  Instalacion::crear(c.ruta());
  QFile f(c.archivo(Instalacion::kArchivo));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains("correo"));
  EXPECT_TRUE(Instalacion::leer(c.ruta()).certificadoCorreo.isEmpty());

  Instalacion i = Instalacion::leer(c.ruta());
  // A path with spaces checks that the value is written and read back unchanged.
  i.certificadoCorreo = QStringLiteral("/etc/norvi32/servidor del centro.pem");
  i.escribir(c.ruta());
  EXPECT_EQ(Instalacion::leer(c.ruta()).certificadoCorreo, i.certificadoCorreo);
}

TEST(EnvioCorreo, ElCertificadoSeLeeRespectoALaCarpetaDelPrograma) {
  // With no section written, no certificate is named at all.
  EXPECT_TRUE(opcionesCorreo(Instalada().app).certificado.isEmpty());
  Instalada relativo(QStringLiteral("certificados/centro.pem"));
  EXPECT_EQ(opcionesCorreo(relativo.app).certificado,
            relativo.carpeta.archivo("certificados/centro.pem"));
  Instalada absoluto(fijo("servidor.pem"));
  EXPECT_EQ(opcionesCorreo(absoluto.app).certificado, fijo("servidor.pem"));
}

// STARTTLS whenever the server offers it, the certificate and its name
// checked against the system's and the installation's one; a failed check
// ends the mail, never a retry in plain text (the servers that would take
// plain text, --no-requiretls, receive nothing).
TEST(EnvioCorreo, StarttlsConElCertificadoDeLaInstalacion) {
  struct Caso {
    const char *servidor; // the server's certificate and key
    QString nombrado;     // the installation's certificate; null: none
    bool exigeTls;
    correo::Fallo fallo;
  } casos[] = {
      {"servidor", fijo("servidor.pem"), true, correo::Fallo::Ninguno},
      {"servidor", QStringLiteral("servidor.pem"), true, correo::Fallo::Ninguno}, // copied beside
      {"servidor", QString(), false, correo::Fallo::CertificadoNoFiable},
      {"otro", fijo("servidor.pem"), false, correo::Fallo::CertificadoNoFiable},
      {"nombre", fijo("nombre.pem"), false, correo::Fallo::CertificadoNoFiable}, // otro.example
      {"servidor", fijo("no-existe.pem"), false, correo::Fallo::CertificadoNoFiable},
      {"servidor", fijo("servidor.key"), false, correo::Fallo::CertificadoNoFiable},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.servidor) + " " + c.nombrado.toStdString());
    prueba::OpcionesServidorCorreo o;
    o.certificado = fijo(c.servidor) + ".pem";
    o.clave = fijo(c.servidor) + ".key";
    // Only the cases expected to succeed run a server that insists on TLS.
    o.exigirTls = c.exigeTls;
    prueba::ServidorCorreo servidor(o);
    ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
    Instalada ins(c.nombrado);
    // Gives the relative-name case (`servidor.pem`) a file to find in the program folder. The
    // other cases never name it.
    QFile::copy(fijo("servidor.pem"), ins.carpeta.archivo("servidor.pem"));

    correo::Sesion sesion(opcionesCorreo(ins.app));
    const correo::Resultado r = sesion.enviar(prueba::mensajeCorreo(servidor.direccion()));
    EXPECT_EQ(r.fallo, c.fallo) << r.detalle.toStdString();
    const auto recibidos = servidor.recibidos();
    // A failed check must leave the server's inbox empty.
    if (c.fallo != correo::Fallo::Ninguno) {
      EXPECT_TRUE(recibidos.isEmpty());
      continue;
    }
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].nombreRemitente, "Núria Pérez");
    EXPECT_EQ(recibidos[0].asunto, "Reclamar préstamos");
  }
}

TEST(EnvioCorreo, CadaFalloConSuTextoEnLasTresLenguas) {
  struct Caso {
    correo::Fallo fallo;
    const char *es, *ca, *gl;
  } casos[] = {
      {correo::Fallo::Ninguno, "", "", ""},
      {correo::Fallo::DireccionNoValida, "dirección no válida", "adreça no vàlida",
       "enderezo non válido"},
      {correo::Fallo::ServidorInalcanzable, "no se puede conectar con el servidor de correo",
       "no es pot connectar amb el servidor de correu",
       "non se pode conectar co servidor de correo"},
      {correo::Fallo::ServidorRechaza,
       "el servidor no ha aceptado el correo: 550 5.1.1 Buzón desconocido",
       "el servidor no ha acceptat el correu: 550 5.1.1 Buzón desconocido",
       "o servidor non aceptou o correo: 550 5.1.1 Buzón desconocido"},
      {correo::Fallo::CertificadoNoFiable, "el certificado del servidor no es de confianza",
       "el certificat del servidor no és de confiança",
       "o certificado do servidor non é de confianza"},
  };
  // Languages 1, 2 and 3 pick the `es`, `ca` and `gl` texts, as chosen in the line below.
  for (int idioma : {1, 2, 3}) {
    Instalada ins({}, idioma);
    for (const Caso &c : casos) {
      correo::Resultado r;
      r.fallo = c.fallo;
      // Only a refusal carries the server's reply. Its text is appended unchanged in every
      // language.
      if (c.fallo == correo::Fallo::ServidorRechaza)
        r.respuesta = QStringLiteral("550 5.1.1 Buzón desconocido");
      const char *esperado = idioma == 1 ? c.es : idioma == 2 ? c.ca : c.gl;
      EXPECT_EQ(textoFalloCorreo(ins.app, r), QString::fromUtf8(esperado)) << idioma;
    }
  }
}
