// The claims windows in each of their looks and the claim letters, in the
// three languages: the windows' pictures and page 1 of the letters go to
// build/capturas for a person to look at; the letters' text says what each
// letter holds.
#include "app/fcrystal.h"
#include "correspondence/CorCursos.h"
#include "correspondence/cartas.h"
#include "main/sesion_prueba.h"
#include "mesa.h"
#include "platform/informes/pintor.h"
#include "shared/ayuda.h"
#include "shared/textos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using prueba::marzo;

namespace {

class EnCadaIdioma : public ::testing::TestWithParam<int> {};

struct Escritorio {
  prueba::Sesion s;
  prueba::MesaCartas m{s.app()};
  explicit Escritorio(int idioma)
      : s([idioma] {
          prueba::OpcionesSesion o;
          o.app = prueba::OpcionesApp{idioma, marzo(10), false};
          return o;
        }()) {
    // These are the three templates a claim can print: carta.rpt for member letters, circular.rpt
    // for the circular model and cartacur.rpt for course letters. They are copied into the session
    // before any claim runs.
    for (const char *p : {"carta.rpt", "circular.rpt", "cartacur.rpt"})
      s.t.copiarDelPrograma(p);
    // Model 1 is stored directly in SQL with type D and date flag S, so its letters carry today's
    // date in words. The doubled quote is SQL escaping, and the letters test later finds it as a
    // single apostrophe.
    s.app().conexion().Execute(
        "INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) VALUES "
        "(1, 'Reclamación de préstamos vencidos', 'D', "
        "'Le recordamos que el plazo de préstamo de los documentos siguientes ha vencido:', "
        "'Le rogamos que los devuelva a la biblioteca lo antes posible.', "
        "'La bibliotecaria, M. D''Ors', 'S')");
    m.socio(1, QStringLiteral("Ana"), QStringLiteral("Pérez"));
    m.socio(2, QStringLiteral("Luis"), QStringLiteral("Gil"));
    m.libro(101, QStringLiteral("El bosque animado"), QStringLiteral("Fernández Flórez"));
    m.libro(102, QStringLiteral("Marina"), QStringLiteral("Ruiz Zafón"));
    m.libro(103, QStringLiteral("La casa de los espíritus"), QStringLiteral("Allende"));
    m.libro(104, QStringLiteral("Platero y yo"), QStringLiteral("Jiménez"));
    // Against claim day 10 March, loans 101, 102 and 104 are overdue but 103 (due 20 March) is
    // not, which is why its title must be missing from the letters. Member 1's loan is under
    // course Aula Uno and member 2's loans under "Grupo Dos B T".
    m.prestamo(101, 1, marzo(4), QStringLiteral("Aula Uno"));
    m.prestamo(102, 2, marzo(8), QStringLiteral("Grupo Dos B T"));
    m.prestamo(103, 2, marzo(20), QStringLiteral("Grupo Dos B T"));
    m.prestamo(104, 2, marzo(1), QStringLiteral("Grupo Dos B T"));
    m.curso(QStringLiteral("Aula Uno"), QStringLiteral("N"));
    m.curso(QStringLiteral("Grupo Dos"), QStringLiteral("S"));
    s.app().ajustes.EsColegio = QStringLiteral("S");
  }
  // Windows are closed before the previews are deleted. Every preview the report controller made
  // during the test is deleted here.
  ~Escritorio() {
    s.cerrarVentanas();
    for (informes::VistaPrevia *v : fcrystal(s.app()).vistas())
      delete v;
  }
  // The letters of a claim as a PDF: the text of every page.
  QString cartas(Proposito proposito, const QString &curso, const QString &pdf) {
    // The claim takes its mode and course from the application state, so both are set before
    // reclamar runs.
    Estado &e = s.app().estado;
    e.Proposito = proposito;
    e.CursoActual = curso;
    EXPECT_TRUE(cartas::reclamar(s.app(), marzo(10), prueba::modeloCarta(s.app(), 1)).hecho());
    // The letters end up in the last report control opened. With no control or no document, the
    // expectation fails and an empty text is returned without writing a PDF.
    ControlInforme *cr = fcrystal(s.app()).ultimo();
    EXPECT_TRUE(cr && cr->documento());
    if (!cr || !cr->documento())
      return {};
    informes::guardarPdf(*cr->documento(), pdf);
    return prueba::textoPdf(pdf);
  }
};

} // namespace

