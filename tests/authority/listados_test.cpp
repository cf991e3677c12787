// The list report of each authority mode: what the run passes, and the list
// itself printed to PDF from the templates of the program folder.
#include "ventana.h"

#include "app/fcrystal.h"
#include "authority/listados.h"

#include <QFile>
#include <QProcess>

using namespace autoridad;
using prueba::contar;

namespace {

// Runs pdftotext with -layout and the output file "-", so the page text comes back on standard
// output; the call waits at most 30 seconds for it.
QString textoPdf(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  // The PDF keeps the type's ligatures ("ﬁ"); compatibility form undoes them.
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// One expected list report per mode: the context code, its template file, the message number of
// the title, and the message numbers for the formulas cabecera, xcol2 and xcol3.
struct Informe {
  const char *ctx, *archivo;
  int titulo;
  int cabecera, xcol2, xcol3; // 0: no formula
};

// Only MCu and CDU have a cabecera; in the other rows xcol2 repeats the title message and xcol3 is
// empty. The CDU row names the template of idioma 1, so the test checks CDU apart.
const Informe kInformes[] = {
    {"MRe", "referlis.rpt", 224, 0, 224, 0},     {"FVi", "formalis.rpt", 534, 0, 534, 0},
    {"FId", "idiomlis.rpt", 535, 0, 535, 0},     {"FCa", "califlis.rpt", 536, 0, 536, 0},
    {"MCu", "cursolis.rpt", 228, 228, 315, 316}, {"GCi", "geneclis.rpt", 611, 0, 611, 0},
    {"GMu", "genemlis.rpt", 610, 0, 610, 0},     {"GLi", "genellis.rpt", 609, 0, 609, 0},
    {"PPe", "pperilis.rpt", 519, 0, 519, 0},     {"CDU", "CDUCasC.rpt", 606, 606, 140, 237},
};

} // namespace

using AutoridadListados = prueba::VentanaAutoridad;

TEST_F(AutoridadListados, CadaModoPasaSuPlantillaTituloYFormulas) {
  // The installation uses idioma 2, so the CDU case expects CDUCatC.rpt and the CATALAN sort field
  // instead of the row's file.
  preparar(2);
  for (const Informe &i : kInformes) {
    SCOPED_TRACE(i.ctx);
    const auto li = informeDeLista(app(), prueba::contextoDe(QLatin1String(i.ctx)));
    ASSERT_TRUE(li.has_value());
    EXPECT_EQ(li->titulo, msg(i.titulo));
    // Formulas come in a fixed order: cabecera, centro, xcol2, xcol3.
    ASSERT_EQ(li->formulas.size(), 4);
    // With m equal to 0, both the formula's name and its value must be empty strings. Otherwise
    // the name is the given literal and the value is msg(m). The << n output tells which formula
    // failed.
    auto formula = [&](int n, const char *nombre, int m) {
      EXPECT_EQ(li->formulas[n].first, m ? QString(nombre) : QString()) << n;
      EXPECT_EQ(li->formulas[n].second, m ? msg(m) : QString()) << n;
    };
    formula(0, "cabecera", i.cabecera);
    // The centro formula is the same in every mode and carries the centre name of the prepared
    // installation.
    EXPECT_EQ(li->formulas[1], qMakePair(QString("centro"), QString("IES Prueba")));
    formula(2, "xcol2", i.xcol2);
    formula(3, "xcol3", i.xcol3);
    if (QLatin1String(i.ctx) == "CDU") {
      EXPECT_EQ(li->archivo, "CDUCatC.rpt");
      EXPECT_EQ(li->orden, "+{CATALAN.MATE}");
    } else {
      EXPECT_EQ(li->archivo, i.archivo);
      EXPECT_TRUE(li->orden.isEmpty());
    }
  }
  // Ninguno and Reserva have no list report, so the function returns no value for them.
  EXPECT_FALSE(informeDeLista(app(), Contexto::Ninguno).has_value());
  EXPECT_FALSE(informeDeLista(app(), Contexto::Reserva).has_value());
}

// For each idioma the installation is rebuilt. The CDU report must pick that language's template
// and sort field, and the printed PDF must show a subject name in that language.
TEST_F(AutoridadListados, LaCDUDeCadaIdiomaTieneSuPlantillaYSuOrden) {
  struct Caso {
    int idioma;
    const char *archivo, *orden, *materia;
  } casos[] = {{1, "CDUCasC.rpt", "+{CDU.MATE}", "América del Sur"},
               {2, "CDUCatC.rpt", "+{CATALAN.MATE}", "Amèrica del Sud"},
               {3, "CDUGalC.rpt", "+{GALLEGO.MATE}", "América do Sur"}};
  for (const Caso &c : casos) {
    preparar(c.idioma);
    const auto li = informeDeLista(app(), Contexto::CDU);
    ASSERT_TRUE(li.has_value());
    EXPECT_EQ(li->archivo, c.archivo);
    EXPECT_EQ(li->orden, c.orden);
    EXPECT_EQ(li->titulo, msg(606));
    // imprimirLista reads the template from the test folder and takes no context argument, so the
    // file is copied from the program folder and the mode is set in the application state first.
    t->copiarDelPrograma(c.archivo);
    app().estado.Contexto = Contexto::CDU;
    const QString pdf = t->carpeta() + "/cdu.pdf";
    ASSERT_TRUE(imprimirLista(app(), pdf).hecho());
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.materia))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(msg(237)));
  }
  // After the loop the installation is the one for idioma 3, so msg(606) is read in that language
  // here.
  EXPECT_EQ(msg(606), QString("Lista por Materia")); // Galician
}

