// The consultation window as the user reaches it: the main window's menu,
// the tabs, the search, the row click that opens the card or prints the loan
// history, and the closing.
#include "main/sesion_prueba.h"
#include "search/Consultas.h"
#include "search/VerFicha.h"
#include "support/informes_grabados.h"
#include "support/rejilla_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A session with four documents that differ in author, TIPO and NUCO, plus member 7. That member
// has document 11 on loan and lent it once before, so a number search for 11 gives a P row and a
// two-row history.
struct Consulta {
  prueba::Sesion s;
  prueba::InformesGrabados informes;

  explicit Consulta(int idioma = 1) : s(opciones(idioma)) {
    auto &c = s.app().conexion();
    const QList<QVariantList> libros = {
        {10, "Cien años de soledad", "García Márquez, Gabriel", 0, "82-31"},
        {11, "Cien poemas", "Neruda, Pablo", 0, "82-1"},
        {12, "Cien películas", "Varios", 10, "791"},
        {13, "El sol", "GARCIA LORCA, Federico", 20, "78"},
    };
    for (const QVariantList &l : libros)
      c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO, TIPO, NUCO) VALUES (?, ?, ?, ?, ?)", l);
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (7, 'Ana', 'Ruiz Puig')");
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) "
              "VALUES (7, 11, '2024-03-01', '2024-03-15', '1 ESO')");
    c.Execute("INSERT INTO ARCHPRES (NUSO, NULI, FEPE, FEDE) "
              "VALUES (7, 11, '2023-10-01', '2023-10-12')");
    s.t.copiarDelPrograma("HisLibro.rpt");
    s.t.copiarDelPrograma("ltitulo.rpt");
  }
  // Windows closed here are removed with deleteLater, so deferred deletes are flushed before the
  // session itself goes away.
  ~Consulta() {
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static prueba::OpcionesSesion opciones(int idioma) {
    prueba::OpcionesSesion o;
    o.app.idioma = idioma;
    o.app.demo = false;
    return o;
  }
  Aplicacion &app() { return s.app(); }
  // This returns null both when no consultation is open and when the window registered under that
  // name is not a Consultas.
  Consultas *ventana() { return qobject_cast<Consultas *>(app().ventanas().abierta("Consultas")); }
  VerFicha *ficha() { return qobject_cast<VerFicha *>(app().ventanas().abierta("VerFicha")); }
  // mGestión item 0 for a consultation; mEstad item 8 for a loan history.
  Consultas *abrir(bool historia = false) {
    if (historia)
      s.p->item("mEstad", 8)->trigger();
    else
      s.p->item("mGestión", 0)->trigger();
    return ventana();
  }
  // Tabs are numbered from 1 here, while the tab strip counts from 0; for example, pestana 5
  // (Número de Registro) selects index 4. An open window is reused, so the menu is triggered only
  // once.
  Consultas *buscar(int pestana, const QString &criterio, bool historia = false) {
    Consultas *k = ventana() ? ventana() : abrir(historia);
    k->TabStrip1->setCurrentIndex(pestana - 1);
    k->Text1->setText(criterio);
    k->BtnAceptar->click();
    return k;
  }
  static QStringList filas(const QTableWidget *f) { return prueba::filasRejilla(f); }
  // A search marks each hit with CONS = -1, so this count is the number of marked hits in the
  // database.
  int marcas() {
    return app().conexion().escalar("SELECT count(*) FROM LIBROS WHERE CONS = -1").toInt();
  }
};

