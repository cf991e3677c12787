// The references window, opened by the number prompt with the purpose Referencias
// through the program's own registration.
#include "editor.h"

#include "catalogue/AppeRefe.h"

#include <QPointer>

using prueba::Editor;

namespace {

// Runs the queued events first, so that a pending close can schedule its deletion, then delivers
// the deferred deletions explicitly. A closed window is then really gone before the next check
// looks it up or tests a QPointer.
void borrarPendientes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects the item texts in row order, so that a whole list can be compared with one QStringList;
// an empty list gives an empty QStringList.
QStringList textos(QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i)
    r << l->item(i)->text();
  return r;
}

// 42 has every header field but the subtitle, and links stored as 5 then 3;
// 43 has a title only and no links.
struct Ventana : Editor {
  // Reference numbers follow the array, i + 1, so "Animales" is 3 and "Zoología" is 5. The purpose
  // is set before the prompt is shown, and abrir relies on it to find an AppeRefe window after a
  // number is entered.
  Ventana() : Editor(prueba::sesion(false)) {
    prueba::documento(c(), 42, 0, "TITU=El puerto|TORI=The Harbour|AUTO=Vidal, Ana|AUT1=Roca, Pau");
    prueba::documento(c(), 43, 0, "TITU=Solo título");
    const char *refes[] = {"AVENTURAS", "Aventuras en el mar", "Animales", "Aníbal", "Zoología"};
    for (int i = 0; i < 5; ++i)
      c().Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?1, ?2)",
                  {i + 1, QString::fromUtf8(refes[i])});
    c().Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (42, 5), (42, 3)");
    app().estado.Proposito = Proposito::Referencias;
    app().ventanas().ventana<nLibros>("nLibros")->show();
  }
  // pedir types the number into the prompt. The window registered as "AppeRefe" is then looked up,
  // and qobject_cast gives null when none is open, which the callers' ASSERT_TRUE catches.
  AppeRefe *abrir(const char *numero) {
    pedir(numero);
    return qobject_cast<AppeRefe *>(app().ventanas().abierta("AppeRefe"));
  }
};

