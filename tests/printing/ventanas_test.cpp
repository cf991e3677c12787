// The three printing windows as the main window opens them, through the
// program's own registration: their modes, load values, date boxes and
// picker, Enter and Esc, and what a click of their accept button runs.
#include "main/sesion_prueba.h"
#include "platform/db/consulta.h"
#include "printing/Impres1.h"
#include "printing/LAutor.h"
#include "printing/clmaslee.h"
#include "shared/Calendar2.h"
#include "support/casa_temporal.h"
#include "support/escribir.h"
#include "support/informes_grabados.h"
#include "support/modal_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using prueba::Sesion;

// Shared fixture for every test: it copies each of the eight .rpt templates the windows can run
// through copiarDelPrograma before any window opens, and grabados records each report run so tests
// can count runs and read their requests.
struct Ventanas : Sesion {
  prueba::InformesGrabados grabados;
  Ventanas() {
    for (const char *p : {"registro.rpt", "lautor.rpt", "adquirid.rpt", "Prefec.rpt",
                          "PrefecNC.rpt", "lmleidos.rpt", "smaslee.rpt", "cmlee.rpt"})
      t.copiarDelPrograma(p);
  }
  // Windows are closed before previews are deleted, and every preview the report engine still
  // holds is deleted, so previews made by one test's runs do not reach the next test.
  ~Ventanas() {
    cerrarVentanas();
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }
  // Titles and message boxes are compared against the application's own message text for number n
  // rather than against literal strings.
  QString msg(int n) { return app().TextoMensaje(n); }
  // The window the menu item opened, as the registry holds it.
  template <typename T> T *abrirPorMenu(const char *arreglo, int indice, const char *nombre) {
    // Callers assert on the result, treating null as the window not being registered under that
    // name.
    return prueba::abrirPorMenu<T>(*this, arreglo, indice, nombre);
  }
  // Proposito and Contexto are set before the window is fetched because the window takes its mode
  // from them when it opens. Closing first makes each call open a window in the new mode rather
  // than reuse an old one.
  clmaslee *clmasleeEn(Proposito proposito, Contexto contexto = Contexto::Ninguno) {
    cerrarVentanas();
    app().estado.Proposito = proposito;
    app().estado.Contexto = contexto;
    // Only a window the registry returns is shown; the short wait lets show-time handling finish
    // before tests read the controls.
    auto *w = app().ventanas().ventana<clmaslee>("clmaslee");
    if (w) {
      w->show();
      QTest::qWait(10);
    }
    return w;
  }
  // The texts of every recorded message box, in order; used in assertions and to say which boxes
  // appeared when a window is missing.
  QStringList textosVistos() const {
    QStringList l;
    for (const ui::Cuadro &c : cuadros.vistos)
      l << c.texto;
    return l;
  }
};

// Visibility is checked against the control's own top-level window, so the answer depends on the
// layout and not on whether that window is on screen.
bool visible(QWidget *w) {
  return w->isVisibleTo(w->window());
}

// Picks day `dia` of the month the picker shows.
void elegirDia(QWidget *m, int dia) {
  // ASSERT_TRUE inside a void helper only returns from this helper; the calling test goes on.
  auto *c = qobject_cast<Calendar2 *>(m);
  ASSERT_TRUE(c);
  // A day is found by its label's object name prefix and its text; the first match in findChildren
  // order is clicked.
  for (QLabel *l : c->findChildren<QLabel *>())
    if (l->objectName().startsWith("LabelDay(") && l->text() == QString::number(dia)) {
      QTest::mouseClick(l, Qt::LeftButton);
      return;
    }
  // Without a matching day, a non-fatal failure is recorded and nothing is clicked.
  ADD_FAILURE() << "no day " << dia;
}

} // namespace

