// The e-mail to all members, opened through the real window registration and
// sent to a real SMTP server on loopback.
#include "access/Clave.h"
#include "app/contrasenas.h"
#include "correspondence/Emilios.h"
#include "correspondence/modelo1.h"
#include "main/sesion_prueba.h"
#include "mesa.h"
#include "support/escribir.h"
#include "support/informes_grabados.h"
#include "support/modal_prueba.h"
#include "support/servidor_correo.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using prueba::marzo;

namespace {

prueba::OpcionesSesion opciones(bool entrar) {
  prueba::OpcionesSesion o;
  o.app = prueba::OpcionesApp{1, marzo(10), false};
  o.entrar = entrar;
  return o;
}

// Three members accept e-mails (5 has no address), two do not (4 has no
// value at all).
struct CorreoATodos : ::testing::Test, prueba::Sesion {
  prueba::MesaCartas m{app()};
  prueba::ServidorCorreo servidor;
  explicit CorreoATodos(bool entrar = true) : prueba::Sesion(opciones(entrar)) {
    socio(1, "ana@ejemplo.es", 1);
    socio(2, "luis@ejemplo.es", 1);
    socio(3, "eva@ejemplo.es", 0);
    socio(4, "pau@ejemplo.es", -99);
    socio(5, "", 1);
    app().ajustes.ServidorSmtp = servidor.direccion();
    app().ajustes.EmailBibliotecario = QStringLiteral("biblioteca@instituto.es");
    app().ajustes.NombreBibliotecario = QStringLiteral("Núria Pérez");
  }
  ~CorreoATodos() { cerrarVentanas(); }
  void socio(qint64 n, const char *email, int usare) {
    m.socio(n, QStringLiteral("Socio"), QString::number(n));
    if (usare == -99)
      app().conexion().Execute("UPDATE SOCIOS SET EMAIL = ?, USARE = NULL WHERE NUSO = ?",
                               {QString::fromUtf8(email), n});
    else
      app().conexion().Execute("UPDATE SOCIOS SET EMAIL = ?, USARE = ? WHERE NUSO = ?",
                               {QString::fromUtf8(email), usare, n});
  }
  Emilios *abrir() {
    auto *w = app().ventanas().ventana<Emilios>(QStringLiteral("Emilios"));
    if (w)
      w->show();
    return w;
  }
};

TEST_F(CorreoATodos, CadaSocioQueAceptaCorreoRecibeElTextoTecleado) {
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  Emilios *w = abrir();
  ASSERT_TRUE(w) << "registered under its name";
  EXPECT_FALSE(p->isEnabled());
  w->Text1->setText(QStringLiteral("Horario de verano"));
  w->Text2->setPlainText(QStringLiteral("Abrimos por la mañana.\n.\nUn saludo"));
  if (qEnvironmentVariableIsSet("NORVI_CAPTURAS")) {
    QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
    w->grab().save(QStringLiteral(NORVI_CAPTURAS "/Emilios.png"));
  }
  cuadros.vistos.clear();
  QPointer<Emilios> g(w);
  w->BtnAceptar->click();
  const auto r = servidor.recibidos();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].para, QStringList{"ana@ejemplo.es"});
  EXPECT_EQ(r[1].para, QStringList{"luis@ejemplo.es"});
  EXPECT_EQ(r[0].asunto, "Horario de verano");
  EXPECT_EQ(r[0].cuerpo.split("\r\n"), (QStringList{"Abrimos por la mañana.", ".", "Un saludo"}));
  ASSERT_EQ(cuadros.vistos.size(), 2);
  EXPECT_EQ(cuadros.vistos[0].texto, "Se han enviado 2 e-mails");
  EXPECT_TRUE(cuadros.vistos[1].texto.contains("5  Socio 5  <>: dirección no válida"));
  EXPECT_TRUE(!g || !g->isVisible()) << "closed after the send";
  EXPECT_TRUE(p->isEnabled());
}

TEST_F(CorreoATodos, NadieQueAcepteCorreoNoDaMensajeYLaVentanaSeCierra) {
  ASSERT_TRUE(servidor.enMarcha());
  app().conexion().Execute("UPDATE SOCIOS SET USARE = 0");
  Emilios *w = abrir();
  ASSERT_TRUE(w);
  cuadros.vistos.clear();
  QPointer<Emilios> g(w);
  w->BtnAceptar->click();
  EXPECT_TRUE(servidor.recibidos().isEmpty());
  EXPECT_TRUE(cuadros.vistos.isEmpty());
  EXPECT_TRUE(!g || !g->isVisible()) << "closed after the send";
}

