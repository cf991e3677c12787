// The two shared reports with their real templates, through the preview
// window to PDF: what a librarian gets on paper.
#include "app/fcrystal.h"
#include "platform/vista/vista_previa.h"
#include "shared/informes_comunes.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "vista_pdf.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fixture for both shared reports: a temporary app in language `idioma`, dated 10 March 2024
// (printed as 10/3/2024 in every header), with lSocio.rpt and Fichados.rpt copied from the program
// folder and a small library written straight to the database.
class Biblioteca {
public:
  explicit Biblioteca(int idioma = 1) : a_(prueba::OpcionesApp{idioma, QDate(2024, 3, 10), false}) {
    a_.copiarDelPrograma("lSocio.rpt");
    a_.copiarDelPrograma("Fichados.rpt");
    db::Conexion &c = a_->conexion();
    // FICH marks a book for printing: -1 for books 12, 13 and 15, which the marked-books report
    // lists, and 0 for 11 and 14, which it must leave out.
    const QList<QVariantList> libros = {
        {11, "El Lazarillo de Tormes", "Anónimo", "82-31", 0},
        {12, "L'estranger", "Camus, Albert", "84", -1},
        {13, "Cien años de soledad", "García Márquez, Gabriel", "82-31", -1},
        {14, "Rayuela", "Cortázar, Julio", "82-32", 0},
        {15, "Ficciones", "Borges, Jorge Luis", "82-34", -1},
    };
    for (const QVariantList &l : libros)
      c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO, NUCO, FICH) VALUES (?,?,?,?,?)", l);
    // SQL doubles the apostrophes, so the stored surname is O'Connor i d'Alòs; the first test
    // checks it reaches the PDF unchanged.
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (7, 'Siobhan', 'O''Connor i d''Alòs')");
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (8, 'Pere', 'Puig')");
    // Loans: member 7 holds books 11 and 12, member 8 holds book 14. FEDE is the date shown in the
    // return column, so book 12 (due 12 March) is printed above book 11 (due 16 March), the
    // reverse of insertion and NULI order.
    c.Execute(
        "INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES (11, 7, '2024-03-01', '2024-03-16')");
    c.Execute(
        "INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES (12, 7, '2024-03-02', '2024-03-12')");
    c.Execute(
        "INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES (14, 8, '2024-03-02', '2024-03-17')");
    // The centre name has apostrophes too and opens the first line of each report's text.
    a_->ajustes.NombreCentro = "IES Ramon d'Alòs-Moner";
  }
  Aplicacion &app() { return a_.app(); }

  // The last run's preview, saved as PDF: its text.
  QString pdfDeLaVista(const QString &nombre) {
    return prueba::pdfDeLaVista(app(), salida_.ruta(), nombre);
  }
  // The newest preview window, or null when no run opened one; callers assert it is not null
  // before using it.
  informes::VistaPrevia *vista() {
    const auto v = fcrystal(app()).vistas();
    return v.isEmpty() ? nullptr : v.last();
  }

private:
  prueba::AppTemporal a_;
  // Holds the PDFs written by pdfDeLaVista, apart from the app's own folder.
  prueba::CarpetaTemporal salida_;
};

// Collapses the blanks that pdftotext puts between columns.
} // namespace

