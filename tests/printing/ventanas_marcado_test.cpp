// The marking, card, spine-label and barcode-label windows as the main window
// opens them, through the program's own registration: what they show at
// opening, the printer and template choices, and what their buttons do.
#include "catalogo_marcas.h"
#include "main/sesion_prueba.h"
#include "printing/MLAutor.h"
#include "printing/ModFicha.h"
#include "printing/Tejuelos.h"
#include "support/casa_temporal.h"
#include "support/escribir.h"
#include "support/informes_grabados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Lista = QList<qint64>;

// A session with the given printer names and the marks catalogue in its database. grabados records
// each report run instead of printing it, and the temporary folder stands in for the program's
// folder.
struct Mesa : prueba::Sesion {
  prueba::CasaTemporal casa;
  prueba::InformesGrabados grabados;

  // By default one printer. Tests that pass two names get the printer-choice button in the card
  // and spine windows.
  explicit Mesa(QStringList impresoras = {QStringLiteral("Impresora")})
      : prueba::Sesion(opciones(impresoras)) {
    prueba::catalogoMarcas(app().conexion());
    // The template files these windows print with are copied into the session's folder.
    for (const char *p : {"Fichados.rpt", "autori.rpt", "tituloi.rpt", "materiai.rpt", "auto2i.rpt",
                          "Tj65.rpt", "Brc24.rpt"})
      t.copiarDelPrograma(p);
  }
  // Open windows close first; then each preview that fcrystal(app()) holds is deleted.
  ~Mesa() {
    cerrarVentanas();
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }
  static prueba::OpcionesSesion opciones(const QStringList &impresoras) {
    prueba::OpcionesSesion o;
    o.impresoras = impresoras;
    return o;
  }
  QString msg(int n) { return app().TextoMensaje(n); }
  // Clears every mark, then sets FICH to -1 on each number given. -1 is the value marcados() reads
  // back as marked.
  void marcar(const QList<qint64> &nulis) {
    db::Conexion &c = app().conexion();
    c.Execute("UPDATE LIBROS SET FICH = 0");
    for (qint64 n : nulis)
      c.Execute("UPDATE LIBROS SET FICH = -1 WHERE NULI = ?", {n});
  }
  // The marked numbers in ascending order, for comparing with expected lists.
  Lista marcados() {
    Lista l;
    for (db::Consulta q =
             app().conexion().consulta("SELECT NULI FROM LIBROS WHERE FICH = -1 ORDER BY NULI");
         !q.Eof(); q.MoveNext())
      l << q.campo(0).toLongLong();
    return l;
  }
  // The window the menu item opened, as the registry holds it.
  template <typename T> T *abrir(const char *arreglo, int indice, const char *nombre) {
    return prueba::abrirPorMenu<T>(*this, arreglo, indice, nombre);
  }
  // The three template names as written to Imprimir.rpt: spine labels, the InformeCarnets setting,
  // then barcodes. It is read as Latin-1 and trimmed; a missing file reads as empty.
  QString imprimir() {
    QFile f(QDir(t.carpeta()).filePath("Imprimir.rpt"));
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll()).trimmed();
  }
};

// Visible relative to its own window, so a hidden child counts as hidden whatever the window's own
// state.
bool visible(QWidget *w) {
  return w->isVisibleTo(w->window());
}

// A point near the left edge falls on the indicator of a check box or radio button, which a click
// at the centre of a wide one can miss.
void pulsar(QAbstractButton *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

} // namespace

