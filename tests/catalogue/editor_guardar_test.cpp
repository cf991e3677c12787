// The editor's save button and entry rules, driven through the window.
#include "editor.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTimer>
#include <QWheelEvent>

#include "shared/Calendar2.h"
#include "support/escribir.h"

using prueba::Editor;
using prueba::visto;

namespace {

// Moves the focus into a box and out of it as Tab would.
void entrarYSalir(QLineEdit *caja) {
  QFocusEvent dentro(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(caja, &dentro);
  QFocusEvent fuera(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(caja, &fuera);
}

// Closes the editor and lets it go, so that the next one is a new window.
void cerrar(IntroLibros *e) {
  e->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

IntroLibros *modificar(Editor &s, qint64 nuli) {
  nLibros *p = s.abrirPrompt();
  EXPECT_TRUE(p);
  if (!p)
    return nullptr;
  s.pedir(QString::number(nuli));
  return s.editor();
}

// A film typed in full with its adaptation and contents, saved, then another
// book; both come back through the number prompt as typed.
TEST(EditorGuardar, PeliculaYLibroGuardadosSeVuelvenAVerComoSeEscribieron) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  const qint64 n = e->texto(0).toLongLong();
  e->Combo1->setCurrentIndex(1);
  e->Combo1_Click();
  ASSERT_EQ(e->TipoActual, 10);
  const QMap<int, QString> cajas{{1, "Película"}, {2, "Sub"},   {3, "Directora"}, {4, "Reparto"},
                                 {6, "Original"}, {8, "Trad"},  {9, "84-000"},    {11, "DIR"},
                                 {12, "791"},     {13, "pel"},  {14, "12"},       {15, "Madrid"},
                                 {16, "Editora"}, {17, "2001"}, {20, "90 min"},   {22, "Colec"},
                                 {23, "Obs"},     {24, "Sala"}, {25, "Nota"},     {26, "Sinopsis"}};
  for (auto it = cajas.begin(); it != cajas.end(); ++it)
    e->ponerTexto(it.key(), it.value());
  e->ponerTexto(10, "3/2/2004");
  e->Text[7]->setText("s");
  QTest::keyClick(e->Text[7], Qt::Key_S);
  ASSERT_TRUE(s.adaptacion());
  EXPECT_TRUE(visto(s.adaptacion()));
  EXPECT_EQ(e->texto(7), "S");
  s.adaptacion()->Text1->setText("Novela");
  s.adaptacion()->Text2->setText("Autora");
  s.adaptacion()->Command1->click();
  EXPECT_TRUE(e->isEnabled());
  e->Fotografia->setEditText("Color");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n}).toString(), "Película");
  EXPECT_EQ(s.c().nivelTransaccion(), 0);
  EXPECT_FALSE(e->BtnAceptar->isEnabled());
  EXPECT_TRUE(e->BtnOtroLibro->isEnabled());
  EXPECT_FALSE(e->Text[1]->isEnabled());
  cerrar(e);
  ASSERT_EQ(s.c().escalar("SELECT count(*) FROM LIBROS WHERE NULI = ?1", {n}).toInt(), 1);

  // Another document, a book, in a new editor.
  e = s.abrirIntro();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->texto(0).toLongLong(), n + 1);
  e->Combo1->setCurrentIndex(0);
  e->Combo1_Click();
  e->ponerTexto(1, "Libro");
  e->ponerTexto(3, "Autor");
  e->ponerTexto(9, "978-1");
  e->ponerTexto(26, "");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  cerrar(e);

  e = modificar(s, n);
  ASSERT_TRUE(e);
  for (auto it = cajas.begin(); it != cajas.end(); ++it)
    EXPECT_EQ(e->texto(it.key()), it.value()) << it.key();
  EXPECT_EQ(e->texto(10), "3/2/2004");
  EXPECT_EQ(e->texto(7), "S");
  EXPECT_EQ(e->Fotografia->currentText(), "Color");
  EXPECT_EQ(s.adaptacion()->Text1->text(), "Novela");
  EXPECT_EQ(s.adaptacion()->Text2->text(), "Autora");
  s.situar(n + 1);
  e->AsignarLibro();
  EXPECT_EQ(e->texto(1), "Libro");
  EXPECT_EQ(e->texto(9), "978-1");
  EXPECT_EQ(e->texto(26), "");
  EXPECT_EQ(e->TipoActual, 0);
  cerrar(e);
}

