#include "access/Acceso.h"
#include "access/CContrasena.h"
#include "access/Clave.h"
#include "access/sesion.h"
#include "access/usuarios_prueba.h"
#include "app/contrasenas.h"
#include "platform/ui/fin.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A login in a temporary installation, with a stand-in main window.
struct Entrada {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  // Counts calls to the termination hook installed in the constructor; a third failed login should
  // raise it to exactly 1.
  int finales = 0;
  QMainWindow *principal = new QMainWindow;
  QMenu *gestion = nullptr;
  Acceso *acceso = nullptr;

  Entrada() {
    // Replaces the program's termination hook so a test can count the calls; the lambda captures
    // this, so the destructor must clear it.
    ui::fijarTerminar([this](int) { ++finales; });
    gestion = principal->menuBar()->addMenu("G");
    gestion->setObjectName("mnuGestión");
    // Registered before the login opens, because the test checks that opening the login disables
    // this window.
    t->ventanas().anotar("Principal", principal);
    acceso::registrarVentanas(t.app());
    acceso = t->ventanas().ventana<Acceso>("Acceso");
    acceso->abrir();
  }
  ~Entrada() { ui::fijarTerminar({}); }
  // Sets both boxes directly, without key events, unlike prueba::teclear.
  void escribir(const QString &usuario, const QString &clave) {
    acceso->Text1->setText(usuario);
    acceso->Text2->setText(clave);
  }
  // The texts of the recorded boxes, in the order they appeared, for comparing whole sequences at
  // once.
  QStringList textosVistos() const {
    QStringList l;
    for (const ui::Cuadro &c : cuadros.vistos)
      l << c.texto;
    return l;
  }
};

TEST(Acceso, AlAbrirDeshabilitaLaPrincipalYSoloAceptaConUnNombre) {
  Entrada e;
  EXPECT_FALSE(e.principal->isEnabled());
  EXPECT_EQ(e.acceso->windowTitle(), e.t->TextoMensaje(15));
  EXPECT_FALSE(e.t->estado.ClaveAceptada);
  EXPECT_FALSE(e.acceso->BtnAcep2->isEnabled());
  EXPECT_FALSE(e.acceso->BtnCContrasena->isEnabled());
  // One typed character is enough to enable both buttons.
  prueba::teclear(e.acceso->Text1, "a");
  EXPECT_TRUE(e.acceso->BtnAcep2->isEnabled());
  EXPECT_TRUE(e.acceso->BtnCContrasena->isEnabled());
  EXPECT_EQ(e.acceso->Text2->maxLength(), contrasena::kLongitudMaxima);
  EXPECT_EQ(e.acceso->Text2->echoMode(), QLineEdit::Password);
}

TEST(Acceso, TresFallosEntreLosDosBotonesTerminanElPrograma) {
  Entrada e;
  // The tests expect message 21 for an ordinary failure and message 20 for the failure that ends
  // the run.
  const QString m21 = e.t->TextoMensaje(21), m20 = e.t->TextoMensaje(20);
  // A name that is not on file with the change button counts nothing.
  e.escribir("Nadie", "admin");
  e.acceso->BtnCContrasena->click();
  EXPECT_TRUE(e.cuadros.vistos.isEmpty());
  EXPECT_EQ(e.acceso->intentos(), 0);

  // First counted failure: a wrong password. The password box is emptied, the name kept.
  e.escribir("Administrador", "mal");
  e.acceso->BtnAcep2->click();
  EXPECT_EQ(e.textosVistos(), QStringList{m21});
  EXPECT_TRUE(e.acceso->Text2->text().isEmpty());
  EXPECT_EQ(e.acceso->Text1->text(), "Administrador");

  // The change button shares the login's counter, so this wrong password is failure 2 and still
  // shows message 21.
  e.escribir("Administrador", "otra");
  e.acceso->BtnCContrasena->click();
  EXPECT_EQ(e.textosVistos(), (QStringList{m21, m21}));
  EXPECT_EQ(e.cuadros.vistos[1].titulo, e.t->TextoMensaje(15));
  EXPECT_EQ(e.cuadros.vistos[1].icono, ui::Icono::Exclamacion);
  EXPECT_EQ(e.finales, 0);

  // An unknown name through the accept button counts as failure 3. It shows message 20 with the
  // critical icon, calls the hook once and closes the databases.
  e.escribir("Nadie", "admin");
  e.acceso->BtnAcep2->click();
  EXPECT_EQ(e.textosVistos(), (QStringList{m21, m21, m20}));
  EXPECT_EQ(e.cuadros.vistos[2].icono, ui::Icono::Critico);
  EXPECT_EQ(e.finales, 1);
  EXPECT_FALSE(e.t->basesAbiertas());
  EXPECT_FALSE(e.principal->isEnabled());
}