// Each print-menu entry, and the Fichas toolbar button, must open the program's registered window
// with the title of its message. The main window stays disabled until that window closes.
TEST(VentanasMarcado, CadaMenuAbreLaVentanaRegistrada) {
  Mesa s;
  // Both label templates are set so that their windows open without a file chooser, and no box is
  // shown.
  s.app().ajustes.InformeTejuelos = "Tj65.rpt";
  s.app().ajustes.InformeCodigos = "Brc24.rpt";
  struct Caso {
    const char *arreglo; // null: the toolbar button "Fichas"
    int indice;
    const char *ventana;
    int titulo;
  } casos[] = {
      {"mImpr", 0, "MLAutor", 253},  {"mImpr", 1, "ModFicha", 263}, {nullptr, 0, "ModFicha", 263},
      {"mImpr", 2, "Tejuelos", 330}, {"mImpr", 4, "Barcodes", 839},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.arreglo ? std::string(c.arreglo) + std::to_string(c.indice) : "Fichas");
    // Each case starts with no window open and no boxes recorded.
    s.cerrarVentanas();
    s.cuadros.vistos.clear();
    if (c.arreglo)
      s.p->item(c.arreglo, c.indice)->trigger();
    else
      s.p->boton("Fichas")->trigger();
    QWidget *w = s.app().ventanas().abierta(c.ventana);
    ASSERT_TRUE(w) << c.ventana << " no está registrada";
    // The program's own window, not a stand-in.
    EXPECT_STREQ(w->metaObject()->className(), c.ventana);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), s.msg(c.titulo));
    EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.textosVistos().join(" | ").toStdString();
    EXPECT_FALSE(s.p->isEnabled()) << "the main window waits";
    w->close();
    EXPECT_TRUE(s.p->isEnabled());
  }
}

// --- MLAutor ---------------------------------------------------------------

TEST(VentanaMLAutor, VerYSuOrdenSoloMientrasHayMarcados) {
  // Nothing is marked: the preview button, its label and the order list stay hidden, and Marcar is
  // the chosen action.
  Mesa s;
  s.marcar({});
  auto *w = s.abrir<MLAutor>("mImpr", 0, "MLAutor");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Label1->text(), "Autor: empezar con ");
  EXPECT_EQ(w->Label2->text(), "Autor: terminar con ");
  // The counts are 11 types, as listed by textoTipo, 15 fields with the language field at index
  // 14, and 16 sort orders, as ordenMarcados offers.
  EXPECT_EQ(w->Combo1->count(), 11);
  EXPECT_EQ(w->Combo2->count(), 15);
  EXPECT_EQ(w->Combo4->count(), 16);
  EXPECT_TRUE(w->OpMarcar->isChecked());
  EXPECT_FALSE(w->ChTodos->isChecked());
  for (QWidget *c : {(QWidget *)w->BtnVer, (QWidget *)w->Label4, (QWidget *)w->Combo4})
    EXPECT_FALSE(visible(c)) << c->objectName().toStdString();
  EXPECT_TRUE(w->BtnAceptar->isDefault());

  // Entering a box selects what it holds.
  w->Text1->setText("Baroja");
  // Focus leaves and comes back; the short wait lets the focus-in handler select the text.
  w->Text2->setFocus();
  w->Text1->setFocus();
  QTest::qWait(10);
  EXPECT_EQ(w->Text1->selectedText(), "Baroja");
  w->Text1->clear();

  // A range marks: the preview and its order show; the option stays.
  prueba::teclear(w->Text1, "a");
  prueba::teclear(w->Text2, "c");
  // Return triggers the default Aceptar. From "a" to "c" marks 1, 2, 3, 5 and 8, as the same range
  // does in the marking tests.
  QTest::keyClick(w->Text2, Qt::Key_Return);
  EXPECT_EQ(s.marcados(), (Lista{1, 2, 3, 5, 8}));
  for (QWidget *c : {(QWidget *)w->BtnVer, (QWidget *)w->Label4, (QWidget *)w->Combo4})
    EXPECT_TRUE(visible(c)) << c->objectName().toStdString();
  EXPECT_TRUE(w->OpMarcar->isChecked());

  // The whole catalogue: the boxes give way; unmarking everything hides
  // the preview again.
  pulsar(w->ChTodos);
  EXPECT_FALSE(w->Text1->isEnabled());
  EXPECT_FALSE(w->Text2->isEnabled());
  pulsar(w->OpDesmarcar);
  pulsar(w->BtnAceptar);
  EXPECT_EQ(s.marcados(), Lista{});
  EXPECT_FALSE(visible(w->BtnVer));
  EXPECT_FALSE(visible(w->Combo4));
  EXPECT_TRUE(w->OpDesmarcar->isChecked());
  pulsar(w->ChTodos);
  EXPECT_TRUE(w->Text1->isEnabled());

  // Esc does nothing; Cerrar closes.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  pulsar(w->BtnCancelar);
  // The window is deleted only when posted deletions run; after that the registry no longer lists
  // it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.app().ventanas().abierta("MLAutor"));
  EXPECT_TRUE(s.p->isEnabled());
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.textosVistos().join(" | ").toStdString();
}

