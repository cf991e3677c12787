// The register book and the catalogue listing without their windows: what
// each run hands the report engine (recorded), what it lists, and what the
// export writes, on the small library of fondo.h.
#include "fondo.h"
#include "printing/listados.h"

#include <QRegularExpression>

using prueba::enLista;
using prueba::Fondo;
using namespace listados;

namespace {

// Expects exactly one recorded run and returns the last one. A count of more than one fails the
// expectation but still yields the last.
const EjecucionInforme &unaEjecucion(Fondo &f) {
  EXPECT_EQ(f.grabados.ejecuciones().size(), 1u);
  return f.grabados.ultima();
}

} // namespace

// Each box is read as the number it starts with. "12ab" gives 12, " 20" gives 20, "3.9" gives 3,
// and empty or "x" gives 0. The page goes out as `xcol8` = page − 1: "5" gives 4 and "-2" gives
// −3. A reversed range is passed as typed, and an overlong number comes out as 9000000000000000.
TEST(LibroRegistro, LasCajasSeLeenComoElNumeroConQueEmpiezan) {
  struct Caso {
    const char *del, *al, *pagina;
    const char *seleccion, *xcol8;
  } casos[] = {
      {"1", "99999", "1", "{LIBROS.NULI} in 1 to 99999", "xcol8=0"},
      {"1", "99999", "5", "{LIBROS.NULI} in 1 to 99999", "xcol8=4"},
      {"1", "99999", "0", "{LIBROS.NULI} in 1 to 99999", "xcol8=-1"},
      {"", "", "", "{LIBROS.NULI} in 0 to 0", "xcol8=-1"},
      {"12ab", " 20", "3.9", "{LIBROS.NULI} in 12 to 20", "xcol8=2"},
      {"500", "100", "-2", "{LIBROS.NULI} in 500 to 100", "xcol8=-3"},
      {"99999999999999999999999", "x", "1", "{LIBROS.NULI} in 9000000000000000 to 0", "xcol8=0"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.del) + " " + c.al + " " + c.pagina);
    Fondo f;
    // The third argument asks for the export (true in later tests writes the file). Here it is
    // false, so only the run is checked.
    ImprimirLibroRegistro(f.app(), leerLibroRegistro(c.del, c.al, c.pagina, 0), false);
    const EjecucionInforme &e = unaEjecucion(f);
    EXPECT_EQ(e.peticion.seleccion, c.seleccion);
    // `xcol8` is the tenth and last formula, as the full list in the next test shows.
    ASSERT_EQ(e.peticion.formulas.size(), 10);
    EXPECT_EQ(e.peticion.formulas[9], c.xcol8);
  }
}

// A default-built `LibroRegistro` gives the range 1 to 99999 and page 1 (`xcol8=0`). The centre
// name's apostrophe is doubled inside its formula.
TEST(LibroRegistro, LoQueRecibeElInforme) {
  Fondo f;
  f->ajustes.NombreCentro = "IES L'Alba";
  ImprimirLibroRegistro(f.app(), {}, false);
  const EjecucionInforme &e = unaEjecucion(f);
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "registro.rpt");
  EXPECT_EQ(e.peticion.titulo, "Libro de Registro de la Biblioteca");
  EXPECT_EQ(e.destino, TrabajoInforme::Ventana);
  EXPECT_EQ(e.peticion.formulas,
            (QStringList{"cabecera='Libro de Registro'", "xcol1='Reg.'", "xcol2='Fecha'",
                         "xcol3='Título y autor'", "xcol4='Editorial y población'", "xcol5='Año'",
                         "xcol6='Val./Tipo'", "xcol7='Sigl.'", "xcol92='IES L''Alba'", "xcol8=0"}));
  // The element is cleared after the run.
  EXPECT_TRUE(f.ultimo()->trabajo() == TrabajoInforme{});
  // Every document from 1 to 99999 in registration order.
  EXPECT_EQ(enLista(f.texto()), (QStringList{"1", "2", "3", "4", "5"}));
}

