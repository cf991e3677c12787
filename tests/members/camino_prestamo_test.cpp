// The member editor between the real member finder and the loan: a member
// created after message 308 comes back to the finder as its one row and goes
// on to the loan; a refused save gives nothing back. And the finder's ModificarSocio
// row opens the real editor on that member.
#include "members/modisoci.h"
#include "mesa_buscador.h"

#include <gtest/gtest.h>

using prueba::MesaBuscador;

namespace {

// The whole program with its own member editor: no stand-in.
struct Camino : ::testing::Test {
  MesaBuscador m{1, false};
  Camino() {
    m.app().ajustes.InformeCarnets = "CntSocio.rpt";
    m.app().estado.TipoOperacion = TipoOperacion::Prestar;
  }
  modisoci *editor() { return m.abierta<modisoci>("modisoci"); }
};

TEST_F(Camino, ElSocioCreadoVuelveAlBuscadorYSigueAlPrestamo) {
  ASSERT_TRUE(m.app().ventanas().conoce("modisoci"));
  const int antes = m.cuenta("SELECT count(*) FROM SOCIOS");
  BSocios *b = m.abrir(Proposito::Prestamo);
  m.s.cuadros.responder(ui::Respuesta::Si);
  m.buscar("777");
  ASSERT_EQ(m.textos(), QStringList{m.app().TextoMensaje(308)});
  modisoci *e = editor();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->intro());
  EXPECT_EQ(e->Text[0]->text(), "124"); // the highest + 1, not the number typed
  e->Text[1]->setText("Eva");
  e->Text[2]->setText("Sanz Vidal");
  ASSERT_TRUE(e->BtnAceptar_Click());
  e->BtnSalir_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), antes + 1);
  EXPECT_FALSE(m.app().estado.AltaDesdePrestamo);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(b->Text1->text(), "124");
  EXPECT_EQ(MesaBuscador::filas(b->Flex), QStringList{"124|Sanz Vidal|Eva"});
  // Choosing the row goes on to the refusal code and the loan.
  m.clicFila(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.app().estado.SocioActual, 124);
  EXPECT_EQ(m.app().estado.AvisoPrestamo, 0);
  EXPECT_NE(m.abierta("Prestar"), nullptr);
  EXPECT_EQ(m.buscador(), nullptr);
}

TEST_F(Camino, UnGuardadoRehusadoNoAnadeFila) {
  const int antes = m.cuenta("SELECT count(*) FROM SOCIOS");
  BSocios *b = m.abrir(Proposito::Prestamo);
  m.s.cuadros.responder(ui::Respuesta::Si);
  m.buscar("777");
  modisoci *e = editor();
  ASSERT_TRUE(e);
  e->Text[0]->setText("12"); // in use
  e->Text[1]->setText("Eva");
  EXPECT_FALSE(e->BtnAceptar_Click());
  EXPECT_EQ(m.textos().last(), m.app().TextoMensaje(359) + "\n" + m.app().TextoMensaje(329));
  e->Text[1]->setFocus();
  QTest::keyClick(e->Text[1], Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), antes);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(b->Text1->text().isEmpty());
  EXPECT_EQ(b->Flex->rowCount(), 0);
  EXPECT_FALSE(m.app().estado.AltaDesdePrestamo);
}

TEST_F(Camino, UnaFilaDelBuscadorEnMSAbreElEditorEnEseSocio) {
  // As the main window's member-editing button opens the finder.
  m.s.p->boton("ModificarS")->trigger();
  BSocios *b = m.buscador();
  ASSERT_TRUE(b);
  EXPECT_EQ(m.app().estado.Proposito, Proposito::ModificarSocio);
  m.buscar("Ruiz P");
  ASSERT_EQ(MesaBuscador::filas(b->Flex), QStringList{"12|Ruiz Puig|Rosa"});
  m.clicFila(0);
  modisoci *e = editor();
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->intro());
  EXPECT_EQ(e->Text[0]->text(), "12");
  EXPECT_EQ(e->Text[1]->text(), "Rosa");
  EXPECT_FALSE(b->isEnabled());
  e->Text[5]->setText("981111111");
  m.s.cuadros.responder(ui::Respuesta::Si); // 898: save the change
  e->BtnSalir_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(b->Text1->text().isEmpty());
  EXPECT_EQ(m.app().conexion().escalar("SELECT TELE FROM SOCIOS WHERE NUSO = 12").toString(),
            "981111111");
}

} // namespace