TEST(VentanaMLAutor, ConMarcadosSeAbreParaDesmarcarYVerOrdena) {
  Mesa s;
  s.marcar({2, 25});
  auto *w = s.abrir<MLAutor>("mImpr", 0, "MLAutor");
  ASSERT_TRUE(w);
  // Opens on Desmarcar because there are marks. Order 1 is the title field, so the preview runs
  // Fichados.rpt sorted by TITU and stores that order in the app state.
  EXPECT_TRUE(w->OpDesmarcar->isChecked());
  ASSERT_TRUE(visible(w->BtnVer));
  w->Combo4->setCurrentIndex(1);
  pulsar(w->BtnVer);
  EXPECT_EQ(s.app().estado.OrdenMarcados, "+{LIBROS.TITU}");
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "Fichados.rpt");
  EXPECT_EQ(s.grabados.ultima().peticion.orden.value(0), "+{LIBROS.TITU}");
  EXPECT_TRUE(w->isVisible()) << "the window stays open after the preview";
  // A type restricts the marking of the whole catalogue.
  pulsar(w->ChTodos);
  pulsar(w->OpMarcar);
  w->Combo1->setCurrentIndex(4); // Cine
  pulsar(w->BtnAceptar);
  EXPECT_EQ(s.marcados(), Lista{3});
}

TEST(VentanaMLAutor, ElIdiomaSeEligeDeLaListaDeIdiomas) {
  Mesa s;
  s.marcar({});
  auto *w = s.abrir<MLAutor>("mImpr", 0, "MLAutor");
  ASSERT_TRUE(w);
  w->Combo2->setFocus();
  // End moves to index 14, the language field. Label1 switches to message 141, and the names list
  // takes Text1's place. Text2, Label2 and the codes list stay hidden.
  QTest::keyClick(w->Combo2, Qt::Key_End);
  ASSERT_EQ(w->Combo2->currentIndex(), 14);
  EXPECT_EQ(w->Label1->text(), s.msg(141));
  EXPECT_TRUE(visible(w->Combo3));
  EXPECT_EQ(w->Combo3->geometry(), w->Text1->geometry());
  for (QWidget *c :
       {(QWidget *)w->Text1, (QWidget *)w->Text2, (QWidget *)w->Label2, (QWidget *)w->Combo5})
    EXPECT_FALSE(visible(c)) << c->objectName().toStdString();
  // By name, each with its code; chosen again, the list is not doubled.
  QTest::keyClick(w->Combo2, Qt::Key_End);
  ASSERT_EQ(w->Combo3->count(), 3);
  EXPECT_EQ(w->Combo3->itemText(2), "Gallego");
  // Combo5 holds the codes in the same order as the names in Combo3, so Gallego gives 503, which
  // marks 5 and 25.
  EXPECT_EQ(w->Combo5->itemText(2), "503");
  w->Combo3->setCurrentIndex(2);
  pulsar(w->BtnAceptar);
  EXPECT_EQ(s.marcados(), (Lista{5, 25}));
  // Back to a text field: the boxes return.
  QTest::keyClick(w->Combo2, Qt::Key_Home);
  EXPECT_TRUE(visible(w->Text1));
  EXPECT_FALSE(visible(w->Combo3));
}

