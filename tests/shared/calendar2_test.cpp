/*
 * Tests the Calendar2 date picker on its 42-cell month grid: cell layout by weekday from Monday,
 * highlight and weekend colours, keys and clicks that move IntDate, the limits at years 1 and
 * 9999, and writing only into the box that opened it. It also covers the month and today labels in
 * the interface language, the modal Elegir entry point, and the check admitirTecleo adds to a
 * typed box. Selector builds a temporary application in the given language with today fixed at 10
 * March 2024, a box holding the starting date, and a second box that must stay untouched. Cells
 * are read by the names LabelDay(1) to LabelDay(42), and the highlighted cell is the bold one.
 */
#include "platform/texto/fechas.h"
#include "shared/Calendar2.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order: the calendar goes before the boxes it refers to, and the
// application goes last.
struct Selector {
  prueba::AppTemporal t;
  QLineEdit caja, otra;
  std::unique_ptr<Calendar2> c;

  explicit Selector(const QString &fecha, int idioma = 1)
      : t(prueba::OpcionesApp{idioma, QDate(2024, 3, 10), false}) {
    // The picker opens on the date read from this box.
    caja.setText(fecha);
    // Must still read "1/1/2000" at the end, to show the picker writes nowhere else.
    otra.setText("1/1/2000");
    c = std::make_unique<Calendar2>(t.app(), &caja);
    c->show();
  }
  QLabel *l(const QString &nombre) { return c->findChild<QLabel *>(nombre); }
  QLabel *dia(int j) { return l(QStringLiteral("LabelDay(%1)").arg(j)); }
  // All 42 cell texts joined with commas; empty cells give empty fields.
  QString celdas() {
    QStringList r;
    for (int j = 1; j <= 42; ++j)
      r << dia(j)->text();
    return r.join(',');
  }
  // The cell shown highlighted (bold on the dark background).
  int resaltada() {
    // Returns 0 when no cell is bold, records a failure if two are, and checks the highlight
    // background.
    int r = 0;
    for (int j = 1; j <= 42; ++j)
      if (dia(j)->font().bold()) {
        EXPECT_EQ(r, 0) << "two highlighted cells";
        EXPECT_EQ(dia(j)->palette().color(QPalette::Window), QColor(120, 120, 140));
        r = j;
      }
    return r;
  }
  // Keys go to the calendar itself, not to a child label.
  void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(c.get(), Qt::Key(k), m);
  }
  void clic(QLabel *x, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(x, b); }
};

// Cell j shows day j - primera + 1 when that lies in 1..dias. With primera 7 and dias 31, cell 7
// is the 1st, cell 37 the 31st, and cells 1-6 and 38-42 are empty.
QString esperadas(int primera, int dias) {
  QStringList r;
  for (int j = 1; j <= 42; ++j) {
    const int d = j - primera + 1;
    r << (d >= 1 && d <= dias ? QString::number(d) : QString());
  }
  return r.join(',');
}

} // namespace

// primera is the weekday of the 1st counted from Monday as 1, so the grid starts each row on
// Monday.
TEST(Calendar2, ElMesEmpiezaEnLunesYDejaVaciasLasCeldasAjenas) {
  struct Caso {
    const char *fecha;
    int primera, dias;
    const char *mes;
  } casos[] = {
      {"15/1/2024", 1, 31, "Enero"},     // starts on a Monday
      {"3/12/2024", 7, 31, "Diciembre"}, // on a Sunday: the 31st in cell 37
      {"29/2/2024", 4, 29, "Febrero"},   // a leap year
      {"1/2/2023", 3, 28, "Febrero"},
  };
  for (const Caso &k : casos) {
    Selector s(QString::fromLatin1(k.fecha));
    EXPECT_EQ(s.celdas(), esperadas(k.primera, k.dias)) << k.fecha;
    const QDate d = texto::leerFecha(QString::fromLatin1(k.fecha));
    // For 29/2/2024, the 1st is a Thursday (4), so the highlight is in cell 4 + 29 - 1 = 32.
    EXPECT_EQ(s.resaltada(), k.primera + d.day() - 1) << k.fecha;
    EXPECT_EQ(s.l("LabelMonth")->text(), k.mes);
    EXPECT_EQ(s.l("LabelNumber")->text(), QString::number(d.month()));
    EXPECT_EQ(s.l("LabelYear")->text(), QString::number(d.year()));
    for (int j = 1; j <= 42; ++j)
      if (j != s.resaltada()) {
        // Columns 6 and 7, Saturday and Sunday, are grey; other columns are white.
        const bool finde = (j - 1) % 7 >= 5;
        EXPECT_EQ(s.dia(j)->palette().color(QPalette::Window),
                  finde ? QColor(190, 190, 190) : QColor(255, 255, 255))
            << j;
      }
  }
  Selector dic("3/12/2024");
  EXPECT_EQ(dic.dia(37)->text(), "31");
  for (int j = 38; j <= 42; ++j)
    EXPECT_TRUE(dic.dia(j)->text().isEmpty());
}