// Each menu entry, given as menu array and index, must open its named window in its mode, disable
// the main window, and close on Esc.
TEST(VentanasListados, CadaMenuAbreSuVentanaEnSuModo) {
  Ventanas s;
  struct Caso {
    const char *arreglo;
    int indice;
    const char *ventana;
    Proposito proposito;
    int titulo;
  } casos[] = {
      {"mListados", 1, "clmaslee", Proposito::PrestamosPorFecha, 153},
      {"mListados", 3, "Impres1", Proposito::Ninguno, 175},
      {"mListados", 5, "LAutor", Proposito::Ninguno, 232},
      {"mListados", 7, "clmaslee", Proposito::Incorporaciones, 154},
      {"mEstad", 0, "clmaslee", Proposito::DocumentosMasLeidos, 152},
      {"mEstad", 1, "clmaslee", Proposito::SociosMasLectores, 151},
      {"mEstad", 2, "clmaslee", Proposito::CursosMasLectores, 147},
  };
  for (const Caso &c : casos) {
    // The trace names the entry, for example "mListados3", so a failure shows which menu item it
    // came from.
    SCOPED_TRACE(std::string(c.arreglo) + std::to_string(c.indice));
    QWidget *w = s.abrirPorMenu<QWidget>(c.arreglo, c.indice, c.ventana);
    ASSERT_TRUE(w) << c.ventana
                   << " no está registrada: " << s.textosVistos().join(" | ").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), c.ventana);
    // Title is checked only as a prefix because some windows add to it: LAutor's title is message
    // 232 followed by " autor".
    EXPECT_TRUE(w->windowTitle().startsWith(s.msg(c.titulo))) << w->windowTitle().toStdString();
    // Only entries that open clmaslee carry a Proposito, and for them the menu must have stored it
    // in the application state.
    if (c.proposito != Proposito::Ninguno) {
      EXPECT_EQ(s.app().estado.Proposito, c.proposito);
      EXPECT_NE(qobject_cast<clmaslee *>(w), nullptr);
    }
    EXPECT_FALSE(s.p->isEnabled()) << "the main window waits";
    QTest::keyClick(w, Qt::Key_Escape);
    // Deferred deletions are flushed so a window closed with deleteLater is gone before the
    // registry is asked whether it is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s.app().ventanas().abierta(c.ventana)) << "Esc closes it";
    // The main window must be enabled again, so every case starts from the same state.
    EXPECT_TRUE(s.p->isEnabled());
  }
}