TEST(VentanaMLAutor, SinIdiomasLaListaQuedaVaciaYNoSeMarcaNada) {
  Mesa s;
  s.marcar({});
  s.app().conexion().Execute("DELETE FROM IDIOMAS");
  auto *w = s.abrir<MLAutor>("mImpr", 0, "MLAutor");
  ASSERT_TRUE(w);
  w->Combo2->setCurrentIndex(14);
  // The handler is called directly after setting the index, which fills the language list. With
  // IDIOMAS empty it stays empty, and Aceptar marks nothing and shows no box.
  w->Combo2_Click();
  EXPECT_EQ(w->Combo3->count(), 0);
  pulsar(w->BtnAceptar);
  EXPECT_EQ(s.marcados(), Lista{});
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.textosVistos().join(" | ").toStdString();
}

// --- ModFicha --------------------------------------------------------------

TEST(VentanaModFicha, ConDosImpresorasLaElegidaEsLaDelBotonYLaDelPrograma) {
  // With two printers the frame and button show, labelled with the first printer. The preset
  // answer makes the chooser return Segunda; that name becomes the button text and the
  // program-wide printer.
  Mesa s({"Primera", "Segunda"});
  auto *w = s.abrir<ModFicha>("mImpr", 1, "ModFicha");
  ASSERT_TRUE(w);
  EXPECT_TRUE(visible(w->Frame2));
  EXPECT_TRUE(visible(w->Command1));
  EXPECT_EQ(w->Command1->text(), "Primera");
  s.cuadros.responder(ui::Respuesta::Aceptar, "Segunda");
  pulsar(w->Command1);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_TRUE(s.cuadros.vistos[0].eligeImpresora);
  EXPECT_EQ(w->Command1->text(), "Segunda");
  EXPECT_EQ(ui::impresoraElegida(), "Segunda");
  // A cancel changes nothing.
  pulsar(w->Command1);
  EXPECT_EQ(w->Command1->text(), "Segunda");
  // The cards go to the printer chosen.
  s.marcar({2});
  // With a document marked and author cards ticked, Aceptar sends one run to the printer and
  // closes the window.
  pulsar(w->ChAutores);
  pulsar(w->BtnAceptar);
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  EXPECT_EQ(s.grabados.ultima().destino, TrabajoInforme::Impresora);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.app().ventanas().abierta("ModFicha")) << "Aceptar closes it";
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(VentanaModFicha, ConUnaImpresoraNoHayCambio) {
  Mesa s;
  auto *w = s.abrir<ModFicha>("mImpr", 1, "ModFicha");
  ASSERT_TRUE(w);
  // With one printer, the choice is hidden and every option starts unticked.
  EXPECT_FALSE(visible(w->Frame2));
  EXPECT_FALSE(visible(w->Command1));
  for (QCheckBox *c :
       {w->ChAutores, w->ChTitulos, w->ChMaterias, w->ChAutor2, w->ChDesmarcar, w->Check1})
    EXPECT_FALSE(c->isChecked());
}

TEST(VentanaModFicha, CerrarAbreInfoMarcConLaPrincipalEsperando) {
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "Cerrar");
    Mesa s;
    s.marcar({2, 5});
    auto *w = s.abrir<ModFicha>("mImpr", 1, "ModFicha");
    ASSERT_TRUE(w);
    // Esc and Cerrar act alike. ModFicha closes and InfoMarc opens, with the main window still
    // disabled. Nothing prints and the marks stay as they were.
    if (esc)
      QTest::keyClick(w, Qt::Key_Escape);
    else
      pulsar(w->BtnSalir);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s.app().ventanas().abierta("ModFicha"));
    QWidget *info = s.app().ventanas().abierta("InfoMarc");
    ASSERT_TRUE(info);
    EXPECT_STREQ(info->metaObject()->className(), "InfoMarc");
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(s.p->isEnabled()) << "the main window waits on InfoMarc";
    EXPECT_TRUE(s.grabados.vacio()) << "Cerrar prints nothing";
    EXPECT_EQ(s.marcados(), (Lista{2, 5}));
  }
}

