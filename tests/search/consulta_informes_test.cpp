// What the consultation prints: the loan history of a document and the list
// of the hits, as the runs the window asks for and as the PDF a librarian
// gets from the real templates.
#include "search/consulta_informes.h"

#include "../shared/vista_pdf.h"
#include "app/aplicacion.h"
#include "platform/db/consulta.h"
#include "platform/vista/vista_previa.h"
#include "support/app_temporal.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"

#include <gtest/gtest.h>

using consulta::Pestana;

namespace {

// The fixture is a temporary application dated 10 March 2024 with four documents and two members.
// Document 5 has a current loan in ALUMNOS and two finished ones in ARCHPRES. Document 7 has only
// a current loan. Documents 6 and 8 have no loan.
class ConsultaInformes : public ::testing::Test {
protected:
  // idioma defaults to 1, whose labels the Spanish expectations below assume;
  // ConsultaInformesCatalan passes 2.
  explicit ConsultaInformes(int idioma = 1)
      : a_(prueba::OpcionesApp{idioma, QDate(2024, 3, 10), false}), c(a_.app().conexion()) {
    // The PDF tests render these two templates, so they are copied into the temporary application
    // before any print runs.
    a_.copiarDelPrograma("HisLibro.rpt");
    a_.copiarDelPrograma("ltitulo.rpt");
    // The apostrophe makes the formula tests show that it is doubled inside quotes, giving
    // 'Institut d''Educació', while the PDF still prints it once.
    app().ajustes.NombreCentro = "Institut d'Educació";
    const QList<QVariantList> libros = {
        {5, "Cien años de soledad", "García Márquez, Gabriel", "82-31"},
        {6, "L'estranger", "Camus, Albert", "84"},
        {7, "Rayuela", "Cortázar, Julio", "82-32"},
        {8, "Cálculo", "Apóstol, Tom", "51"},
    };
    // The values are bound, not spliced into the SQL, so titles with an apostrophe such as
    // L'estranger go in unchanged.
    for (const QVariantList &l : libros)
      c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO, NUCO) VALUES (?, ?, ?, ?)", l);
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (3, 'Ana', 'Pérez')");
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (4, 'Jordi', 'Bosch')");
    // Document 5: on loan to Ana, lent before to Jordi and to member 99, who is gone.
    c.Execute("INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES (5, 3, '2024-03-01', "
              "'2024-03-16')");
    c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, FEPE, FEDE) VALUES (5, 4, '2023-10-01', "
              "'2023-10-14')");
    // Member 99 has no SOCIOS row, so the history has a loan whose member no longer exists.
    c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, FEPE, FEDE) VALUES (5, 99, '2023-01-09', "
              "'2023-01-20')");
    // Document 7: on loan, never lent before. Document 6: never lent.
    c.Execute("INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES (7, 4, '2024-03-05', "
              "'2024-03-20')");
  }
  Aplicacion &app() { return a_.app(); }

  // SOLI holds the date that llenarHistoria writes for each loan, so ordering by it gives the
  // history oldest first and makes the expected lists comparable.
  QList<QVariantList> historia() {
    return c.consulta("SELECT NULI, NUSO, SOLI FROM ESTPREST ORDER BY SOLI").todas();
  }
  // The last preview, saved as PDF: its text with the blanks between columns collapsed.
  QString pdfDeLaVista(const QString &nombre) {
    return prueba::pdfDeLaVista(app(), salida_.ruta(), nombre);
  }

  // a_ must be declared before c, because members are built in declaration order and c's
  // initializer reads a_.app().conexion().
  prueba::AppTemporal a_;
  prueba::CarpetaTemporal salida_;
  db::Conexion &c;
};

class ConsultaInformesCatalan : public ConsultaInformes {
protected:
  ConsultaInformesCatalan() : ConsultaInformes(2) {}
};

} // namespace

// A run from an earlier call is left in ESTPREST for document 8; the fill must drop it. Sorted by
// SOLI, document 5 gives three rows: member 99's return date 2023-01-20, Jordi's return date
// 2023-10-14, then Ana's due date 2024-03-16.
TEST_F(ConsultaInformes, LaHistoriaLlevaCadaPrestamoConSuFechaYVaciaLaAnterior) {
  c.Execute("INSERT INTO ESTPREST (NULI, NUSO, SOLI) VALUES (8, 1, '2020-01-01')"); // a former run
  ASSERT_TRUE(consulta::llenarHistoria(c, 5));
  const QList<QVariantList> h = historia();
  ASSERT_EQ(h.size(), 3);
  // Finished loans with their return date, the current one with its due date.
  EXPECT_EQ(h[0], (QVariantList{5, 99, "2023-01-20"}));
  EXPECT_EQ(h[1], (QVariantList{5, 4, "2023-10-14"}));
  EXPECT_EQ(h[2], (QVariantList{5, 3, "2024-03-16"}));

  // A second fill for document 7 replaces document 5's rows rather than adding to them.
  ASSERT_TRUE(consulta::llenarHistoria(c, 7));
  EXPECT_EQ(historia(), (QList<QVariantList>{{7, 4, "2024-03-20"}}));

  // A document that was never lent returns false and still leaves the table empty.
  EXPECT_FALSE(consulta::llenarHistoria(c, 6));
  EXPECT_TRUE(historia().isEmpty());
}