TEST(VentanaImpres1, ValoresAlAbrirEnterImprimeYElOrdenSeGuarda) {
  Ventanas s;
  auto *w = s.abrirPorMenu<Impres1>("mListados", 3, "Impres1");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), s.msg(175));
  // Load values: number range 1 to 99999, Text3 holding "1", no check, first order option.
  EXPECT_EQ(w->Text1->text(), "1");
  EXPECT_EQ(w->Text2->text(), "99999");
  EXPECT_EQ(w->Text3->text(), "1");
  EXPECT_FALSE(w->Check1->isChecked());
  EXPECT_TRUE(w->Option1[0]->isChecked());
  EXPECT_EQ(w->OrdenElegido, 0);
  // The click lands near the left edge, at mid height, rather than at the widget's centre; the
  // chosen order follows the clicked option.
  QTest::mouseClick(w->Option1[2], Qt::LeftButton, {}, QPoint(6, w->Option1[2]->height() / 2));
  EXPECT_EQ(w->OrdenElegido, 2);
  w->Text3->setText("5");
  // Enter in Text1 runs the report and the button runs it again, so two runs are expected, both
  // with the same request.
  QTest::keyClick(w->Text1, Qt::Key_Return);
  QTest::mouseClick(w->Print_Report, Qt::LeftButton);
  ASSERT_EQ(s.grabados.ejecuciones().size(), 2u);
  for (const EjecucionInforme &e : s.grabados.ejecuciones()) {
    // With order 2 the first two sort fields are title then NUCO.
    EXPECT_EQ(e.peticion.orden.mid(0, 2), (QStringList{"+{LIBROS.TITU}", "+{LIBROS.NUCO}"}));
    EXPECT_EQ(e.peticion.formulas.value(9), "xcol8=4");
    // The selection comes from the two range boxes: 1 and 99999 give "in 1 to 99999".
    EXPECT_EQ(e.peticion.seleccion, "{LIBROS.NULI} in 1 to 99999");
  }
  EXPECT_TRUE(w->isVisible()) << "the window stays open after a run";
  EXPECT_EQ(w->Text1->text(), "1");
  // Command1 closes the window, and the main window is enabled again.
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(VentanaLAutor, AlAbrirElCampoAutorYLaListaDeIdiomasUnaVez) {
  Ventanas s;
  auto *w = s.abrirPorMenu<LAutor>("mListados", 5, "LAutor");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), s.msg(232) + " autor");
  EXPECT_EQ(w->Frame1->title(), "Autor");
  EXPECT_EQ(w->Label1->text(), "Autor: empezar con ");
  EXPECT_EQ(w->Label2->text(), "Autor: terminar con ");
  // Field list holds 15 entries and Combo4 holds 16, starting at the first.
  EXPECT_EQ(w->Combo2->count(), 15);
  EXPECT_EQ(w->Combo4->count(), 16);
  EXPECT_EQ(w->Combo4->currentIndex(), 0);
  EXPECT_TRUE(visible(w->Text1));
  EXPECT_FALSE(visible(w->Combo1));
  EXPECT_FALSE(visible(w->Combo3));
  w->Text1->setText("Ma");

  // Rows are counted from the database so the combo counts below can be checked against them; more
  // than one row is required.
  const int idiomas = s.app().conexion().escalar("SELECT count(*) FROM IDIOMAS").toInt();
  ASSERT_GT(idiomas, 1);
  // The language field is chosen twice; the count staying equal to the row count shows the second
  // choice refills the lists instead of adding to them.
  for (int vez = 0; vez < 2; ++vez) {
    w->Combo2->setFocus();
    QTest::keyClick(w->Combo2, Qt::Key_End); // the keyboard chooses the last field
    // End picks index 14, the last field, which swaps the two text boxes and second label for the
    // language combos.
    EXPECT_EQ(w->Combo2->currentIndex(), 14);
    EXPECT_FALSE(visible(w->Text1));
    EXPECT_FALSE(visible(w->Text2));
    EXPECT_FALSE(visible(w->Label2));
    EXPECT_TRUE(visible(w->Combo1));
    EXPECT_EQ(w->Label1->text(), "Idioma");
    EXPECT_EQ(w->Combo1->count(), idiomas) << "every language once";
    EXPECT_EQ(w->Combo3->count(), idiomas);
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
  }
  // The list is in name order, with each name's code beside it.
  const QVariantList primero = s.app()
                                   .conexion()
                                   .consulta("SELECT NOMB, NUID FROM IDIOMAS ORDER BY NOMB LIMIT 1")
                                   .todas()
                                   .at(0);
  EXPECT_EQ(w->Combo1->itemText(0), primero[0].toString());
  EXPECT_EQ(w->Combo3->itemText(0), primero[1].toString());
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  // Accepting selects books whose language equals the chosen code, with a header formula naming
  // the language.
  EXPECT_EQ(s.grabados.ultima().peticion.seleccion, "{LIBROS.IDIO} = " + primero[1].toString());
  EXPECT_EQ(s.grabados.ultima().peticion.formulas.value(0),
            informes::formulaTexto("cabecera", "Idioma: " + primero[0].toString()));

  // Home goes back to the first field; the text boxes reappear still holding "Ma".
  QTest::keyClick(w->Combo2, Qt::Key_Home);
  EXPECT_TRUE(visible(w->Text1));
  EXPECT_EQ(w->Text1->text(), "Ma") << "the boxes keep what they held";
  EXPECT_FALSE(visible(w->Combo1));
}

