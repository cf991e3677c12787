// The statistics reports and the birthdays list: what each run passes (one
// table of expected runs), and what the templates print of it, as PDF text and
// page 1 as PNG in build/capturas.
#include "ventana.h"

#include "platform/informes/informe.h"
#include "platform/informes/pintor.h"
#include "shared/ayuda.h"
#include "statistics/informes_estadistica.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"

#include <gtest/gtest.h>

using prueba::VentanaDatos;

namespace {

// The run's report laid out again from what it was passed, as a PDF; its text
// with the blanks between columns collapsed.
QString imprimir(Aplicacion &app, const EjecucionInforme &e, const QString &captura) {
  // The PDF is written into a temporary folder under a fixed name.
  prueba::CarpetaTemporal dir;
  const QString pdf = dir.ruta() + QStringLiteral("/informe.pdf");
  // The report is generated again from the recorded request and the connection's data as they are
  // now.
  informes::guardarPdf(informes::generar(app.conexion(), e.peticion), pdf);
  prueba::capturarPdf(pdf, captura);
  QStringList out;
  // pdftotext gives the "fi" of the font as one ligature character.
  const QString leido = prueba::textoPdf(pdf).replace(QChar(0xFB01), QStringLiteral("fi"));
  // Empty lines are dropped, and runs of blanks become one space, so the expected lines match
  // whatever the column spacing.
  for (const QString &l : leido.split('\n'))
    if (!l.trimmed().isEmpty())
      out << l.simplified();
  return out.join('\n');
}

// One expected report run: the menu mode, which button runs it, the template, the title, the exact
// formula list and lines that must appear in the printed text.
struct Variante {
  const char *modo; // the menu item: "4" annual, "5" monthly
  bool documentos;
  const char *plantilla, *titulo;
  // Compared as a whole list, so order and count matter. The centre's apostrophe appears doubled
  // inside the quoted value, as in 'IES O''Castro'.
  QStringList formulas;
  QStringList impreso; // lines the PDF shows, in Spanish
};

// Four runs: documents and members, each annual for 2004 and monthly for February 2004. The
// monthly "hasta" date is 29/2/2004 because 2004 is a leap year.
const Variante kVariantes[] = {
    {"4",
     true,
     "E_Anual2.rpt",
     "Estadística anual",
     {"cabecera='IES O''Castro'", "FechaEstadstica='Estadística del año 2004'",
      "nTotalLibros='Documentos incorporados hasta el año 2004:6'",
      "nLibrosAno='Incorporados en el año 2004:5'", "u1='Documentos'", "u2='Materias'", "u3='Mes'",
      "u4='Libros'", "u5='Cine'", "u6='Música'", "u7='Fotografía'", "u8='Multimedia'",
      "u9='Ciencias'", "u10='Humanidades'", "u11='Literatura'", "u12='Otros'", "u13='Total'",
      "u14='Préstamos'"},
     {"IES O'Castro", "Estadística del año 2004", "Documentos Materias",
      "Mes Libros Cine Música Fotografía Multimedia Ciencias Humanidades Literatura Otros",
      "Enero 0 0 0 1 0 0 0 0 1", "Febrero 3 1 1 0 1 1 1 3 3", "Marzo 0 0 1 0 0 0 1 0 1",
      "Julio 0 0 1 0 0 0 1 0 0", "Diciembre 0 0 0 0 1 0 0 0 1", "Total 3 1 3 1 2 1 3 3 6",
      "Documentos incorporados hasta el año 2004:6", "Incorporados en el año 2004:5"}},
    {"5",
     true,
     "E_Menli.rpt",
     "Estadística Mensual",
     {"cabecera='IES O''Castro'", "FechaEstadstica='Estadística del mes de Febrero de 2004'",
      "nTotalLibros='Incorporados hasta el 29/2/2004:3'",
      "nLibrosAno='Documentos incorporados en el mes de Febrero de 2004:2'", "u14='Préstamos'",
      "u1='Documentos'", "u2='Materias'", "u5='Cine'", "u6='Música'", "u7='Fotografía'",
      "u8='Multimedia'", "u4='Libros'", "u9='Ciencias'", "u10='Humanidades'", "u11='Literatura'",
      "u12='Otros'", "u13='Total'", "u25='Día '"},
     {"Estadística del mes de Febrero de 2004", "1 1 0 0 0 1 0 0 1 1", "15 1 0 0 0 0 0 1 1 0",
      "29 0 1 1 0 0 0 0 0 2", "Total 3 1 1 0 1 1 1 3 3", "Incorporados hasta el 29/2/2004:3",
      "Documentos incorporados en el mes de Febrero de 2004:2"}},
    {"4",
     false,
     "E_SocAn.rpt",
     "Estadística anual",
     {"cabecera='IES O''Castro'", "FechaEstadstica='Estadística del año 2004'",
      "nTotalLibros='Socios incorporados hasta el año 2004:5'",
      "nLibrosAno='Altas en el año 2004:4'", "u14='Préstamos'", "u3='Mes'", "u13='Total'",
      "u21='Socios'", "u15='Adultos'", "u16='Infantil'", "u17='Hombre'", "u18='Mujer'",
      "u19='Niño'", "u20='Niña'"},
     {"Socios", "Adultos Infantil", "Mes Hombre Mujer Niño Niña", "Enero 0 0 0 1",
      "Febrero 3 1 1 2", "Total 4 2 1 3", "Socios incorporados hasta el año 2004:5",
      "Altas en el año 2004:4"}},
    {"5",
     false,
     "E_MenSo.rpt",
     "Estadística Mensual",
     {"cabecera='IES O''Castro'", "FechaEstadstica='Estadística del mes de Febrero de 2004'",
      "nTotalLibros='Socios incorporados hasta el 29/2/2004:3'",
      "nLibrosAno='Altas en el mes de Febrero de 2004:2'", "u14='Préstamos'", "u21='Socios'",
      "u15='Adultos'", "u16='Infantil'", "u25='Día '", "u13='Total'", "u17='Hombre'", "u18='Mujer'",
      "u19='Niño'", "u20='Niña'"},
     {"Día Hombre Mujer Niño Niña", "1 1 0 0 1", "29 0 1 1 0", "Total 3 1 1 2",
      "Socios incorporados hasta el 29/2/2004:3", "Altas en el mes de Febrero de 2004:2"}},
};

} // namespace

