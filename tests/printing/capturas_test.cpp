// The three printing windows in each of their looks and in the three
// languages: no caption cut short, no two buttons one over the other, no
// control beyond the window's edges; their
// pictures go to build/capturas for a person to look at.
#include "main/sesion_prueba.h"
#include "printing/LAutor.h"
#include "support/ajuste_prueba.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using prueba::cortados;
using prueba::fuera;
using prueba::solapados;

namespace {

// nombre names the picture and the trace, ventana the registered window; proposito and contexto
// are set before the window is made, and despues acts on the shown window.
struct Vista {
  const char *nombre, *ventana;
  Proposito proposito;
  Contexto contexto;
  std::function<void(QWidget *)> despues;
};

// The parameter is the language number: 1 gives "es", 2 "ca", and any other "gl".
class EnCadaIdioma : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(EnCadaIdioma, LasVentanasDeListadosCabenConSusTextos) {
  const int idioma = GetParam();
  const char *sufijo = idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
  prueba::OpcionesSesion o;
  o.app.idioma = idioma;
  prueba::Sesion s(o);
  s.app().ajustes.EsColegio = "S";
  // Chooses entry 14 of Combo2 and runs its click handler, as a user would, so the look after a
  // language is chosen is also checked.
  auto idiomaElegido = [](QWidget *w) {
    auto *l = qobject_cast<LAutor *>(w);
    l->Combo2->setCurrentIndex(14);
    l->Combo2_Click();
  };
  const Vista vistas[] = {
      {"Impres1", "Impres1", Proposito::Ninguno, Contexto::Ninguno, {}},
      {"LAutor", "LAutor", Proposito::Ninguno, Contexto::Ninguno, {}},
      {"LAutor_idioma", "LAutor", Proposito::Ninguno, Contexto::Ninguno, idiomaElegido},
      {"clmaslee_LML", "clmaslee", Proposito::DocumentosMasLeidos, Contexto::Ninguno, {}},
      {"clmaslee_AML", "clmaslee", Proposito::SociosMasLectores, Contexto::Ninguno, {}},
      {"clmaslee_CML", "clmaslee", Proposito::CursosMasLectores, Contexto::Ninguno, {}},
      {"clmaslee_PF", "clmaslee", Proposito::PrestamosPorFecha, Contexto::PrestamosPorFecha, {}},
      {"clmaslee_LA", "clmaslee", Proposito::Incorporaciones, Contexto::Ninguno, {}},
  };
  const QString carpeta = QStringLiteral(NORVI_CAPTURAS);
  QDir().mkpath(carpeta);
  for (const Vista &v : vistas) {
    SCOPED_TRACE(std::string(v.nombre) + " " + sufijo);
    // Closing first makes ventana build a new window that reads the state set just below.
    s.cerrarVentanas();
    s.app().estado.Proposito = v.proposito;
    s.app().estado.Contexto = v.contexto;
    QWidget *w = s.app().ventanas().ventana(v.ventana);
    ASSERT_TRUE(w);
    w->show();
    // The waits let the layout settle before the checks and after despues changes it.
    QTest::qWait(20);
    if (v.despues)
      v.despues(w);
    QTest::qWait(10);
    EXPECT_TRUE(cortados(w).isEmpty()) << cortados(w).join(" | ").toStdString();
    EXPECT_TRUE(fuera(w).isEmpty()) << fuera(w).join(" | ").toStdString();
    EXPECT_TRUE(solapados(w).isEmpty()) << solapados(w).join(" | ").toStdString();
    EXPECT_TRUE(
        w->grab().save(QStringLiteral("%1/listados_%2_%3.png").arg(carpeta, v.nombre, sufijo)));
  }
  s.cerrarVentanas();
}

// One run of every check for each of the three languages.
INSTANTIATE_TEST_SUITE_P(TresIdiomas, EnCadaIdioma, ::testing::Values(1, 2, 3));
