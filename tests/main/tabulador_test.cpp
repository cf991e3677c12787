// The keyboard gets past every results grid: Tab from a grid with rows
// reaches the next control, in each window that has one and in each language.
#include "main/sesion_prueba.h"
#include "support/capturas.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Tabulador, TabSaleDeUnaRejillaConFilas) {
  const prueba::PorMenu ventanas[] = {
      {"mGestión", 0, "Consultas"}, {"mCorres", 2, "modelo1"},   {"", 0, "Reservas"},
      {"mManten", 5, "CineGene"},   {"mManten", 7, "CineGene"},  {"mManten", 8, "CineGene"},
      {"mManten", 9, "CineGene"},   {"mManten", 11, "CineGene"}, {"mManten", 12, "CineGene"},
      {"mManten", 13, "CineGene"},  {"mManten", 14, "CineGene"},
  };
  for (int idioma : {1, 2, 3}) {
    prueba::OpcionesSesion o;
    o.app.idioma = idioma;
    prueba::Sesion s(o);
    s.app().conexion().Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO) VALUES (1, 'Carta', 'D')");
    s.app().conexion().Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (2, 6, ?, '')",
                               {QDate(2024, 3, 1)});
    for (const auto &v : ventanas) {
      SCOPED_TRACE(std::string(v.ventana) + " " + v.menu + std::to_string(v.indice) + " idioma " +
                   std::to_string(idioma));
      QWidget *w = nullptr;
      if (*v.menu) {
        w = prueba::abrirPorMenu(s, v);
      } else {
        s.cerrarVentanas();
        s.app().estado.DocumentoActual = 6;
        w = s.app().ventanas().mostrar(QString::fromUtf8(v.ventana));
        QApplication::setActiveWindow(w);
      }
      ASSERT_TRUE(w);
      auto *flex = w->findChild<QTableWidget *>(QStringLiteral("Flex"));
      ASSERT_TRUE(flex);
      // The grid as a search or a table fills it: rows of several cells.
      if (flex->rowCount() < 2) {
        flex->setRowCount(2);
        for (int f = 0; f < 2; ++f)
          for (int c = 0; c < flex->columnCount(); ++c)
            flex->setItem(f, c, new QTableWidgetItem(QStringLiteral("x")));
      }
      flex->setEnabled(true);
      flex->setCurrentCell(0, 0);
      flex->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), flex);
      QTest::keyClick(flex, Qt::Key_Tab);
      QWidget *siguiente = QApplication::focusWidget();
      EXPECT_NE(siguiente, flex) << "Tab moved within the grid";
      EXPECT_TRUE(siguiente && w->isAncestorOf(siguiente));
      EXPECT_EQ(flex->currentRow(), 0);
      // Back with Shift+Tab, and the arrows still move within the grid.
      flex->setFocus(Qt::TabFocusReason);
      QTest::keyClick(flex, Qt::Key_Down);
      EXPECT_EQ(flex->currentRow(), 1);
      EXPECT_EQ(QApplication::focusWidget(), flex);
      QTest::keyClick(flex, Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_NE(QApplication::focusWidget(), flex);
      if (idioma == 2 && QString::fromUtf8(v.ventana) != QLatin1String("CineGene"))
        prueba::capturar(w, QStringLiteral("Tabulador_%1_ca").arg(v.ventana));
    }
  }
}

} // namespace