TEST(VentanaLAutor, UnRangoAlRevesSeCambiaEnLasCajas) {
  Ventanas s;
  auto *w = s.abrirPorMenu<LAutor>("mListados", 5, "LAutor");
  ASSERT_TRUE(w);
  prueba::teclear(w->Text1, "M");
  prueba::teclear(w->Text2, "A");
  // Enter in Text2 runs once with "M" to "A"; the boxes are swapped to A and M and the selection
  // uses that order, while the header formula keeps the typed order, "de M a A".
  QTest::keyClick(w->Text2, Qt::Key_Return);
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  EXPECT_EQ(w->Text1->text(), "A");
  EXPECT_EQ(w->Text2->text(), "M");
  EXPECT_EQ(s.grabados.ultima().peticion.seleccion, "{LIBROS.AUTO} in 'A' to 'M'");
  EXPECT_EQ(s.grabados.ultima().peticion.formulas.value(0), "cabecera='Autor de M a A'");
}

TEST(VentanaLAutor, SinIdiomasLaListaQuedaVaciaYNoSeListaNada) {
  Ventanas s;
  // With IDIOMAS emptied, choosing the language field leaves both combos empty.
  s.app().conexion().Execute("DELETE FROM IDIOMAS");
  auto *w = s.abrirPorMenu<LAutor>("mListados", 5, "LAutor");
  ASSERT_TRUE(w);
  w->Combo2->setFocus();
  QTest::keyClick(w->Combo2, Qt::Key_End);
  EXPECT_EQ(w->Combo1->count(), 0);
  EXPECT_EQ(w->Combo3->count(), 0);
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  // Accepting with no language still runs once, with selection "false", and the rendered document
  // must not hold the text "Platero".
  EXPECT_EQ(s.grabados.ultima().peticion.seleccion, "false");
  const ControlInforme *cr = fcrystal(s.app()).ultimo();
  ASSERT_TRUE(cr && cr->documento());
  EXPECT_FALSE(cr->documento()->texto().contains("Platero")) << "nothing listed";
}

// Per mode: title, whether the order combo, date frame and export check show, how many order
// entries there are and the starting date.
TEST(VentanaClmaslee, CadaModoSuTituloSusControlesYSusFechas) {
  struct Caso {
    Proposito proposito;
    Contexto contexto;
    const char *colegio;
    int titulo;
    bool orden, fecha, exportar;
    int entradas;
    const char *desde;
  } casos[] = {
      {Proposito::DocumentosMasLeidos, Contexto::Ninguno, "S", 152, false, false, false, 0,
       "11/3/2023"},
      {Proposito::SociosMasLectores, Contexto::Ninguno, "S", 151, false, false, false, 0,
       "11/3/2023"},
      {Proposito::CursosMasLectores, Contexto::Ninguno, "S", 147, false, false, false, 0,
       "11/3/2023"},
      {Proposito::PrestamosPorFecha, Contexto::PrestamosPorFecha, "S", 153, true, true, false, 7,
       "10/3/2024"},
      {Proposito::PrestamosPorFecha, Contexto::PrestamosPorFecha, "N", 153, true, true, false, 6,
       "10/3/2024"},
      {Proposito::Incorporaciones, Contexto::Ninguno, "S", 154, true, false, true, 16, "11/3/2023"},
  };
  // One session serves every case; clmasleeEn closes the previous window before each opening.
  Ventanas s;
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(int(c.proposito)) + c.colegio);
    // EsColegio is set before opening since the order list depends on it: 7 entries under "S", 6
    // under "N".
    s.app().ajustes.EsColegio = c.colegio;
    clmaslee *w = s.clmasleeEn(c.proposito, c.contexto);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), s.msg(c.titulo));
    EXPECT_EQ(visible(w->Combo1), c.orden);
    EXPECT_EQ(visible(w->Label3), c.orden);
    EXPECT_EQ(visible(w->Frame3), c.fecha);
    EXPECT_EQ(visible(w->Check1), c.exportar);
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_TRUE(w->Option2[1]->isChecked());
    EXPECT_EQ(w->Combo1->count(), c.entradas);
    if (c.entradas) {
      EXPECT_EQ(w->Combo1->currentIndex(), 0);
    }
    // 365 days back over 29 February 2024: one day later than 10/3/2023.
    EXPECT_EQ(w->Text1->text(), c.desde);
    EXPECT_EQ(w->Text2->text(), "10/3/2024");
    EXPECT_TRUE(visible(w->Text1) && visible(w->Text2) && visible(w->BtnAceptar) &&
                visible(w->btnSalir));
    // On opening, no date box is marked as the one the calendar writes to.
    EXPECT_EQ(s.app().estado.CajaFecha, 0);
  }
  // Opened with EsColegio still "S" from the last case, the loan-by-date list has loan date and
  // return date as entries 1 and 2.
  clmaslee *w = s.clmasleeEn(Proposito::PrestamosPorFecha, Contexto::PrestamosPorFecha);
  s.app().ajustes.EsColegio = "S";
  EXPECT_EQ(w->Combo1->itemText(1), "Fecha de préstamo");
  EXPECT_EQ(w->Combo1->itemText(2), "Fecha de devolución");
}