// The report and the export must come out in the same order for each choice. Order 3 puts "N"
// after the numeric classes because the compare is on text.
TEST(LibroRegistro, CadaOrdenOrdenaElInformeYLaExportacionIgual) {
  struct Caso {
    int orden;
    QStringList campos, numeros;
  } casos[] = {
      {0, {"+{LIBROS.NULI}"}, {"1", "2", "3", "4", "5"}},
      // Baroja, Delibes, Martín, O'Brien, Pérez
      {1, {"+{LIBROS.AUTO}", "+{LIBROS.TITU}"}, {"1", "3", "5", "4", "2"}},
      // Abecedario, El camí, Marianela, Nadar, Zalacaín
      {2, {"+{LIBROS.TITU}", "+{LIBROS.NUCO}"}, {"5", "3", "2", "4", "1"}},
      // 81, 820, 821, 860, N
      {3, {"+{LIBROS.NUCO}", "+{LIBROS.TITU}"}, {"5", "4", "1", "3", "2"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.orden);
    Fondo f;
    LibroRegistro l;
    l.orden = c.orden;
    ImprimirLibroRegistro(f.app(), l, true, f.decir());
    const EjecucionInforme &e = unaEjecucion(f);
    // Empty entries in the request's order list are dropped, so only the real sort fields are
    // compared.
    QStringList campos = e.peticion.orden;
    campos.removeAll(QString());
    EXPECT_EQ(campos, c.campos);
    EXPECT_EQ(enLista(f.texto()), c.numeros);
    EXPECT_EQ(f.exportados(), c.numeros);
    EXPECT_EQ(f.textosVistos(), QStringList{MensajeExportado(f.app(), 121)});
  }
}

// Document 100000 lies above the default upper bound. It is listed and exported only once the
// second box reaches 100000, and then it comes last in registration order.
TEST(LibroRegistro, ElDocumentoCienMilSoloConLaSegundaCajaSubida) {
  Fondo f;
  ImprimirLibroRegistro(f.app(), leerLibroRegistro("1", "99999", "1", 0), true, f.decir());
  EXPECT_FALSE(enLista(f.texto()).contains("100000"));
  EXPECT_FALSE(f.exportados().contains("100000"));
  ImprimirLibroRegistro(f.app(), leerLibroRegistro("1", "100000", "1", 0), true, f.decir());
  EXPECT_EQ(enLista(f.texto()).last(), "100000");
  EXPECT_EQ(f.exportados().last(), "100000");
}

// An export that wrote nothing was told as a file written.
TEST(LibroRegistro, UnRangoAlRevesNoSeleccionaNadaYNoDiceQueHayArchivo) {
  // An older file at the export path must not be kept or reported as this run's export.
  Fondo f;
  QDir().mkpath(CarpetaExportacion());
  QFile viejo(ArchivoDocumentos());
  ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
  viejo.write("antiguo");
  viejo.close();
  // The reversed range 500 to 100 selects nothing. The old file is removed and box 667 is shown
  // instead of the written-file message.
  ImprimirLibroRegistro(f.app(), leerLibroRegistro("500", "100", "1", 0), true, f.decir());
  EXPECT_EQ(unaEjecucion(f).peticion.seleccion, "{LIBROS.NULI} in 500 to 100");
  EXPECT_TRUE(enLista(f.texto()).isEmpty());
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos())) << "no old file is taken for this export";
  EXPECT_EQ(f.textosVistos(), QStringList{f.msg(667)});
}

// The typed page 5 appears as the number on the PDF's single page, in Spanish and in Catalan
// alike.
TEST(LibroRegistro, LaNumeracionEmpiezaEnLaPaginaTecleada) {
  for (int idioma : {1, 2}) {
    Fondo f(idioma);
    ImprimirLibroRegistro(f.app(), leerLibroRegistro("1", "99999", "5", 1), false);
    const QString t = f.pdf(idioma == 1 ? "registro" : "registro_ca");
    prueba::contiene(t, {"IES Prueba", "Zalacaín el aventurero / Baroja, Pío", "Anaya. Madrid",
                         "5/3/2004", "Sigl."});
    if (idioma == 1)
      prueba::contiene(t, {"Libro de Registro", "Reg.", "Fecha", "Título y autor",
                           "Editorial y población", "Año", "Val./Tipo"});
    else
      prueba::contiene(t, {"Llibre de registre", "Data", "Títol i autor", "Editorial i població",
                           "Any", "Val./Tipus"});
    // The last non-blank line of the `pdftotext` output is the page number.
    const QStringList lineas = t.trimmed().split('\n');
    EXPECT_EQ(lineas.last().trimmed(), "5") << t.toStdString();
  }
}