TEST(InformesComunes, PrestamosDeUnSocioConApostrofosEnElNombreYElCentro) {
  Biblioteca b;
  // Catches every message box shown while it lives; an empty list means the run reported no
  // problem.
  prueba::Cuadros cuadros;
  ImprimirPrestamosSocio(b.app(), 7);
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  ASSERT_NE(b.vista(), nullptr);
  EXPECT_EQ(b.vista()->windowTitle(), "Préstamos a un Socio");
  ControlInforme *cr = fcrystal(b.app()).ultimo();
  ASSERT_NE(cr, nullptr);
  // After the run the control's job is reset to an empty TrabajoInforme, so nothing is carried
  // into the next run.
  EXPECT_TRUE(cr->trabajo() == TrabajoInforme{}) << "el elemento queda vacío";

  const QString t = b.pdfDeLaVista("lSocio");
  EXPECT_TRUE(t.startsWith("IES Ramon d'Alòs-Moner 10/3/2024\n")) << t.toStdString();
  // The author column's caption takes two lines.
  EXPECT_TRUE(t.contains("Préstamos a: Siobhan O'Connor i d'Alòs (7)\n"
                         "Nº Reg. Título Autor/Director/Artista/ Devolver\n"
                         "Compositor\n"
                         "12 L'estranger Camus, Albert 12/3/2024\n"
                         "11 El Lazarillo de Tormes Anónimo 16/3/2024\n"))
      << t.toStdString();
  EXPECT_FALSE(t.contains("Rayuela")) << "un préstamo de otro socio";
  // The text ends with the page footer "1 / 1"; the optional spaces accept either spacing of it in
  // the extracted text.
  EXPECT_TRUE(t.contains(QRegularExpression("\\n1 ?/ ?1$"))) << t.toStdString();
}

TEST(InformesComunes, PrestamosDeUnSocioEnCatalan) {
  // Language 2 gives the Catalan window title and captions.
  Biblioteca b(2);
  ImprimirPrestamosSocio(b.app(), 8);
  ASSERT_NE(b.vista(), nullptr);
  EXPECT_EQ(b.vista()->windowTitle(), "Préstecs a un soci");
  const QString t = b.pdfDeLaVista("lSocio_ca");
  EXPECT_TRUE(t.contains("Préstecs a: Pere Puig (8)\n"
                         "Núm. reg. Títol Autor/Director/Artista/ Retornar\n"
                         "Compositor\n"
                         "14 Rayuela Cortázar, Julio 17/3/2024\n"))
      << t.toStdString();
}

TEST(InformesComunes, SocioSinPrestamosDaUnaHojaSinFilas) {
  Biblioteca b;
  // Member 99 has no loans: the report still lays out one page, holding only the header line and
  // the footer.
  ImprimirPrestamosSocio(b.app(), 99);
  ASSERT_NE(b.vista(), nullptr);
  EXPECT_EQ(b.vista()->documento().numPaginas(), 1);
  EXPECT_EQ(prueba::lineas(b.vista()->documento().texto()),
            "IES Ramon d'Alòs-Moner 10/3/2024\n1 / 1");
}

TEST(InformesComunes, MarcadosEnElOrdenElegidoOEnElDeLaPlantilla) {
  Biblioteca b;
  // With no order chosen the template's own order applies, which on these rows is by author:
  // Borges, Camus, García Márquez.
  ImprimirMarcados(b.app());
  ASSERT_NE(b.vista(), nullptr);
  EXPECT_EQ(b.vista()->windowTitle(), "Marcados para imprimir");
  QString t = b.pdfDeLaVista("Fichados");
  EXPECT_TRUE(t.contains("IES Ramon d'Alòs-Moner 10/3/2024\nMarcados para imprimir\n"
                         "Nº Reg. CDU Autor/Director/Artista/ Título\n"
                         "Compositor\n"
                         "15 82-34 Borges, Jorge Luis Ficciones\n"
                         "12 84 Camus, Albert L'estranger\n"
                         "13 82-31 García Márquez, Gabriel Cien años de soledad\n"))
      << t.toStdString();
  EXPECT_FALSE(t.contains("Rayuela"));
  EXPECT_FALSE(t.contains("Lazarillo"));

  // An order chosen by the user overrides the template's: ascending title gives Cien años,
  // Ficciones, L'estranger.
  b.app().estado.OrdenMarcados = "+{LIBROS.TITU}";
  ImprimirMarcados(b.app());
  t = prueba::lineas(b.vista()->documento().texto());
  EXPECT_TRUE(t.contains("13 82-31 García Márquez, Gabriel Cien años de soledad\n"
                         "15 82-34 Borges, Jorge Luis Ficciones\n"
                         "12 84 Camus, Albert L'estranger\n"))
      << t.toStdString();
  // Each run takes a fresh element, so after two runs the newest element has index 2.
  EXPECT_EQ(fcrystal(b.app()).ultimo()->indice(), 2);
}