// The window opens on index 4, the registration number tab. It disables the main window and sets
// OrigenFicha while open. Escape closes it, but the pointer becomes null only after deferred
// deletes run.
TEST(Consultas, ElMenuLaAbreEnElNumeroDeRegistroYEscLaCierra) {
  Consulta c;
  Consultas *k = c.abrir();
  ASSERT_NE(k, nullptr) << "mGestión(0) no abrió la ventana registrada";
  EXPECT_TRUE(k->isVisible());
  EXPECT_EQ(k->windowTitle(), " Consultar Ficheros ");
  EXPECT_FALSE(c.s.p->isEnabled());
  EXPECT_EQ(c.app().estado.OrigenFicha, OrigenFicha::Consultas);
  EXPECT_EQ(k->TabStrip1->currentIndex(), 4);
  EXPECT_EQ(k->LOpcion->text(), "Número de Registro");
  EXPECT_EQ(k->focusWidget(), k->Text1);
  EXPECT_TRUE(k->BtnAceptar->isVisible());
  for (QWidget *w : std::initializer_list<QWidget *>{k->BtnNuevaBusca, k->BtnImprimir, k->Label1,
                                                     k->Combo2, k->Combo6, k->Combo7})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_FALSE(k->Flex->isEnabled());
  QTest::keyClick(k, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(c.ventana(), nullptr);
  EXPECT_TRUE(c.s.p->isEnabled());
}

struct CasoPestana {
  int idioma, pestana;
  const char *contexto;
};

// Tabs 6 to 9 write their name into TituloFicha as soon as they are selected. Each language gets
// its own session, so a label cannot leak from the case before.
TEST(Consultas, LasPestanasSeisANueveSeNombranEnElIdiomaDelUsuario) {
  const CasoPestana casos[] = {
      {1, 6, "Referencias"}, {1, 7, "Tipo de documento"}, {1, 8, "Adaptaciones"}, {1, 9, "Público"},
      {2, 6, "Referències"}, {2, 7, "Tipus de document"}, {2, 8, "Adaptacions"},  {2, 9, "Públic"},
      {3, 8, "Adaptacións"},
  };
  for (const CasoPestana &k : casos) {
    SCOPED_TRACE(k.contexto);
    Consulta c(k.idioma);
    Consultas *v = c.abrir();
    v->TabStrip1->setCurrentIndex(k.pestana - 1);
    EXPECT_EQ(c.app().estado.TituloFicha, k.contexto);
  }
}

// The grid's rows as "P|number".
QStringList marcasYNumeros(const QTableWidget *f) {
  QStringList l;
  for (int r = 0; r < f->rowCount(); ++r)
    l << f->item(r, 0)->text() + "|" + f->item(r, 4)->text();
  return l;
}

// "garcia" matches both "García Márquez" and "GARCIA LORCA", so case and accent are ignored. It
// gives two rows and two marks. A search locks the tabs and the criterion until BtnNuevaBusca, and
// only the number tab opens a card at once.
TEST(Consultas, UnAutorListaSusVariantesYQuedaBloqueadaHastaOtro) {
  Consulta c;
  Consultas *k = c.buscar(1, "garcia");
  EXPECT_EQ(marcasYNumeros(k->Flex), (QStringList{"|13", "|10"}));
  EXPECT_EQ(k->Flex->item(1, 1)->text(), "L");
  EXPECT_EQ(k->Flex->item(1, 2)->text(), "Cien años de soledad");
  EXPECT_EQ(c.app().estado.FilasResultado, 2);
  EXPECT_EQ(c.marcas(), 2);
  EXPECT_TRUE(k->Flex->isEnabled());
  EXPECT_TRUE(k->BtnNuevaBusca->isVisible());
  EXPECT_FALSE(k->BtnAceptar->isVisible());
  EXPECT_FALSE(k->TabStrip1->isEnabled());
  EXPECT_FALSE(k->Text1->isEnabled());
  EXPECT_TRUE(k->BtnImprimir->isVisible());
  EXPECT_EQ(c.ficha(), nullptr) << "only the number tab opens the card at once";

  // The hit list, by author then title.
  k->BtnImprimir->click();
  ASSERT_FALSE(c.informes.vacio());
  EXPECT_EQ(prueba::InformesGrabados::plantilla(c.informes.ultima()), "ltitulo.rpt");
  EXPECT_EQ(c.informes.ultima().peticion.orden.value(0), "+{LIBROS.AUTO}");
  EXPECT_TRUE(c.informes.ultima().peticion.formulas.value(0).contains("Autor: garcia"));

  // A new search returns to index 4, empties and disables the grid, and brings back Accept.
  k->BtnNuevaBusca->click();
  EXPECT_EQ(k->TabStrip1->currentIndex(), 4);
  EXPECT_TRUE(k->TabStrip1->isEnabled());
  EXPECT_TRUE(k->Text1->isEnabled());
  EXPECT_EQ(k->Flex->rowCount(), 0);
  EXPECT_FALSE(k->Flex->isEnabled());
  EXPECT_TRUE(k->BtnAceptar->isVisible());

  // Nothing found: 410, the previous marks gone, still locked until "&Otro".
  c.buscar(2, "zzz");
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  EXPECT_EQ(c.s.cuadros.vistos[0].texto, "No hay documentos");
  EXPECT_EQ(c.s.cuadros.vistos[0].titulo, " Consultar Ficheros ");
  EXPECT_EQ(c.marcas(), 0);
  EXPECT_FALSE(k->Flex->isEnabled());
  EXPECT_FALSE(k->BtnImprimir->isVisible());
  EXPECT_TRUE(k->BtnNuevaBusca->isVisible());
}

// The three marks left by "cien" must survive an Accept on tabs 6 and 9 while nothing is chosen
// there. The prompt is shown in a box and Accept stays visible, so no search ran.
TEST(Consultas, UnaPestanaDeEleccionSinEleccionDa258YGuardaLasMarcas) {
  Consulta c;
  Consultas *k = c.buscar(2, "cien");
  ASSERT_EQ(c.marcas(), 3);
  k->BtnNuevaBusca->click();
  for (int pestana : {6, 9}) {
    SCOPED_TRACE(pestana);
    c.s.cuadros.vistos.clear();
    k->TabStrip1->setCurrentIndex(pestana - 1);
    EXPECT_TRUE(k->Combo1[0]->isVisible());
    EXPECT_EQ(k->Combo1[0]->currentText(), "Escoja la opción");
    EXPECT_EQ(k->Text1->text(), "") << "the program's own selection writes no code";
    k->BtnAceptar->click();
    ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
    EXPECT_EQ(c.s.cuadros.vistos[0].texto, "Escoja la opción");
    EXPECT_EQ(c.marcas(), 3);
    EXPECT_TRUE(k->BtnAceptar->isVisible());
  }
}

// Document 11 is on loan, so its single row carries P. The card opens at once and disables the
// list. Closing it enables the list again only after deferred deletes.
TEST(Consultas, ElNumeroDeRegistroAbreLaFichaFueraDelHistorico) {
  Consulta c;
  Consultas *k = c.buscar(5, "11");
  EXPECT_EQ(marcasYNumeros(k->Flex), QStringList{"P|11"});
  ASSERT_NE(c.ficha(), nullptr) << "a number search opens its card at once";
  EXPECT_EQ(c.app().estado.DocumentoActual, 11);
  EXPECT_FALSE(k->isEnabled()) << "the card disables the list while it is open";
  c.ficha()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(k->isEnabled());

  // A row click opens the card of that row, "P" or not.
  k->BtnNuevaBusca->click();
  c.buscar(2, "cien");
  ASSERT_EQ(c.ficha(), nullptr);
  ASSERT_EQ(k->Flex->rowCount(), 3);
  const QRect celda = k->Flex->visualItemRect(k->Flex->item(0, 2));
  QTest::mouseClick(k->Flex->viewport(), Qt::LeftButton, {}, celda.center());
  ASSERT_NE(c.ficha(), nullptr);
  EXPECT_EQ(c.app().estado.DocumentoActual, k->Flex->item(0, 4)->text().toLongLong());
}

// The history mode shows the order combo and neither opens a card nor offers the print button.
// Clicking a row fills ESTPREST with document 11's two loans, the current one and the archived
// one. Combo2 index 1 turns into the member number sort.
TEST(Consultas, EnElHistoricoUnClicImprimeLaHistoriaOAvisaDe60) {
  Consulta c;
  Consultas *k = c.abrir(true);
  ASSERT_NE(k, nullptr) << "mEstad(8) no abrió la ventana registrada";
  EXPECT_TRUE(k->Label1->isVisible());
  EXPECT_EQ(k->Combo2->currentText(), "Socio");
  EXPECT_EQ(k->Combo2->itemText(2), "Fecha de devolución");
  c.buscar(5, "11");
  EXPECT_EQ(c.ficha(), nullptr) << "no card in the history mode";
  EXPECT_FALSE(k->BtnImprimir->isVisible());
  ASSERT_EQ(k->Flex->rowCount(), 1);
  k->Combo2->setCurrentIndex(1);
  k->Flex->setCurrentCell(0, 0);
  k->Flex_Click();
  ASSERT_FALSE(c.informes.vacio());
  EXPECT_EQ(prueba::InformesGrabados::plantilla(c.informes.ultima()), "HisLibro.rpt");
  EXPECT_EQ(c.informes.ultima().peticion.orden, QStringList{"+{ESTPREST.NUSO}"});
  EXPECT_EQ(c.app().conexion().escalar("SELECT count(*) FROM ESTPREST").toInt(), 2);

  // Document 12 was never lent, so the click prints nothing, shows one message and leaves ESTPREST
  // empty.
  c.informes.limpiar();
  k->BtnNuevaBusca->click();
  c.buscar(5, "12");
  k->Flex->setCurrentCell(0, 0);
  k->Flex_Click();
  EXPECT_TRUE(c.informes.vacio());
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  EXPECT_EQ(c.s.cuadros.vistos[0].texto, "No se ha prestado ese documento");
  EXPECT_EQ(c.app().conexion().escalar("SELECT count(*) FROM ESTPREST").toInt(), 0);
}

TEST(Consultas, ElHistoricoEnCatalanNombraLaFechaDeDevolucion) {
  Consulta c(2);
  Consultas *k = c.abrir(true);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Combo2->itemText(2), "Data de devolució");
}