// Field 0 is the author. The registration and language fields are named through their constants.
TEST(ListadoCatalogo, RecienAbiertoElCampoEsElAutor) {
  Fondo f;
  EXPECT_EQ(tituloCampo(f.app(), 0), "Autor");
  EXPECT_EQ(tituloCampo(f.app(), kCampoRegistro), "Número de registro");
  EXPECT_EQ(tituloCampo(f.app(), kCampoIdioma), "Idioma");
}

// The two values are swapped into order, and the swapped pair is returned. The header keeps them
// as typed. Text compares ignore case, so "b" against "A" swaps. Registration values compare as
// numbers, so "10" against "9" swaps, and "2ab" is kept as typed but selects from 2. Apostrophes
// are doubled only inside the selection.
TEST(ListadoCatalogo, ElRangoSePoneEnOrdenYLaCabeceraGuardaLoTecleado) {
  struct Caso {
    int campo;
    const char *v1, *v2;
    const char *o1, *o2; // after the run
    const char *cabecera, *seleccion;
  } casos[] = {
      {0, "M", "A", "A", "M", "Autor de M a A", "{LIBROS.AUTO} in 'A' to 'M'"},
      {0, "A", "M", "A", "M", "Autor de A a M", "{LIBROS.AUTO} in 'A' to 'M'"},
      // The library's text order: no case, ñ after n.
      {1, "ñu", "Oca", "ñu", "Oca", "Título de ñu a Oca", "{LIBROS.TITU} in 'ñu' to 'Oca'"},
      {1, "b", "A", "A", "b", "Título de b a A", "{LIBROS.TITU} in 'A' to 'b'"},
      {kCampoRegistro, "10", "9", "9", "10", "Número de registro de 10 a 9",
       "{LIBROS.NULI} in 9 to 10"},
      {kCampoRegistro, "9", "10", "9", "10", "Número de registro de 9 a 10",
       "{LIBROS.NULI} in 9 to 10"},
      {kCampoRegistro, "2ab", "10", "2ab", "10", "Número de registro de 2ab a 10",
       "{LIBROS.NULI} in 2 to 10"},
      {8, "O'Neill", "D'Ors", "D'Ors", "O'Neill", "Editorial de O'Neill a D'Ors",
       "{LIBROS.EDIT} in 'D''Ors' to 'O''Neill'"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.v1) + " " + c.v2);
    Fondo f;
    ListadoCatalogo l;
    l.campo = c.campo;
    l.v1 = QString::fromUtf8(c.v1);
    l.v2 = QString::fromUtf8(c.v2);
    const ListadoCatalogo hecho = ImprimirCatalogo(f.app(), l, false);
    EXPECT_EQ(hecho.v1, QString::fromUtf8(c.o1));
    EXPECT_EQ(hecho.v2, QString::fromUtf8(c.o2));
    const EjecucionInforme &e = unaEjecucion(f);
    EXPECT_EQ(e.peticion.seleccion, QString::fromUtf8(c.seleccion));
    EXPECT_EQ(e.peticion.titulo, tituloCampo(f.app(), c.campo));
    ASSERT_FALSE(e.peticion.formulas.isEmpty());
    // The expected header is built with `informes::formulaTexto`, so its quoting is whatever that
    // helper produces.
    EXPECT_EQ(e.peticion.formulas[0],
              informes::formulaTexto("cabecera", QString::fromUtf8(c.cabecera)));
  }
}

// Only the first two sort fields, author then title, are pinned.
TEST(ListadoCatalogo, LoQueRecibeElInforme) {
  Fondo f;
  ListadoCatalogo l;
  l.v1 = "A";
  l.v2 = "Z";
  ImprimirCatalogo(f.app(), l, false);
  const EjecucionInforme &e = unaEjecucion(f);
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "lautor.rpt");
  EXPECT_EQ(
      e.peticion.formulas,
      (QStringList{"cabecera='Autor de A a Z'", "centro='IES Prueba'", "xcol1='Nº Reg.'",
                   "xcol2='Autor/Director/Artista/Compositor'", "xcol3='Título'", "xcol4='CDU'"}));
  EXPECT_EQ(e.peticion.orden.mid(0, 2), (QStringList{"+{LIBROS.AUTO}", "+{LIBROS.TITU}"}));
  EXPECT_TRUE(f.ultimo()->trabajo() == TrabajoInforme{});
}

