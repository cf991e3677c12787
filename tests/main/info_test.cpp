/*
 * Tests two modal windows, Informacion and InfoMarc, against a temporary application whose main
 * window is a bare widget registered as "Principal". Each test builds its expected numbers with
 * its own SQL counts, opens the window, and checks that the main widget is disabled while the
 * window is up and enabled again after it closes. The tests expect the window to be gone only
 * after asentar has flushed deferred deletes, so a QPointer is read after that call. The
 * ImprimirMarcados order is replaced by a counter, so a report run shows up as a number and
 * nothing prints.
 */
#include "app/aplicacion.h"
#include "main/InfoMarc.h"
#include "main/Informacion.h"
#include "platform/ui/impresoras.h"
#include "support/app_temporal.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The table name is pasted after FROM, so it may carry a WHERE clause, as in "LIBROS WHERE FICH =
// -1".
qint64 cuenta(Aplicacion &app, const char *tabla) {
  return app.conexion().escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toLongLong();
}

struct ConPrincipal : prueba::AppTemporal {
  QWidget *principal = new QWidget;
  // Counts calls of the ImprimirMarcados order registered below; the int argument is ignored.
  int informes = 0;
  explicit ConPrincipal(int idioma = 1) : prueba::AppTemporal(prueba::OpcionesApp{idioma}) {
    app().ventanas().anotar("Principal", principal);
    app().ventanas().registrarOrden("ImprimirMarcados", [this](int) { ++informes; });
  }
  // Clears the printer list the InfoMarc cases set, so one case's printers do not carry into the
  // next fixture.
  ~ConPrincipal() { ui::fijarImpresorasPrueba(std::nullopt); }
  // Deleting a window deferred is only done when posted DeferredDelete events run; this forces
  // them so QPointer checks see the deletion.
  void asentar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

TEST(Informacion, CadaFilaCuentaSuTablaYLaCDUDelIdioma) {
  for (int idioma : {1, 2}) {
    ConPrincipal t(idioma);
    // Marks books 6, 7 and 8 so the marked row has a nonzero count to compare.
    t->conexion().Execute("UPDATE LIBROS SET FICH = -1 WHERE NULI IN (6, 7, 8)");
    const qint64 marcados = cuenta(t.app(), "LIBROS WHERE FICH = -1");
    ASSERT_GT(marcados, 0);
    QList<qint64> esperadas;
    // The CDU table depends on the language: idioma 1 counts CDU, idioma 2 counts Catalan.
    const QString cdu = idioma == 1 ? "CDU" : "Catalan";
    for (const char *tb : {"LIBROS", "REFERENC", "CL_REFE", "ALUMNOS"})
      esperadas << cuenta(t.app(), tb);
    // Order of the 14 rows: four tables, then the marked count at row 4, CURSOS, SOCIOS, the CDU
    // table at row 7, then six more tables.
    esperadas << marcados << cuenta(t.app(), "CURSOS") << cuenta(t.app(), "SOCIOS")
              << cuenta(t.app(), qPrintable(cdu));
    for (const char *tb :
         {"ARCHPRES", "MODELOS", "ADAPTACIONES", "FORMATOS", "IDIOMAS", "CALIFICACION"})
      esperadas << cuenta(t.app(), tb);

    QPointer<Informacion> w = new Informacion(t.app());
    w->show();
    EXPECT_FALSE(t.principal->isEnabled());
    EXPECT_EQ(w->windowTitle(), t->TextoMensaje(221));
    auto *flex = w->findChild<QTableWidget *>("Flex");
    ASSERT_EQ(flex->rowCount(), 14);
    EXPECT_EQ(flex->horizontalHeaderItem(0)->text(), t->TextoMensaje(531));
    EXPECT_EQ(flex->horizontalHeaderItem(1)->text(), t->TextoMensaje(532));
    // Message numbers of the row labels, in the same order as esperadas.
    const int mensajes[] = {223, 224, 225, 226, 227, 228, 134, 229, 230, 231, 533, 534, 535, 536};
    for (int f = 0; f < 14; ++f) {
      EXPECT_EQ(flex->item(f, 0)->text(), t->TextoMensaje(mensajes[f])) << f;
      EXPECT_EQ(flex->item(f, 1)->text(), QString::number(esperadas[f])) << f;
    }
    EXPECT_NE(esperadas[7], 0); // the CDU table of the language has rows
    // Enter closes it (the default button).
    QTest::keyClick(w->findChild<QPushButton *>("BtnAceptar"), Qt::Key_Return);
    t.asentar();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t.principal->isEnabled());
  }
}

