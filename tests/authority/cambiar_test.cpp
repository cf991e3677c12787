// The replacement window: its two modes, the lists kept in pairs, the
// accept button and the result message.
#include "ventana.h"

#include <QLabel>

using namespace autoridad;
using prueba::contar;
using prueba::textos;

using AutoridadCambiar = prueba::VentanaAutoridad;

// Entries are sorted without regard to case, so 'arte' comes before 'Geografía' and 'Historia'.
// Combo2 holds each entry's number at the same index, giving 3, 2, 1. In MRe mode both number
// combos stay hidden.
TEST_F(AutoridadCambiar, ReferenciasEnOrdenConSusNumerosOcultos) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  prueba::referencia(app(), 2, "Geografía");
  prueba::referencia(app(), 3, "arte");
  CambiarReferencias *w = abrirCambio("MRe");
  EXPECT_EQ(w->windowTitle(), msg(842) + ' ' + msg(225));
  EXPECT_EQ(w->Frame1->title(), w->windowTitle());
  EXPECT_EQ(w->Label1->text(), msg(188));
  EXPECT_EQ(w->Label2->text(), msg(189));
  EXPECT_EQ(w->BtnAceptar->text(), msg(18));
  EXPECT_EQ(w->BtnSalir->text(), msg(19));
  EXPECT_EQ(items(w->Combo1), QStringList({"arte", "Geografía", "Historia"}));
  EXPECT_EQ(items(w->Combo3), items(w->Combo1));
  EXPECT_EQ(items(w->Combo2), QStringList({"3", "2", "1"}));
  EXPECT_FALSE(visto(w->Combo2));
  EXPECT_FALSE(visto(w->Combo4));
  EXPECT_EQ(w->Combo1->currentIndex(), 0);
  EXPECT_EQ(w->Combo3->currentIndex(), 0);
  // Both lists start on the same entry: nothing to replace yet.
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
  // The main window is disabled while this window is open; closing it enables the main window
  // again, as the empty-list test checks.
  EXPECT_FALSE(principal->isEnabled());
  capturar(w, "CambiarReferencias_MRe_es");
}

// Combo1 picks the entry to replace and Combo3 its replacement. Combo3 stays at index 0
// (Geografia), so choosing Historia at index 1 enables accept. Document 11 already links both
// entries, and the expected table shows a single 11-2 row for it afterwards.
TEST_F(AutoridadCambiar, AceptarReemplazaYNombraLasEntradasElegidas) {
  preparar(2);
  prueba::referencia(app(), 1, "Historia");
  prueba::referencia(app(), 2, "Geografia");
  prueba::enlace(app(), 10, 1);
  prueba::enlace(app(), 11, 1);
  prueba::enlace(app(), 11, 2);
  CambiarReferencias *w = abrirCambio("MRe");
  w->Combo1->setCurrentIndex(1); // Historia
  EXPECT_EQ(w->Combo2->currentText(), "1");
  EXPECT_TRUE(w->BtnAceptar->isEnabled());
  w->BtnAceptar->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  // The two names sit between messages 890 and 891, followed by message 1263 filled with 2, the
  // number of documents that were linked to Historia.
  EXPECT_EQ(cuadros.vistos[0].texto,
            msg(890) + "Historia" + msg(891) + "Geografia\r\n" + msg(1263).arg(2));
  EXPECT_EQ(cuadros.vistos[0].titulo, msg(160));
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Informacion);
  EXPECT_EQ(textos(app(), "SELECT NULI || '-' || NURE FROM CL_REFE ORDER BY NULI"),
            QStringList({"10-2", "11-2"}));
  // The window stays, with the same choices.
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Combo1->currentText(), "Historia");
  EXPECT_EQ(items(w->Combo1), QStringList({"Geografia", "Historia"}));
}

// In CDU mode the number combos are visible and show the class codes. Sorting is by subject, so
// Combo2 lists n, N, 82-3 in step with Narración, Narrativa, Novela.
TEST_F(AutoridadCambiar, ClasesCDUConSusClasesALaVista) {
  preparar();
  prueba::clasesCDU(app(), "CDU", {{"82-3", "Novela"}, {"N", "Narrativa"}, {"n", "Narración"}});
  prueba::documento(app(), 1, "NUCO", "82-3");
  CambiarReferencias *w = abrirCambio("CDU");
  EXPECT_EQ(w->windowTitle(), msg(705));
  EXPECT_EQ(w->Label1->text(), msg(34));
  EXPECT_EQ(w->Label2->text(), msg(426));
  EXPECT_TRUE(visto(w->Combo2));
  EXPECT_TRUE(visto(w->Combo4));
  EXPECT_EQ(items(w->Combo1), QStringList({"Narración", "Narrativa", "Novela"}));
  EXPECT_EQ(items(w->Combo2), QStringList({"n", "N", "82-3"}));
  // Two subjects of one class: replacing one by the other changes nothing.
  w->Combo3->setCurrentIndex(1);
  // Combo4 follows Combo3 by index. Class N differs from Narración's n only by case, yet accept
  // stays disabled, so the two count as one class.
  EXPECT_EQ(w->Combo4->currentText(), "N");
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
  // This replaces Novela (82-3) by Narrativa (N). The one document classed 82-3 becomes N, and
  // message 1263 reports 1.
  w->Combo1->setCurrentIndex(2);
  EXPECT_EQ(w->Combo2->currentText(), "82-3");
  ASSERT_TRUE(w->BtnAceptar->isEnabled());
  w->BtnAceptar->click();
  EXPECT_EQ(cuadros.ultimoTexto(),
            msg(892) + "Novela" + msg(893) + "Narrativa\r\n" + msg(1263).arg(1));
  EXPECT_EQ(textos(app(), "SELECT NUCO FROM LIBROS"), QStringList{"N"});
  capturar(w, "CambiarReferencias_CDU_es");
}

// With no references both lists are empty. Calling the click handler directly, past the disabled
// button, must still show no box. Escape then closes the window, clears the context and enables
// the main window.
TEST_F(AutoridadCambiar, SinEntradasNoHayNadaQueAceptar_CerrarVaciaElModo) {
  preparar();
  CambiarReferencias *w = abrirCambio("MRe");
  EXPECT_EQ(w->Combo1->count(), 0);
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
  w->BtnAceptar_Click();
  EXPECT_TRUE(cuadros.vistos.isEmpty());
  QTest::keyClick(w, Qt::Key_Escape);
  asentar();
  EXPECT_TRUE(cambio.isNull());
  EXPECT_EQ(app().estado.Contexto, Contexto::Ninguno);
  EXPECT_TRUE(principal->isEnabled());
}

// A temporary trigger aborts every update of CL_REFE, so the replacement fails in the engine. Only
// the critical box with the engine's text is shown, and the link to reference 1 is unchanged.
TEST_F(AutoridadCambiar, UnErrorDelMotorSeMuestraSinMensajeDeExito) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  prueba::referencia(app(), 2, "Geografía");
  prueba::enlace(app(), 10, 1);
  app().conexion().Execute("CREATE TEMP TRIGGER no_cl BEFORE UPDATE ON main.CL_REFE "
                           "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  CambiarReferencias *w = abrirCambio("MRe");
  w->Combo1->setCurrentIndex(1); // Historia, by Geografía
  w->BtnAceptar->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("disco lleno"));
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_EQ(textos(app(), "SELECT NURE FROM CL_REFE"), QStringList{"1"});
}