// Both ends are included, in both the report and the export. Registration numbers 3 to 100000 come
// out by author: Alto, Delibes, Martín, O'Brien. Empty bounds on field 9 list all six. An empty
// result gives box 667 instead of the written-file message.
TEST(ListadoCatalogo, LosExtremosEntranEnElInformeYEnLaExportacion) {
  struct Caso {
    int campo;
    const char *v1, *v2;
    QStringList numeros; // by author, then title
  } casos[] = {
      {0, "Baroja, Pío", "Martín, Ana", {"1", "3", "5"}},
      // Case does not matter, in the report and in the export alike.
      {0, "BAROJA, PÍO", "martín, ana", {"1", "3", "5"}},
      // The apostrophe is a character of the value.
      {0, "O'Brien, Flann", "O'Brien, Flann", {"4"}},
      {kCampoRegistro, "3", "100000", {"100000", "3", "5", "4"}},
      {9, "", "", {"100000", "1", "3", "5", "4", "2"}}, // every ISBN is empty
      {8, "Zz", "Zzz", {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.v1) + " " + c.v2);
    Fondo f;
    ListadoCatalogo l;
    l.campo = c.campo;
    l.v1 = QString::fromUtf8(c.v1);
    l.v2 = QString::fromUtf8(c.v2);
    ImprimirCatalogo(f.app(), l, true, f.decir());
    EXPECT_EQ(enLista(f.texto()), c.numeros);
    EXPECT_EQ(f.exportados(), c.numeros);
    EXPECT_EQ(f.textosVistos(),
              QStringList{c.numeros.isEmpty() ? f.msg(667) : MensajeExportado(f.app(), 121)});
  }
}

// The doubled apostrophe of the formula prints as a single one in the report's header.
TEST(ListadoCatalogo, UnApostrofeSeVeEnLaCabecera) {
  Fondo f;
  ListadoCatalogo l;
  l.v1 = "O'Brien, Flann";
  l.v2 = "O'Brien, Flann";
  ImprimirCatalogo(f.app(), l, false);
  EXPECT_TRUE(f.texto().contains("Autor de O'Brien, Flann a O'Brien, Flann"))
      << f.texto().toStdString();
}

// Publishers A to F leave out Xerais. The remaining five are ordered by the chosen title order,
// not by publisher, in both outputs.
TEST(ListadoCatalogo, ElOrdenDeLaExportacionEsElElegidoNoElCampo) {
  Fondo f;
  ListadoCatalogo l;
  l.campo = 8; // Editorial
  l.orden = 1; // Título, then CDU
  l.v1 = "A";
  l.v2 = "F";
  ImprimirCatalogo(f.app(), l, true, f.decir());
  // Alianza, Anaya, Destino, Edicions 62: by title.
  const QStringList esperado{"5", "3", "2", "4", "1"};
  EXPECT_EQ(f.exportados(), esperado);
  EXPECT_EQ(enLista(f.texto()), esperado);
  EXPECT_EQ(exportacionCatalogo(l).orden, "TITU,NUCO");
}

// The language is selected by its number. The header shows the given name, and the Catalan
// documents 3 and 4 are listed.
TEST(ListadoCatalogo, UnIdiomaEligeSusDocumentos) {
  Fondo f;
  ListadoCatalogo l;
  l.campo = kCampoIdioma;
  l.idioma = 2;
  l.nombreIdioma = "Catalán";
  ImprimirCatalogo(f.app(), l, true, f.decir());
  const EjecucionInforme &e = unaEjecucion(f);
  EXPECT_EQ(e.peticion.seleccion, "{LIBROS.IDIO} = 2");
  EXPECT_EQ(e.peticion.formulas[0], "cabecera='Idioma: Catalán'");
  EXPECT_EQ(enLista(f.texto()), (QStringList{"3", "4"}));
  EXPECT_EQ(f.exportados(), (QStringList{"3", "4"}));
}

// With the language left at its default, nothing is listed, even after document 1's language is
// set to 0. The empty result gives box 667.
TEST(ListadoCatalogo, SinIdiomasNoSeListaNada) {
  Fondo f;
  f.c().Execute("UPDATE LIBROS SET IDIO = 0 WHERE NULI = 1");
  ListadoCatalogo l;
  l.campo = kCampoIdioma;
  ImprimirCatalogo(f.app(), l, true, f.decir());
  EXPECT_TRUE(enLista(f.texto()).isEmpty()) << f.texto().toStdString();
  EXPECT_TRUE(f.exportados().isEmpty());
  EXPECT_EQ(f.textosVistos(), QStringList{f.msg(667)});
}