// The trigger aborts only the insert of member 99's row, which is one of document 5's three rows.
// The throw must leave document 7's earlier row in place, so the emptying and the refilling stand
// or fall together.
TEST_F(ConsultaInformes, UnFalloAlLlenarLaHistoriaDejaLaTablaComoEstaba) {
  ASSERT_TRUE(consulta::llenarHistoria(c, 7));
  c.Execute("CREATE TEMP TRIGGER falla BEFORE INSERT ON ESTPREST WHEN NEW.NUSO = 99 "
            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  EXPECT_THROW(consulta::llenarHistoria(c, 5), db::Error);
  EXPECT_EQ(historia(), (QList<QVariantList>{{7, 4, "2024-03-20"}}));
}

// Each case maps a value of the list's order index to the template sort fields. 0 sorts by surname
// then name, 1 by member number, 2 by date, and -1 gives no sort.
TEST_F(ConsultaInformes, LaHistoriaSeOrdenaSegunLaListaEImprimeAlSocioQueYaNoEsta) {
  struct Caso {
    int orden;
    QStringList campos;
  };
  const Caso casos[] = {
      {0, {"+{SOCIOS.APEL}", "+{SOCIOS.NOMB}"}},
      {1, {"+{ESTPREST.NUSO}"}},
      {2, {"+{ESTPREST.SOLI}"}},
      {-1, {}},
  };
  ASSERT_TRUE(consulta::llenarHistoria(c, 5));
  prueba::InformesGrabados grabados;
  for (const Caso &k : casos) {
    consulta::ImprimirHistoria(app(), k.orden);
    const EjecucionInforme &e = grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "HisLibro.rpt");
    EXPECT_EQ(e.peticion.titulo, "Historia de un documento");
    EXPECT_TRUE(e.peticion.seleccion.isEmpty());
    // Blank entries are dropped, so only the named sort fields are compared and empty slots in the
    // request do not matter.
    QStringList orden = e.peticion.orden;
    orden.removeAll(QString());
    EXPECT_EQ(orden, k.campos) << k.orden;
    EXPECT_EQ(
        e.peticion.formulas,
        (QStringList{"centro='Institut d''Educació'", "xcol2='Préstamos'", "xcol3='Nº Soc'",
                     "xcol4='Prestado'", "xcol5='Socio'", "xcol6='Historia de un documento'"}));
  }

  // Sorted by member number, the rows run 3, 4, then 99. Dates print as day/month/year without
  // padding, for example 16/3/2024. The count line reads 3 because document 5 has three loans.
  consulta::ImprimirHistoria(app(), 1); // by member number
  const QString t = pdfDeLaVista("HisLibro");
  EXPECT_TRUE(t.contains("Institut d'Educació")) << t.toStdString();
  EXPECT_TRUE(t.contains("5 Cien años de soledad")) << t.toStdString();
  // The gone member's row has no name, so only his number 99 is searched for. It must come after
  // Jordi's row.
  const qsizetype ana = t.indexOf("3 Pérez Ana 16/3/2024"),
                  jordi = t.indexOf("4 Bosch Jordi 14/10/2023"), ido = t.indexOf("99");
  EXPECT_GE(ana, 0) << t.toStdString();
  EXPECT_GT(jordi, ana);
  EXPECT_GT(ido, jordi) << "the member who is gone still has his row";
  EXPECT_TRUE(t.contains("Préstamos: 3")) << t.toStdString();
}

