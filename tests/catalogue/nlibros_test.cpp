/*
 * Exercises the prompt that asks for a document number, and the parsing it relies on, under the
 * purposes set in the application state: modification, references and return. Each test builds an
 * Editor fixture, opens the prompt, types with pedir, then checks the boxes recorded in
 * cuadros.vistos, which windows are open or enabled, and the state fields left behind. Closed
 * windows are destroyed through posted deferred deletes, so checks that depend on that destruction
 * come after those events are sent.
 */
#include "editor.h"

#include <QApplication>
#include <QPointer>

using prueba::Editor;
using prueba::visto;

namespace {

// Sends posted DeferredDelete events at once, so a window closed just before is destroyed before
// the next expectation; without it a QPointer would still hold the object.
void borrarPendientes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Digits are read after leading blanks, with an optional minus, and the rest is dropped: "12abc"
// gives 12 and "-3" gives -3. Empty text or letters give 0, while a decimal point gives no number.
TEST(NumeroRegistro, SeLeeHastaDondeEsNumero) {
  const struct {
    const char *texto;
    std::optional<qint64> numero;
  } casos[] = {{"", 0},      {"abc", 0}, {"12abc", 12},
               {"  12", 12}, {"23", 23}, {"12.5", std::nullopt},
               {"-3", -3}};
  for (const auto &c : casos) {
    EXPECT_EQ(circulacion::numeroRegistro(c.texto), c.numero) << c.texto;
  }
}

TEST(nLibrosModificar, RangoRechazosYEditorConElPromptDetras) {
  Editor s;
  s.c().Execute("DELETE FROM LIBROS WHERE NULI = 15"); // a gap inside the range
  nLibros *p = s.abrirPrompt(1);
  ASSERT_TRUE(p) << "nLibros no está registrada";
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(p->windowTitle(), s.msg(297));
  EXPECT_EQ(p->Frame1->title(), s.msg(87));
  EXPECT_EQ(p->Label1->text(), s.msg(300) + "6" + s.msg(301) + "23.");
  EXPECT_TRUE(p->Label1->text().endsWith("entre el 6 y el 23."));
  EXPECT_EQ(s.app().estado.RegistroMinimo, 6);
  EXPECT_EQ(s.app().estado.RegistroMaximo, 23);
  EXPECT_TRUE(p->Command1->isDefault());
  EXPECT_FALSE(s.p->isEnabled());

  // Refused numbers: outside the range the box is emptied, inside it kept.
  const struct {
    // Empty, below 6, above 23 and letters empty the box; 15, inside the range but deleted above,
    // keeps it. Every refusal shows message 302 and opens no editor.
    const char *texto, *queda;
  } rechazos[] = {{"", ""}, {"5", ""}, {"24", ""}, {"abc", ""}, {"15", "15"}};
  for (const auto &r : rechazos) {
    s.cuadros.vistos.clear();
    s.pedir(r.texto);
    ASSERT_EQ(s.cuadros.vistos.size(), 1) << r.texto;
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(302));
    EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(297));
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Exclamacion);
    EXPECT_EQ(p->Text1->text(), r.queda) << r.texto;
    EXPECT_FALSE(s.editor()) << r.texto;
  }

  // Both ends and a number followed by letters open the editor on that row.
  for (const auto &[texto, numero] : {std::pair{"6", "6"}, {"23", "23"}, {"12abc", "12"}}) {
    s.cuadros.vistos.clear();
    p->Command1->setFocus(); // the hand-back must bring it to the box
    s.pedir(texto);
    IntroLibros *e = s.editor();
    ASSERT_TRUE(e) << texto;
    EXPECT_TRUE(s.cuadros.vistos.isEmpty());
    EXPECT_EQ(e->windowTitle(), s.msg(293));
    EXPECT_EQ(e->texto(0), numero);
    EXPECT_FALSE(p->isEnabled()) << "el prompt espera detrás del editor";
    EXPECT_FALSE(s.p->isEnabled());
    EXPECT_TRUE(visto(e->BtnRegistro));
    EXPECT_FALSE(visto(e->BtnReferenciar));
    EXPECT_EQ(e->BtnRegistro->text(), s.msg(1124));

    // Closing hands back to the prompt: it is enabled again, the whole typed text is selected and
    // focus is in Text1, although Command1 had it.
    e->close();
    borrarPendientes();
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(p->Text1->selectedText(), texto) << "el número, listo para el siguiente";
    EXPECT_EQ(p->focusWidget(), p->Text1);
    EXPECT_FALSE(s.p->isEnabled());
  }
}