// Index 6 is the document type tab. Text1 holds the code built from the support and subtype
// combos: support 2 with subtype 1 gives "21". Support 1 hides the subtype and gives "10", which
// matches only document 12.
TEST(Consultas, ElTipoDeDocumentoSeEscribeConSoporteYSubtipo) {
  Consulta c;
  Consultas *k = c.abrir();
  k->TabStrip1->setCurrentIndex(6);
  EXPECT_TRUE(k->Combo6->isVisible());
  EXPECT_EQ(k->Combo7->currentText(), "Literatura");
  EXPECT_EQ(k->Text1->text(), "0");
  k->Combo6->setCurrentIndex(2);
  k->Combo7->setCurrentIndex(1);
  EXPECT_EQ(k->Text1->text(), "21");
  k->Combo6->setCurrentIndex(1);
  EXPECT_FALSE(k->Combo7->isVisible());
  EXPECT_EQ(k->Text1->text(), "10");
  k->BtnAceptar->click();
  EXPECT_EQ(marcasYNumeros(k->Flex), QStringList{"|12"});
}

// ADAP is matched whatever its case, so 's' and 'S' both list. Selecting the adaptations tab with
// the mouse runs its search at once. Its print header is the bare label, without a colon.
TEST(Consultas, LaBarraLaAbreYLasAdaptadasSeListanAlElegirLaPestana) {
  Consulta c;
  c.app().conexion().Execute("UPDATE LIBROS SET ADAP = 's' WHERE NULI = 12");
  c.app().conexion().Execute("UPDATE LIBROS SET ADAP = 'S' WHERE NULI = 13");
  c.s.p->boton("Consulta")->trigger();
  Consultas *k = c.ventana();
  ASSERT_NE(k, nullptr) << "the toolbar's Consulta did not open the registered window";
  k->TabStrip1->setCurrentIndex(7);
  EXPECT_EQ(marcasYNumeros(k->Flex), (QStringList{"|12", "|13"}));
  EXPECT_TRUE(k->BtnNuevaBusca->isVisible());
  EXPECT_EQ(c.app().estado.TituloFicha, "Adaptaciones");
  k->BtnImprimir->click();
  ASSERT_FALSE(c.informes.vacio());
  EXPECT_TRUE(c.informes.ultima().peticion.formulas.value(0).contains("Obras adaptadas"));
  EXPECT_FALSE(c.informes.ultima().peticion.formulas.value(0).contains("Obras adaptadas:"));
}