// The references tab of a new document opens only once it is stored.
TEST(EditorGuardar, PestanaDeReferenciasTrasGuardar) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->TabStrip1->setCurrentIndex(3);
  for (int k = 0; k < 4; ++k)
    EXPECT_FALSE(visto(e->Frame1[k])) << k;
  EXPECT_FALSE(visto(e->BtnAceptar));
  EXPECT_FALSE(visto(e->BtnEliminar));
  EXPECT_TRUE(visto(e->BtnBuscar));
  e->TabStrip1->setCurrentIndex(0);
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_TRUE(e->BtnOtroLibro->isEnabled());
  EXPECT_EQ(e->TabStrip1->currentIndex(), 0);
  e->TabStrip1->setCurrentIndex(3); // by code: the strip itself is locked
  EXPECT_TRUE(visto(e->Frame1[3]));
  cerrar(e);
}

// After an entry's save, "Referenciar" opened the tab strip on tabs whose
// boxes were still editable: a publisher typed there became, after "Otro"
// and two Yes, a second new document with the same title.
TEST(EditorGuardar, TrasGuardarUnaAltaSusPestanasDeDatosNoSeEditan) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  const qint64 n = e->texto(0).toLongLong();
  e->ponerTexto(1, "Libro");
  e->ponerTexto(16, "Editora");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_EQ(s.c().escalar("SELECT count(*) FROM LIBROS WHERE NULI = ?1", {n}).toInt(), 1);
  const int documentos = s.c().escalar("SELECT count(*) FROM LIBROS").toInt();
  e->BtnReferenciar->click();
  ASSERT_TRUE(e->TabStrip1->isEnabled());
  ASSERT_TRUE(e->Frame1[1]->isAncestorOf(e->Text[16]));
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    e->TabStrip1->setCurrentIndex(tab);
    EXPECT_FALSE(e->Frame1[tab]->isEnabled());
  }
  EXPECT_FALSE(e->Text[16]->isEnabled());
  EXPECT_FALSE(e->Text26->isEnabled());
  e->TabStrip1->setCurrentIndex(3);
  EXPECT_TRUE(e->Frame1[3]->isEnabled()) << "references can be attached";
  s.cuadros.vistos.clear();
  e->BtnOtroLibro->click();
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << "nothing was changed to save";
  EXPECT_EQ(s.c().escalar("SELECT count(*) FROM LIBROS").toInt(), documentos);
  EXPECT_EQ(s.c().escalar("SELECT EDIT FROM LIBROS WHERE NULI = ?1", {n}).toString(), "Editora");
  // The next document is typed on every tab again.
  EXPECT_EQ(e->texto(0).toLongLong(), n + 1);
  for (int tab = 0; tab < 3; ++tab)
    EXPECT_TRUE(e->Frame1[tab]->isEnabled()) << tab;
  cerrar(e);
}

// What each refusal shows and where it leaves the focus; the typing stays.
TEST(EditorGuardar, RechazosMuestranSuMensajeYConservanLoEscrito) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  const QString antes = s.c().escalar("SELECT count(*) FROM LIBROS").toString();
  e->TabStrip1->setCurrentIndex(2);
  e->ponerTexto(1, "  ");
  e->ponerTexto(3, "");
  e->BtnAceptar->click();
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.ultimoTexto(), "¿" + s.msg(813) + "?");
  EXPECT_EQ(s.cuadros.vistos.last().titulo, e->windowTitle());
  EXPECT_EQ(e->TabStrip1->currentIndex(), 0);
  e->ponerTexto(1, "título");
  s.cuadros.responder(ui::Respuesta::No);
  e->BtnAceptar->click();
  EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(113) + "TÍTULO?");
  EXPECT_EQ(s.cuadros.vistos.last().icono, ui::Icono::Pregunta);
  EXPECT_EQ(s.c().escalar("SELECT count(*) FROM LIBROS").toString(), antes);
  EXPECT_TRUE(e->BtnAceptar->isEnabled());
  EXPECT_EQ(e->texto(1), "título");
  cerrar(e);

  e = modificar(s, 6);
  ASSERT_TRUE(e);
  e->ponerTexto(10, "");
  e->ponerTexto(2, "cambiado");
  e->BtnAceptar->click();
  EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(155));
  EXPECT_EQ(e->texto(2), "cambiado");
  EXPECT_NE(s.c().escalar("SELECT TIT1 FROM LIBROS WHERE NULI = 6").toString(), "cambiado");
  cerrar(e);
}

