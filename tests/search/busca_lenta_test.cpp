// The search window as the user reaches it: the main window's menu, the
// choices, the list, the row click and the list report.
#include "ventanas_busqueda.h"

#include "shared/ayuda.h"
#include "support/carpeta_temporal.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using prueba::Catalogo;

// Opening through the menu shows only the field list, the disabled grid and the close button, and
// disables the main window while the search is up. Escape deletes the window and gives the main
// window back. TituloFicha is seeded with "antes" so the test can see that closing resets it to
// "".
TEST(BuscaLenta, ElMenuLaAbreConLaPrincipalDeshabilitadaHastaQueSeCierra) {
  Catalogo c;
  c.app().estado.TituloFicha = "antes";
  BuscaLenta *b = c.abrir();
  ASSERT_NE(b, nullptr) << "mGestión(1) no abrió la ventana registrada";
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->windowTitle(), "Buscar en el Catálogo");
  EXPECT_FALSE(c.s.p->isEnabled());
  EXPECT_EQ(c.app().estado.OrigenFicha, OrigenFicha::BuscaLenta);
  // At first only the first field list, the empty grid and the close button.
  EXPECT_TRUE(b->Combo3->isVisible());
  EXPECT_EQ(b->Combo3->currentIndex(), -1);
  EXPECT_EQ(b->Combo3->placeholderText(), "Elija el campo");
  // There are 21 field choices, and index 3 is the long author heading checked next.
  EXPECT_EQ(b->Combo3->count(), 21);
  EXPECT_EQ(b->Combo3->itemText(3),
            "Autor / Director / Artista / Compositor / Volumen, Número y Fecha");
  for (QWidget *w : std::initializer_list<QWidget *>{b->Combo5, b->Combo4, b->Text1, b->BtnAceptar,
                                                     b->BtnNuevaBusca, b->BtnImprimir})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(b->Flex->isVisible());
  EXPECT_FALSE(b->Flex->isEnabled());
  EXPECT_TRUE(b->BtnSalir->isVisible());
  QTest::keyClick(b, Qt::Key_Escape);
  // Escape leads to a deferred deletion. Flushing the DeferredDelete events makes the window
  // really go, so c.busqueda() can then return nullptr.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(c.busqueda(), nullptr);
  EXPECT_TRUE(c.s.p->isEnabled());
  EXPECT_EQ(c.app().estado.TituloFicha, "");
}

// Searching titles for "cien" fills the list with three rows in title order, each read as the P
// mark, type, title, author and register number. Only the lent document, 11, carries "P".
TEST(BuscaLenta, LaListaEnOrdenDeTituloConPYElTipo) {
  Catalogo c;
  BuscaLenta *b = c.buscarTitulo("cien");
  EXPECT_EQ(Catalogo::filas(b->Flex),
            (QStringList{"|L|Cien años de soledad|García Márquez, Gabriel|10",
                         "|C|Cien películas|Varios|12", "P|L|Cien poemas|Neruda, Pablo|11"}));
  // FilasResultado and DescripcionBusqueda are left in the shared state for other windows; the
  // description starts with a blank.
  EXPECT_EQ(c.app().estado.FilasResultado, 3);
  EXPECT_EQ(c.app().estado.DescripcionBusqueda, " Título [cien]");
  EXPECT_TRUE(b->Flex->isEnabled());
  EXPECT_TRUE(b->BtnImprimir->isVisible());
  EXPECT_TRUE(b->BtnNuevaBusca->isVisible());
  EXPECT_FALSE(b->BtnAceptar->isVisible());
  EXPECT_FALSE(b->Combo3->isEnabled());
  const QHeaderView *h = b->Flex->horizontalHeader();
  EXPECT_EQ(b->Flex->horizontalHeaderItem(0)->text(), "P");
  EXPECT_EQ(b->Flex->horizontalHeaderItem(1)->text(), "Tipo");
  EXPECT_EQ(b->Flex->horizontalHeaderItem(2)->text().trimmed(), "Título");
  EXPECT_TRUE(b->Flex->horizontalHeaderItem(2)->font().bold());
  EXPECT_FALSE(b->Flex->horizontalHeaderItem(4)->font().bold());
  // The heading's blanks make the title column the widest.
  EXPECT_GT(h->sectionSize(2), h->sectionSize(3));
  // With the widths as sized, the author column (3) is more than four times as wide as the type
  // column (1).
  EXPECT_GT(h->sectionSize(3), 4 * h->sectionSize(1));

  // A new search clears the list and goes back to choosing; the marks stay.
  b->BtnNuevaBusca->click();
  EXPECT_EQ(b->Flex->rowCount(), 0);
  EXPECT_FALSE(b->Flex->isEnabled());
  EXPECT_TRUE(b->Combo3->isEnabled());
  EXPECT_EQ(b->Combo3->currentIndex(), -1);
  EXPECT_FALSE(b->Text1->isVisible());
  EXPECT_FALSE(b->BtnImprimir->isVisible());
  // The three hits keep their CONS = -1 mark after the list is cleared.
  EXPECT_EQ(c.app().conexion().escalar("SELECT count(*) FROM LIBROS WHERE CONS = -1").toInt(), 3);
}