TEST(AppeRefe, SeAbreDesdeElPromptConLaCabeceraYLosEnlacesPorNumero) {
  Ventana s;
  AppeRefe *w = s.abrir("42");
  ASSERT_TRUE(w) << "AppeRefe no está registrada";
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(s.prompt()->isEnabled()) << "the window disables nothing";
  EXPECT_EQ(w->windowTitle(), s.msg(114));
  EXPECT_EQ(w->SSFrame1->title(), s.msg(114));
  EXPECT_EQ(w->Label1->text(), s.msg(116));
  EXPECT_EQ(w->Label2->text(), s.msg(117));
  EXPECT_EQ(w->SSCommand1->text(), s.msg(118));
  EXPECT_EQ(w->BtnEliminar->text(), s.msg(119));
  EXPECT_EQ(w->BtnSalir->text(), s.msg(19));
  EXPECT_EQ(w->Text1->maxLength(), 33);

  EXPECT_EQ(w->LTitulo->text(), "El puerto");
  EXPECT_FALSE(prueba::visto(w->LSubtitulo));
  EXPECT_EQ(w->LTOriginal->text(), "The Harbour");
  // geometry().bottom() is y + height - 1, so bottom() + 1 is the first row under the title. With
  // no subtitle, the original title sits right under LTitulo and leaves no gap.
  EXPECT_EQ(w->LTOriginal->y(), w->LTitulo->geometry().bottom() + 1);
  // Each author gets ". " after it, the last one included, which leaves the trailing space.
  EXPECT_EQ(w->LAutores->text(), "Vidal, Ana. Roca, Pau. ");
  EXPECT_EQ(w->LAutores->y(), w->LTOriginal->geometry().bottom() + 1);
  EXPECT_EQ(w->LRegistro->text(), s.msg(98) + ": 42");
  EXPECT_EQ(w->LRegistro->y(), w->LAutores->geometry().bottom() + 1);

  // The links were stored as 5 then 3, but List3 shows them as Animales, Zoología. List4 holds the
  // numbers row for row, so "3" pairs with "Animales".
  EXPECT_EQ(textos(w->List3), (QStringList{"Animales", "Zoología"}));
  EXPECT_EQ(textos(w->List4), (QStringList{"3", "5"}));
  EXPECT_FALSE(w->BtnEliminar->isEnabled());
  EXPECT_FALSE(w->SSCommand1->isEnabled());
  EXPECT_EQ(w->focusWidget(), w->Text1);

  // Another number: a fresh window on that document.
  QPointer<AppeRefe> primera = w;
  w = s.abrir("43");
  ASSERT_TRUE(w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(primera);
  EXPECT_EQ(w->documento(), 43);
  EXPECT_EQ(w->LTitulo->text(), "Solo título");
  EXPECT_FALSE(prueba::visto(w->LAutores));
  // Document 43 has a title only, so the registry label moves up directly under the title.
  EXPECT_EQ(w->LRegistro->y(), w->LTitulo->geometry().bottom() + 1);
  EXPECT_EQ(w->LRegistro->text(), s.msg(98) + ": 43");
  EXPECT_EQ(w->List3->count(), 0);
  EXPECT_FALSE(w->BtnEliminar->isEnabled());

  // Escape closes the window. After the pending deletions run, the registry no longer lists it,
  // and the prompt survives.
  QTest::keyClick(w, Qt::Key_Escape);
  borrarPendientes();
  EXPECT_FALSE(s.app().ventanas().abierta("AppeRefe"));
  EXPECT_TRUE(s.prompt());
  s.prompt()->close();
}

TEST(AppeRefe, LaPreguntaNombraElDocumentoYIntroBuscaOtraVez) {
  Ventana s;
  AppeRefe *w = s.abrir("42");
  ASSERT_TRUE(w);
  // Dialogs recorded while opening are cleared, so index 0 below is the question asked by the
  // search.
  s.cuadros.vistos.clear();
  w->Text1->setFocus();
  QTest::keyClicks(w->Text1, "aven");
  EXPECT_TRUE(w->SSCommand1->isEnabled());
  s.cuadros.responder(ui::Respuesta::No);
  QTest::keyClick(w->Text1, Qt::Key_Return);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  // The question shows the typed text in upper case, while the reference is later stored as typed
  // ("aven", checked below).
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(122) + "'AVEN'" + s.msg(186) + "'El puerto'" +
                                           s.msg(321) + "'Vidal, Ana' " + s.msg(425) + ".\n\n" +
                                           s.msg(123) + "AVEN " + s.msg(314) + ".");
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(112));
  // The matches are still listed after No, and the search button is disabled again.
  EXPECT_EQ(textos(w->List1), (QStringList{"AVENTURAS", "Aventuras en el mar"}));
  EXPECT_FALSE(w->SSCommand1->isEnabled());

  // Enter runs the look-up again though the button is disabled; Yes creates
  // the reference and links it to the window's document.
  s.cuadros.responder(ui::Respuesta::Si);
  QTest::keyClick(w->Text1, Qt::Key_Return);
  EXPECT_EQ(s.cuadros.vistos.size(), 2);
  // The new reference takes number 6, the next one after the five in the fixture, and is linked to
  // 42.
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42 AND NURE = 6"), 1);
  EXPECT_EQ(s.nombre("SELECT REFE FROM REFERENC WHERE NURE = 6"), "aven");
  // The new name appears after the stored ones. The box and the match list are emptied for the
  // next search.
  EXPECT_EQ(textos(w->List3), (QStringList{"Animales", "Zoología", "aven"}));
  EXPECT_EQ(w->Text1->text(), "");
  EXPECT_EQ(w->List1->count(), 0);
  EXPECT_FALSE(w->SSCommand1->isEnabled());

  // A blank box: Enter does nothing.
  w->Text1->setText("  ");
  // A box holding only spaces raises no question, so the dialog count stays at 2.
  QTest::keyClick(w->Text1, Qt::Key_Return);
  EXPECT_EQ(s.cuadros.vistos.size(), 2);
  w->close();
  s.prompt()->close();
}