// The number box takes digits only, typed or pasted.
TEST(EditorGuardar, ElNumeroSoloTomaCifras) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->Text[0]->clear();
  QTest::keyClicks(e->Text[0], "-3.5a12");
  EXPECT_EQ(e->texto(0), "3512");
  e->Text[0]->clear();
  QApplication::clipboard()->setText("12a");
  e->Text[0]->paste();
  EXPECT_EQ(e->texto(0), "");
  cerrar(e);
}

// The highest documents were deleted after they had been lent: their loan
// history keeps their numbers, so the template, the refusal of a number in
// use and another document all propose a number the save takes.
TEST(EditorGuardar, NumeroPropuestoNoEsElDeUnDocumentoBorradoConPrestamos) {
  Editor s;
  const qint64 n = s.codigo("SELECT max(NULI) FROM LIBROS");
  s.c().Execute("INSERT INTO ARCHPRES (NULI, NUSO) VALUES (?1, 1), (?2, 1)", {n + 1, n + 4});
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->texto(0).toLongLong(), n + 5) << "plantilla";

  // A number in use is refused and the proposal is one the save accepts.
  e->ponerTexto(0, QString::number(n));
  e->ponerTexto(1, "Primero");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  EXPECT_EQ(e->texto(0).toLongLong(), n + 5) << "ComprobarRegistro";
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT TITU FROM LIBROS WHERE NULI = (SELECT max(NULI) FROM LIBROS)"),
            "Primero");
  EXPECT_EQ(s.codigo("SELECT max(NULI) FROM LIBROS"), n + 5);
  cerrar(e);

  // A free number typed by hand below a held one: another document skips
  // the held number instead of proposing it.
  e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->ponerTexto(0, QString::number(n + 3));
  s.c().Execute("DELETE FROM LIBROS WHERE NULI = ?1", {n + 5});
  s.c().Execute("INSERT INTO ARCHPRES (NULI, NUSO) VALUES (?1, 1)", {n + 5});
  e->ponerTexto(1, "Segundo");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n + 3}).toString(),
            "Segundo");
  e->BtnOtroLibro->click();
  EXPECT_EQ(e->texto(0).toLongLong(), n + 6) << "otro";
  e->ponerTexto(1, "Tercero");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  EXPECT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n + 6}).toString(),
            "Tercero");
  cerrar(e);
}

// Renumbering allowed the highest number, 2147483647; the editor then
// proposed 2147483648 and refused it at every save as a number in use.
TEST(EditorGuardar, ElNumeroMasAltoNoBloqueaLaCatalogacion) {
  Editor s;
  const auto libre = [&] { // the lowest number no document holds or held
    qint64 n = 1;
    while (!s.c()
                .escalar("SELECT 1 FROM LIBROS WHERE NULI = ?1 UNION "
                         "SELECT 1 FROM ARCHPRES WHERE NULI = ?1",
                         {n})
                .isNull())
      ++n;
    return n;
  };
  const qint64 n = s.codigo("SELECT max(NULI) FROM LIBROS");
  s.c().Execute("UPDATE LIBROS SET NULI = 2147483647 WHERE NULI = ?1", {n});
  const qint64 primero = libre();
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->texto(0).toLongLong(), primero) << "plantilla";

  // A number past the limit is told as such, on leaving the box and on
  // saving, and a free number is proposed.
  const QString pasado = s.msg(1101).arg(2147483647) + '\r' + s.msg(111);
  s.cuadros.vistos.clear();
  e->ponerTexto(0, "2147483648");
  entrarYSalir(e->Text[0]);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, pasado);
  EXPECT_EQ(e->texto(0).toLongLong(), primero);
  e->ponerTexto(0, "99999999999999999999");
  e->ponerTexto(1, "Primero");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  EXPECT_EQ(s.cuadros.ultimoTexto(), pasado);
  EXPECT_EQ(e->texto(0).toLongLong(), primero);
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  EXPECT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {primero}).toString(),
            "Primero");
  cerrar(e);

  // The highest number itself is taken; the next document gets a free one.
  s.c().Execute("UPDATE LIBROS SET NULI = ?1 WHERE NULI = 2147483647", {n});
  e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->ponerTexto(0, "2147483647");
  e->ponerTexto(1, "El último");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = 2147483647").toString(),
            "El último");
  e->BtnOtroLibro->click();
  EXPECT_EQ(e->texto(0).toLongLong(), libre()) << "otro";
  cerrar(e);
}