TEST_F(AutoridadListados, CadaListaSeImprimeEnPdfConSusEntradas) {
  preparar();
  // The reference and the centre name both contain apostrophes, so the checks show that such text
  // reaches the printed list unchanged.
  prueba::referencia(app(), 1, "Historia de l'Alguer");
  app().ajustes.NombreCentro = "IES O'Donnell";
  // Each esperado text must appear in the PDF and each ausente text must not. The ausente names
  // belong to another mode's list, which shows that each genre and periodicity list prints only
  // its own entries.
  struct Caso {
    const char *ctx;
    QStringList esperado, ausente;
  } casos[] = {
      {"MRe", {"Referencias", "Historia de l'Alguer"}, {}},
      {"FVi", {"Formatos", "Blu-ray", "Sin especificar"}, {}},
      {"FId", {"Idiomas", "Latín"}, {}},
      {"FCa", {"Personas adecuadas", "Mayores de 12 años"}, {}},
      {"MCu", {"Cursos", "Curso", "Grupo", "Profesorado"}, {}},
      {"GCi", {"Género cinematográfico", "Western"}, {"Zarzuela", "Quincenal"}},
      {"GLi", {"Género literario", "Divulgación"}, {"Western"}},
      {"GMu", {"Género musical", "Zarzuela"}, {"Divulgación"}},
      {"PPe", {"Periodicidad", "Quincenal"}, {"Zarzuela"}},
      {"CDU", {"Listado por Materia", "Materia", "Oceanía", "(9)"}, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ctx);
    const auto li = informeDeLista(app(), prueba::contextoDe(QLatin1String(c.ctx)));
    // li is dereferenced without a check; the first test asserts that every one of these modes has
    // a report.
    t->copiarDelPrograma(li->archivo);
    app().estado.Contexto = prueba::contextoDe(QLatin1String(c.ctx));
    const QString pdf = t->carpeta() + "/" + c.ctx + ".pdf";
    ASSERT_TRUE(imprimirLista(app(), pdf).hecho());
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains("IES O'Donnell"));
    for (const QString &s : c.esperado)
      EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
    for (const QString &s : c.ausente)
      EXPECT_FALSE(texto.contains(s)) << s.toStdString();
  }
  // None of the ten prints showed a message box.
  EXPECT_TRUE(cuadros.vistos.isEmpty());
  // The MCu and CDU PDFs are copied to the capturas folder beside the program folder. The old copy
  // is removed first because QFile::copy fails when the target already exists.
  for (const char *ctx : {"MCu", "CDU"}) {
    const QString copia = QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas/%1.pdf").arg(ctx);
    QFile::remove(copia);
    QFile::copy(t->carpeta() + "/" + ctx + ".pdf", copia);
  }
  // The CDU list is by subject.
  const QString cdu = textoPdf(t->carpeta() + "/CDU.pdf");
  // The positions of the subject names in the extracted text show their printing order: África,
  // then Asia, then Oceanía.
  EXPECT_LT(cdu.indexOf("África"), cdu.indexOf("Asia"));
  EXPECT_LT(cdu.indexOf("Asia"), cdu.indexOf("Oceanía"));
}