// --- Tejuelos and Barcodes -------------------------------------------------

TEST(VentanaTejuelos, SinPlantillaElSelectorVaPrimeroYCancelarDejaAceptarApagado) {
  // No spine template is set, so opening asks for a file with filter message 5. Nothing is typed,
  // so it ends as a cancel: Aceptar stays disabled, and Imprimir.rpt gets an empty first name
  // beside the other two settings.
  Mesa s;
  s.app().ajustes.InformeCarnets = "CntA.rpt";
  s.app().ajustes.InformeCodigos = "BrcB.rpt";
  auto *w = s.abrir<Tejuelos>("mImpr", 2, "Tejuelos");
  ASSERT_TRUE(w);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_TRUE(s.cuadros.vistos[0].pideArchivo);
  EXPECT_EQ(s.cuadros.vistos[0].filtro, s.msg(5));
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
  EXPECT_EQ(s.imprimir(), "\"\",\"CntA.rpt\",\"BrcB.rpt\"");
  EXPECT_TRUE(w->Option1[0]->isChecked());
  // Chosen in another folder: kept by its name, opened from the program folder.
  s.cuadros.teclear("/otra/carpeta/Tj1.rpt");
  pulsar(w->Command2);
  // Only the file name is kept. The tooltip shows it under the program folder with native
  // separators.
  EXPECT_EQ(s.app().ajustes.InformeTejuelos, "Tj1.rpt");
  EXPECT_TRUE(w->BtnAceptar->isEnabled());
  EXPECT_EQ(w->Command2->toolTip(), QDir::toNativeSeparators(s.t.carpeta() + "/Tj1.rpt"));
  EXPECT_TRUE(w->Command2->text().endsWith("Tj1.rpt"));
  EXPECT_EQ(s.imprimir(), "\"Tj1.rpt\",\"CntA.rpt\",\"BrcB.rpt\"");
  // No such file there: printing opens the chooser again.
  s.marcar({2});
  s.cuadros.vistos.clear();
  // Tj1.rpt was never copied into the folder, so printing opens the chooser again instead of
  // running.
  pulsar(w->BtnAceptar);
  ASSERT_EQ(s.cuadros.vistos.size(), 1) << s.textosVistos().join(" | ").toStdString();
  EXPECT_TRUE(s.cuadros.vistos[0].pideArchivo);
  EXPECT_TRUE(w->BtnAceptar->isEnabled()) << "the cancel keeps the name held";
}

TEST(VentanaTejuelos, UnaPlantillaDeOtraClaseCuentaComoNinguna) {
  for (bool alAbrir : {true, false}) {
    SCOPED_TRACE(alAbrir ? "Imprimir.rpt" : "selector");
    Mesa s;
    if (alAbrir)
      s.app().ajustes.InformeTejuelos = "Fichados.rpt";
    else
      s.cuadros.teclear(QDir(s.t.carpeta()).filePath("Fichados.rpt"));
    auto *w = s.abrir<Tejuelos>("mImpr", 2, "Tejuelos");
    ASSERT_TRUE(w);
    // A name outside the Tj*.rpt pattern shows message 772 and leaves Aceptar disabled. This
    // happens whether the name comes from the settings or from the chooser, so click() does
    // nothing.
    EXPECT_TRUE(s.textosVistos().contains(s.msg(772).arg("Fichados.rpt", "Tj*.rpt")))
        << s.textosVistos().join(" | ").toStdString();
    EXPECT_FALSE(w->BtnAceptar->isEnabled());
    s.marcar({2});
    s.grabados.limpiar();
    w->BtnAceptar->click(); // disabled: nothing
    EXPECT_TRUE(s.grabados.vacio());
  }
}