TEST(nLibrosModificar, LaVueltaDelEditorLeeOtraVezElRangoYSinDocumentosCierra) {
  Editor s;
  nLibros *p = s.abrirPrompt(1);
  ASSERT_TRUE(p);
  s.pedir("10");
  ASSERT_TRUE(s.editor());
  // Added while the editor is open, so the label shows 40 as the maximum only if the range is read
  // again on hand-back.
  s.c().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (40, 'Nuevo')");
  s.editor()->close();
  borrarPendientes();
  EXPECT_TRUE(p->Label1->text().endsWith(s.msg(301) + "40."));
  s.pedir("40");
  ASSERT_TRUE(s.editor()) << "un número añadido después de abrir el prompt";

  // The last document went while the editor was open.
  s.c().Execute("DELETE FROM LIBROS");
  // The QPointer becomes null when the prompt is destroyed, so the check below reads no dangling
  // pointer.
  QPointer<nLibros> prompt = p;
  s.editor()->close();
  borrarPendientes();
  EXPECT_FALSE(prompt);
  EXPECT_TRUE(s.p->isEnabled());
  EXPECT_EQ(s.app().estado.ModoIntro, Edicion::Ninguna);
  EXPECT_EQ(s.app().estado.Proposito, Proposito::Ninguno);
}

TEST(nLibrosModificar, CerrarVaciaModoYPropositoYHabilitaPrincipal) {
  Editor s;
  nLibros *p = s.abrirPrompt(1);
  ASSERT_TRUE(p);
  EXPECT_EQ(s.app().estado.ModoIntro, Edicion::Cambio);
  // Escape closes the prompt, which clears ModoIntro from Cambio and clears Proposito.
  QTest::keyClick(p, Qt::Key_Escape);
  borrarPendientes();
  EXPECT_FALSE(s.prompt());
  EXPECT_EQ(s.app().estado.ModoIntro, Edicion::Ninguna);
  EXPECT_EQ(s.app().estado.Proposito, Proposito::Ninguno);
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(nLibrosReferencias, CadaNumeroAbreSuVentanaDeReferenciasYElPromptSigue) {
  Editor s;
  // A stand-in for the references window notes what it finds when it is made.
  QList<qint64> documentos;
  QStringList contextos;
  // The factory records the current document and title when the window is made, showing the prompt
  // sets both before creating it.
  s.app().ventanas().registrar("AppeRefe", [&] {
    documentos << s.app().estado.DocumentoActual;
    contextos << s.app().estado.TituloFicha;
    auto *w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  s.app().estado.Proposito = Proposito::Referencias;
  auto *p = s.app().ventanas().ventana<nLibros>("nLibros");
  ASSERT_TRUE(p);
  p->show();
  EXPECT_EQ(p->windowTitle(), s.msg(298));

  s.pedir("7");
  QPointer<QWidget> primera = s.app().ventanas().abierta("AppeRefe");
  ASSERT_TRUE(primera);
  EXPECT_TRUE(primera->isVisible());
  EXPECT_EQ(s.app().estado.DocumentoActual, 7);
  EXPECT_EQ(contextos.value(0), s.nombre("SELECT TITU FROM LIBROS WHERE NULI = 7"));
  EXPECT_TRUE(p->isEnabled());

  s.pedir("8");
  // The first window is destroyed only once deferred deletes are sent, as WA_DeleteOnClose defers
  // it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(primera) << "la ventana del documento anterior se cierra";
  EXPECT_EQ(documentos, (QList<qint64>{7, 8}));
  EXPECT_TRUE(s.app().ventanas().abierta("AppeRefe"));

  s.cuadros.vistos.clear();
  // 99 is no document: a box titled message 298 appears and, as documentos keeps two entries, no
  // window is made.
  s.pedir("99");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(298));
  EXPECT_EQ(documentos.size(), 2);
  p->close();
}

TEST(nLibrosDevolucion, AbreConSuTituloYUnNumeroSinPrestamoNoAbreElEditor) {
  for (int item : {3, 4}) {
    Editor s;
    // Both return items run with ClaveRenovacion "N" and no ALUMNOS row for document 7; typing 7
    // shows message 303, opens no editor and leaves the prompt enabled.
    s.app().ajustes.ClaveRenovacion = "N";
    s.c().Execute("DELETE FROM ALUMNOS WHERE NULI = 7");
    s.p->despacho().mGestion_Click(item);
    nLibros *p = s.prompt();
    ASSERT_TRUE(p) << item;
    EXPECT_EQ(p->windowTitle(), s.msg(296));
    s.cuadros.vistos.clear();
    s.pedir("7");
    ASSERT_EQ(s.cuadros.vistos.size(), 1);
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(303));
    EXPECT_FALSE(s.editor());
    EXPECT_TRUE(p->isEnabled());
    p->close();
  }
}

} // namespace
