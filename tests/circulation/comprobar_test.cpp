// The who-has-it box through the program's registration: its texts, what it
// does to the record card, and how it closes for each opener.
#include "circulation/Comprobar.h"

#include "app/aplicacion.h"
#include "main/ventanas.h"
#include "support/app_temporal.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using circulacion::lineasFechas;
using circulacion::lineasSocio;

namespace {

// Each test gets its own temporary application with the windows registered. A plain widget sits in
// the registry as the record card, so a test can read that widget's enabled state to see what
// opening and closing the box does to the card.
class CajaComprobar : public ::testing::Test {
protected:
  // The language number goes into the application options. The default is 1, and the Catalan
  // fixture passes 2. Demo mode is off.
  explicit CajaComprobar(int idioma = 1)
      : a_(prueba::OpcionesApp{.idioma = idioma, .demo = false}) {
    // abrir shows "Comprobar" through the registry, so the registration has to run before any test
    // opens the box. If it is missing, abrir returns null and the first test's assertion message
    // names that failure.
    registrarVentanas(app());
    // The card is another issue's window; a plain one stands in for its enabled state.
    ficha_ = new QWidget;
    // The widget is recorded under the card's name and then shown. The tests expect it to be
    // disabled while a box opened from the card is up, and enabled again after that box closes.
    app().ventanas().anotar(QStringLiteral("VerFicha"), ficha_);
    ficha_->show();
  }
  Aplicacion &app() { return a_.app(); }
  // As its openers do: the context set, then shown through the registry.
  Comprobar *abrir(Contexto contexto) {
    // The context is written before mostrar because it decides the box's behaviour. With Ninguno
    // the box disables the card, and Escape or the button only hides the box. With Reserva the
    // card is left alone, and closing the box unloads it.
    app().estado.Contexto = contexto;
    // qobject_cast gives null when the registry returns nothing or a widget of another type, and
    // the tests' ASSERT_TRUE checks stop there.
    return qobject_cast<Comprobar *>(app().ventanas().mostrar(QStringLiteral("Comprobar")));
  }
  void esc(QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }

  prueba::AppTemporal a_;
  // A QPointer turns null if the widget is deleted, so later checks never reach a dangling
  // pointer.
  QPointer<QWidget> ficha_;
};

class CajaComprobarCatalan : public CajaComprobar {
protected:
  CajaComprobarCatalan() : CajaComprobar(2) {}
};

} // namespace

// lineasSocio adds the course line only when the optional holds a value, even an empty one. So
// nullopt gives two lines, while an empty QString gives a third line reading "Curso: ".
// lineasFechas writes dates as day/month/year without leading zeros: 10 April 2024 becomes
// "10/4/2024".
TEST_F(CajaComprobar, LasLineasDelSocioYDeLasFechas) {
  struct Caso {
    std::optional<QString> curso;
    const char *esperado;
  };
  const Caso casos[] = {
      {std::nullopt, "Nombre: Ana Pérez Gil\nNúmero de socio: 25"},
      {QStringLiteral("1º ESO B T"),
       "Nombre: Ana Pérez Gil\nNúmero de socio: 25\nCurso: 1º ESO B T"},
      {QString(), "Nombre: Ana Pérez Gil\nNúmero de socio: 25\nCurso: "},
  };
  for (const Caso &k : casos)
    EXPECT_EQ(lineasSocio(app(), "Ana", "Pérez Gil", 25, k.curso), QString::fromUtf8(k.esperado));
  EXPECT_EQ(lineasFechas(app(), QDate(2024, 4, 10), QDate(2024, 4, 25)),
            "Se le prestó: 10/4/2024\nDebe devolverlo: 25/4/2024");
}