// Moving along the tabs with the arrow keys ran the adaptations' search as
// that tab was passed, which locked the tabs: the last tab could not be
// reached, and each step sent the focus to the criterion. A tab passed over
// is shown; Enter (or a click) chooses it.
TEST(Consultas, LasPestanasSeRecorrenConLasFlechasYEnterElige) {
  // Only document 13 is adapted here, so the search run by Enter on tab 8 gives exactly one row.
  Consulta c;
  c.app().conexion().Execute("UPDATE LIBROS SET ADAP = 'S' WHERE NULI = 13");
  Consultas *k = c.abrir();
  ASSERT_NE(k, nullptr);
  QApplication::setActiveWindow(k);
  k->TabStrip1->setFocus();
  ASSERT_TRUE(k->TabStrip1->hasFocus());
  // Starting on index 4, each Right moves one tab. Passing tab 8 must neither search nor lock the
  // tabs, and focus stays on the strip.
  for (int pestana = 6; pestana <= 9; ++pestana) {
    SCOPED_TRACE(pestana);
    QTest::keyClick(k->TabStrip1, Qt::Key_Right);
    EXPECT_EQ(int(k->pestana()), pestana);
    EXPECT_TRUE(k->TabStrip1->hasFocus());
    EXPECT_TRUE(k->TabStrip1->isEnabled());
    EXPECT_EQ(k->Flex->rowCount(), 0);
    EXPECT_FALSE(k->BtnNuevaBusca->isVisible());
  }
  // Back to the adaptations tab, then Enter: its search runs.
  QTest::keyClick(k->TabStrip1, Qt::Key_Left);
  ASSERT_EQ(k->pestana(), consulta::Pestana::Adaptadas);
  QTest::keyClick(k->TabStrip1, Qt::Key_Return);
  EXPECT_EQ(marcasYNumeros(k->Flex), (QStringList{"|13"}));
  EXPECT_TRUE(k->BtnNuevaBusca->isVisible());

  // Enter on another tab takes the focus to its criterion.
  k->BtnNuevaBusca->click();
  k->TabStrip1->setFocus();
  // After a new search the strip is back on index 4, so two Lefts reach index 2, the subjects tab.
  // Enter there moves focus to its combo without showing any box.
  QTest::keyClick(k->TabStrip1, Qt::Key_Left);
  QTest::keyClick(k->TabStrip1, Qt::Key_Left);
  ASSERT_EQ(k->pestana(), consulta::Pestana::Materia);
  EXPECT_TRUE(k->TabStrip1->hasFocus());
  QTest::keyClick(k->TabStrip1, Qt::Key_Return);
  EXPECT_TRUE(k->Combo1[0]->hasFocus());
  EXPECT_TRUE(c.s.cuadros.vistos.isEmpty()) << c.s.cuadros.ultimoTexto().toStdString();
}

