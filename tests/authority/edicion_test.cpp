// Adding, modifying and deleting through the authority window: the questions
// asked, the rows the list shows afterwards and the state the window is left
// in.
#include "ventana.h"

using namespace autoridad;
using prueba::contar;
using prueba::textos;
using ui::Respuesta;

using AutoridadEdicion = prueba::VentanaAutoridad;

// Adds a new name to the music group. The list grows by one row that shows the name and its code,
// the entry box empties and stays usable, and no message box appears. A name the group already has
// is then refused.
TEST_F(AutoridadEdicion, AnadirMuestraLoGuardadoYVuelveALaCajaVacia) {
  preparar();
  CineGene *w = abrir("GMu");
  const int antes = w->Flex->rowCount();
  prueba::teclear(w->Text1, "Reggae");
  w->BtnAnadir->click();
  ASSERT_EQ(w->Flex->rowCount(), antes + 1);
  // The code is read back from the table, not predicted. Added names get codes above 500, the
  // automatic number plus 500, as fichero_test checks.
  const qint64 codigo = contar(app(), "SELECT NUGE FROM GENECINE WHERE NOMB = 'Reggae'");
  EXPECT_GT(codigo, 500);
  EXPECT_EQ(w->Flex->item(antes, 0)->text(), "Reggae");
  EXPECT_EQ(w->Flex->item(antes, 1)->text(), QString::number(codigo));
  EXPECT_TRUE(w->Text1->text().isEmpty());
  EXPECT_TRUE(w->Text1->isEnabled());
  // The add button is hidden again once the box is empty.
  EXPECT_FALSE(visto(w->BtnAnadir));
  EXPECT_TRUE(cuadros.vistos.isEmpty());
  capturar(w, "CineGene_GMu_es");

  // A name the group has: the mode's message, titled as the window.
  prueba::teclear(w->Text1, "jazz");
  // The group's name differs from "jazz" only in case, yet it is refused, so the duplicate check
  // ignores case. The refused name stays in the box for correcting.
  w->BtnAnadir->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, msg(506));
  EXPECT_EQ(cuadros.vistos[0].titulo, w->windowTitle());
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Exclamacion);
  EXPECT_EQ(w->Flex->rowCount(), antes + 1);
  EXPECT_EQ(w->Text1->text(), "jazz");
}

// The references table starts empty here. The 45-character text is stored and listed as its first
// 33 characters with key 1. A text of only spaces is refused with 509, and the table keeps its
// single row.
TEST_F(AutoridadEdicion, UnaReferenciaLargaSeVeComoSeGuardo_UnaEnBlancoSeRechaza) {
  preparar();
  CineGene *w = abrir("MRe");
  const QString largo = "Historia de la Edad Media europea y del Islam";
  buscar(largo);
  w->BtnAnadir->click();
  EXPECT_EQ(columna(), QStringList{largo.left(33)});
  EXPECT_EQ(columna(1), QStringList{"1"});
  buscar("   ");
  w->BtnAnadir->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, msg(509));
  // A duplicate name stays in the box, but a blank text is cleared.
  EXPECT_TRUE(w->Text1->text().isEmpty());
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM REFERENC"), 1);
}

// A CDU subject typed without a class number is refused with 510. The typed subject is kept and
// focus moves to Text3, so the missing value can be entered there.
TEST_F(AutoridadEdicion, UnaMateriaSinClasePideLaClase) {
  preparar();
  CineGene *w = abrir("CDU");
  buscar("Zoología");
  w->BtnAnadir->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, msg(510));
  EXPECT_EQ(w->focusWidget(), w->Text3);
  EXPECT_EQ(w->Text1->text(), QString::fromUtf8("Zoología"));
}