// "1/1" is checked only for the Spanish text.
TEST(ListadoCatalogo, ElPdfEnCastellanoYEnCatalan) {
  for (int idioma : {1, 2}) {
    Fondo f(idioma);
    ListadoCatalogo l;
    l.campo = 0;
    l.v1 = "A";
    l.v2 = "P";
    ImprimirCatalogo(f.app(), l, false);
    const QString t = f.pdf(idioma == 1 ? "lautor_es" : "lautor_ca");
    prueba::contiene(t, {"IES Prueba", "Baroja, Pío", "Zalacaín el aventurero", "821",
                         "Nadar dos pájaros", "O'Brien, Flann"});
    if (idioma == 1)
      prueba::contiene(t, {"Autor de A a P", "Nº Reg.", "Autor/Director/Artista/Compositor",
                           "Título", "CDU", "1/1"});
    else
      prueba::contiene(t, {"Autor de A a P", "Núm. reg.", "Títol"});
  }
}

namespace {

// The cells of a line of pdftotext -layout: text parted by two blanks or more.
QStringList celdas(const QString &linea) {
  // The pattern is built once. Single blanks stay inside a cell, so "Anaya. Madrid" remains one
  // cell.
  static const QRegularExpression hueco(QStringLiteral("\\s{2,}"));
  return linea.trimmed().split(hueco, Qt::SkipEmptyParts);
}

// The line of the text that holds `que`.
QString lineaDe(const QString &texto, const QString &que) {
  // Returns the first line holding the text, or an empty string when none does, which `celdas`
  // turns into an empty list.
  for (const QString &l : texto.split('\n'))
    if (l.contains(que))
      return l;
  return {};
}

} // namespace

// A document without publisher or place printed a lone "." in the register
// book, one without author a trailing " /", and a publisher ending in a point
// got a second one: "P.C.. España".
TEST(LibroRegistro, SinEditorialNiPoblacionNoQuedaUnPuntoSueltoNiDoble) {
  // The three inserts cover no publisher or place, no author, and a place only. Zalacaín is the
  // full row kept as the control.
  Fondo f;
  f.c().Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, EDIT, CIUD, SOLI) VALUES "
                "(6, 0, 'Sin pie de imprenta', 'Anónimo', '', '', '2005-03-07'), "
                "(7, 0, 'Cuentos de siempre', '', 'P.C.', 'España', '2005-03-08'), "
                "(8, 0, 'Solo el lugar', 'Ruiz, Eva', '', 'Lugo', '2005-03-09')");
  ImprimirLibroRegistro(f.app(), leerLibroRegistro("1", "99999", "1", 1), false);
  const QString t = f.pdf("registro_pie_de_imprenta");
  const struct {
    const char *titulo;
    QStringList celdas;
  } casos[] = {{"Sin pie de imprenta", {"6", "7/3/2005", "Sin pie de imprenta / Anónimo"}},
               {"Cuentos de siempre", {"7", "8/3/2005", "Cuentos de siempre", "P.C. España"}},
               {"Solo el lugar", {"8", "9/3/2005", "Solo el lugar / Ruiz, Eva", "Lugo"}},
               {"Zalacaín",
                {"1", "5/3/2004", "Zalacaín el aventurero / Baroja, Pío", "Anaya. Madrid", "1990",
                 "10", "BAR"}}};
  // Each row is found by its title and split into cells. Any lone ".", trailing " /" or doubled
  // point would show up as an extra or changed cell.
  for (const auto &k : casos) {
    const QString linea = lineaDe(t, QString::fromUtf8(k.titulo));
    EXPECT_EQ(celdas(linea), k.celdas) << t.toStdString();
  }
}

// The catalogue listing wrapped a class as long as "821.134.2-31".
TEST(ListadoCatalogo, UnaCduLargaNoSeParteEnDosLineas) {
  // Run in all three interface languages, since the column widths may differ between them.
  for (int idioma : {1, 2, 3}) {
    Fondo f(idioma);
    f.c().Execute("UPDATE LIBROS SET NUCO = '821.134.2-31' WHERE NULI = 1");
    ListadoCatalogo l;
    l.campo = 0;
    l.v1 = "A";
    l.v2 = "P";
    ImprimirCatalogo(f.app(), l, false);
    const QString t = f.pdf(QStringLiteral("lautor_cdu_%1").arg(idioma));
    // The whole class must stay on the Zalacaín line rather than wrap onto the next.
    EXPECT_TRUE(lineaDe(t, "Zalacaín").contains("821.134.2-31")) << t.toStdString();
  }
}