// With an empty printer list the results still show, but the print button stays hidden.
TEST(BuscaLenta, SinImpresoraNoHayListado) {
  prueba::OpcionesSesion o = prueba::opcionesBusqueda();
  o.impresoras = {};
  Catalogo c(o);
  BuscaLenta *b = c.buscarTitulo("cien");
  EXPECT_TRUE(b->Flex->isEnabled());
  EXPECT_FALSE(b->BtnImprimir->isVisible());
}

// The first search finds rows and shows no box, so the single box counted is the one for "zzz".
// After it no document keeps a mark, the list stays disabled, and a new search is still offered.
TEST(BuscaLenta, SinResultado410YNadaQueAbrir) {
  Catalogo c;
  BuscaLenta *b = c.buscarTitulo("cien");
  b->BtnNuevaBusca->click();
  c.buscarTitulo("zzz");
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  EXPECT_EQ(c.s.cuadros.vistos[0].texto, "No hay documentos");
  EXPECT_EQ(c.s.cuadros.vistos[0].titulo, "Buscar en el Catálogo");
  EXPECT_EQ(c.s.cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_FALSE(b->Flex->isEnabled());
  EXPECT_FALSE(b->BtnImprimir->isVisible());
  EXPECT_TRUE(b->BtnNuevaBusca->isVisible());
  EXPECT_EQ(c.app().conexion().escalar("SELECT count(*) FROM LIBROS WHERE CONS <> 0").toInt(), 0);
}

// Return in Text1 searches only when the box has text and only while choosing. The first press, on
// an empty box, shows nothing; the second runs one search for "zzz" and shows one box; the third
// finds the search already done and shows no second box.
TEST(BuscaLenta, UnIntroEnText1BuscaUnaVez) {
  Catalogo c;
  BuscaLenta *b = c.abrir();
  b->Combo3->setCurrentIndex(0);
  ASSERT_TRUE(b->Text1->isVisible());
  QTest::keyClick(b->Text1, Qt::Key_Return);
  EXPECT_EQ(b->Flex->rowCount(), 0) << "Intro con la caja vacía no busca";
  EXPECT_TRUE(c.s.cuadros.vistos.isEmpty());
  QTest::keyClicks(b->Text1, "zzz");
  QTest::keyClick(b->Text1, Qt::Key_Return);
  EXPECT_EQ(c.s.cuadros.vistos.size(), 1) << "una búsqueda, un 410";
  QTest::keyClick(b->Text1, Qt::Key_Return);
  EXPECT_EQ(c.s.cuadros.vistos.size(), 1) << "tras buscar no se ofrece buscar";
}

// One run of the type field. soporte and subtipo are the indexes set in Combo6 and Combo7, valor
// is the text Text1 must then hold, subtipos is whether Combo7 is shown, and hallados are the
// register numbers listed.
struct CasoTipo {
  int soporte, subtipo; // -1: untouched
  const char *valor;
  bool subtipos; // the sub-type list shown
  QList<qint64> hallados;
};

TEST(BuscaLenta, ElCampoTipoDaElNumeroDeSoporteYSubtipo) {
  // The value is soporte * 10 + subtipo, with an untouched sub-type counting as 0. Support 3 with
  // sub-type 2 gives "32", support 0 with sub-type 1 gives "1", support 1 alone gives "10", and
  // the untouched "Libro" gives "0", which finds 10 and 11.
  const CasoTipo casos[] = {
      {-1, -1, "0", false, {10, 11}}, {1, -1, "10", false, {12}}, {2, -1, "20", true, {13}},
      {2, 1, "21", true, {}},         {3, 2, "32", true, {}},     {0, 1, "1", true, {}},
      {4, -1, "40", false, {}},
  };
  for (const CasoTipo &k : casos) {
    SCOPED_TRACE(k.valor);
    // Each case starts from a fresh catalogue and window, so no choice carries over.
    Catalogo c;
    BuscaLenta *b = c.abrir();
    // Field 15 shows the support list in place of Text1, which stays hidden but still receives the
    // value.
    b->Combo3->setCurrentIndex(15);
    EXPECT_TRUE(b->Combo6->isVisible());
    EXPECT_EQ(b->Combo6->currentText(), "Libro");
    EXPECT_FALSE(b->Combo7->isVisible());
    EXPECT_FALSE(b->Text1->isVisible());
    if (k.soporte >= 0) {
      // As a click does: "activated" also when the item was already shown.
      b->Combo6->setCurrentIndex(k.soporte);
      emit b->Combo6->activated(k.soporte);
    }
    if (k.subtipo >= 0)
      b->Combo7->setCurrentIndex(k.subtipo);
    EXPECT_EQ(b->Combo7->isVisible(), k.subtipos);
    EXPECT_EQ(b->Text1->text(), k.valor);
    EXPECT_TRUE(b->Combo4->isVisible()) << "un tipo siempre tiene valor";
    b->BtnAceptar->click();
    // Column 4 holds each listed row's register number.
    QList<qint64> n;
    for (int r = 0; r < b->Flex->rowCount(); ++r)
      n << b->Flex->item(r, 4)->text().toLongLong();
    EXPECT_EQ(n, k.hallados);
  }
}

// Lookup fields fill Text1 with the chosen name's code. A lookup whose table is empty leaves Text1
// empty, and accepting then shows message 696 and keeps the window choosing.
TEST(BuscaLenta, UnaListaDeNombresDaSuCodigoYUnaTablaVaciaRehusa696) {
  Catalogo c;
  auto &db = c.app().conexion();
  db.Execute("DELETE FROM IDIOMAS");
  // Codes 1 and 501 make the combo give the chosen name's code rather than its position. Document
  // 12 is the only one given 501.
  db.Execute("INSERT INTO IDIOMAS (NUID, NOMB) VALUES (501, 'Catalán'), (1, 'Castellano')");
  db.Execute("UPDATE LIBROS SET IDIO = 501 WHERE NULI = 12");
  db.Execute("DELETE FROM CALIFICACION");
  BuscaLenta *b = c.abrir();
  b->Combo3->setCurrentIndex(14);
  ASSERT_TRUE(b->Combo1[0]->isVisible());
  EXPECT_FALSE(b->Combo1[1]->isVisible());
  EXPECT_EQ(b->Combo1[0]->currentText(), "Castellano");
  EXPECT_EQ(b->Text1->text(), "1");
  b->Combo1[0]->setCurrentIndex(1);
  EXPECT_EQ(b->Text1->text(), "501");
  // Another lookup field whose table is empty keeps no code of the first.
  b->Combo3->setCurrentIndex(16);
  EXPECT_EQ(b->Combo1[0]->count(), 0);
  EXPECT_EQ(b->Text1->text(), "");
  b->BtnAceptar->click();
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  EXPECT_EQ(c.s.cuadros.vistos[0].texto, c.app().TextoMensaje(696));
  EXPECT_TRUE(b->BtnAceptar->isVisible()) << "sigue eligiendo";
  b->Combo3->setCurrentIndex(14);
  b->Combo1[0]->setCurrentIndex(1);
  b->BtnAceptar->click();
  // With Catalán (501) chosen, only document 12 is found, and the description shows the name, not
  // the code.
  EXPECT_EQ(Catalogo::filas(b->Flex), QStringList{"|C|Cien películas|Varios|12"});
  EXPECT_EQ(c.app().estado.DescripcionBusqueda, " Idioma [Catalán]");
}

// The connector list appears only once Text1 has text. Emptying Text1 hides it, resets it to -1
// and drops the second condition, even though Text2 still holds "neruda".
TEST(BuscaLenta, ElConectorSigueALaPrimeraCajaYAbreLaSegundaCondicion) {
  Catalogo c;
  BuscaLenta *b = c.abrir();
  b->Combo3->setCurrentIndex(0);
  EXPECT_FALSE(b->Combo4->isVisible());
  QTest::keyClicks(b->Text1, "cien");
  ASSERT_TRUE(b->Combo4->isVisible());
  EXPECT_EQ(b->Combo4->placeholderText(), "Condición:");
  EXPECT_EQ(b->Combo4->itemText(0), "Ninguna más");
  // Combo5 index 3 is the author field, as the description checked later shows.
  b->Combo4->setCurrentIndex(2); // y
  ASSERT_TRUE(b->Combo5->isVisible());
  b->Combo5->setCurrentIndex(3);
  ASSERT_TRUE(b->Text2->isVisible());
  b->Text2->setText("neruda");
  // Emptying the first box forgets the connector.
  b->Text1->clear();
  EXPECT_FALSE(b->Combo4->isVisible());
  EXPECT_EQ(b->Combo4->currentIndex(), -1);
  QTest::keyClicks(b->Text1, "cien");
  b->BtnAceptar->click();
  EXPECT_EQ(c.app().estado.FilasResultado, 3) << "sin conector, solo la primera";

  b->BtnNuevaBusca->click();
  b->Combo3->setCurrentIndex(0);
  QTest::keyClicks(b->Text1, "cien");
  b->Combo4->setCurrentIndex(2);
  b->Combo5->setCurrentIndex(3);
  b->Text2->setText("neruda");
  b->BtnAceptar->click();
  // Both conditions together leave only Neruda's "Cien poemas", register 11, and the description
  // joins the two parts with "y".
  EXPECT_EQ(Catalogo::filas(b->Flex), QStringList{"P|L|Cien poemas|Neruda, Pablo|11"});
  EXPECT_EQ(c.app().estado.DescripcionBusqueda, " Título [cien] y  Autor / Director [neruda]");
}

// clicFila(2) opens document 12, the second row of the list above. The registered file window
// opens, the search window is disabled behind it, and the file's tab shows the search description.
TEST(BuscaLenta, UnClicEnUnaFilaAbreLaFichaRegistrada) {
  Catalogo c;
  BuscaLenta *b = c.buscarTitulo("cien");
  c.clicFila(2);
  VerFicha *f = c.ficha();
  ASSERT_NE(f, nullptr) << "la fila no abrió la VerFicha registrada";
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(c.app().estado.DocumentoActual, 12);
  EXPECT_EQ(c.app().estado.TituloFicha, "Registro");
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(f->LRegistro->text(), "12");
  EXPECT_EQ(f->TabStrip1->tabText(0), " Título [cien]");
}

// Renaming LIBROS makes opening the file fail after the list has been read. The error goes in a
// box titled like the search window, no file window stays, and the list stays usable; the table is
// renamed back at the end.
TEST(BuscaLenta, UnFalloAlAbrirLaFichaMuestraSuTextoYLaListaSigue) {
  Catalogo c;
  BuscaLenta *b = c.buscarTitulo("cien");
  c.app().conexion().Execute("ALTER TABLE LIBROS RENAME TO LIBROS_FUERA");
  c.clicFila(1);
  EXPECT_EQ(c.ficha(), nullptr);
  // Only the part of message 1082 before "%1" is compared, since what replaces "%1" is filled in
  // at run time.
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  // Said in the user's language, never as the engine's English.
  EXPECT_TRUE(c.s.cuadros.vistos[0].texto.startsWith(
      c.app().TextoMensaje(1082).section(QLatin1String("%1"), 0, 0)))
      << c.s.cuadros.vistos[0].texto.toStdString();
  EXPECT_EQ(c.s.cuadros.vistos[0].titulo, b->windowTitle());
  EXPECT_TRUE(b->isEnabled());
  c.app().conexion().Execute("ALTER TABLE LIBROS_FUERA RENAME TO LIBROS");
}

// The list report as a librarian gets it: recorded settings, then the preview
// saved as PDF.
struct CasoListado {
  // The session's interface language, which picks the expected heading and column name.
  int idioma;
  const char *centro;
  const char *cabecera, *columnas;
};

// For each language, printing the "cien" list runs lRefer.rpt once, to a preview window, with no
// selection or sort of its own, so it prints what the marks hold. The heading formula is message
// 832, two blanks, message 88 and the value; the centre name goes in the second formula.
TEST(BuscaLenta, ElListadoDeLoMarcadoBajoLaCondicion) {
  const CasoListado casos[] = {
      {1, "IES Ramon d'Alòs-Moner", "Condición: Título [cien]", "Nº Reg."},
      {2, "Institut d'Educació", "Condició: Títol [cien]", "Núm. reg."},
  };
  for (const CasoListado &k : casos) {
    SCOPED_TRACE(k.idioma);
    Catalogo c(prueba::opcionesBusqueda(k.idioma));
    c.app().ajustes.NombreCentro = k.centro;
    BuscaLenta *b = c.buscarTitulo("cien");
    b->BtnImprimir->click();
    EXPECT_TRUE(c.s.cuadros.vistos.isEmpty()) << c.s.textosVistos().join('|').toStdString();
    ASSERT_EQ(c.informes.ejecuciones().size(), 1u);
    const EjecucionInforme &e = c.informes.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "lRefer.rpt");
    EXPECT_EQ(e.peticion.titulo, c.app().TextoMensaje(398));
    EXPECT_EQ(e.peticion.seleccion, "");
    for (const QString &o : e.peticion.orden)
      EXPECT_TRUE(o.isEmpty()) << o.toStdString();
    EXPECT_EQ(e.destino, TrabajoInforme::Ventana);
    ASSERT_EQ(e.peticion.formulas.size(), 6);
    EXPECT_EQ(e.peticion.formulas[0],
              informes::formulaTexto("cabecera", c.app().TextoMensaje(832) + "  " +
                                                     c.app().TextoMensaje(88) + " [cien]"));
    EXPECT_EQ(e.peticion.formulas[1], informes::formulaTexto("centro", k.centro));

    // The last preview is saved as PDF and its text read back. The checks cover the heading, the
    // centre, the column name, and the three marked titles in list order; the unmarked "El sol"
    // must be absent.
    const auto vistas = fcrystal(c.app()).vistas();
    ASSERT_FALSE(vistas.isEmpty());
    prueba::CarpetaTemporal salida;
    const QString pdf = salida.archivo("lRefer.pdf");
    vistas.last()->guardarComo(pdf);
    prueba::capturarPdf(pdf, QString("lRefer_%1").arg(k.idioma));
    const QString texto = prueba::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(k.cabecera)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(k.centro)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(k.columnas)) << texto.toStdString();
    for (const char *t : {"Cien años de soledad", "Cien películas", "Cien poemas"})
      EXPECT_TRUE(texto.contains(t)) << t;
    EXPECT_FALSE(texto.contains("El sol")) << "no está marcado";
    EXPECT_LT(texto.indexOf("Cien años"), texto.indexOf("Cien poemas"));
    // The previews are closed so the next language starts with none.
    for (auto *v : vistas)
      v->close();
  }
}

// A missing template gives exactly one message and no preview, and the search window stays
// enabled.
TEST(BuscaLenta, SinPlantillaDelListadoUnSoloMensaje) {
  Catalogo c;
  QFile::remove(c.app().ruta("lRefer.rpt"));
  BuscaLenta *b = c.buscarTitulo("cien");
  b->BtnImprimir->click();
  EXPECT_EQ(c.s.cuadros.vistos.size(), 1) << c.s.textosVistos().join('|').toStdString();
  EXPECT_TRUE(fcrystal(c.app()).vistas().isEmpty());
  EXPECT_TRUE(b->isEnabled());
}

} // namespace
