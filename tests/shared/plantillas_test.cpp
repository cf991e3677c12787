// Every template the program ships, loaded and laid out on the sample data
// with no formula, selection or sort field from a window: a template that
// names a missing table or field, or whose own formulas do not parse, fails
// here before any window reaches it. A new template adds its row; a template
// in the program folder without a row fails the last test.
#include "app/fcrystal.h"
#include "platform/informes/informe.h"
#include "platform/informes/pintor.h"
#include "platform/informes/plantilla.h"
#include "shared/ayuda.h"
#include "shared/ejecutar_informe.h"
#include "support/app_temporal.h"

#include <QDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// The shipped templates. `seleccion`: a selection the template needs to list
// anything on the sample data (most need none).
struct Plantilla {
  const char *archivo;
  const char *seleccion = "";
};

const Plantilla kPlantillas[] = {
    {"CDUCasC.rpt"},  {"CDUCatC.rpt"},  {"CDUGalC.rpt"},  {"Fichados.rpt"}, {"Preaula.rpt"},
    {"Reservas.rpt"}, {"califlis.rpt"}, {"cursolis.rpt"}, {"desidera.rpt"}, {"formalis.rpt"},
    {"geneclis.rpt"}, {"genellis.rpt"}, {"genemlis.rpt"}, {"idiomlis.rpt"}, {"lSocio.rpt"},
    {"pperilis.rpt"}, {"referlis.rpt"}, {"HisLibro.rpt"}, {"ltitulo.rpt"},  {"registro.rpt"},
    {"lautor.rpt"},   {"adquirid.rpt"}, {"Prefec.rpt"},   {"PrefecNC.rpt"}, {"lmleidos.rpt"},
    {"smaslee.rpt"},  {"cmlee.rpt"},    {"lRefer.rpt"},   {"resumen.rpt"},  {"E_Anual2.rpt"},
    {"E_Menli.rpt"},  {"E_SocAn.rpt"},  {"E_MenSo.rpt"},  {"SociosRC.rpt"}, {"carta.rpt"},
    {"circular.rpt"}, {"cartacur.rpt"}, {"CntSocio.rpt"}, {"Socios.rpt"},   {"SociosCu.rpt"},
    {"SociosLi.rpt"}, {"autori.rpt"},   {"tituloi.rpt"},  {"materiai.rpt"}, {"auto2i.rpt"},
    {"kestor.rpt"},   {"Tj65.rpt"},     {"Brc24.rpt"},    {"HisSocio.rpt"},
};

class Plantillas : public ::testing::TestWithParam<Plantilla> {};

} // namespace

TEST_P(Plantillas, SeCargaYSeMaquetaConLosDatosDeEjemplo) {
  prueba::AppTemporal a(prueba::OpcionesApp{.demo = true});
  Aplicacion &app = a.app();
  const Plantilla &p = GetParam();
  a.copiarDelPrograma(p.archivo);
  informes::Peticion pet;
  pet.plantilla = app.ruta(p.archivo);
  pet.seleccion = QString::fromUtf8(p.seleccion);
  pet.hoy = app.hoy();
  try {
    const informes::Documento d = informes::generar(app.conexion(), pet);
    EXPECT_GE(d.paginas.size(), 1u);
    // Written to a PDF file as it is laid out, it reads as the whole
    // document painted at once.
    const QString entero = app.ruta("entero.pdf"), aPaginas = app.ruta("paginas.pdf");
    informes::guardarPdf(d, entero);
    const auto [marco, paginas] = informes::generarPdf(app.conexion(), pet, aPaginas);
    EXPECT_EQ(paginas, d.numPaginas());
    EXPECT_EQ(marco.titulo, d.titulo);
    EXPECT_EQ(prueba::paginasPdf(aPaginas), d.numPaginas());
    EXPECT_EQ(prueba::textoPdf(aPaginas), prueba::textoPdf(entero));
  } catch (const informes::Error &e) {
    ADD_FAILURE() << p.archivo << ": " << e.texto().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Programa, Plantillas, ::testing::ValuesIn(kPlantillas), [](const auto &i) {
  return QString::fromUtf8(i.param.archivo).replace('.', '_').toStdString();
});

TEST(PlantillasDelPrograma, CadaPlantillaDeLaCarpetaTieneSuFila) {
  std::set<QString> listadas;
  for (const Plantilla &p : kPlantillas)
    listadas.insert(QString::fromUtf8(p.archivo));
  const QStringList enCarpeta =
      QDir(QStringLiteral(NORVI_CARPETA_PROGRAMA)).entryList({"*.rpt"}, QDir::Files);
  ASSERT_FALSE(enCarpeta.isEmpty());
  for (const QString &f : enCarpeta)
    EXPECT_TRUE(listadas.count(f)) << f.toStdString() << " no tiene fila en kPlantillas";
}

// A run that names no title (the record card's summary, the cards, the letters,
// the labels) used to be titled by the template's own Spanish `titulo`, or by
// its file name: the preview window and the PDF it proposes then spoke Spanish
// in a Catalan or Galician school.
TEST(PlantillasDelPrograma, SinTituloDelProgramaSeTitulanEnLaLenguaDeLaInterfaz) {
  const QStringList enCarpeta =
      QDir(QStringLiteral(NORVI_CARPETA_PROGRAMA)).entryList({"*.rpt"}, QDir::Files);
  ASSERT_FALSE(enCarpeta.isEmpty());
  for (const int idioma : {2, 3}) {
    prueba::AppTemporal a(prueba::OpcionesApp{.idioma = idioma, .demo = true});
    Aplicacion &app = a.app();
    for (const QString &f : enCarpeta) {
      SCOPED_TRACE(f.toStdString() + " en la lengua " + std::to_string(idioma));
      a.copiarDelPrograma(f);
      const QString propio = informes::cargarPlantilla(app.ruta(f)).titulo;
      app.ajustes.IdiomaInterfaz = 1;
      const QString enCastellano = tituloInforme(app, f);
      app.ajustes.IdiomaInterfaz = idioma;
      const QString esperado = tituloInforme(app, f);
      TrabajoInforme t;
      t.plantilla = app.ruta(f);
      t.destino = TrabajoInforme::Archivo;
      t.archivoPdf = QDir(a.carpeta()).filePath(QStringLiteral("salida.pdf"));
      const CorridaInforme r = EjecutarInforme(app, t);
      ASSERT_TRUE(r.hecho) << r.textoError.toStdString();
      const QString titulo = fcrystal(app).ultimo()->documento()->titulo;
      EXPECT_FALSE(esperado.isEmpty());
      EXPECT_EQ(titulo, esperado);
      EXPECT_NE(titulo, f);
      // The language's own word may be the Spanish one ("Cursos"); otherwise
      // the template's Spanish title must not show.
      if (esperado != enCastellano) {
        EXPECT_NE(titulo, propio);
      }
    }
  }
}