// A periodical hides its ISSN box: a save keeps what is stored there, a new
// periodical or a change to that type starts it empty.
TEST(EditorGuardar, RevistaModificadaConservaSuIssn) {
  Editor s;
  s.c().Execute("UPDATE LIBROS SET ISBN = '1234-5678' WHERE NULI = 12");
  s.c().Execute("UPDATE LIBROS SET ISBN = '84-111' WHERE NULI = 6");
  const qint64 ultimo = s.codigo("SELECT max(NULI) FROM LIBROS");
  IntroLibros *e = modificar(s, 12);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->TipoActual, 1);
  e->ponerTexto(23, "Número doble");
  e->BtnSiguiente->click();
  EXPECT_EQ(s.nombre("SELECT OBSE FROM LIBROS WHERE NULI = 12"), QString::fromUtf8("Número doble"));
  EXPECT_EQ(s.nombre("SELECT ISBN FROM LIBROS WHERE NULI = 12"), "1234-5678");
  cerrar(e);

  // A book saved as a periodical does not keep the book's ISBN unseen.
  e = modificar(s, 6);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->TipoActual, 0);
  e->Combo2->setCurrentIndex(1);
  e->Combo2_Click();
  ASSERT_EQ(e->TipoActual, 1);
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT ISBN FROM LIBROS WHERE NULI = 6"), "");
  EXPECT_EQ(s.codigo("SELECT TIPO FROM LIBROS WHERE NULI = 6"), 1);
  cerrar(e);

  // The last document is a periodical with an ISSN: a new one made from it
  // as template is stored without it.
  s.c().Execute("UPDATE LIBROS SET TIPO = 1, ISBN = '9999-0000' WHERE NULI = ?1", {ultimo});
  e = s.abrirIntro();
  ASSERT_TRUE(e);
  ASSERT_EQ(e->TipoActual, 1);
  const qint64 nuevo = e->texto(0).toLongLong();
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_EQ(s.c().escalar("SELECT count(*) FROM LIBROS WHERE NULI = ?1", {nuevo}).toInt(), 1)
      << s.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(s.c().escalar("SELECT ISBN FROM LIBROS WHERE NULI = ?1", {nuevo}).toString(), "");
  cerrar(e);
}

namespace {

// A letter typed into a list, as a librarian types it: after the pause
// that makes it a search of its own, not the next letter of the last one.
void letra(QComboBox *c, char l) {
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClick(c, l);
}

// One notch of a mouse wheel over a widget.
void rueda(QWidget *w, int grados) {
  const QPointF centro = QRectF(w->rect()).center();
  QWheelEvent ev(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, grados * 8), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &ev);
}

} // namespace