// The tools menu asks the access key, then opens the real window.
TEST_F(CorreoATodos, ElMenuConLaClaveAbreLaVentanaRegistrada) {
  ASSERT_TRUE(servidor.enMarcha());
  app().ajustes.ClaveAcceso = contrasena::hash("LLAVE");
  prueba::alAbrirModal([](QWidget *m) {
    auto *c = qobject_cast<Clave *>(m);
    ASSERT_TRUE(c);
    prueba::teclear(c->Text2, QStringLiteral("LLAVE"));
    c->Command1->click();
  });
  p->despacho().mHerr_Click(12);
  auto *w = qobject_cast<Emilios *>(app().ventanas().abierta(QStringLiteral("Emilios")));
  ASSERT_TRUE(w) << "mHerr(12) opens the registered Emilios";
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(p->isEnabled());
}

// A subject with a tab or a line break was refused as every member's
// address ("dirección no válida"). The subject box keeps one line: the tab
// is a blank there, and the mail goes out with the subject it shows.
TEST_F(CorreoATodos, UnAsuntoConTabuladorSeDeciaDireccionNoValida) {
  ASSERT_TRUE(servidor.enMarcha());
  Emilios *w = abrir();
  ASSERT_TRUE(w);
  w->Text1->setText(QStringLiteral("Horario\tde\r\nverano"));
  EXPECT_EQ(w->Text1->text(), QStringLiteral("Horario de verano"));
  w->Text2->setPlainText(QStringLiteral("Texto"));
  cuadros.vistos.clear();
  w->BtnAceptar->click();
  const auto r = servidor.recibidos();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].asunto, "Horario de verano");
  for (const auto &c : cuadros.vistos)
    EXPECT_FALSE(c.texto.contains(app().TextoMensaje(1061)));
}

// Nothing typed is still a mail: the members get an empty subject and text.
TEST_F(CorreoATodos, UnAsuntoYUnTextoVaciosSeEnvian) {
  ASSERT_TRUE(servidor.enMarcha());
  Emilios *w = abrir();
  ASSERT_TRUE(w);
  w->Text1->clear();
  w->Text2->clear();
  w->BtnAceptar->click();
  const auto r = servidor.recibidos();
  ASSERT_EQ(r.size(), 2);
  EXPECT_TRUE(r[0].asunto.isEmpty());
  EXPECT_TRUE(r[0].cuerpo.trimmed().isEmpty());
}

// A read of the members that fails half-way mailed whoever came before the
// failure, said so and closed with the typed mail lost: now nothing is sent,
// the boundary shows the engine's text and the window keeps the mail.
TEST_F(CorreoATodos, UnaLecturaFallidaDeLosSociosNoEnviaNadaYConservaElCorreo) {
  ASSERT_TRUE(servidor.enMarcha());
  Emilios *w = abrir();
  ASSERT_TRUE(w);
  // Member 2's row cannot be read: an integer overflow while it is stepped.
  db::Conexion &c = app().conexion();
  c.Execute("ALTER TABLE SOCIOS RENAME TO SOCIOS_T");
  c.Execute("CREATE VIEW SOCIOS AS SELECT NUSO, NOMB, APEL, EMAIL, CASE WHEN NUSO = 2 "
            "THEN abs(-9223372036854775807 - 1) ELSE USARE END AS USARE FROM SOCIOS_T");
  w->Text1->setText(QStringLiteral("Horario de verano"));
  w->Text2->setPlainText(QStringLiteral("Abrimos por la mañana."));
  cuadros.vistos.clear();
  QPointer<Emilios> g(w);
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  EXPECT_TRUE(servidor.recibidos().isEmpty());
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.startsWith(app().TextoMensaje(700)))
      << cuadros.vistos[0].texto.toStdString();
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("overflow"))
      << cuadros.vistos[0].texto.toStdString();
  ASSERT_TRUE(g && g->isVisible());
  EXPECT_EQ(w->Text1->text(), QStringLiteral("Horario de verano"));
  EXPECT_EQ(w->Text2->toPlainText(), QStringLiteral("Abrimos por la mañana."));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  c.Execute("DROP VIEW SOCIOS");
  c.Execute("ALTER TABLE SOCIOS_T RENAME TO SOCIOS");
}