TEST_P(EnCadaIdioma, LasVentanasDeCartasSeVenEnteras) {
  const int idioma = GetParam();
  const QString sufijo = idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
  Escritorio d(idioma);
  prueba::Sesion &s = d.s;
  // Each entry names the picture, the window to open, the mode and edit state it opens in, and an
  // optional step. That step runs after the window is shown and before it is grabbed.
  struct Vista {
    const char *nombre, *ventana;
    Proposito proposito;
    Edicion modo;
    std::function<void(QWidget *)> despues;
  } vistas[] = {
      {"AppeCartas_alta", "AppeCartas", Proposito::Ninguno, Edicion::Alta, {}},
      {"AppeCartas_modificar", "AppeCartas", Proposito::EditarModelos, Edicion::Cambio, {}},
      {"modelo1_TSO", "modelo1", Proposito::CartasTodos, Edicion::Ninguna, {}},
      {"modelo1_CC", "modelo1", Proposito::CartasCurso, Edicion::Ninguna,
       [&](QWidget *w) {
         // The frame title is set by hand to message 376 followed by the course name, as it reads
         // for a course letter.
         w->findChild<QGroupBox *>("SSFrame1")
             ->setTitle(s.app().TextoMensaje(376) + QStringLiteral("Grupo Dos B T"));
       }},
      {"CorCursos_grupo", "CorCursos", Proposito::Ninguno, Edicion::Ninguna,
       [](QWidget *w) {
         // The step closes any open popup, selects "Grupo Dos" in the first combo and calls its
         // click handler directly, because setCurrentIndex alone does not run it. It then picks
         // the second button of each option group.
         auto *c = qobject_cast<CorCursos *>(w);
         c->Combo1[0]->hidePopup();
         const int i = c->Combo1[0]->findText("Grupo Dos");
         c->Combo1[0]->setCurrentIndex(i);
         c->Combo1_Click(i);
         c->Option1[1]->click();
         c->Option2[1]->click();
       }},
  };
  const QString carpeta = prueba::carpetaCapturas();
  for (const Vista &v : vistas) {
    SCOPED_TRACE(std::string(v.nombre) + " " + sufijo.toStdString());
    // Each view starts with no windows open and the models table on its number index at its first
    // row, so every window loads model 1.
    s.cerrarVentanas();
    s.app().estado.Proposito = v.proposito;
    s.app().estado.ModoIntro = v.modo;
    s.app().tablas().MODELOS.setIndex("ModeNuMo");
    s.app().tablas().MODELOS.MoveFirst();
    QWidget *w = s.app().ventanas().ventana(v.ventana);
    ASSERT_TRUE(w);
    w->show();
    // The short waits let Qt lay out and paint the window before the adjustments and again before
    // grab; otherwise the picture may be half drawn.
    QTest::qWait(20);
    if (v.despues)
      v.despues(w);
    QTest::qWait(10);
    // Pictures are named cartas_<view>_<language suffix>.png, for example
    // cartas_modelo1_CC_ca.png.
    EXPECT_TRUE(
        w->grab().save(QStringLiteral("%1/cartas_%2_%3.png").arg(carpeta, v.nombre, sufijo)));
  }
}

TEST_P(EnCadaIdioma, UnaCartaPorSocioOCursoConSoloLosDocumentosVencidos) {
  const int idioma = GetParam();
  const QString sufijo = idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
  Escritorio d(idioma);
  QTemporaryDir dir;
  const QString socios = dir.filePath("socios.pdf");
  // In CartasTodos mode with no course, the claim gives one letter per member with overdue loans:
  // two pages for members 1 and 2.
  const QString texto = d.cartas(Proposito::CartasTodos, {}, socios);
  EXPECT_EQ(prueba::paginasPdf(socios), 2) << "one letter per member";
  for (const char *t :
       {"Ana Pérez", "Luis Gil", "El bosque animado", "Marina", "Platero y yo", "4/3/2024",
        "8/3/2024", "1/3/2024", "Le recordamos", "Le rogamos", "La bibliotecaria, M. D'Ors"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("La casa de los espíritus")) << "not yet due";
  // The date in words is the session's today (10 March), whatever the claim day.
  EXPECT_TRUE(texto.contains(FechaEnLetras(d.s.app())));
  // Ana's letter comes first and holds only her document.
  const QString ana = texto.section('\f', 0, 0);
  EXPECT_TRUE(ana.contains("El bosque animado"));
  EXPECT_FALSE(ana.contains("Marina"));
  prueba::capturarPdf(socios, "cartas_carta_" + sufijo);

  const QString curso = dir.filePath("curso.pdf");
  // The course is given as written on the loans, "Grupo Dos B T", rather than the course record
  // "Grupo Dos". Only member 2's overdue loans 102 and 104 appear.
  const QString tc = d.cartas(Proposito::CartasCurso, "Grupo Dos B T", curso);
  EXPECT_EQ(prueba::paginasPdf(curso), 1) << "one letter for the course";
  // Course letters list the member as surname, comma, name.
  for (const char *t : {"Grupo Dos B T", "Marina", "Platero y yo", "Gil, Luis", "Le rogamos"})
    EXPECT_TRUE(tc.contains(QString::fromUtf8(t))) << t << "\n" << tc.toStdString();
  EXPECT_FALSE(tc.contains("El bosque animado"));
  prueba::capturarPdf(curso, "cartas_cartacur_" + sufijo);
}

// Each test runs once per interface language: 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(TresIdiomas, EnCadaIdioma, ::testing::Values(1, 2, 3));