// With a row chosen, Modificar switches to editing. Text2 shows the name fully selected, Aceptar
// appears, and Modificar and Eliminar hide so no second action can start.
TEST_F(AutoridadEdicion, ModificarYAceptarGuardaYLaFilaMuestraLoGuardado) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  prueba::referencia(app(), 2, "Arte");
  CineGene *w = abrir("MRe");
  buscar("");
  pulsarFila(fila("Historia"));
  w->BtnModificar->click();
  EXPECT_TRUE(visto(w->BtnAceptar));
  EXPECT_TRUE(visto(w->Text2));
  EXPECT_TRUE(w->Text2->isEnabled());
  EXPECT_EQ(w->Text2->selectedText(), "Historia");
  EXPECT_FALSE(visto(w->BtnModificar));
  EXPECT_FALSE(visto(w->BtnEliminar));
  capturar(w, "CineGene_MRe_editando");

  // Another reference's text: refused, the edit stays open.
  w->Text2->setText("ARTE");
  // "ARTE" equals the other reference apart from case, so it is refused with 500. Aceptar stays
  // visible so the user can try another text.
  w->BtnAceptar->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, msg(500));
  EXPECT_TRUE(visto(w->BtnAceptar));

  const QString nuevo = "Historia antigua de Roma y de Grecia"; // 36
  w->Text2->setText(nuevo);
  w->BtnAceptar->click();
  // The 36 characters are stored and shown as 33. The list is re-read sorted, so "Arte" now comes
  // first.
  EXPECT_EQ(columna(), QStringList({"Arte", nuevo.left(33)}));
  EXPECT_EQ(textos(app(), "SELECT REFE FROM REFERENC WHERE NURE = 1"), QStringList{nuevo.left(33)});
  // A successful edit returns the window to its search state: edit controls hidden, and Text1
  // visible and empty.
  EXPECT_FALSE(visto(w->BtnAceptar));
  EXPECT_FALSE(visto(w->BtnCancelar));
  EXPECT_FALSE(visto(w->Text2));
  EXPECT_TRUE(visto(w->Text1));
  EXPECT_TRUE(w->Text1->text().isEmpty());
}

// Choosing a course row sets CursoElegido to the key kept in the row's Qt::UserRole data. The
// letter box Text4 stays disabled until Modificar.
TEST_F(AutoridadEdicion, LaLetraDeUnCursoSoloEsSoN) {
  preparar();
  CineGene *w = abrir("MCu");
  const QString nombre = w->Flex->item(0, 0)->text();
  const qint64 nucu = w->Flex->item(0, 0)->data(Qt::UserRole).toLongLong();
  pulsarFila(0);
  EXPECT_EQ(w->CursoElegido, nucu);
  EXPECT_FALSE(w->Text4->isEnabled());
  w->BtnModificar->click();
  EXPECT_TRUE(visto(w->Text4));
  EXPECT_TRUE(w->Text4->isEnabled());
  w->Text2->setText("Cambiado");
  w->Text4->setText("x");
  // "x" is neither S nor N. The box is reset to "N", focus returns to it, the edit stays open, and
  // the stored name is unchanged.
  w->BtnAceptar->click();
  EXPECT_EQ(w->Text4->text(), "N");
  EXPECT_EQ(w->focusWidget(), w->Text4);
  EXPECT_TRUE(visto(w->BtnAceptar));
  EXPECT_EQ(textos(app(), "SELECT OCUP FROM CURSOS WHERE NUCU = ?1", {nucu}), QStringList{nombre});
  w->Text4->setText("s");
  // A lower-case "s" is accepted and shown upper-case, and the new name replaces row 0.
  w->BtnAceptar->click();
  EXPECT_EQ(w->Flex->item(0, 0)->text(), "Cambiado");
  EXPECT_EQ(w->Flex->item(0, 1)->text(), "S");
}