TEST(Acceso, IntroConLaCajaDeUsuarioVaciaEsUnIntentoFallido) {
  Entrada e;
  e.acceso->Text1->setFocus();
  // Return with an empty name box still counts as one failed attempt.
  QTest::keyClick(e.acceso->Text1, Qt::Key_Return);
  EXPECT_EQ(e.textosVistos(), QStringList{e.t->TextoMensaje(21)});
  EXPECT_EQ(e.acceso->intentos(), 1);
  // Esc with the change button disabled does nothing.
  QTest::keyClick(e.acceso, Qt::Key_Escape);
  EXPECT_TRUE(e.acceso->isVisible());
}

TEST(Acceso, UnNombreQueSoloCambiaEnMayusculasEntraYHabilitaLaPrincipal) {
  Entrada e;
  int redatados = 0;
  e.t->ventanas().registrarOrden("ActualizarPrestamosDemo", [&](int) { ++redatados; });
  // The stored name differs from the typed one only in case; the test expects the comparison to
  // ignore case.
  prueba::agregarUsuario(e.t.app(), "Biblioteca", contrasena::hash("Llibre"), {96, 1});
  e.t->ajustes.EsColegio = "S";
  // Tracks the login window so the test can see that it is destroyed after a successful entry.
  QPointer<Acceso> acceso = e.acceso;
  prueba::teclear(e.acceso->Text1, "BIBLIOTECA");
  prueba::teclear(e.acceso->Text2, "Llibre");
  QTest::keyClick(e.acceso->Text2, Qt::Key_Return);

  EXPECT_TRUE(e.cuadros.vistos.isEmpty());
  EXPECT_TRUE(e.t->estado.ClaveAceptada);
  // The session keeps the name as typed, while the USUARIOS row holds the stored spelling.
  EXPECT_EQ(e.t->estado.UsuarioActual, "BIBLIOTECA");
  EXPECT_EQ(e.t->ajustes.EsColegio, "N");
  EXPECT_TRUE(e.principal->isEnabled());
  EXPECT_FALSE(e.gestion->menuAction()->isVisible()); // position 95 not granted
  EXPECT_EQ(redatados, 1);
  EXPECT_EQ(e.t->tablas().USUARIOS.campo("Usuario").toString(), "Biblioteca");
  // Deferred deletes run only when posted events are processed, so they are flushed before the
  // pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(acceso.isNull()); // the login window is gone
}