TEST_F(AutoridadListados, DosImpresionesSeguidasUsanDosElementosLimpios) {
  preparar();
  t->copiarDelPrograma("cursolis.rpt");
  t->copiarDelPrograma("idiomlis.rpt");
  app().estado.Contexto = Contexto::Cursos;
  ASSERT_TRUE(imprimirLista(app(), t->carpeta() + "/a.pdf").hecho());
  // The first print uses element index 1. Its job is then back to a default TrabajoInforme.
  EXPECT_EQ(fcrystal(app()).ultimo()->indice(), 1);
  ControlInforme *primero = fcrystal(app()).CR1(1);
  ASSERT_NE(primero, nullptr);
  EXPECT_TRUE(primero->trabajo() == TrabajoInforme{});

  app().estado.Contexto = Contexto::Idiomas;
  ASSERT_TRUE(imprimirLista(app(), t->carpeta() + "/b.pdf").hecho());
  // The second print gets index 2, and element 1 no longer exists, so each print works on a new
  // element.
  EXPECT_EQ(fcrystal(app()).ultimo()->indice(), 2);
  EXPECT_EQ(fcrystal(app()).CR1(1), nullptr);
  const QString b = textoPdf(t->carpeta() + "/b.pdf");
  EXPECT_FALSE(b.contains("Grupo")); // no caption of the course list left over
  EXPECT_TRUE(b.contains("Idiomas"));
}

// genellis.rpt is never copied, so pressing print must show exactly one box naming that file. The
// window must then still exist with the same rows and an enabled search box.
TEST_F(AutoridadListados, SinPlantillaSeDiceYLaVentanaSigue) {
  preparar();
  CineGene *w = abrir("GLi");
  const int filas = w->Flex->rowCount();
  w->BtnImprimir->click();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("genellis.rpt"));
  EXPECT_FALSE(ventana.isNull());
  EXPECT_EQ(w->Flex->rowCount(), filas);
  EXPECT_TRUE(w->Text1->isEnabled());
}

TEST_F(AutoridadListados, ElBotonAbreLaVistaPreviaTambienEnElSelector) {
  preparar();
  t->copiarDelPrograma("CDUCasC.rpt");
  // A widget holding a Text(12) line edit, noted as IntroLibros, makes the CDU window opened for
  // Alta behave as the selector called from the catalogue editor.
  auto *editor = new QWidget;
  (new QLineEdit(editor))->setObjectName("Text(12)");
  app().ventanas().anotar("IntroLibros", editor);
  CineGene *w = abrir("CDU", Edicion::Alta);
  buscar("a");
  const int filas = w->Flex->rowCount();
  w->BtnImprimir->click();
  EXPECT_TRUE(cuadros.vistos.isEmpty());
  // Printing opens one preview window titled with msg(606), shows no box and leaves the list as it
  // was.
  ASSERT_EQ(fcrystal(app()).vistas().size(), 1);
  EXPECT_EQ(fcrystal(app()).vistas()[0]->windowTitle(), msg(606));
  EXPECT_EQ(w->Flex->rowCount(), filas);
  EXPECT_FALSE(ventana.isNull());
}