// PageUp/PageDown move a month and Ctrl with them a year, clamping the day to the month's end:
// 31/1/2004 goes to 29/2/2004. Left/Right move a day, Up/Down a week, Home and H go to today, and
// any other modifier or key moves nothing.
TEST(Calendar2, TeclasYRatonMuevenLaFecha) {
  struct Caso {
    const char *desde;
    int tecla;
    Qt::KeyboardModifiers mods;
    QDate hasta;
  } casos[] = {
      {"31/3/2004", Qt::Key_PageDown, Qt::NoModifier, QDate(2004, 4, 30)},
      {"31/1/2004", Qt::Key_PageDown, Qt::NoModifier, QDate(2004, 2, 29)},
      {"31/12/2004", Qt::Key_PageDown, Qt::NoModifier, QDate(2005, 1, 31)},
      {"15/6/2004", Qt::Key_PageUp, Qt::NoModifier, QDate(2004, 5, 15)},
      {"29/2/2004", Qt::Key_PageDown, Qt::ControlModifier, QDate(2005, 2, 28)},
      {"29/2/2004", Qt::Key_PageUp, Qt::ControlModifier, QDate(2003, 2, 28)},
      {"31/1/2004", Qt::Key_Right, Qt::NoModifier, QDate(2004, 2, 1)},
      {"1/3/2004", Qt::Key_Left, Qt::NoModifier, QDate(2004, 2, 29)},
      {"15/6/2004", Qt::Key_Up, Qt::NoModifier, QDate(2004, 6, 8)},
      {"28/6/2004", Qt::Key_Down, Qt::NoModifier, QDate(2004, 7, 5)},
      {"15/6/2004", Qt::Key_Home, Qt::NoModifier, QDate(2024, 3, 10)},
      {"15/6/2004", Qt::Key_H, Qt::NoModifier, QDate(2024, 3, 10)},
      // Nothing else moves it.
      {"15/6/2004", Qt::Key_Right, Qt::ShiftModifier, QDate(2004, 6, 15)},
      {"15/6/2004", Qt::Key_Right, Qt::ControlModifier, QDate(2004, 6, 15)},
      {"15/6/2004", Qt::Key_PageDown, Qt::AltModifier, QDate(2004, 6, 15)},
      {"15/6/2004", Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, QDate(2004, 6, 15)},
      {"15/6/2004", Qt::Key_A, Qt::NoModifier, QDate(2004, 6, 15)},
      // Not past the dates a box reads back.
      {"31/12/9999", Qt::Key_Right, Qt::NoModifier, QDate(9999, 12, 31)},
      {"28/12/9999", Qt::Key_Down, Qt::NoModifier, QDate(9999, 12, 31)},
      {"15/12/9999", Qt::Key_PageDown, Qt::NoModifier, QDate(9999, 12, 31)},
      {"15/3/9999", Qt::Key_PageDown, Qt::ControlModifier, QDate(9999, 12, 31)},
      {"1/1/0001", Qt::Key_Left, Qt::NoModifier, QDate(1, 1, 1)},
      {"3/1/0001", Qt::Key_Up, Qt::NoModifier, QDate(1, 1, 1)},
      {"15/1/0001", Qt::Key_PageUp, Qt::NoModifier, QDate(1, 1, 1)},
      {"15/6/0001", Qt::Key_PageUp, Qt::ControlModifier, QDate(1, 1, 1)},
  };
  for (const auto &k : casos) {
    Selector s(QString::fromLatin1(k.desde));
    s.tecla(k.tecla, k.mods);
    EXPECT_EQ(s.c->IntDate, k.hasta) << k.desde << " " << k.tecla;
    // For 30/4/2004, 1 April is a Thursday (4), so the highlight is 4 + 30 - 1 = 33.
    EXPECT_EQ(s.resaltada(),
              QDate(k.hasta.year(), k.hasta.month(), 1).dayOfWeek() + k.hasta.day() - 1)
        << k.desde << " " << k.tecla;
    // Moving never closes the picker.
    EXPECT_TRUE(s.c->isVisible());
  }

  Selector s("31/1/2004");
  // A right click on the month or year label goes forward and a left click back; the middle button
  // does nothing, and LabelDate goes to today. The day clamped to 29 stays 29 when moving back to
  // January.
  s.clic(s.l("LabelMonth"), Qt::RightButton);
  EXPECT_EQ(s.c->IntDate, QDate(2004, 2, 29));
  s.clic(s.l("LabelMonth"));
  EXPECT_EQ(s.c->IntDate, QDate(2004, 1, 29));
  s.clic(s.l("LabelYear"), Qt::RightButton);
  EXPECT_EQ(s.c->IntDate, QDate(2005, 1, 29));
  s.clic(s.l("LabelYear"));
  EXPECT_EQ(s.c->IntDate, QDate(2004, 1, 29));
  s.clic(s.l("LabelYear"), Qt::MiddleButton);
  EXPECT_EQ(s.c->IntDate, QDate(2004, 1, 29));
  s.clic(s.l("LabelDate"));
  EXPECT_EQ(s.c->IntDate, QDate(2024, 3, 10));
  EXPECT_EQ(s.caja.text(), "31/1/2004"); // moving writes nothing
}

