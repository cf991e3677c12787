// Pictures of the windows of this folder, for a person to look at: the main
// window in Catalan with each of its menus opened, the login and the prompts.
#include "access/CContrasena.h"
#include "access/Clave.h"
#include "main/sesion_prueba.h"
#include "support/capturas.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using prueba::captura;

namespace {

// With entrar false the session stops at the login window, so the login can be pictured with a
// user name typed before s.entrar logs in as Administrador.
TEST(Capturas, PrincipalEnCatalanConCadaMenuAbierto) {
  prueba::OpcionesSesion o;
  o.app.idioma = 2;
  o.entrar = false;
  prueba::Sesion s(o);
  auto *a = qobject_cast<Acceso *>(s.app().ventanas().abierta("Acceso"));
  ASSERT_TRUE(a);
  a->Text1->setText("Administrador");
  EXPECT_TRUE(a->grab().save(captura("Acceso_ca.png")));
  s.entrar("Administrador", "admin");
  Principal *p = s.p;
  ASSERT_TRUE(p->isEnabled());
  // Gives the event loop time to lay out and paint the now enabled window before it is grabbed.
  QTest::qWait(50);
  const QImage ventana = p->grab().toImage();
  EXPECT_TRUE(ventana.save(captura("Principal_ca.png")));

  // Each menu drawn below its header over the window, as it shows when opened.
  QImage todos(ventana.width(), ventana.height() + 200, QImage::Format_ARGB32);
  todos.fill(Qt::white);
  int n = 0;
  for (QAction *cab : p->menuBar()->actions()) {
    QMenu *m = cab->menu();
    if (!m)
      continue;
    const QRect r = p->menuBar()->actionGeometry(cab);
    // The header's bottom-left corner in window coordinates, one pixel lower; the same point
    // places the popup and the menu's picture on the composite.
    const QPoint donde = p->menuBar()->mapTo(p, r.bottomLeft()) + QPoint(0, 1);
    m->popup(p->mapToGlobal(donde));
    QTest::qWait(30);
    const QImage menu = m->grab().toImage();
    ASSERT_FALSE(menu.isNull());
    // The picture grows when the menu reaches below the window: a 600-pixel window with a
    // 700-pixel menu at y 40 gives 740.
    QImage abierta(ventana.width(), std::max(ventana.height(), donde.y() + menu.height()),
                   QImage::Format_ARGB32);
    abierta.fill(Qt::white);
    QPainter pintor(&abierta);
    pintor.drawImage(0, 0, ventana);
    pintor.drawImage(donde, menu);
    pintor.end();
    // n counts only headers that have a menu, in menu-bar order from 1, and names each file.
    EXPECT_TRUE(abierta.save(
        captura(QStringLiteral("Principal_ca_menu%1_%2.png").arg(++n).arg(m->objectName()))));
    // The submenus too.
    for (QAction *i : m->actions())
      if (QMenu *sub = i->menu()) {
        // Each submenu cascades from the top-right corner of its item and is hidden after its
        // picture, before the next one opens.
        sub->popup(m->mapToGlobal(m->actionGeometry(i).topRight()));
        QTest::qWait(30);
        EXPECT_TRUE(sub->grab().save(captura("Principal_ca_" + sub->objectName() + ".png")));
        sub->hide();
      }
    m->hide();
  }
  // Exactly seven menu-bar headers carry a menu.
  EXPECT_EQ(n, 7);

  auto *c = s.app().ventanas().ventana<Clave>("Clave");
  c->show();
  c->Text2->setText("ABC");
  EXPECT_TRUE(c->grab().save(captura("Clave_ca.png")));
  c->hide();
}

TEST(Capturas, CambioDeContrasena) {
  prueba::OpcionesSesion o;
  o.entrar = false;
  prueba::Sesion s(o);
  auto *a = qobject_cast<Acceso *>(s.app().ventanas().abierta("Acceso"));
  a->Text1->setText("Administrador");
  a->Text2->setText("admin");
  a->BtnCContrasena->click();
  // The password-change button opens the window registered as "CContraseña".
  auto *c = qobject_cast<CContrasena *>(s.app().ventanas().abierta("CContraseña"));
  ASSERT_TRUE(c);
  c->Text4->setText("admin");
  EXPECT_TRUE(c->grab().save(captura("CContrasena_es.png")));
}

} // namespace