// The CDU table is replaced with two subjects. Choosing Literatura writes 82, and leaving the tab
// clears it. Enter on the combo searches the class 82 exactly, so document 10's 82-31 is not found
// and a single message is shown.
TEST(Consultas, ElegirUnaMateriaEscribeSuClaseYCambiarDePestanaLaBorra) {
  Consulta c;
  auto &db = c.app().conexion();
  db.Execute("DELETE FROM CDU");
  db.Execute("INSERT INTO CDU (NUCO, MATE) VALUES ('82', 'Literatura'), ('78', 'Música')");
  Consultas *k = c.abrir();
  k->TabStrip1->setCurrentIndex(2);
  ASSERT_EQ(k->Combo1[0]->count(), 2);
  EXPECT_EQ(k->Text1->text(), "");
  const int literatura = k->Combo1[0]->findText("Literatura");
  k->Combo1[0]->setCurrentIndex(literatura);
  EXPECT_EQ(k->Text1->text(), "82");
  k->TabStrip1->setCurrentIndex(3);
  EXPECT_EQ(k->Text1->text(), "");
  k->TabStrip1->setCurrentIndex(2);
  k->Combo1[0]->setCurrentIndex(literatura);
  QTest::keyClick(k->Combo1[0], Qt::Key_Return);
  EXPECT_EQ(c.app().estado.FilasResultado, 0) << "the class is 82 exactly, not 82-31";
  EXPECT_EQ(c.s.textosVistos(), QStringList{"No hay documentos"});
}

// With no references the references tab kept the subjects tab's list, and a
// class number was searched as a reference number.
TEST(Consultas, SinReferenciasLaPestanaNoHeredaLaListaDeMaterias) {
  Consulta c;
  auto &db = c.app().conexion();
  db.Execute("DELETE FROM REFERENC");
  db.Execute("DELETE FROM CDU");
  db.Execute("INSERT INTO CDU (NUCO, MATE) VALUES ('82', 'Literatura'), ('78', 'Música')");
  Consultas *k = c.abrir();
  k->TabStrip1->setCurrentIndex(2);
  ASSERT_NE(k->Combo1[0]->findText("Literatura"), -1);
  k->TabStrip1->setCurrentIndex(5);
  EXPECT_EQ(k->Combo1[0]->findText("Literatura"), -1);
  EXPECT_EQ(k->Combo1[1]->findText("82"), -1);
  EXPECT_EQ(k->Combo1[1]->count(), 0);
  EXPECT_EQ(k->Text1->text(), "");
}

// A list with a document on loan, in each language, for looking at.
TEST(Consultas, Capturas) {
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  for (int idioma : {1, 2, 3}) {
    Consulta c(idioma);
    Consultas *k = c.buscar(2, "cien");
    ASSERT_EQ(k->Flex->rowCount(), 3);
    EXPECT_EQ(k->Flex->findItems("P", Qt::MatchExactly).size(), 1);
    const QString nombre =
        QStringLiteral("Consultas_lista_%1.png").arg(QStringList{"es", "ca", "gl"}[idioma - 1]);
    EXPECT_TRUE(k->grab().save(QStringLiteral(NORVI_CAPTURAS "/") + nombre));
  }
}

} // namespace