TEST(VentanaClmaslee, UnClicEnCadaCajaAbreElCalendarioEnSuFechaYSoloEscribeEsa) {
  Ventanas s;
  clmaslee *w = s.clmasleeEn(Proposito::DocumentosMasLeidos);
  ASSERT_TRUE(w);
  struct Caso {
    QLineEdit *caja, *otra;
    int numero;
    QDate fecha;
    const char *escrito;
  } casos[] = {{w->Text1, w->Text2, 1, {2023, 3, 11}, "15/3/2023"},
               {w->Text2, w->Text1, 2, {2024, 3, 10}, "15/3/2024"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.numero);
    // The other box's text is saved to show the pick writes only into the clicked box.
    const QString otra = c.otra->text();
    prueba::conModal([&] { QTest::mouseClick(c.caja, Qt::LeftButton); },
                     [&](QWidget *m) {
                       auto *cal = qobject_cast<Calendar2 *>(m);
                       ASSERT_TRUE(cal);
                       EXPECT_EQ(cal->IntDate, c.fecha);
                       elegirDia(m, 15);
                     });
    // CajaFecha holds which box opened the calendar, 1 for Text1 and 2 for Text2.
    EXPECT_EQ(s.app().estado.CajaFecha, c.numero);
    EXPECT_EQ(c.caja->text(), c.escrito);
    EXPECT_EQ(c.otra->text(), otra);
  }
  // Closed by keyboard: nothing written.
  prueba::conModal([&] { QTest::mouseClick(w->Text1, Qt::LeftButton); },
                   [&](QWidget *m) { QTest::keyClick(m, Qt::Key_Escape); });
  // Esc on the calendar leaves Text1 at the day picked before.
  EXPECT_EQ(w->Text1->text(), "15/3/2023");
  w->close();
  // Closing the window sets CajaFecha back to 0.
  EXPECT_EQ(s.app().estado.CajaFecha, 0);
}

// The period's dates took only the picker's clicks: they are typed as well;
// an impossible date is said on leaving its box, which keeps the focus, and
// the run is refused with the same message.
TEST(VentanaClmaslee, LasFechasSeTecleanYUnaImposibleSeRechaza) {
  Ventanas s;
  clmaslee *w = s.clmasleeEn(Proposito::Incorporaciones);
  ASSERT_TRUE(w);
  // The window is made active so focus moves deliver focus events and leaving Text1 with Tab runs
  // its check.
  QApplication::setActiveWindow(w);
  w->Text1->setFocus();
  w->Text1->selectAll();
  // 2024 has 29 February, so 30/2/2024 is impossible.
  prueba::teclear(w->Text1, "30/2/2024");
  s.cuadros.vistos.clear();
  QTest::keyClick(w->Text1, Qt::Key_Tab);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  // The message is message 155 followed by the text as typed.
  EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(155) + "30/2/2024");
  EXPECT_TRUE(w->Text1->hasFocus());
  s.cuadros.vistos.clear();
  QTest::keyClick(w->Text1, Qt::Key_Return);
  ASSERT_EQ(s.cuadros.vistos.size(), 1) << "Enter says it once and runs nothing";
  EXPECT_TRUE(s.grabados.vacio());

  w->Text1->selectAll();
  prueba::teclear(w->Text1, "1/1/2024");
  // Text2 is selected but not retyped, so it keeps its load value 10/3/2024.
  w->Text2->selectAll();
  s.cuadros.vistos.clear();
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.cuadros.ultimoTexto().toStdString();
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  // Running stores the parsed Text1 date as FechaDesde in the application state.
  EXPECT_EQ(s.app().estado.FechaDesde, QDate(2024, 1, 1));
}