// Every row and every count in view in each language, without scroll bars,
// with counts of several digits.
TEST(Informacion, TodasLasFilasYSusCuentasALaVistaSinBarras) {
  for (int idioma : {1, 2, 3}) {
    ConPrincipal t(idioma);
    // Marking every book gives the marked row a count as wide as the book count, to test digit
    // width.
    t->conexion().Execute("UPDATE LIBROS SET FICH = -1");
    QPointer<Informacion> w = new Informacion(t.app());
    w->show();
    // Lets the window lay out before scroll bars and cell rects are measured.
    QTest::qWait(20);
    auto *flex = w->findChild<QTableWidget *>("Flex");
    EXPECT_FALSE(flex->verticalScrollBar()->isVisible()) << idioma;
    EXPECT_FALSE(flex->horizontalScrollBar()->isVisible()) << idioma;
    const QRect vista = flex->viewport()->rect();
    for (int f = 0; f < flex->rowCount(); ++f)
      for (int c = 0; c < 2; ++c) {
        const QRect celda = flex->visualItemRect(flex->item(f, c));
        EXPECT_TRUE(vista.contains(celda)) << idioma << " row " << f << " column " << c;
        const int texto = flex->fontMetrics().horizontalAdvance(flex->item(f, c)->text());
        // Each cell must be at least 6 pixels wider than its text; a text 40 pixels wide needs a
        // cell of 46.
        EXPECT_LE(texto + 6, celda.width())
            << idioma << " " << flex->item(f, c)->text().toStdString();
      }
    w->close();
    t.asentar();
  }
}

TEST(InfoMarc, NadaMarcadoSoloCuandoNoHayNada) {
  struct Caso {
    int marcados;
    bool impresora;
    bool ver;
  } casos[] = {{0, true, false}, {0, false, false}, {3, true, true}, {3, false, false}};
  for (const Caso &c : casos) {
    ConPrincipal t;
    t->conexion().Execute("UPDATE LIBROS SET FICH = 0");
    if (c.marcados)
      t->conexion().Execute("UPDATE LIBROS SET FICH = -1 WHERE NULI IN (6, 7, 8)");
    ui::fijarImpresorasPrueba(c.impresora ? QStringList{"Aula"} : QStringList{});
    QPointer<InfoMarc> w = new InfoMarc(t.app());
    w->show();
    EXPECT_FALSE(t.principal->isEnabled());
    EXPECT_EQ(w->windowTitle(), t->TextoMensaje(215));
    const QString texto = w->findChild<QLabel *>("Label1")->text();
    if (c.marcados) {
      // This literal is the Spanish text, matching the fixture's default idioma 1.
      EXPECT_EQ(texto, "Hay 3 marcados para imprimir.");
    } else {
      EXPECT_EQ(texto, t->TextoMensaje(220));
    }
    auto *ver = w->findChild<QPushButton *>("SSCommand1");
    EXPECT_EQ(ver->isVisible(), c.ver) << c.marcados << c.impresora;
    // Enter runs the report when it can; the window stays.
    QTest::keyClick(w, Qt::Key_Return);
    // Enter runs the report only where the button is visible, so the counter reaches 1 only in the
    // third case.
    EXPECT_EQ(t.informes, c.ver ? 1 : 0);
    EXPECT_FALSE(w.isNull());
    QTest::keyClick(w, Qt::Key_Escape);
    t.asentar();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t.principal->isEnabled());
  }
}