TEST(CContrasena, LaNuevaContrasenaVuelveALaEntradaSinReiniciarLosIntentos) {
  Entrada e;
  // One failure first, so the later check can show that changing the password leaves the count at
  // 1.
  e.escribir("Administrador", "mal");
  e.acceso->BtnAcep2->click();
  ASSERT_EQ(e.acceso->intentos(), 1);
  // The stored hash before any change attempt; the refused cases must leave it untouched.
  const QString antes =
      e.t->conexion()
          .escalar("SELECT Clave FROM usuarios.USUARIOS WHERE Usuario = ?", {"Administrador"})
          .toString();

  // A lower-case name opens the change window, which shows the stored spelling "Administrador".
  e.escribir("administrador", "admin");
  e.acceso->BtnCContrasena->click();
  auto *c = qobject_cast<CContrasena *>(e.t->ventanas().abierta("CContraseña"));
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isVisible());
  EXPECT_FALSE(e.acceso->isVisible());
  EXPECT_EQ(c->objectName(), "CContraseña");
  EXPECT_EQ(c->Text1->text(), "Administrador");
  EXPECT_EQ(c->windowTitle(), e.t->TextoMensaje(23));

  // Refused: the current password in another case, a repetition that differs,
  // an empty new password. Each empties the three boxes and writes nothing.
  struct Caso {
    const char *actual, *nueva, *repetida;
  } casos[] = {{"ADMIN", "Nueva 1", "Nueva 1"}, {"admin", "Nueva 1", "Nueva 2"}, {"admin", "", ""}};
  // Boxes seen so far, so each refused case must add exactly one.
  int vistos = int(e.cuadros.vistos.size());
  for (const Caso &k : casos) {
    c->Text4->setText(k.actual);
    c->Text2->setText(k.nueva);
    c->Text3->setText(k.repetida);
    c->BtnAceptar->click();
    ASSERT_EQ(e.cuadros.vistos.size(), ++vistos) << k.actual << "/" << k.nueva;
    EXPECT_EQ(e.cuadros.vistos.last().texto, e.t->TextoMensaje(26));
    EXPECT_EQ(e.cuadros.vistos.last().titulo, "Norvi32");
    EXPECT_EQ(e.cuadros.vistos.last().icono, ui::Icono::Critico);
    EXPECT_TRUE(c->Text4->text().isEmpty() && c->Text2->text().isEmpty() &&
                c->Text3->text().isEmpty());
  }
  EXPECT_EQ(e.t->conexion()
                .escalar("SELECT Clave FROM usuarios.USUARIOS WHERE Usuario = ?", {"Administrador"})
                .toString(),
            antes);

  // Accepted: the login comes back with the new password already in its box, and clicking accept
  // then signs in with it.
  c->Text4->setText("admin");
  c->Text2->setText("Nueva 1");
  c->Text3->setText("Nueva 1");
  c->BtnAceptar->click();
  EXPECT_TRUE(e.acceso->isVisible());
  EXPECT_EQ(e.acceso->Text2->text(), "Nueva 1");
  EXPECT_EQ(e.acceso->intentos(), 1);
  const QString ahora =
      e.t->conexion()
          .escalar("SELECT Clave FROM usuarios.USUARIOS WHERE Usuario = ?", {"Administrador"})
          .toString();
  EXPECT_TRUE(contrasena::esHash(ahora));
  EXPECT_TRUE(contrasena::verificar("Nueva 1", ahora));

  e.acceso->BtnAcep2->click();
  EXPECT_TRUE(e.principal->isEnabled());
  EXPECT_TRUE(e.t->estado.ClaveAceptada);
}

TEST(CContrasena, CerrarVuelveALaEntradaConSusCajasIntactas) {
  Entrada e;
  e.escribir("Administrador", "admin");
  e.acceso->BtnCContrasena->click();
  auto *c = qobject_cast<CContrasena *>(e.t->ventanas().abierta("CContraseña"));
  ASSERT_TRUE(c);
  c->Text4->setText("admin");
  c->Text2->setText("x");
  c->Text3->setText("x");
  // Esc closes the change window without saving; the check below confirms the old password still
  // works.
  QTest::keyClick(c, Qt::Key_Escape);
  EXPECT_TRUE(e.acceso->isVisible());
  EXPECT_EQ(e.acceso->Text1->text(), "Administrador");
  EXPECT_EQ(e.acceso->Text2->text(), "admin");
  EXPECT_EQ(acceso::comprobarUsuario(e.t.app(), "Administrador", "admin"),
            acceso::Comprobacion::Correcta);
}

// The access-key prompt, shown without its modal loop so each step can be seen.
struct PromptClave {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  Clave *clave = nullptr;
  explicit PromptClave(const QString &guardada) {
    // Set before the prompt is created, so the prompt sees this stored key.
    t->ajustes.ClaveAcceso = guardada;
    acceso::registrarVentanas(t.app());
    clave = t->ventanas().ventana<Clave>("Clave");
  }
  void abrir() {
    t->estado.ClaveAceptada = true; // the opening clears it
    clave->show();
  }
};

TEST(Clave, LasMinusculasSeEscribenEnMayusculasYUnaClaveBuenaSeAcepta) {
  PromptClave p(contrasena::hash("ABC"));
  p.abrir();
  EXPECT_FALSE(p.t->estado.ClaveAceptada);
  EXPECT_EQ(p.clave->windowTitle(), p.t->TextoMensaje(390));
  EXPECT_FALSE(p.clave->Command1->isEnabled());
  prueba::teclear(p.clave->Text2, "abc");
  // Letters typed in lower case are upper-cased as they are entered.
  EXPECT_EQ(p.clave->Text2->text(), "ABC");
  prueba::teclear(p.clave->Text2, "ñ");
  EXPECT_EQ(p.clave->Text2->text(), "ABCñ"); // accented letters stay as typed
  // Removing the "ñ" leaves "ABC", the correct key.
  QTest::keyClick(p.clave->Text2, Qt::Key_Backspace);
  EXPECT_TRUE(p.clave->Command1->isEnabled());
  QTest::keyClick(p.clave->Text2, Qt::Key_Return);
  EXPECT_TRUE(p.t->estado.ClaveAceptada);
  EXPECT_FALSE(p.clave->isVisible());
  EXPECT_TRUE(p.cuadros.vistos.isEmpty());
}