// Creates a literary genre through Fichero directly, then gives it to two documents through their
// GENE field.
TEST_F(AutoridadEdicion, BorrarUnGeneroEnUsoPreguntaDosVecesYMueveLosDocumentosAl27) {
  preparar();
  const Entrada e =
      Fichero(app(), *modoDe(Contexto::GenerosLiterarios)).anadir("Epistolar").entrada;
  prueba::documento(app(), 1, "GENE", e.clave);
  prueba::documento(app(), 2, "GENE", e.clave);

  // No at the first question: nothing happens.
  CineGene *w = abrir("GLi");
  const int antes = w->Flex->rowCount();
  pulsarFila(fila("Epistolar"));
  // Answers are queued before the click and used one per message box, in order.
  cuadros.responder(Respuesta::No);
  w->BtnEliminar->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  // The question is message 173 followed by the name in upper case and a question mark.
  const QString pregunta = msg(173) + "EPISTOLAR?";
  EXPECT_EQ(cuadros.vistos[0].texto, pregunta);
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Pregunta);
  EXPECT_EQ(cuadros.vistos[0].botones, ui::Botones::SiNo);
  EXPECT_EQ(w->Flex->rowCount(), antes);
  // After a No the selection is dropped, so none of the four edit buttons stays visible.
  for (QToolButton *b : {w->BtnModificar, w->BtnEliminar, w->BtnAceptar, w->BtnCancelar})
    EXPECT_FALSE(visto(b)) << b->objectName().toStdString();

  // Yes, then No at the warning that documents have it.
  cuadros.vistos.clear();
  pulsarFila(fila("Epistolar"));
  cuadros.responder(Respuesta::Si);
  cuadros.responder(Respuesta::No);
  w->BtnEliminar->click();
  ASSERT_EQ(cuadros.vistos.size(), 2);
  // The second box is message 513, a CRLF, then the same question. Answering No there leaves both
  // documents on the genre.
  EXPECT_EQ(cuadros.vistos[1].texto, msg(513) + "\r\n" + pregunta);
  EXPECT_EQ(cuadros.vistos[1].icono, ui::Icono::Exclamacion);
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM LIBROS WHERE GENE = ?1", {e.clave}), 2);

  // Yes and yes.
  cuadros.responder(Respuesta::Si);
  cuadros.responder(Respuesta::Si);
  w->BtnEliminar->click();
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM LIBROS WHERE GENE = ?1", {e.clave}), 0);
  // Code 27 is this group's fallback. Both documents now carry it, and the genre's row is gone
  // from the list.
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM LIBROS WHERE GENE = 27"), 2);
  EXPECT_EQ(fila("Epistolar"), -1);
  EXPECT_EQ(w->Flex->rowCount(), antes - 1);
  EXPECT_TRUE(visto(w->Text1));
  EXPECT_TRUE(w->Text1->isEnabled());
  EXPECT_FALSE(visto(w->Text2));
  EXPECT_FALSE(visto(w->BtnCancelar));
}

TEST_F(AutoridadEdicion, UnaEntradaSustitutaNoOfreceBorrarse) {
  preparar();
  // In each of these five modes, the fallback entry "Sin especificar" can be selected and Eliminar
  // is shown but disabled, so clicking it opens no box.
  for (const char *ctx : {"GCi", "PPe", "FVi", "FId", "FCa"}) {
    CineGene *w = abrir(ctx);
    const int f = fila("Sin especificar");
    ASSERT_GE(f, 0) << ctx;
    pulsarFila(f);
    EXPECT_TRUE(visto(w->BtnEliminar));
    EXPECT_FALSE(w->BtnEliminar->isEnabled()) << ctx;
    w->BtnEliminar->click();
    EXPECT_TRUE(cuadros.vistos.isEmpty());
    w->BtnCancelar->click();
    // Picks row 1 when the fallback is row 0, so a different entry is chosen and Eliminar becomes
    // enabled.
    pulsarFila(f == 0 ? 1 : 0);
    EXPECT_TRUE(w->BtnEliminar->isEnabled()) << ctx;
    w->close();
    asentar();
  }
}

// A class used by a document through NUCO "91" cannot be deleted.
TEST_F(AutoridadEdicion, UnaClaseCDUEnUsoSeNiega) {
  preparar();
  prueba::clasesCDU(app(), "CDU", {{"91", "Geografía"}, {"93", "Historia"}});
  prueba::documento(app(), 1, "NUCO", "91");
  CineGene *w = abrir("CDU");
  buscar("");
  pulsarFila(fila("Geografía"));
  capturar(w, "CineGene_CDU_elegida");
  cuadros.responder(Respuesta::Si);
  w->BtnEliminar->click();
  ASSERT_EQ(cuadros.vistos.size(), 2);
  // After the Yes, a critical box with only Aceptar joins 511 and 512 with a CRLF. Both classes
  // remain and Eliminar is hidden.
  EXPECT_EQ(cuadros.vistos[1].texto, msg(511) + "\r\n" + msg(512));
  EXPECT_EQ(cuadros.vistos[1].icono, ui::Icono::Critico);
  EXPECT_EQ(cuadros.vistos[1].botones, ui::Botones::Aceptar);
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM CDU"), 2);
  EXPECT_FALSE(visto(w->BtnEliminar));
  EXPECT_EQ(w->Flex->rowCount(), 2);
}