// Film 16 with a 129-character cast: "Libro" then "Cine" from the keyboard
// cut the cast to 75 characters, and Aceptar stored them.
TEST(EditorTipo, UnCambioDeSoporteQueCortariaUnTextoSeRehusaYNadaSePierde) {
  Editor s;
  QString reparto;
  while (reparto.size() < 129)
    reparto += QString::fromUtf8("Irene Gutiérrez Caba, Ana Belén, ");
  reparto.truncate(129);
  s.c().Execute("UPDATE LIBROS SET AUT1 = ?1 WHERE NULI = 16", {reparto});
  IntroLibros *e = modificar(s, 16);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->texto(4), reparto);
  e->Combo1->setFocus();
  letra(e->Combo1, 'l'); // Libro
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto,
            s.msg(1091).arg(s.msg(576)).arg(129).arg(75)); // Reparto, 129, 75
  EXPECT_EQ(e->Combo1->currentIndex(), 1);
  EXPECT_EQ(e->TipoActual, 10);
  EXPECT_EQ(e->texto(4), reparto);
  letra(e->Combo1, 'c'); // Cine
  EXPECT_EQ(e->TipoActual, 10);

  // A wheel notch over the list while the librarian is elsewhere.
  e->Text[1]->setFocus();
  rueda(e->Combo1, -15);
  rueda(e->Combo1, 15);
  EXPECT_EQ(e->Combo1->currentIndex(), 1);
  EXPECT_EQ(e->TipoActual, 10);
  EXPECT_EQ(e->texto(4), reparto);

  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT AUT1 FROM LIBROS WHERE NULI = 16"), reparto);
  EXPECT_EQ(s.codigo("SELECT TIPO FROM LIBROS WHERE NULI = 16"), 10);
  EXPECT_EQ(s.cuadros.vistos.size(), 1);

  // Shortened to the book's limit, the change goes through.
  e->ponerTexto(4, reparto.left(75));
  e->Combo1->setFocus();
  letra(e->Combo1, 'l');
  EXPECT_EQ(e->TipoActual, 0);
  EXPECT_EQ(e->texto(4), reparto.left(75));
  EXPECT_EQ(s.cuadros.vistos.size(), 1);
  cerrar(e);
}

// Book 6: "Publicación periódica" then "Literatura" in the sub-type list
// emptied the ISBN, which Aceptar then stored.
TEST(EditorTipo, ElIsbnSoloSeVaciaAlGuardarComoRevista) {
  Editor s;
  s.c().Execute("UPDATE LIBROS SET ISBN = '8437604947' WHERE NULI = 6");
  IntroLibros *e = modificar(s, 6);
  ASSERT_TRUE(e);
  e->Combo2->setFocus();
  letra(e->Combo2, 'p'); // Publicación periódica
  ASSERT_EQ(e->TipoActual, 1);
  letra(e->Combo2, 'l'); // Literatura
  ASSERT_EQ(e->TipoActual, 0);
  EXPECT_EQ(e->texto(9), "8437604947");
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT ISBN FROM LIBROS WHERE NULI = 6"), "8437604947");

  // A wheel notch over the list while the librarian is elsewhere.
  e->Text[1]->setFocus();
  rueda(e->Combo2, -15);
  EXPECT_EQ(e->Combo2->currentIndex(), 0);
  EXPECT_EQ(e->TipoActual, 0);

  e->Combo2->setFocus();
  letra(e->Combo2, 'p');
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT ISBN FROM LIBROS WHERE NULI = 6"), "");
  EXPECT_EQ(s.codigo("SELECT TIPO FROM LIBROS WHERE NULI = 6"), 1);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.cuadros.ultimoTexto().toStdString();
  cerrar(e);
}

// Film 16's contents "...hermanas.\r\nAdaptación..." came back with "\n" at
// the first Aceptar, changed or not.
TEST(EditorGuardar, ElContenidoConservaSusFinesDeLinea) {
  Editor s;
  const QString original = s.nombre("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = 16");
  ASSERT_TRUE(original.contains("hermanas.\r\nAdaptación"));
  IntroLibros *e = modificar(s, 16);
  ASSERT_TRUE(e);
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = 16"), original);

  // Edited, the text takes the file's line ends, "\r\n", and keeps them at
  // the next save.
  e->Text26->moveCursor(QTextCursor::End);
  e->Text26->insertPlainText(QString::fromUtf8("\nVersión restaurada.\nColor."));
  e->BtnAceptar->click();
  const QString editado = original + QString::fromUtf8("\r\nVersión restaurada.\r\nColor.");
  EXPECT_EQ(s.nombre("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = 16"), editado);
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = 16"), editado);
  cerrar(e);

  // A text an earlier save left with bare "\n" is not rewritten unedited.
  s.c().Execute("UPDATE CONTENIDO SET CONTMEMO = ?1 WHERE NULI = 16", {QString("Uno\nDos")});
  e = modificar(s, 16);
  ASSERT_TRUE(e);
  e->BtnAceptar->click();
  EXPECT_EQ(s.nombre("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = 16"), "Uno\nDos");
  cerrar(e);
}