// Each variant opens its mode and sets the centre name. The monthly one chooses February, then
// year 2004 is chosen and rebuilt before one report button is pressed.
TEST(InformesEstadistica, CadaVariantePasaSusFormulasEImprimeElRecuento) {
  for (const Variante &c : kVariantes) {
    SCOPED_TRACE(c.plantilla);
    VentanaDatos v("mEstad", QString::fromUtf8(c.modo).toInt());
    ASSERT_TRUE(v.d);
    v.s.app().ajustes.NombreCentro = "IES O'Castro";
    if (QByteArray(c.modo) == "5")
      v.mes(1);
    v.ano(2004);
    v.d->BtnAceptar->click();
    // Recording starts after the rebuild, so exactly the button's run is expected.
    prueba::InformesGrabados grabados;
    (c.documentos ? v.d->BtnDocumentos : v.d->BtnSocios)->click();
    ASSERT_EQ(grabados.ejecuciones().size(), 1u);
    const EjecucionInforme &e = grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e), c.plantilla);
    EXPECT_EQ(e.peticion.titulo, c.titulo);
    EXPECT_EQ(e.peticion.formulas, c.formulas);
    EXPECT_TRUE(e.peticion.seleccion.isEmpty());
    EXPECT_TRUE(e.peticion.orden.isEmpty());
    EXPECT_EQ(e.destino, TrabajoInforme::Ventana);
    const QString texto =
        imprimir(v.s.app(), e, QStringLiteral("informe_%1").arg(c.plantilla).replace('.', '_'));
    // Each expected line only has to appear somewhere in the collapsed text.
    for (const QString &l : c.impreso)
      EXPECT_TRUE(texto.contains(l)) << l.toStdString() << "\n---\n" << texto.toStdString();
    // Running a report leaves the window as it was after the rebuild: mode 5 shows both lists,
    // mode 4 only the year list.
    EXPECT_EQ(v.estado(), "List" + QString(c.modo[0] == '5' ? "1 List2" : "2") +
                              " | BtnDocumentos BtnSocios BtnSalir");
  }
}