TEST(AppeRefe, EnlazaAvisaYQuitaSobreSuDocumento) {
  Ventana s;
  AppeRefe *w = s.abrir("42");
  ASSERT_TRUE(w);
  s.app().estado.DocumentoActual = 0; // the window keeps to its own document
  w->Text1->setText("ani");
  s.cuadros.responder(ui::Respuesta::No);
  w->SSCommand1->click();
  ASSERT_EQ(textos(w->List1), (QStringList{"Aníbal", "Animales"}));
  s.cuadros.vistos.clear();

  // Index 1 is "Animales" (number 3), which 42 already has. A notice with the upper-cased name is
  // shown, and the link count stays at 2, so no duplicate link is made.
  w->List1_Click(1);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto,
            s.msg(320) + "El puerto" + s.msg(321) + "Vidal, Ana" + s.msg(322) + "ANIMALES");
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42"), 2);

  // Index 0 is "Aníbal" (number 4). It is linked to 42 although DocumentoActual is 0, and List3
  // shows it between the two stored names.
  w->List1_Click(0);
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42 AND NURE = 4"), 1);
  EXPECT_EQ(textos(w->List3), (QStringList{"Animales", "Aníbal", "Zoología"}));
  EXPECT_EQ(s.app().estado.DocumentoActual, 0);

  w->List3->setCurrentRow(1);
  EXPECT_TRUE(w->BtnEliminar->isEnabled());
  s.cuadros.responder(ui::Respuesta::Si);
  w->BtnEliminar->click();
  // The question upper-cases the accented name as "ANÍBAL" and uses the window's title as its
  // title.
  EXPECT_EQ(s.cuadros.vistos.last().texto, s.msg(124) + "ANÍBAL?");
  EXPECT_EQ(s.cuadros.vistos.last().titulo, w->windowTitle());
  EXPECT_EQ(textos(w->List3), (QStringList{"Animales", "Zoología"}));
  EXPECT_EQ(textos(w->List4), (QStringList{"3", "5"}));
  EXPECT_FALSE(w->BtnEliminar->isEnabled());
  // Only the link is removed from CL_REFE; no other document is linked to reference 4.
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NURE = 4"), 0);
  w->close();
  s.prompt()->close();
}

// The mouse reaches the panel through the same connections the editor's tab uses.
TEST(AppeRefe, UnClicEnUnaHalladaLaEnlazaYUnaElegidaSeQuita) {
  Ventana s;
  AppeRefe *w = s.abrir("42");
  ASSERT_TRUE(w);
  s.app().estado.DocumentoActual = 0;
  w->Text1->setText("ani");
  s.cuadros.responder(ui::Respuesta::No);
  w->SSCommand1->click();
  ASSERT_EQ(textos(w->List1), (QStringList{"Aníbal", "Animales"}));
  // A real click on row 0 of the match list links "Aníbal", as List1_Click(0) does in the test
  // above.
  QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                    w->List1->visualItemRect(w->List1->item(0)).center());
  EXPECT_EQ(textos(w->List3), (QStringList{"Animales", "Aníbal", "Zoología"}));
  EXPECT_EQ(s.app().estado.DocumentoActual, 0);
  EXPECT_FALSE(w->BtnEliminar->isEnabled());
  // Clicking row 1 of List3 selects it, and that selection is what enables the remove button.
  QTest::mouseClick(w->List3->viewport(), Qt::LeftButton, {},
                    w->List3->visualItemRect(w->List3->item(1)).center());
  EXPECT_TRUE(w->BtnEliminar->isEnabled());
  w->close();
  s.prompt()->close();
}

} // namespace