// Esc closed the window and dropped a half-typed mail without a question.
TEST_F(CorreoATodos, EscNoCierraNiPierdeElCorreoAMedias) {
  Emilios *w = abrir();
  ASSERT_TRUE(w);
  w->Text2->setPlainText(QStringLiteral("Querida comunidad"));
  QPointer<Emilios> g(w);
  for (QWidget *foco : {static_cast<QWidget *>(w->Text1), static_cast<QWidget *>(w->Text2),
                        static_cast<QWidget *>(w->BtnAceptar)}) {
    foco->setFocus();
    QTest::keyClick(foco, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(g && g->isVisible()) << foco->objectName().toStdString();
  }
  EXPECT_EQ(w->Text2->toPlainText(), QStringLiteral("Querida comunidad"));
  EXPECT_FALSE(p->isEnabled());
  w->BtnSalir->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!g || !g->isVisible());
  EXPECT_TRUE(p->isEnabled());
}

// The right is checked when the send runs, not only when the window opened.
struct CorreoSinSesion : CorreoATodos {
  CorreoSinSesion() : CorreoATodos(false) {}
};

TEST_F(CorreoSinSesion, SinElDerechoDeLaHerramientaNoSeEnviaNada) {
  ASSERT_TRUE(servidor.enMarcha());
  Emilios *w = abrir();
  ASSERT_TRUE(w);
  cuadros.vistos.clear();
  w->BtnAceptar->click();
  EXPECT_TRUE(servidor.recibidos().isEmpty());
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, app().TextoMensaje(392));
}

// The real claims window: a row click for all members mails first, then
// prints the letters.
TEST_F(CorreoATodos, LaFilaDeLaListaDeReclamacionesEnviaYDespuesImprime) {
  ASSERT_TRUE(servidor.enMarcha());
  prueba::InformesGrabados grabados;
  t.copiarDelPrograma("carta.rpt");
  m.modelo(1, QStringLiteral("Aviso"));
  m.libro(101, QStringLiteral("Bosque"));
  m.libro(102, QStringLiteral("Árbol"));
  m.prestamo(101, 1, marzo(1));
  m.prestamo(102, 3, marzo(1));
  app().estado.Proposito = Proposito::CartasTodos;
  auto *w = app().ventanas().ventana<modelo1>(QStringLiteral("modelo1"));
  ASSERT_TRUE(w);
  w->show();
  ASSERT_GE(w->Flex->rowCount(), 1);
  cuadros.vistos.clear();
  w->Flex_Click(w->Flex->rowCount() - 1);
  const auto r = servidor.recibidos();
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].para, QStringList{"ana@ejemplo.es"});
  ASSERT_GE(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, "Se han enviado 1 e-mails reclamando préstamos");
  EXPECT_EQ(grabados.ejecuciones().size(), 1u) << "the letters follow";
  EXPECT_EQ(m.reclamados().size(), 2);
}

// One member's claim: the mail and then the letter use the date picked in
// Text3, not today; once the mail went out the claims window closes.
TEST_F(CorreoATodos, UnSocioRecibeCorreoYCartaConLaFechaElegidaYLaVentanaSeCierra) {
  ASSERT_TRUE(servidor.enMarcha());
  prueba::InformesGrabados grabados;
  t.copiarDelPrograma("carta.rpt");
  m.modelo(1, QStringLiteral("Aviso"));
  m.libro(101, QStringLiteral("Bosque"));
  m.libro(102, QStringLiteral("Árbol"));
  m.prestamo(101, 1, marzo(8));
  m.prestamo(102, 1, marzo(12)); // not due today (10/3), due by the 13th
  app().estado.Proposito = Proposito::CartaSocio;
  app().estado.SocioActual = 1;
  auto *w = app().ventanas().ventana<modelo1>(QStringLiteral("modelo1"));
  ASSERT_TRUE(w);
  w->show();
  w->Text3->setText(QStringLiteral("13/3/2024"));
  ASSERT_GE(w->Flex->rowCount(), 1);
  QPointer<modelo1> g(w);
  cuadros.vistos.clear();
  w->Flex_Click(w->Flex->rowCount() - 1);
  const auto r = servidor.recibidos();
  ASSERT_EQ(r.size(), 1);
  // The count of mails belongs to the claim to all members.
  for (const auto &v : cuadros.vistos)
    EXPECT_FALSE(v.texto.startsWith(app().TextoMensaje(22))) << v.texto.toStdString();
  EXPECT_TRUE(r[0].cuerpo.contains("Bosque")) << r[0].cuerpo.toStdString();
  EXPECT_TRUE(r[0].cuerpo.contains("Árbol")) << r[0].cuerpo.toStdString();
  EXPECT_EQ(grabados.ejecuciones().size(), 1u) << "the letter follows";
  QList<qint64> reclamados = m.reclamados();
  std::sort(reclamados.begin(), reclamados.end());
  EXPECT_EQ(reclamados, (QList<qint64>{101, 102}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!g || !g->isVisible()) << "closed after the letter";
}

} // namespace