TEST(Clave, ElTercerErrorDeLaEjecucionCierraCadaAperturaSiguiente) {
  // The stored key is plain text padded with blanks, not a hash.
  PromptClave p("ABC       "); // an older file's plain key
  p.abrir();
  // Two wrong tries; the second shows message 393 and empties the box.
  for (int i = 0; i < 2; ++i) {
    p.clave->Text2->setText("MAL");
    p.clave->Command1->click();
  }
  ASSERT_EQ(p.cuadros.vistos.size(), 2);
  EXPECT_EQ(p.cuadros.vistos[1].texto, p.t->TextoMensaje(393));
  EXPECT_EQ(p.cuadros.vistos[1].titulo, p.t->TextoMensaje(390));
  EXPECT_TRUE(p.clave->Text2->text().isEmpty());
  p.clave->Command2->click();
  EXPECT_FALSE(p.t->estado.ClaveAceptada);

  // The counter carries over between openings. This single wrong try is the run's third, so
  // message 392 appears and the prompt closes.
  p.abrir();
  p.clave->Text2->setText("OTRA");
  p.clave->Command1->click();
  EXPECT_EQ(p.cuadros.vistos.last().texto, p.t->TextoMensaje(392));
  EXPECT_EQ(p.cuadros.vistos.last().icono, ui::Icono::Critico);
  EXPECT_FALSE(p.clave->isVisible());
  EXPECT_FALSE(p.t->estado.ClaveAceptada);

  p.abrir();
  // Typed as " abc " and upper-cased, it is accepted against "ABC" plus padding, so surrounding
  // blanks do not count. The attempt count stays at 3.
  prueba::teclear(p.clave->Text2, " abc ");
  p.clave->Command1->click();
  EXPECT_TRUE(p.t->estado.ClaveAceptada);
  EXPECT_EQ(p.clave->intentos(), 3);
}

TEST(Clave, EscCancelaSinContarYUnaClaveEnBlancoSeAceptaConIntro) {
  PromptClave p("          ");
  p.abrir();
  p.clave->Text2->setText("X");
  // Esc closes the prompt without adding an attempt.
  QTest::keyClick(p.clave->Text2, Qt::Key_Escape);
  EXPECT_FALSE(p.clave->isVisible());
  EXPECT_FALSE(p.t->estado.ClaveAceptada);
  EXPECT_EQ(p.clave->intentos(), 0);

  p.abrir();
  // Reopening empties the box. A stored key of only blanks then accepts empty input.
  EXPECT_TRUE(p.clave->Text2->text().isEmpty());
  QTest::keyClick(p.clave->Text2, Qt::Key_Return);
  EXPECT_TRUE(p.t->estado.ClaveAceptada);
}

// The settings window keeps at most 10 characters of a key; the prompt cuts
// the same typing at the same place, so the whole key typed again is accepted.
TEST(Clave, UnaClaveDe13CaracteresTecleadaEnteraSeAcepta) {
  PromptClave p(contrasena::hash("ABCDEFGHIJ"));
  p.abrir();
  // The 10-character limit drops the last 3 of the 13 typed letters, which leaves exactly the
  // stored key.
  EXPECT_EQ(p.clave->Text2->maxLength(), 10);
  prueba::teclear(p.clave->Text2, "abcdefghijklm");
  EXPECT_EQ(p.clave->Text2->text(), "ABCDEFGHIJ");
  QTest::keyClick(p.clave->Text2, Qt::Key_Return);
  EXPECT_TRUE(p.t->estado.ClaveAceptada);
  EXPECT_TRUE(p.cuadros.vistos.isEmpty());
}

TEST(Clave, PedirClaveEsperaAlCuadroModal) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  t->ajustes.ClaveAcceso = contrasena::hash("LLAVE");
  // The callback runs once the modal prompt is up and answers it. pedirClave returns true when the
  // key is accepted and false when Command2 cancels.
  prueba::alAbrirModal([](QWidget *m) {
    auto *c = qobject_cast<Clave *>(m);
    ASSERT_TRUE(c);
    prueba::teclear(c->Text2, "llave");
    c->Command1->click();
  });
  EXPECT_TRUE(acceso::pedirClave(t.app()));
  prueba::alAbrirModal([](QWidget *m) { qobject_cast<Clave *>(m)->Command2->click(); });
  EXPECT_FALSE(acceso::pedirClave(t.app()));
}

} // namespace