TEST(VentanaClmaslee, UnOrdenTecleadoNoDaNingunCampoDeOrden) {
  Ventanas s;
  clmaslee *w = s.clmasleeEn(Proposito::Incorporaciones);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ordenElegido(), 0);
  w->Combo1->lineEdit()->selectAll();
  prueba::teclear(w->Combo1->lineEdit(), "por tamaño");
  // Text that matches no entry gives order index -1.
  EXPECT_EQ(w->ordenElegido(), -1);
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
  QStringList campos = s.grabados.ultima().peticion.orden;
  // Empty sort entries are dropped before the check, so only a real sort field would fail it.
  campos.removeAll(QString());
  EXPECT_TRUE(campos.isEmpty());
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "adquirid.rpt");
  EXPECT_EQ(s.grabados.ultima().peticion.seleccion,
            "{LIBROS.SOLI} in Date (2023, 3, 11) to Date (2024, 3, 10)");
  EXPECT_EQ(s.app().estado.FechaDesde, QDate(2023, 3, 11));
  EXPECT_EQ(s.app().estado.FechaHasta, QDate(2024, 3, 10));
}

// The check of the second box opened its message again each time the focus
// came back from it.
TEST(VentanaClmaslee, LaFechaMalDeLaSegundaCajaSeAvisaUnaVezPorLlegada) {
  Ventanas s;
  clmaslee *w = s.clmasleeEn(Proposito::SociosMasLectores);
  ASSERT_TRUE(w);
  w->activateWindow();
  w->Text2->setText("x");
  // Focus is put on Text1 first so that moving to Text2 counts as an arrival at the box holding
  // "x".
  w->Text1->setFocus(Qt::TabFocusReason);
  s.cuadros.vistos.clear();
  w->Text2->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(s.textosVistos(), QStringList{s.msg(155) + "x"});
  // The warning carries the window's title.
  EXPECT_EQ(s.cuadros.vistos[0].titulo, w->windowTitle());
  // The focus coming back as the window is active again is no new arrival.
  QFocusEvent vuelta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(w->Text2, &vuelta);
  EXPECT_EQ(s.cuadros.vistos.size(), 1);
  w->Text1->setFocus(Qt::TabFocusReason);
  w->Text2->setFocus(Qt::TabFocusReason);
  // A new Tab arrival warns again, making two boxes.
  EXPECT_EQ(s.cuadros.vistos.size(), 2);

  // With the real message box: once it is closed, no other opens.
  ui::fijarContestador({});
  w->Text1->setFocus(Qt::TabFocusReason);
  prueba::conModal([&] { w->Text2->setFocus(Qt::TabFocusReason); }, [](QWidget *m) { m->close(); });
  int otras = 0;
  QElapsedTimer reloj;
  reloj.start();
  // Events are pumped for 300 ms, closing and counting any modal that appears, so a box reopened
  // when focus returns after the first one closes would be counted.
  while (reloj.elapsed() < 300) {
    QCoreApplication::processEvents();
    if (QWidget *m = QApplication::activeModalWidget()) {
      ++otras;
      m->close();
    }
  }
  EXPECT_EQ(otras, 0);
}

