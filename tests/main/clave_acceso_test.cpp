// The access key through the windows that set it and the prompt that asks
// for it, opened as the main menu opens them.
#include "access/Clave.h"
#include "app/contrasenas.h"
#include "main/sesion_prueba.h"
#include "settings/Parametros.h"
#include "support/escribir.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Herramientas, Parámetros with the key prompt answered with `clave`: the
// settings window, or null when the key was refused.
QWidget *abrirParametros(prueba::Sesion &s, const QString &clave) {
  prueba::alAbrirModal([clave](QWidget *m) {
    auto *c = qobject_cast<Clave *>(m);
    ASSERT_TRUE(c);
    prueba::teclear(c->Text2, clave);
    c->Command1->click();
  });
  s.p->despacho().mHerr_Click(7);
  return s.app().ventanas().abierta(QString::fromUtf8("Parámetros"));
}

} // namespace

// "nueva1" pasted into the settings was saved as typed, and the prompt, which
// writes capitals, never opened the settings again.
TEST(ClaveDeAcceso, UnaClavePegadaEnMinusculasAbreDespuesLosParametros) {
  prueba::Sesion s;
  Aplicacion &app = s.app();
  app.ajustes.ClaveAcceso = contrasena::hash("LLAVE");
  auto *w = qobject_cast<Parametros *>(abrirParametros(s, "llave"));
  ASSERT_TRUE(w);
  auto *caja = w->findChild<QLineEdit *>("TClave");
  ASSERT_TRUE(caja);
  caja->setFocus();
  QApplication::clipboard()->setText("nueva1");
  caja->paste();
  EXPECT_EQ(caja->text(), "NUEVA1");
  w->findChild<QToolButton *>("BtnGuardar")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(app.ventanas().abierta(QString::fromUtf8("Parámetros")))
      << s.cuadros.ultimoTexto().toStdString();

  for (const char *tecleada : {"nueva1", "NUEVA1", " Nueva1 "}) {
    QWidget *otra = abrirParametros(s, QString::fromLatin1(tecleada));
    ASSERT_TRUE(otra) << tecleada;
    otra->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// An installation that saved a pasted small-letter key before this mend
// opens again with that key.
TEST(ClaveDeAcceso, UnaClaveGuardadaEnMinusculasSeVuelveAAceptar) {
  prueba::Sesion s;
  s.app().ajustes.ClaveAcceso = contrasena::hash("nueva1");
  EXPECT_TRUE(abrirParametros(s, "nueva1")) << s.cuadros.ultimoTexto().toStdString();
}