TEST(EditorReglas, LetrasFechaYAdaptacion) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->ponerTexto(1, "La casa");
  entrarYSalir(e->Text[1]);
  EXPECT_EQ(e->texto(13), "la ");
  e->ponerTexto(3, "Al");
  entrarYSalir(e->Text[3]);
  EXPECT_EQ(e->texto(11), "AL");
  e->ponerTexto(10, "03/02/2004");
  entrarYSalir(e->Text[10]);
  EXPECT_EQ(e->texto(10), "3/2/2004");
  // F2 anywhere but the class box does nothing.
  QTest::keyClick(e->Text[11], Qt::Key_F2);
  EXPECT_TRUE(e->isEnabled());
  EXPECT_FALSE(s.app().ventanas().abierta("CineGene"));
  cerrar(e);

  // A stored document keeps its title letters; the author's are renewed.
  e = modificar(s, 6);
  ASSERT_TRUE(e);
  const QString leti = e->texto(13);
  e->ponerTexto(1, "Otro título");
  entrarYSalir(e->Text[1]);
  EXPECT_EQ(e->texto(13), leti);
  e->ponerTexto(3, "zoe");
  entrarYSalir(e->Text[3]);
  EXPECT_EQ(e->texto(11), "ZOE");
  // "s" in the adaptation box opens the window in modify mode too.
  e->Text[7]->setText("s");
  QTest::keyClick(e->Text[7], Qt::Key_S);
  EXPECT_EQ(e->texto(7), "S");
  EXPECT_TRUE(visto(s.adaptacion()));
  EXPECT_FALSE(e->isEnabled());
  s.adaptacion()->Command1->click();
  EXPECT_TRUE(e->isEnabled());
  cerrar(e);
}

// Leaving the number box of a new document checks the number at once; a
// stored document's box is left alone.
TEST(EditorReglas, AlDejarElNumeroSeCompruebaEnAlta) {
  const struct {
    const char *nombre, *numero;
    bool modificar;
    const char *queda;
    bool aviso;
  } casos[] = {
      {"free number", "500", false, "500", false},
      {"number in use", "6", false, "24", true},
      {"empty box", "", false, "24", true},
      {"stored document", "6", true, "6", false},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.nombre);
    Editor s;
    IntroLibros *e = k.modificar ? modificar(s, 6) : s.abrirIntro();
    ASSERT_TRUE(e);
    s.cuadros.vistos.clear();
    e->ponerTexto(0, k.numero);
    entrarYSalir(e->Text[0]);
    EXPECT_EQ(e->texto(0), k.queda);
    EXPECT_EQ(s.cuadros.vistos.size(), k.aviso ? 1 : 0);
    cerrar(e);
  }
}

// A click in the date box opens the picker on the box's date; the day
// picked is written and counts as a change.
TEST(EditorReglas, FechaElegidaEnElCalendarioCuentaComoCambio) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  ASSERT_EQ(e->texto(10), "10/3/2024");
  EXPECT_FALSE(e->HayCambios());
  QTimer::singleShot(0, [] {
    auto *c = qobject_cast<Calendar2 *>(QApplication::activeModalWidget());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->IntDate, QDate(2024, 3, 10));
    // March 2024 starts on a Friday: the 20th is in cell 24.
    QTest::mouseClick(c->findChild<QLabel *>("LabelDay(24)"), Qt::LeftButton);
  });
  QTest::mouseClick(e->Text[10], Qt::LeftButton);
  EXPECT_EQ(e->texto(10), "20/3/2024");
  EXPECT_TRUE(e->HayCambios());
  cerrar(e);
}