TEST(InformesEstadistica, EnCatalanLosTextosSonLosDelCatalan) {
  // Language 2 is Catalan.
  VentanaDatos v("mEstad", 5, QDate(2024, 3, 10), 2);
  ASSERT_TRUE(v.d);
  v.mes(1);
  v.ano(2004);
  v.d->BtnAceptar->click();
  prueba::InformesGrabados grabados;
  v.d->BtnDocumentos->click();
  v.d->BtnSocios->click();
  // Runs are kept in click order: [0] documents, [1] members.
  ASSERT_EQ(grabados.ejecuciones().size(), 2u);
  const QString docs = imprimir(v.s.app(), grabados.ejecuciones()[0], "informe_E_Menli_ca");
  // The Catalan texts print a space after the colon ("fins al 29/2/2004: 3"), which the Spanish
  // ones do not.
  for (const char *l :
       {"Estadística del mes: Febrer de 2004", "Documents Matèries",
        "Dia Llibres Cinema Música Fotografia Multimèdia Ciències Humanitats "
        "Literatura Altres",
        "Incorporats fins al 29/2/2004: 3", "Documents incorporats durant Febrer de 2004: 2"})
    EXPECT_TRUE(docs.contains(QString::fromUtf8(l))) << l << "\n---\n" << docs.toStdString();
  const QString socios = imprimir(v.s.app(), grabados.ejecuciones()[1], "informe_E_MenSo_ca");
  for (const char *l : {"Préstecs", "Socis", "Adults Infantil", "Dia Home Dona Nen Nena",
                        "Socis incorporats fins al 29/2/2004: 3"})
    EXPECT_TRUE(socios.contains(QString::fromUtf8(l))) << l << "\n---\n" << socios.toStdString();
}

TEST(InformesEstadistica, LosTotalesSonCifrasSinSeparador) {
  // Without demo data the library starts empty, so the template is copied in and the only
  // documents are the thousand inserted here.
  prueba::AppTemporal a(prueba::OpcionesApp{.demo = false});
  Aplicacion &app = a.app();
  a.copiarDelPrograma("E_Anual2.rpt");
  prueba::Cuadros cuadros;
  app.conexion().BeginTrans();
  for (int i = 1; i <= 1000; ++i)
    app.conexion().Execute("INSERT INTO LIBROS (NULI, SOLI) VALUES (?, '2004-05-01')", {i});
  app.conexion().CommitTrans();
  prueba::InformesGrabados grabados;
  estadistica::Periodo p;
  p.AnoElegido = "2004";
  p.totales = estadistica::rehacer(app, estadistica::Modo::Anual, 2004, 0, {});
  estadistica::imprimirEstadistica(app, estadistica::Informe::Documentos, p);
  p.AnoElegido = "1990";
  p.totales = estadistica::rehacer(app, estadistica::Modo::Anual, 1990, 0, {});
  estadistica::imprimirEstadistica(app, estadistica::Informe::Documentos, p);
  ASSERT_EQ(grabados.ejecuciones().size(), 2u);
  // Index 2 of the formula list is nTotalLibros and index 3 is nLibrosAno. The count must read
  // 1000, with no thousands separator.
  EXPECT_EQ(grabados.ejecuciones()[0].peticion.formulas.value(2),
            "nTotalLibros='Documentos incorporados hasta el año 2004:1000'");
  // 1990 has no documents, so the total is a plain 0.
  EXPECT_EQ(grabados.ejecuciones()[1].peticion.formulas.value(3),
            "nLibrosAno='Incorporados en el año 1990:0'");
  // Printed after the 1990 rebuild, but the 2004 line still comes from the formulas carried in the
  // first run's request.
  const QString texto = imprimir(app, grabados.ejecuciones()[0], "informe_E_Anual2_mil");
  EXPECT_TRUE(texto.contains("Incorporados en el año 2004:1000")) << texto.toStdString();
}