// The picker went on to 31/12/10000, a date no box reads back (the keys
// stop at either end too: TeclasYRatonMuevenLaFecha).
TEST(Calendar2, NoPasaDeLosAnosQueUnaFechaPuedeTener) {
  // The second forward year from 9998 stops at 31/12/9999 instead of going past it.
  Selector s("31/12/9998");
  s.clic(s.l("LabelYear"), Qt::RightButton);
  s.clic(s.l("LabelYear"), Qt::RightButton);
  EXPECT_EQ(s.c->IntDate, QDate(9999, 12, 31));
  EXPECT_EQ(s.l("LabelYear")->text(), "9999");
  // Clicking the highlighted cell writes the date, and texto::leerFecha must read it back
  // unchanged.
  s.clic(s.dia(s.resaltada()));
  EXPECT_EQ(s.caja.text(), "31/12/9999");
  EXPECT_EQ(texto::leerFecha(s.caja.text()), QDate(9999, 12, 31));
}

TEST(Calendar2, ElDiaElegidoVaSoloALaCajaQueLoAbrio) {
  Selector s("10/3/2024");
  // Values that once chose other boxes decide nothing.
  s.t->estado.Proposito = Proposito::Prestamo;
  s.t->estado.ModoIntro = Edicion::Alta;
  s.t->estado.CajaFecha = 2;
  // Two years back lands on 10/3/2022, before the day is chosen by clicking.
  s.tecla(Qt::Key_PageUp, Qt::ControlModifier);
  s.tecla(Qt::Key_PageUp, Qt::ControlModifier); // March 2022: the 1st is a Tuesday
  s.clic(s.dia(2 + 4));                         // the 5th
  EXPECT_FALSE(s.c->isVisible());
  // Choosing a day accepts and hides the dialog, and elegida returns the chosen date.
  EXPECT_EQ(s.c->result(), QDialog::Accepted);
  EXPECT_EQ(s.caja.text(), "5/3/2022"); // no leading zeros
  EXPECT_EQ(s.otra.text(), "1/1/2000");
  EXPECT_EQ(s.c->elegida(), QDate(2022, 3, 5));
}

TEST(Calendar2, CerrarConTecladoOEnUnaCeldaVaciaNoEscribeNada) {
  // Zero stands for clicking an empty cell instead of pressing a key; two PageDown presses first
  // move the picker from June to August.
  for (int tecla : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space), 0}) {
    Selector s("15/6/2004");
    s.tecla(Qt::Key_PageDown);
    s.tecla(Qt::Key_PageDown);
    if (tecla)
      s.tecla(tecla);
    else
      s.clic(s.dia(42)); // August 2004 starts on a Sunday: cell 42 is empty
    EXPECT_FALSE(s.c->isVisible()) << tecla;
    EXPECT_EQ(s.caja.text(), "15/6/2004") << tecla;
    // elegida stays invalid when nothing was chosen.
    EXPECT_FALSE(s.c->elegida().isValid());
  }
}