// The entry date took only the picker's clicks: it is typed as well, in the
// forms the box writes out ("5-6-2005"), and an impossible date is said at
// once; so is a year not written in full, which no box guesses a century for.
TEST(EditorReglas, LaFechaDeEntradaSeTecleaYUnaImposibleSeDice) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  QApplication::setActiveWindow(e);
  const struct {
    const char *tecleado, *queda;
    bool aviso;
  } casos[] = {{"5-6-2005", "5/6/2005", false},
               {"5-6-05", "5-6-05", true},
               {"20/3/2024", "20/3/2024", false},
               {"31/6/2005", "31/6/2005", true},
               {"ayer", "ayer", true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.tecleado);
    e->Text[10]->setFocus();
    e->Text[10]->selectAll();
    prueba::teclear(e->Text[10], c.tecleado);
    s.cuadros.vistos.clear();
    QTest::keyClick(e->Text[10], Qt::Key_Return);
    EXPECT_EQ(e->texto(10), c.queda);
    ASSERT_EQ(s.cuadros.vistos.size(), c.aviso ? 1 : 0) << s.cuadros.ultimoTexto().toStdString();
    if (c.aviso) {
      EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(155) + c.tecleado);
      EXPECT_TRUE(e->Text[10]->hasFocus());
    }
  }
  cerrar(e);
}

// A typed entry date that is none was said again by each close: from the
// editor closing (after the question whether to save), and from the editor
// being destroyed, where the box waited on a window half gone and the program
// hung. Leaving the window says nothing; staying in it says the date.
TEST(EditorReglas, FechaImposibleAlCerrarElEditorNoSeDiceNiEspera) {
  for (const bool destruir : {false, true}) {
    SCOPED_TRACE(destruir ? "destruido" : "cerrado");
    Editor s;
    const qint64 n = s.codigo("SELECT MIN(NULI) FROM LIBROS");
    const QString fecha = s.nombre("SELECT SOLI FROM LIBROS ORDER BY NULI LIMIT 1");
    IntroLibros *e = modificar(s, n);
    ASSERT_TRUE(e);
    QApplication::setActiveWindow(e);
    e->Text[10]->setFocus();
    e->Text[10]->selectAll();
    prueba::teclear(e->Text[10], "31/2/2004");
    ASSERT_TRUE(e->Text[10]->hasFocus());
    s.cuadros.vistos.clear();
    if (destruir) {
      s.app().ventanas().cerrarTodas(s.p);
      EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.cuadros.ultimoTexto().toStdString();
    } else {
      s.cuadros.responder(ui::Respuesta::No);
      e->BtnSalir->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_EQ(s.cuadros.vistos.size(), 1) << s.cuadros.ultimoTexto().toStdString();
      EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(898));
    }
    EXPECT_FALSE(s.editor());
    EXPECT_EQ(s.nombre("SELECT SOLI FROM LIBROS ORDER BY NULI LIMIT 1"), fecha);
  }
}

// A click on a button leaves the box, which says the date, then runs the
// button: its save refuses the same date without saying it again, and the
// editor neither moves nor closes.
TEST(EditorReglas, FechaImposibleTecleadaSeDiceUnaVezAlPulsarUnBoton) {
  Editor s;
  const qint64 n = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  IntroLibros *e = modificar(s, n);
  ASSERT_TRUE(e);
  const QString titulo = e->texto(1);
  QApplication::setActiveWindow(e);
  const struct {
    const char *caso;
    QPushButton *boton;
    bool pregunta;
  } casos[] = {{"siguiente", e->BtnSiguiente, false},
               {"aceptar", e->BtnAceptar, false},
               {"salir", e->BtnSalir, true},
               {"otro", e->BtnOtroLibro, true}};
  for (const auto &k : casos) {
    SCOPED_TRACE(k.caso);
    e->ponerTexto(10, "1/1/2000");
    e->ponerTexto(1, "Tecleado");
    e->Text[10]->setFocus();
    e->Text[10]->selectAll();
    prueba::teclear(e->Text[10], "31/2/2004");
    s.cuadros.vistos.clear();
    if (k.pregunta) {
      s.cuadros.responder(ui::Respuesta::Aceptar); // the date said on leaving the box
      s.cuadros.responder(ui::Respuesta::Si);      // to 898: save before leaving
    }
    QTest::mouseClick(k.boton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(s.editor(), e);
    QStringList vistos;
    for (const ui::Cuadro &c : s.cuadros.vistos)
      vistos << c.texto;
    QStringList esperados{s.msg(155) + "31/2/2004"};
    if (k.pregunta)
      esperados << s.msg(898);
    EXPECT_EQ(vistos, esperados);
    EXPECT_TRUE(e->Text[10]->hasFocus());
    EXPECT_EQ(e->texto(0), QString::number(n));
    EXPECT_EQ(e->texto(1), "Tecleado");
    EXPECT_EQ(e->texto(10), "31/2/2004");
    EXPECT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n}).toString(), titulo);
    EXPECT_EQ(s.c().nivelTransaccion(), 0);
  }
}