// With an empty library every count is 0. Only the end date differs: 29 February in leap 2004, 28
// in 2003, 30 April and 31 December.
TEST(InformesEstadistica, FinDelPeriodoDeCadaMes) {
  prueba::AppTemporal a(prueba::OpcionesApp{.demo = false});
  struct Caso {
    int ano, mes;
    const char *fin;
  } casos[] = {{2004, 2, "29/2/2004"},
               {2003, 2, "28/2/2003"},
               {2004, 4, "30/4/2004"},
               {2004, 12, "31/12/2004"}};
  a.copiarDelPrograma("E_MenSo.rpt");
  prueba::Cuadros cuadros;
  for (const Caso &c : casos) {
    // A fresh recorder for each case, so ultima() is this case's run.
    prueba::InformesGrabados grabados;
    estadistica::rehacer(a.app(), estadistica::Modo::Mensual, c.ano, c.mes, {});
    estadistica::Periodo p;
    p.modo = estadistica::Modo::Mensual;
    p.AnoElegido = QString::number(c.ano);
    p.NombreMes = "Mes";
    // The rebuild sets the period's end in the application state, and the report reads it from
    // Periodo. The date is written d/M/yyyy without leading zeros.
    p.FinPeriodo = a->estado.FinPeriodo;
    estadistica::imprimirEstadistica(a.app(), estadistica::Informe::Socios, p);
    ASSERT_FALSE(grabados.vacio());
    EXPECT_EQ(grabados.ultima().peticion.formulas.value(2),
              QStringLiteral("nTotalLibros='Socios incorporados hasta el %1:0'").arg(c.fin));
  }
}

TEST(Cumpleanos, DiciembreListaSoloLosNacidosEnDiciembrePorDia) {
  VentanaDatos v("mSocios", 3);
  ASSERT_TRUE(v.d);
  v.s.app().ajustes.NombreCentro = "IES O'Castro";
  db::Conexion &c = v.s.app().conexion();
  // Two December birthdays, one November and one with no birth date. Only the first two may be
  // listed.
  c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL, NCTO, TELE) VALUES "
            "(20, 'Ana', 'Zamora', '1990-12-24', '600111222'), "
            "(21, 'Berta', 'Alonso', '2010-12-05', '600333444'), "
            "(22, 'Carlos', 'Noviembre', '1990-11-30', ''), "
            "(23, 'Dora', 'Sinfecha', NULL, '')");
  prueba::InformesGrabados grabados;
  v.mes(11);
  v.d->BtnAceptar->click();
  ASSERT_EQ(grabados.ejecuciones().size(), 1u);
  const EjecucionInforme &e = grabados.ultima();
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "SociosRC.rpt");
  EXPECT_EQ(e.peticion.titulo, "Cumpleaños del mes");
  // Month index 11 gives {@MesNacto}=12.
  EXPECT_EQ(e.peticion.seleccion, "{@MesNacto}=12");
  EXPECT_EQ(e.peticion.formulas,
            QStringList({"wctr='IES O''Castro'", "cabecera='Cumpleaños del mes de Diciembre'",
                         "xcol1='Nº Soc'", "xcol2='Socio'", "xcol3='Día '", "xcol4='Teléfono'",
                         "xcol5='Años que cumple'"}));
  // The birthdays report does no rebuild, so the totals stay 0.
  EXPECT_EQ(v.d->totales.SociosHasta, 0);
  const QString texto = imprimir(v.s.app(), e, "informe_SociosRC");
  EXPECT_TRUE(texto.contains("Cumpleaños del mes de Diciembre")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Nº Soc Socio Día Teléfono Años que cumple")) << texto.toStdString();
  // Each line is number, "surname, name", day, phone and age turned. Ana, born 1990-12-24, turns
  // 34 and Berta, born 2010-12-05, turns 14, both counted to 2024.
  const qsizetype berta = texto.indexOf("21 Alonso, Berta 5 600333444 14");
  const qsizetype ana = texto.indexOf("20 Zamora, Ana 24 600111222 34");
  EXPECT_GE(berta, 0) << texto.toStdString();
  // Rows are ordered by day of birth, so Berta (day 5) comes before Ana (day 24).
  EXPECT_GT(ana, berta) << "por día de nacimiento";
  // "Noviembre" is the November member's surname, so its absence shows that member was left out.
  EXPECT_FALSE(texto.contains("Noviembre"));
  EXPECT_FALSE(texto.contains("Sinfecha"));
}