TEST_F(CajaComprobar, DesdeLaFichaLaInhabilitaYAlCerrarSeOcultaYLaHabilita) {
  Comprobar *c = abrir(Contexto::Ninguno);
  ASSERT_TRUE(c) << "Comprobar no está registrada";
  EXPECT_EQ(c->windowTitle(), "Comprobar quién tiene un préstamo");
  EXPECT_EQ(c->Frame1->title(), "Lo tiene...");
  EXPECT_EQ(c->Command1->text(), "&Aceptar");
  // Command1 is not the default button.
  EXPECT_FALSE(c->Command1->isDefault());
  EXPECT_FALSE(ficha_->isEnabled());
  c->Label1->setText(lineasSocio(app(), "Ana", "Pérez", 25, std::nullopt));

  esc(c);
  EXPECT_TRUE(ficha_->isEnabled());
  EXPECT_FALSE(c->isVisible());
  // After Escape the box is hidden but still loaded, and the registry returns the same object.
  ASSERT_EQ(app().ventanas().abierta(QStringLiteral("Comprobar")), c) << "hidden, still loaded";

  // Shown again, a new box holds the card; the hidden one is gone.
  QPointer<Comprobar> vieja = c;
  Comprobar *otra = abrir(Contexto::Ninguno);
  // The old box's deletion is queued as a deferred delete. Running posted DeferredDelete events
  // here deletes it, so the QPointer can turn null before it is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(vieja.isNull());
  ASSERT_TRUE(otra);
  EXPECT_FALSE(ficha_->isEnabled());
  otra->Label1->setText(lineasSocio(app(), "Jordi", "Bosch", 7, std::nullopt));
  EXPECT_TRUE(otra->Label1->text().contains("Jordi Bosch"));
  // The button closes the box the same way Escape did: the card is enabled again and the box is
  // hidden.
  otra->Command1->click();
  EXPECT_TRUE(ficha_->isEnabled());
  EXPECT_FALSE(otra->isVisible());
}

TEST_F(CajaComprobar, DesdeLasReservasNoTocaLaFichaYAlCerrarSeDescarga) {
  // The card starts disabled so the test can tell a box that leaves it alone from one that enables
  // it.
  ficha_->setEnabled(false); // as another window left it
  QPointer<Comprobar> c = abrir(Contexto::Reserva);
  ASSERT_TRUE(c);
  EXPECT_FALSE(ficha_->isEnabled());
  // The card is re-enabled by hand so the check after closing shows the box does not disable it
  // either.
  ficha_->setEnabled(true);
  c->Command1->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(c.isNull());
  // Closing an unloaded box removes it from the registry, so abierta reports no "Comprobar" open.
  EXPECT_EQ(app().ventanas().abierta(QStringLiteral("Comprobar")), nullptr);
  EXPECT_TRUE(ficha_->isEnabled());

  // Opened with no context it is the card's again.
  QPointer<Comprobar> d = abrir(Contexto::Ninguno);
  ASSERT_TRUE(d);
  EXPECT_FALSE(ficha_->isEnabled());
  esc(d);
  EXPECT_TRUE(ficha_->isEnabled());
  // Opened from the card, Escape only hides the box, so the QPointer still holds it.
  EXPECT_FALSE(d.isNull());
}

// The window title comes from message 156. The member and date lines are set with long Catalan
// values to check that every line fits its label.
TEST_F(CajaComprobarCatalan, EnCatalanConTresLineasCaben) {
  Comprobar *c = abrir(Contexto::Reserva);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->windowTitle(), app().TextoMensaje(156));
  EXPECT_EQ(c->Command1->text(), "&Acceptar");
  c->Label1->setText(lineasSocio(app(), "Maria del Carme", "Fernández i Villaverde", 1234,
                                 QStringLiteral("2n ESO B T")));
  c->Label2->setText(lineasFechas(app(), QDate(2024, 12, 30), QDate(2025, 1, 14)));
  for (QLabel *l : {c->Label1, c->Label2}) {
    // Measuring inside a 10000 by 10000 rectangle with no flags gives the text's natural size,
    // line breaks included. Each label must be at least that wide and that tall.
    const QSize cabe =
        l->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, l->text()).size();
    EXPECT_LE(cabe.width(), l->width()) << l->objectName().toStdString();
    EXPECT_LE(cabe.height(), l->height()) << l->objectName().toStdString();
  }
  // The folder named by NORVI_CAPTURAS is created if it is missing, so the grabbed PNG can be
  // saved into it.
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  EXPECT_TRUE(c->grab().save(QStringLiteral(NORVI_CAPTURAS "/Comprobar_ca.png")));
}