TEST(Calendar2, NombresDelMesEnElIdiomaYHoyAbajo) {
  Selector s("10/3/2024", 2);
  EXPECT_EQ(s.l("LabelMonth")->text(), QString::fromUtf8("Març"));
  const QString hoy = s.l("LabelDate")->text();
  // A year ahead, the today label still shows today.
  s.tecla(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(s.l("LabelDate")->text(), hoy);
  // A box without a date opens on today.
  prueba::AppTemporal t;
  QLineEdit vacia;
  Calendar2 c(t.app(), &vacia);
  // An empty box opens on the application's today.
  EXPECT_EQ(c.IntDate, QDate(2024, 3, 10));
  QDir().mkpath(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas"));
  s.c->grab().save(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas/Calendar2.png"));
}

// Today's line used the system's locale: on a system set to C or English it
// read "Sunday 10 de March" in every language.
TEST(Calendar2, HoyAbajoConLosNombresDelIdiomaYNoDelSistema) {
  const struct {
    int idioma;
    const char *hoy;
  } casos[] = {{1, "domingo 10 de marzo"}, {2, "diumenge 10 de març"}, {3, "domingo 10 de marzo"}};
  // Languages 1 and 3 give the same Spanish line, and 2 gives the Catalan one.
  for (const auto &c : casos) {
    Selector s("10/3/2024", c.idioma);
    EXPECT_EQ(s.l("LabelDate")->text(), QString::fromUtf8(c.hoy)) << c.idioma;
  }
}

TEST(Calendar2, ElegirAbreModalYDevuelveLaFecha) {
  prueba::AppTemporal t;
  QWidget ventana;
  auto *caja = new QLineEdit("20/5/2024", &ventana);
  ventana.show();
  // A zero-delay timer set before Elegir fires inside its modal loop; it finds the picker as the
  // active modal widget and clicks cell 23, which is 3 + 21 - 1 for the 21st.
  QTimer::singleShot(0, [] {
    auto *c = qobject_cast<Calendar2 *>(QApplication::activeModalWidget());
    ASSERT_TRUE(c);
    // May 2024 starts on a Wednesday: the 21st is in cell 23.
    QTest::mouseClick(c->findChild<QLabel *>("LabelDay(23)"), Qt::LeftButton);
  });
  // Elegir returns true once a day is clicked, and the box receives that date.
  EXPECT_TRUE(Calendar2::Elegir(t.app(), caja));
  EXPECT_EQ(caja->text(), "21/5/2024");
}

// A typed date that is none was said whenever the focus left its box, also
// when the whole window went: closed, destroyed (the box then waited on a
// window half gone) or put behind another. It is said only when the focus
// leaves it within its window, once.
TEST(Calendar2, UnaFechaTecleadaNoSeDiceAlIrseLaVentana) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  QWidget otra;
  otra.show();
  auto ventana = std::make_unique<QWidget>();
  ventana->setWindowTitle("Ventana");
  auto *caja = new QLineEdit(ventana.get());
  auto *siguiente = new QLineEdit(ventana.get());
  siguiente->move(0, 40);
  // Attaches the typed-date check to caja.
  Calendar2::admitirTecleo(t.app(), caja);
  ventana->show();
  QApplication::setActiveWindow(ventana.get());
  caja->setFocus();
  prueba::teclear(caja, "31/2/2024");

  // Changing the active window takes focus out of the box's window.
  QApplication::setActiveWindow(&otra);
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << "another window came to the front";
  QApplication::setActiveWindow(ventana.get());
  ASSERT_TRUE(caja->hasFocus());
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << "the window came back";

  // Qt finishes an editing once per edit: the date, typed again, is said
  // when the focus leaves it.
  QTest::keyClick(caja, Qt::Key_Backspace);
  QTest::keyClick(caja, Qt::Key_4);
  QTest::keyClick(caja, Qt::Key_Tab);
  // One message: text 155 with the typed date, titled with the box's window title.
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.ultimoTexto(), t.app().TextoMensaje(155) + "31/2/2024");
  EXPECT_EQ(cuadros.vistos.last().titulo, "Ventana");
  EXPECT_TRUE(caja->hasFocus()) << "the box keeps the focus";
  // avisada reports that this box has already been told.
  EXPECT_TRUE(Calendar2::avisada(caja));

  cuadros.vistos.clear();
  ventana->close();
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << "the window was closed";
  ventana->show();
  QApplication::setActiveWindow(ventana.get());
  caja->setFocus();
  // Destroying the window while focus is still in the bad box must say nothing.
  ventana.reset();
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << "the window was destroyed";
}