// The Autores tab sorts by author then title; every other tab sorts by title then author. A class,
// when given, adds a startswith test on NUCO with any apostrophe doubled ('8''2'). The Adaptadas
// header is the bare label with no colon or value.
TEST_F(ConsultaInformes, ElListadoLlevaLaCabeceraElOrdenYLaSeleccionDeSuPestana) {
  struct Caso {
    Pestana p;
    QString rotulo, valor, clase;
    QString cabecera, seleccion;
    QStringList orden;
  };
  const QStringList porAutor{"+{LIBROS.AUTO}", "+{LIBROS.TITU}"},
      porTitulo{"+{LIBROS.TITU}", "+{LIBROS.AUTO}"};
  const Caso casos[] = {
      {Pestana::Autores, "Autor", "garcía", "", "Autor: garcía", "{LIBROS.CONS}", porAutor},
      {Pestana::CDU, "CDU", "82", "82", "CDU: 82",
       "{LIBROS.CONS} and {LIBROS.NUCO} startswith '82'", porTitulo},
      {Pestana::Materia, "Materia", "Literatura d'avui", "8'2", "Materia: Literatura d'avui",
       "{LIBROS.CONS} and {LIBROS.NUCO} startswith '8''2'", porTitulo},
      {Pestana::Registro, "Número de Registro", "5", "", "Número de Registro: 5", "{LIBROS.CONS}",
       porTitulo},
      {Pestana::Adaptadas, "Obras adaptadas", "S", "", "Obras adaptadas", "{LIBROS.CONS}",
       porTitulo},
  };
  prueba::InformesGrabados grabados;
  for (const Caso &k : casos) {
    const QString cab = consulta::cabeceraListado(k.p, k.rotulo, k.valor);
    EXPECT_EQ(cab, k.cabecera);
    consulta::ImprimirListado(app(), k.p, cab, k.clase);
    const EjecucionInforme &e = grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "ltitulo.rpt");
    EXPECT_EQ(e.peticion.titulo, "Por título");
    EXPECT_EQ(e.peticion.seleccion, k.seleccion);
    EXPECT_EQ(e.peticion.orden.mid(0, 2), k.orden);
    // Item 0 of the formulas must match what informes::formulaTexto builds for the header, so the
    // quoting rule lives in one place.
    EXPECT_EQ(e.peticion.formulas.value(0), informes::formulaTexto("cabecera", k.cabecera));
    EXPECT_EQ(e.peticion.formulas.value(4), "xcol3='Autor/Director/Artista/Compositor'");
  }
}

// Documents 5, 6 and 7 are marked. Class 82 keeps 5 (82-31) and 7 (82-32), drops 6 (84), and 8 is
// not marked at all. The header carries an unpaired apostrophe, "82'", which must print as typed.
TEST_F(ConsultaInformes, ElListadoImprimeLosMarcadosDeLaClaseConUnApostrofoEnLaCabecera) {
  c.Execute("UPDATE LIBROS SET CONS = -1 WHERE NULI IN (5, 6, 7)");
  consulta::ImprimirListado(app(), Pestana::CDU,
                            consulta::cabeceraListado(Pestana::CDU, "CDU", "82'"), "82");
  const QString t = pdfDeLaVista("ltitulo");
  EXPECT_TRUE(t.contains("CDU: 82'")) << t.toStdString();
  EXPECT_TRUE(t.contains("Cien años de soledad")) << t.toStdString();
  EXPECT_TRUE(t.contains("Rayuela"));
  EXPECT_FALSE(t.contains("L'estranger")) << "marked, but of class 84";
  EXPECT_FALSE(t.contains("Cálculo")) << "not marked";
  // The listing is sorted by title, so Cien años comes before Rayuela.
  EXPECT_LT(t.indexOf("Cien años"), t.indexOf("Rayuela"));
}

// In Catalan the labels come from the message table. The test compares against TextoMensaje
// instead of fixed strings, and checks that message 88 differs from the Spanish "Título".
TEST_F(ConsultaInformesCatalan, LosRotulosDeAmbosInformesEnCatalan) {
  c.Execute("UPDATE LIBROS SET CONS = -1");
  consulta::ImprimirListado(app(), Pestana::Titulos, "Títol: c", "");
  const QString l = pdfDeLaVista("ltitulo_ca");
  EXPECT_TRUE(l.contains(app().TextoMensaje(800))) << l.toStdString();
  EXPECT_TRUE(l.contains(app().TextoMensaje(88))) << l.toStdString();
  EXPECT_NE(app().TextoMensaje(88), "Título");
  ASSERT_TRUE(consulta::llenarHistoria(c, 5));
  consulta::ImprimirHistoria(app(), 0);
  const QString h = pdfDeLaVista("HisLibro_ca");
  EXPECT_TRUE(h.contains(app().TextoMensaje(58))) << h.toStdString();
  EXPECT_TRUE(h.contains(app().TextoMensaje(304))) << h.toStdString();
  // Surname order: Bosch, Pérez, then the gone member with no name.
  EXPECT_LT(h.indexOf("Bosch"), h.indexOf("Pérez"));
}