// A reference linked from two documents in CL_REFE. After the first Yes, message 382 asks about
// the links, and a No keeps links and references alike.
TEST_F(AutoridadEdicion, BorrarUnaReferenciaConEnlacesPideConfirmarlosYSeLosLleva) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  prueba::referencia(app(), 2, "Arte");
  prueba::enlace(app(), 10, 1);
  prueba::enlace(app(), 11, 1);
  CineGene *w = abrir("MRe");
  buscar("");
  pulsarFila(fila("Historia"));
  cuadros.responder(Respuesta::Si);
  cuadros.responder(Respuesta::No);
  w->BtnEliminar->click();
  ASSERT_EQ(cuadros.vistos.size(), 2);
  EXPECT_EQ(cuadros.vistos[1].texto, msg(382));
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM CL_REFE"), 2);
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM REFERENC"), 2);

  // The row is chosen again before the second attempt. Yes to both questions removes the links
  // together with "Historia".
  pulsarFila(fila("Historia"));
  cuadros.responder(Respuesta::Si);
  cuadros.responder(Respuesta::Si);
  w->BtnEliminar->click();
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM CL_REFE"), 0);
  EXPECT_EQ(textos(app(), "SELECT REFE FROM REFERENC"), QStringList{"Arte"});
  EXPECT_EQ(columna(), QStringList{"Arte"});
}

// Deleting the only listed row closes the window. The main window is enabled again and the
// application's context returns to Ninguno.
TEST_F(AutoridadEdicion, BorrarLaUnicaFilaCierraLaVentana) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  CineGene *w = abrir("MRe");
  buscar("");
  pulsarFila(0);
  cuadros.responder(Respuesta::Si);
  w->BtnEliminar->click();
  asentar();
  EXPECT_TRUE(ventana.isNull());
  EXPECT_TRUE(principal->isEnabled());
  EXPECT_EQ(app().estado.Contexto, Contexto::Ninguno);
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM REFERENC"), 0);
}

// The list row names its entry by key: an entry that vanished from the table
// since it was listed is not written through whatever row happens to match.
TEST_F(AutoridadEdicion, UnaEntradaDesaparecidaNoSeEscribeYLaListaSeRelee) {
  // The language row is deleted directly on the connection after Modificar, so Aceptar finds no
  // entry with that key and writes nothing. The list is re-read without "Latín" and the window
  // goes back to its search state.
  preparar();
  CineGene *w = abrir("FId");
  const int f = fila(QString::fromUtf8("Latín"));
  ASSERT_GE(f, 0);
  pulsarFila(f);
  w->BtnModificar->click();
  app().conexion().Execute("DELETE FROM IDIOMAS WHERE NOMB = 'Latín'");
  w->Text2->setText("Latín clásico");
  w->BtnAceptar->click();
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM IDIOMAS WHERE NOMB LIKE 'Lat*'"), 0);
  EXPECT_EQ(fila(QString::fromUtf8("Latín")), -1);
  EXPECT_TRUE(visto(w->Text1));
  EXPECT_FALSE(visto(w->BtnAceptar));
}

TEST_F(AutoridadEdicion, UnErrorDelMotorSeMuestraConSuTextoYNadaQuedaAMedias) {
  preparar();
  CineGene *w = abrir("FId");
  const int filas = w->Flex->rowCount();
  // This temporary trigger aborts every UPDATE on IDIOMAS with the text "disco lleno". Adding an
  // entry inserts a row and then updates it, so the second step fails.
  app().conexion().Execute("CREATE TEMP TRIGGER no_idioma BEFORE UPDATE ON main.IDIOMAS "
                           "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  prueba::teclear(w->Text1, "Klingon");
  w->BtnAnadir->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("disco lleno"));
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);
  // The row was inserted and its code not set: both went back.
  EXPECT_EQ(contar(app(), "SELECT count(*) FROM IDIOMAS WHERE NOMB = 'Klingon'"), 0);
  // The list keeps its row count and the window stays open after the error.
  EXPECT_EQ(w->Flex->rowCount(), filas);
  EXPECT_FALSE(ventana.isNull());
}
