// The editor laid out for every type, grabbed to PNG (build/capturas) and
// checked for captions their control cuts, in the three languages.
#include "editor.h"
#include "support/ajuste_prueba.h"
#include "support/capturas.h"

#include <QAbstractButton>
#include <QDir>

using prueba::captura;
using prueba::Editor;

using prueba::cortados;
using prueba::fuera;
using prueba::solapados;

namespace {

// Each click handler is called by hand after setCurrentIndex, so the editor lays itself out as it
// does for a user's choice. The subtype is set only when it is above 0, and otherwise Combo2 keeps
// whatever Combo1_Click left.
void elegirTipo(IntroLibros *e, int tipo) {
  const auto c = catalogo::combosDe(tipo);
  e->Combo1->setCurrentIndex(c->soporte);
  e->Combo1_Click();
  if (c->subtipo > 0) {
    e->Combo2->setCurrentIndex(c->subtipo);
    e->Combo2_Click();
  }
}

// idioma 1, 2 and 3 name the suffixes "es", "ca" and "gl"; tipos lists the types to lay out in
// that language.
struct Caso {
  int idioma;
  QList<int> tipos;
};

class Capturas : public ::testing::TestWithParam<Caso> {};

TEST_P(Capturas, CadaTipoEnLasDosPrimerasPestanasSinRotulosCortados) {
  const Caso caso = GetParam();
  // Any idioma other than 1 or 2 gives "gl".
  const QString sufijo = caso.idioma == 1 ? "es" : caso.idioma == 2 ? "ca" : "gl";
  Editor s(prueba::sesion(true, caso.idioma));
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  // The short waits let the window show and lay out before the captions are measured or grabbed.
  QTest::qWait(20);
  for (int tipo : caso.tipos) {
    elegirTipo(e, tipo);
    // Confirms that elegirTipo actually reached the requested type before its layout is judged.
    ASSERT_EQ(e->TipoActual, tipo);
    for (int pestana : {0, 1}) {
      e->TabStrip1->setCurrentIndex(pestana);
      QTest::qWait(5);
      const QStringList c = cortados(e);
      EXPECT_TRUE(c.isEmpty()) << sufijo.toStdString() << " tipo " << tipo << " pestaña " << pestana
                               << " corta: " << c.join(" | ").toStdString();
      // For example, idioma 1, type 10 and tab index 0 produce "IntroLibros_es_tipo10_p1.png"; the
      // tab number in the name counts from 1.
      EXPECT_TRUE(e->grab().save(captura(
          QStringLiteral("IntroLibros_%1_tipo%2_p%3.png").arg(sufijo).arg(tipo).arg(pestana + 1))));
    }
  }
  e->close();
}

// Spanish covers all ten types, while Catalan and Galician check types 1, 10 and 20. The name
// generator gives each instance the language suffix.
INSTANTIATE_TEST_SUITE_P(Idiomas, Capturas,
                         ::testing::Values(Caso{1, {0, 1, 2, 10, 20, 21, 30, 31, 32, 40}},
                                           Caso{2, {1, 10, 20}}, Caso{3, {1, 10, 20}}),
                         [](const auto &i) {
                           return std::string(i.param.idioma == 1   ? "es"
                                              : i.param.idioma == 2 ? "ca"
                                                                    : "gl");
                         });

} // namespace

class CapturasPequenas : public ::testing::TestWithParam<int> {};

TEST_P(CapturasPequenas, PromptYAdaptacionSinRotulosCortados) {
  const int idioma = GetParam();
  const QString sufijo = idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
  Editor s(prueba::sesion(true, idioma));
  nLibros *p = s.abrirPrompt(1);
  ASSERT_TRUE(p);
  QTest::qWait(20);
  EXPECT_TRUE(cortados(p).isEmpty()) << cortados(p).join(" | ").toStdString();
  // The range label wraps: it must show whole within its height.
  EXPECT_LE(p->Label1->heightForWidth(p->Label1->width()), p->Label1->height());
  EXPECT_TRUE(p->grab().save(captura(QStringLiteral("nLibros_%1.png").arg(sufijo))));
  s.pedir("16");
  IntroLibros *e = s.editor();
  ASSERT_TRUE(e);
  // Modify mode: its own buttons, and the references tab of a stored film.
  for (int pestana : {0, 3}) {
    e->TabStrip1->setCurrentIndex(pestana);
    QTest::qWait(5);
    EXPECT_TRUE(cortados(e).isEmpty()) << pestana << ": " << cortados(e).join(" | ").toStdString();
    EXPECT_TRUE(e->grab().save(
        captura(QStringLiteral("IntroLibros_Modif_%1_p%2.png").arg(sufijo).arg(pestana + 1))));
  }
  EXPECT_GT(e->List3->count(), 0);
  ASSERT_TRUE(s.adaptacion());
  // The adaptation window is shown by hand so that its layout can be measured and grabbed.
  s.adaptacion()->show();
  QTest::qWait(20);
  EXPECT_TRUE(cortados(s.adaptacion()).isEmpty())
      << cortados(s.adaptacion()).join(" | ").toStdString();
  EXPECT_TRUE(
      s.adaptacion()->grab().save(captura(QStringLiteral("frmAdaptacion_%1.png").arg(sufijo))));
  s.editor()->close();
  p->close();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, CapturasPequenas, ::testing::Values(1, 2, 3), [](const auto &i) {
  return std::string(i.param == 1 ? "es" : i.param == 2 ? "ca" : "gl");
});

class CapturasReferencias : public ::testing::TestWithParam<int> {};

TEST_P(CapturasReferencias, VentanaDeReferenciasYCambioDeNumeroSinRotulosCortados) {
  const int idioma = GetParam();
  const QString sufijo = idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
  Editor s(prueba::sesion(true, idioma));
  // With this purpose set before the prompt opens, entering "16" opens the references window.
  s.app().estado.Proposito = Proposito::Referencias;
  nLibros *p = s.app().ventanas().ventana<nLibros>("nLibros");
  ASSERT_TRUE(p);
  p->show();
  s.pedir("16");
  auto *r = qobject_cast<QWidget *>(s.app().ventanas().abierta("AppeRefe"));
  ASSERT_TRUE(r);
  QTest::qWait(20);
  EXPECT_TRUE(cortados(r).isEmpty()) << cortados(r).join(" | ").toStdString();
  EXPECT_TRUE(r->grab().save(captura(QStringLiteral("AppeRefe_%1.png").arg(sufijo))));
  r->close();
  p->close();
  // The closed references window and prompt are deleted before a new prompt is opened for the
  // second part.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  p = s.abrirPrompt(1);
  ASSERT_TRUE(p);
  s.pedir("16");
  ASSERT_TRUE(s.editor());
  s.editor()->BtnRegistro->click();
  QWidget *w = s.app().ventanas().abierta("CambiarRegistro");
  ASSERT_TRUE(w);
  // Typing "40" fills the box, so that the grab and the caption check cover the window with a
  // number entered.
  QTest::keyClicks(w->findChild<QLineEdit *>("Text2"), "40");
  QTest::qWait(20);
  EXPECT_TRUE(cortados(w).isEmpty()) << cortados(w).join(" | ").toStdString();
  EXPECT_TRUE(w->grab().save(captura(QStringLiteral("CambiarRegistro_%1.png").arg(sufijo))));
  w->close();
  s.editor()->close();
  p->close();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, CapturasReferencias, ::testing::Values(1, 2, 3),
                         [](const auto &i) {
                           return std::string(i.param == 1 ? "es" : i.param == 2 ? "ca" : "gl");
                         });