// F2 in the class box opens the registered CDU picker over a disabled editor,
// which comes back when the picker closes.
TEST(EditorReglas, F2EnLaCduAbreElSelector) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  QTest::keyClick(e->Text[12], Qt::Key_F2);
  QWidget *cdu = s.app().ventanas().abierta("CineGene");
  ASSERT_TRUE(cdu) << "CineGene no está registrada";
  EXPECT_TRUE(visto(cdu));
  EXPECT_FALSE(e->isEnabled());
  EXPECT_EQ(s.app().estado.Contexto, Contexto::CDU);
  cdu->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(e->isEnabled());
  cerrar(e);
}

// Leaving the language or format box of a new document empty is refused
// only while its table has entries.
TEST(EditorReglas, IdiomaYFormatoVaciosSoloConTablaLlena) {
  const struct {
    const char *nombre;
    bool vaciarTabla;
    bool modificar;
    bool aviso;
  } casos[] = {
      {"new document", false, false, true},
      {"empty table", true, false, false},
      {"stored document", false, true, false},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.nombre);
    Editor s;
    if (k.vaciarTabla)
      s.c().Execute("DELETE FROM IDIOMAS");
    IntroLibros *e = k.modificar ? modificar(s, 6) : s.abrirIntro();
    ASSERT_TRUE(e);
    e->Idioma->setCurrentIndex(0);
    ASSERT_EQ(e->Idioma->currentText(), "");
    // Leaving the box asks nothing, however often: the save asks once.
    s.cuadros.vistos.clear();
    for (int vez = 0; vez < 2; ++vez) {
      QFocusEvent fuera(QEvent::FocusOut, Qt::TabFocusReason);
      QCoreApplication::sendEvent(e->Idioma, &fuera);
    }
    EXPECT_EQ(s.textosVistos(), QStringList{});
    const qint64 antes = s.codigo("SELECT count(*) FROM LIBROS");
    e->ponerTexto(1, "Con idioma");
    s.cuadros.responder(ui::Respuesta::Si);
    e->BtnAceptar->click();
    if (k.aviso) {
      EXPECT_EQ(s.textosVistos(), QStringList{s.msg(549)});
      EXPECT_EQ(s.codigo("SELECT count(*) FROM LIBROS"), antes);
      EXPECT_EQ(e->focusWidget(), e->Idioma);
    } else {
      EXPECT_FALSE(s.textosVistos().contains(s.msg(549)));
    }
    // Closing asks only its own question.
    s.cuadros.vistos.clear();
    s.cuadros.responder(ui::Respuesta::No);
    e->BtnSalir->click();
    EXPECT_FALSE(s.textosVistos().contains(s.msg(549)));
    cerrar(e);
  }
}

// At the centre that numbers by class, leaving the class box proposes the
// next number of the class's block.
TEST(EditorReglas, NumeroPorClaseAlDejarLaCdu) {
  Editor s;
  s.app().ajustes.NombreCentro = "KESTOR";
  s.c().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (820005, 'x')");
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->ponerTexto(12, "821.1");
  entrarYSalir(e->Text[12]);
  EXPECT_EQ(e->texto(0), "820006");
  EXPECT_FALSE(visto(e->Label2));
  e->ponerTexto(12, "(460)");
  entrarYSalir(e->Text[12]);
  EXPECT_EQ(e->texto(0), "820006");
  // Without a class the document is not saved.
  e->ponerTexto(12, "");
  e->BtnAceptar->click();
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_TRUE(e->BtnAceptar->isEnabled());
  cerrar(e);
}

} // namespace