TEST(VentanaClmaslee, UnaPrimeraFechaMalParaAntesDeMirarLaSegunda) {
  Ventanas s;
  clmaslee *w = s.clmasleeEn(Proposito::DocumentosMasLeidos);
  ASSERT_TRUE(w);
  w->Text1->setText("x");
  w->Text2->setText("y");
  s.cuadros.vistos.clear();
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  // Only the first bad box is reported, with an exclamation icon; Text1 is replaced with
  // 10/3/2024, Text2 is left as typed, and nothing runs.
  ASSERT_EQ(s.textosVistos(), QStringList{s.msg(155) + "x"});
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Exclamacion);
  EXPECT_EQ(w->Text1->text(), "10/3/2024");
  EXPECT_EQ(w->Text2->text(), "y");
  EXPECT_TRUE(s.grabados.vacio());
  s.cuadros.vistos.clear();
  // A second click then reports Text2 and replaces it the same way, still without a run.
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  EXPECT_EQ(s.textosVistos(), QStringList{s.msg(155) + "y"});
  EXPECT_EQ(w->Text2->text(), "10/3/2024");
  EXPECT_TRUE(s.grabados.vacio());
}

TEST(VentanaClmaslee, CadaModoEjecutaSuInforme) {
  struct Caso {
    Proposito proposito;
    Contexto contexto;
    const char *colegio;
    int opcion; // Option2 clicked, -1 none
    const char *plantilla, *seleccion;
  } casos[] = {
      {Proposito::PrestamosPorFecha, Contexto::PrestamosPorFecha, "S", 0, "Prefec.rpt",
       "{ALUMNOS.FEPE} in Date (2024, 3, 10) to Date (2024, 3, 10)"},
      {Proposito::PrestamosPorFecha, Contexto::PrestamosPorFecha, "N", 1, "PrefecNC.rpt",
       "{ALUMNOS.FEDE} in Date (2024, 3, 10) to Date (2024, 3, 10)"},
      {Proposito::Incorporaciones, Contexto::Ninguno, "S", -1, "adquirid.rpt",
       "{LIBROS.SOLI} in Date (2023, 3, 11) to Date (2024, 3, 10)"},
      {Proposito::DocumentosMasLeidos, Contexto::Ninguno, "S", -1, "lmleidos.rpt", ""},
      {Proposito::SociosMasLectores, Contexto::Ninguno, "S", -1, "smaslee.rpt", ""},
      {Proposito::CursosMasLectores, Contexto::Ninguno, "S", -1, "cmlee.rpt", ""},
  };
  Ventanas s;
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(int(c.proposito)) + c.colegio);
    s.app().ajustes.EsColegio = c.colegio;
    clmaslee *w = s.clmasleeEn(c.proposito, c.contexto);
    ASSERT_TRUE(w);
    if (c.opcion >= 0)
      QTest::mouseClick(w->Option2[size_t(c.opcion)], Qt::LeftButton, {},
                        QPoint(6, w->Option2[size_t(c.opcion)]->height() / 2));
    // Earlier runs are cleared so the single expected run is the one Enter starts.
    s.grabados.limpiar();
    QTest::keyClick(w->Text1, Qt::Key_Return);
    ASSERT_EQ(s.grabados.ejecuciones().size(), 1u);
    EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), c.plantilla);
    EXPECT_EQ(s.grabados.ultima().peticion.seleccion, c.seleccion);
    // Running leaves the window open in every mode.
    EXPECT_TRUE(w->isVisible());
  }
}

// Said that a file was written when the period added nothing.
TEST(VentanaClmaslee, UnaExportacionSinDocumentosNoDiceQueHayArchivo) {
  // Declared before the session so it is destroyed after it.
  prueba::CasaTemporal casa;
  Ventanas s;
  clmaslee *w = s.clmasleeEn(Proposito::Incorporaciones);
  ASSERT_TRUE(w);
  // A two-day period in 1990 with export checked: the only message must be message 667, and the
  // report still runs once.
  w->Text1->setText("1/1/1990");
  w->Text2->setText("2/1/1990");
  w->Check1->setChecked(true);
  s.cuadros.vistos.clear();
  QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
  EXPECT_EQ(s.textosVistos(), QStringList{s.msg(667)});
  EXPECT_EQ(s.grabados.ejecuciones().size(), 1u);
}
