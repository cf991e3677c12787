#include "editor.h"

using prueba::Editor;
using prueba::visto;

namespace {

void borrarPendientes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(frmAdaptacion, EnModificarEliminarVaciaYPoneNEnElEditor) {
  Editor s;
  nLibros *p = s.abrirPrompt(1);
  ASSERT_TRUE(p);
  s.pedir("16"); // the sample film that adapts a play
  IntroLibros *e = s.editor();
  ASSERT_TRUE(e);
  frmAdaptacion *a = s.adaptacion();
  ASSERT_TRUE(a) << "frmAdaptacion no está registrada";
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(a->windowTitle(), s.msg(529));
  EXPECT_EQ(a->Text1->maxLength(), 100);
  EXPECT_EQ(a->Text2->maxLength(), 50);
  EXPECT_EQ(a->Label17->text(), s.msg(88));
  EXPECT_EQ(a->Label15->text(), s.msg(90));
  EXPECT_TRUE(visto(a->Command2));
  EXPECT_EQ(a->Text1->text(), "La casa de Bernarda Alba");
  EXPECT_EQ(a->Text2->text(), QString::fromUtf8("García Lorca, Federico"));

  a->show();
  e->setEnabled(false);
  a->Command2->click();
  EXPECT_EQ(a->Text1->text(), "");
  EXPECT_EQ(a->Text2->text(), "");
  EXPECT_EQ(e->texto(7), "N");
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(e->isEnabled());

  // Esc closes the editor and its adaptation window with whatever it held.
  a->Text1->setText("Pendiente");
  QTest::keyClick(e, Qt::Key_Escape);
  borrarPendientes();
  EXPECT_FALSE(s.editor());
  EXPECT_FALSE(s.adaptacion());
  p->close();
  borrarPendientes();

  IntroLibros *nuevo = s.abrirIntro();
  ASSERT_TRUE(nuevo);
  ASSERT_TRUE(s.adaptacion());
  EXPECT_EQ(s.adaptacion()->Text1->text(), "");
  EXPECT_FALSE(visto(s.adaptacion()->Command2));
  nuevo->close();
}

TEST(frmAdaptacion, EnIntroducirTomaLaFilaDelNumeroDelEditorYEliminarNoHaceNada) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  // The window as it loads beside an editor that shows a number with a row.
  delete s.adaptacion();
  e->ponerTexto(0, "16");
  auto *a = s.app().ventanas().ventana<frmAdaptacion>("frmAdaptacion");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Text1->text(), "La casa de Bernarda Alba");
  EXPECT_FALSE(visto(a->Command2));
  a->Command2_Click();
  EXPECT_EQ(a->Text1->text(), "La casa de Bernarda Alba");

  delete a;
  e->ponerTexto(0, "17"); // a film with no adaptation row
  a = s.app().ventanas().ventana<frmAdaptacion>("frmAdaptacion");
  EXPECT_EQ(a->Text1->text(), "");
  EXPECT_EQ(a->Text2->text(), "");

  a->show();
  e->setEnabled(false);
  a->Command1->click();
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(e->isEnabled());
  e->close();
}

// Browsing from a film that adapts a play to films that adapt nothing: the
// boxes are emptied on each load, so a save does not give them the play.
TEST(frmAdaptacion, PeliculaSinAdaptacionNoHeredaLaDeLaAnterior) {
  const struct {
    const char *letra;    // ADAP of film 17
    const char *guardada; // ADAP after the save
  } casos[] = {{"N", "N"}, {"s", "s"}, {"", ""}};
  for (const auto &k : casos) {
    SCOPED_TRACE(k.letra);
    Editor s;
    s.c().Execute("UPDATE LIBROS SET ADAP = ?1 WHERE NULI = 17", {QString::fromUtf8(k.letra)});
    ASSERT_TRUE(s.abrirPrompt(1));
    s.pedir("16");
    IntroLibros *e = s.editor();
    ASSERT_TRUE(e);
    ASSERT_EQ(s.adaptacion()->Text1->text(), "La casa de Bernarda Alba");
    e->BtnSiguiente->click();
    ASSERT_EQ(e->texto(0), "17");
    EXPECT_EQ(s.adaptacion()->Text1->text(), "");
    EXPECT_EQ(s.adaptacion()->Text2->text(), "");
    e->ponerTexto(23, "Premio del público");
    e->BtnSiguiente->click();
    EXPECT_EQ(s.c().escalar("SELECT OBSE FROM LIBROS WHERE NULI = 17").toString(),
              QString::fromUtf8("Premio del público"));
    EXPECT_EQ(s.c().escalar("SELECT count(*) FROM ADAPTACIONES WHERE NULI = 17").toInt(), 0);
    EXPECT_EQ(s.c().escalar("SELECT ADAP FROM LIBROS WHERE NULI = 17").toString(),
              QString::fromUtf8(k.guardada));
    e->close();
    borrarPendientes();
  }
}

} // namespace