TEST(VentanaTejuelos, ElOrdenElegidoYDesmarcarApagaAceptar) {
  Mesa s;
  s.app().ajustes.InformeTejuelos = "Tj65.rpt";
  s.marcar({2, 12});
  auto *w = s.abrir<Tejuelos>("mImpr", 2, "Tejuelos");
  ASSERT_TRUE(w);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.textosVistos().join(" | ").toStdString();
  EXPECT_TRUE(w->BtnAceptar->isEnabled());
  EXPECT_TRUE(w->BtnAceptar->isDefault());
  EXPECT_FALSE(visible(w->Command1)) << "one printer";
  // The third order sorts by NUCO, then LETI. Ticking unmark clears the marks after printing and
  // then disables Aceptar. Choosing the template again enables it.
  pulsar(w->Option1[2]);
  EXPECT_EQ(w->OrdenElegido, 2);
  pulsar(w->ChDesmarcar);
  pulsar(w->BtnAceptar);
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  EXPECT_EQ(s.grabados.ultima().peticion.orden, (QStringList{"+{LIBROS.NUCO}", "+{LIBROS.LETI}"}));
  EXPECT_EQ(s.marcados(), Lista{});
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
  EXPECT_TRUE(w->isVisible());
  // Choosing the template again enables it.
  s.cuadros.teclear("Tj65.rpt");
  pulsar(w->Command2);
  EXPECT_TRUE(w->BtnAceptar->isEnabled());
  // Unlike MLAutor, Esc closes this window.
  QTest::keyClick(w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.app().ventanas().abierta("Tejuelos"));
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(VentanaTejuelos, ConDosImpresorasSeEligeLaImpresora) {
  Mesa s({"Primera", "Segunda"});
  s.app().ajustes.InformeTejuelos = "Tj65.rpt";
  auto *w = s.abrir<Tejuelos>("mImpr", 2, "Tejuelos");
  ASSERT_TRUE(w);
  ASSERT_TRUE(visible(w->Command1));
  EXPECT_EQ(w->Command1->text(), "Primera");
  // With two printers the printer button is shown above the template button.
  EXPECT_GT(w->Command2->y(), w->Command1->y()) << "the printer above the template";
  s.cuadros.responder(ui::Respuesta::Aceptar, "Segunda");
  pulsar(w->Command1);
  EXPECT_EQ(w->Command1->text(), "Segunda");
  EXPECT_EQ(ui::impresoraElegida(), "Segunda");
}

TEST(VentanaBarcodes, ElSelectorReescribeSoloElTercerNombre) {
  Mesa s;
  s.app().ajustes.InformeTejuelos = "TjA.rpt";
  s.app().ajustes.InformeCarnets = "CntB.rpt";
  // No barcode template is set, so opening shows the chooser with filter message 2. The typed path
  // rewrites only the third name in Imprimir.rpt.
  s.cuadros.teclear("/otra/Brc24.rpt");
  auto *w = s.abrir<Barcodes>("mImpr", 4, "Barcodes");
  ASSERT_TRUE(w);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].filtro, s.msg(2));
  EXPECT_EQ(s.imprimir(), "\"TjA.rpt\",\"CntB.rpt\",\"Brc24.rpt\"");
  EXPECT_TRUE(w->BtnAceptar->isEnabled());
  EXPECT_EQ(w->Frame1->title(), s.msg(839));
  EXPECT_TRUE(w->findChildren<QRadioButton *>().isEmpty()) << "no order to choose";
  // Nothing marked: said, and nothing runs or is written.
  s.marcar({});
  // With Check1 ticked and nothing marked, Aceptar shows message 220; no report runs and no
  // documents file is written.
  pulsar(w->Check1);
  pulsar(w->BtnAceptar);
  EXPECT_EQ(s.textosVistos().last(), s.msg(220));
  EXPECT_TRUE(s.grabados.vacio());
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
  // Marked: the export, then the labels; unmarked after.
  s.marcar({5, 25});
  pulsar(w->ChDesmarcar);
  pulsar(w->BtnAceptar);
  EXPECT_EQ(s.grabados.ejecuciones().size(), 1u);
  EXPECT_TRUE(QFile::exists(ArchivoDocumentos()));
  EXPECT_EQ(s.marcados(), Lista{});
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
}
