// Laying rows out: lists across pages with their headers and footers, groups
// with totals and ranked by size, letters one per page, labels and cards on a
// sheet with barcodes.
#include "banco.h"
#include "medir.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"
#include "platform/informes/informe.h"
#include "platform/informes/maquetador.h"
#include "platform/informes/pintor.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <gtest/gtest.h>

using informes::Documento;
using informes::ElementoPagina;

namespace {

// Inserts one book for every number from desde to hasta, both included, titled "Título número N"
// with author "Autor N", inside one transaction confirmed at the end; 100..399 gives 300 rows.
// Tests read the number back out of the title to check that a row landed where it should.
void muchosLibros(prueba::Banco &b, int desde, int hasta) {
  db::Transaccion t(b.conexion());
  for (int i = desde; i <= hasta; ++i)
    b.conexion().Execute(
        "INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (?, ?, ?)",
        {i, QStringLiteral("Título número %1").arg(i), QStringLiteral("Autor %1").arg(i)});
  t.confirmar();
}

// Every element lies on its paper.
void dentroDelPapel(const Documento &d) {
  // Each box is normalized first so that a box with a negative width or height is checked by its
  // real edges; the 0.01 allowance on the right and bottom absorbs rounding in the millimetre
  // arithmetic.
  for (int i = 0; i < d.numPaginas(); ++i)
    for (const ElementoPagina &e : d.paginas[i].elementos) {
      const QRectF r = e.caja.normalized();
      EXPECT_GE(r.left(), 0) << i;
      EXPECT_GE(r.top(), 0) << i;
      EXPECT_LE(r.right(), d.papel.width() + 0.01) << i;
      EXPECT_LE(r.bottom(), d.papel.height() + 0.01) << i;
    }
}

} // namespace

// 300 books with a page header, column titles, a page footer with "page of pages" and a final
// count must spill over several pages, and every page must repeat its header and titles.
TEST(Maquetacion, UnaListaLargaSigueEnOtrasPaginasConCabeceraYPie) {
  prueba::Banco b;
  muchosLibros(b, 100, 399);
  b.escribir("lista.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 100
orden = +{LIBROS.NULI}
[pagina]
margenes = 15
[formulas]
centro = ''
[encabezado]
texto negrita : {@centro}
[columnas]
columna 1 derecha : Nº | {LIBROS.NULI}
columna 4 : Título | {LIBROS.TITU}
[final]
texto derecha : Total {#cuenta}
[pie]
texto centro : Página {#pagina} de {#paginas}
)");
  // The doubled quote in the run formula is the language's escape, so the header must print a
  // single apostrophe: IES d'Alba.
  const Documento d =
      informes::generar(b.conexion(), b.peticion("lista.rpt", {}, {"centro='IES d''Alba'"}));
  ASSERT_GT(d.numPaginas(), 3);
  dentroDelPapel(d);
  QList<int> vistos;
  for (int i = 0; i < d.numPaginas(); ++i) {
    const QString t = d.textoPagina(i);
    // Each page, not only the first, must begin with the header line followed by the column
    // titles.
    EXPECT_TRUE(t.startsWith("IES d'Alba\nNº Título\n")) << i << t.toStdString();
    // The footer's numbers are 1-based and its total is the final count, known only once the whole
    // report is laid out.
    EXPECT_TRUE(t.endsWith(QStringLiteral("Página %1 de %2").arg(i + 1).arg(d.numPaginas()))) << i;
    // MultilineOption makes ^ and $ match at each line, so every detail row is caught; its two
    // numbers must agree, which catches a cell printed beside another row's cell.
    static const QRegularExpression fila(QStringLiteral("^(\\d+) Título número (\\d+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = fila.globalMatch(t); it.hasNext();) {
      const auto m = it.next();
      EXPECT_EQ(m.captured(1), m.captured(2));
      vistos << m.captured(1).toInt();
    }
    // The body stays above the footer: no text lower than the footer's line.
    double pie = 0, cuerpo = 0;
    for (const ElementoPagina &e : d.paginas[i].elementos) {
      if (e.texto.startsWith("Página"))
        pie = e.caja.top();
      else if (e.tipo == ElementoPagina::Tipo::Texto)
        cuerpo = std::max(cuerpo, e.caja.bottom());
    }
    EXPECT_LE(cuerpo, pie) << i;
  }
  QList<int> todos;
  for (int i = 100; i <= 399; ++i)
    todos << i;
  // Comparing against the full ordered list 100..399 shows that no row was lost, printed twice or
  // moved across a page break.
  EXPECT_EQ(vistos, todos);
  EXPECT_TRUE(d.textoPagina(d.numPaginas() - 1).contains("Total 300"));
}

// A title of 60 words and a long unbroken run must wrap into many lines that stay inside their own
// column.
TEST(Maquetacion, UnTextoLargoSeParteEnLineasQueCabenEnSuAncho) {
  prueba::Banco b;
  b.conexion().Execute("UPDATE LIBROS SET TITU = ? WHERE NULI = 1",
                       {QStringLiteral("palabra ").repeated(60) +
                        QStringLiteral("Supercalifragilístico").repeated(8)});
  b.escribir("largo.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} = 1
[columnas]
columna 1 : Nº | {LIBROS.NULI}
columna 2 : Título | {LIBROS.TITU}
columna 1 : Autor | {LIBROS.AUTO}
)");
  const Documento d = informes::generar(b.conexion(), b.peticion("largo.rpt"));
  int lineasTitulo = 0;
  for (const ElementoPagina &e : d.paginas[0].elementos)
    if (e.texto.contains("palabra") || e.texto.contains("Supercali")) {
      ++lineasTitulo;
      // The columns take 1 + 2 + 1 = 4 width units; the title spans the first three, so with 15 as
      // its left edge and 180 across, its column ends at 15 + 180 × 3 / 4 = 150, where the author
      // column starts.
      EXPECT_LT(e.caja.right(), 15 + 180.0 * 3 / 4) << "el título no invade la columna del autor";
    }
  EXPECT_GT(lineasTitulo, 5);
  EXPECT_TRUE(d.texto().contains("Allende, Isabel"));
}

// A word wider than its column is cut where the next letter would not fit
// (or after a slash in the second half of the piece), never inside a letter
// made of two signs: an accent that combines, or a sign beyond the first
// 65,536. Nothing of the word is lost or repeated.
TEST(Maquetacion, UnaPalabraMasAnchaQueLaColumnaSeCortaDondeDejaDeCaber) {
  prueba::Banco b;
  // Each repeat holds slashes, an e followed by a combining accent (U+0301) and a book sign beyond
  // U+FFFF that takes two UTF-16 units; repeated 40 times it is far wider than one column.
  const QString palabra = (QStringLiteral("Autor/Director/Supercalifragilístico") +
                           QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001F4DA"))
                              .repeated(40);
  b.conexion().Execute("UPDATE LIBROS SET TITU = ? WHERE NULI = 1", {palabra});
  b.escribir("palabra.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} = 1
[columnas]
columna 1 : Título | {LIBROS.TITU}
)");
  const Documento d = informes::generar(b.conexion(), b.peticion("palabra.rpt"));
  ASSERT_EQ(d.numPaginas(), 1);
  QList<ElementoPagina> trozos;
  for (const ElementoPagina &e : d.paginas[0].elementos)
    if (e.tipo == ElementoPagina::Tipo::Texto && e.texto != QStringLiteral("Título"))
      trozos << e;
  ASSERT_GT(trozos.size(), 10);
  // Sorting the pieces by their top puts them in reading order so that they can be joined back
  // together.
  std::ranges::sort(trozos, {}, [](const ElementoPagina &e) { return e.caja.top(); });

  prueba::DondeSeMide donde;
  // The pieces are measured with the same font on the helper's image; mm turns a width in
  // 1200-per-inch units into millimetres, so 1200 units give 25.4 mm.
  const QFontMetricsF m(informes::fuenteQt(trozos[0].fuente), &donde.imagen);
  const auto mm = [&](const QString &t) { return m.horizontalAdvance(t) * 25.4 / 1200; };
  QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, palabra);
  QString juntos;
  for (qsizetype i = 0; i < trozos.size(); ++i) {
    const QString &t = trozos[i].texto;
    const double ancho = trozos[i].caja.width();
    EXPECT_LE(mm(t), ancho) << i;
    juntos += t;
    if (i + 1 == trozos.size())
      break;
    // The joined length so far must fall on a grapheme boundary of the word, so no cut separates
    // the accent from its e or splits the pair of units of the book sign.
    letras.setPosition(juntos.size());
    EXPECT_TRUE(letras.isAtBoundary()) << i << " " << t.toStdString();
    const qsizetype siguiente = letras.toNextBoundary();
    // Unless the piece ends at a slash, adding the next whole grapheme must make it wider than the
    // box, which shows the cut was made as late as the width allowed.
    if (!t.endsWith('/')) {
      EXPECT_GT(mm(t + palabra.mid(juntos.size(), siguiente - juntos.size())), ancho)
          << i << " " << t.toStdString();
    }
  }
  // The joined pieces must equal the word exactly: nothing dropped and nothing repeated at a cut.
  EXPECT_EQ(juntos, palabra);
}

// A page header with a word far wider than the page (pasted into a
// listing's range) is broken into lines once per report: every page shows
// the same lines, one copy of them, and together they are the word.
TEST(Maquetacion, UnaCabeceraDePaginaSeParteUnaVezParaTodasLasPaginas) {
  prueba::Banco b;
  {
    db::Transaccion t(b.conexion());
    for (int nuli = 10; nuli < 400; ++nuli)
      b.conexion().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, 'Otro')", {nuli});
    t.confirmar();
  }
  // 600 repeats give a 3000-letter word with no spaces, so only forced cuts can break it.
  const QString palabra = QStringLiteral("Ñandú").repeated(600);
  b.escribir("cabecera.rpt", R"([informe]
tabla = LIBROS
[formulas]
cabecera = ''
[encabezado]
texto negrita : {@cabecera}
[columnas]
columna 1 : Nº | {LIBROS.NULI}
)");
  informes::Peticion p = b.peticion("cabecera.rpt");
  // formulaTexto writes the value as a quoted literal, so the word reaches the header as it is.
  p.formulas = {informes::formulaTexto("cabecera", palabra)};
  const Documento d = informes::generar(b.conexion(), p);
  ASSERT_GE(d.numPaginas(), 3);
  // Only lines made entirely of these letters count as header pieces; the titles "Otro" and the
  // row numbers never match.
  static const QRegularExpression dePalabra(QStringLiteral("^[Ñandú]+$"));
  auto cabecera = [&](int pagina) {
    QStringList lineas;
    for (const ElementoPagina &e : d.paginas[pagina].elementos)
      if (e.texto.contains(dePalabra))
        lineas << e.texto;
    return lineas;
  };
  const QStringList primera = cabecera(0);
  ASSERT_GT(primera.size(), 5);
  EXPECT_EQ(primera.join(QString()), palabra);
  for (int i = 1; i < d.numPaginas(); ++i) {
    const QStringList otra = cabecera(i);
    // The same pieces in the same order must appear on every page.
    ASSERT_EQ(otra, primera) << "página " << i + 1;
    for (qsizetype k = 0; k < otra.size(); ++k)
      EXPECT_TRUE(otra[k].isSharedWith(primera[k])) << "página " << i + 1 << ", línea " << k + 1;
  }
}

// Book 1 is lent three times, book 3 twice and book 2 once; orden = -cuenta ranks the groups by
// their row count, largest first, and detalle = no prints only the group footers. Percentages are
// of all 6 rows with a decimal comma: 3 / 6 = 50, 2 / 6 = 33,33, 1 / 6 = 16,67.
TEST(Maquetacion, GruposConTotalesYClasificacionPorNumeroDeFilas) {
  prueba::Banco b;
  for (int nuli : {2, 1, 3, 1, 3, 1})
    b.conexion().Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (?, 1)", {nuli});
  b.escribir("ranking.rpt", R"([informe]
tabla = ESTPREST
unir izquierda = LIBROS : {LIBROS.NULI} = {ESTPREST.NULI}
detalle = no
[columnas]
columna 1 : Puesto | x
columna 1 : Nº Reg. | x
columna 4 : Título | x
columna 1 derecha : Nº | x
columna 1 derecha : % | x
[grupo]
campo = {ESTPREST.NULI}
orden = -cuenta
[pie de grupo]
fila : {#fila} | {ESTPREST.NULI} | {LIBROS.TITU} | {#cuenta} | {#porcentaje}
[final]
texto derecha : Total {#cuenta}
)");
  const Documento d = informes::generar(b.conexion(), b.peticion("ranking.rpt"));
  EXPECT_EQ(d.texto(), QStringLiteral("Puesto Nº Reg. Título Nº %\n"
                                      "1 1 La casa de los espíritus 3 50\n"
                                      "2 3 O'Brien's Journey 2 33,33\n"
                                      "3 2 Campos de Castilla 1 16,67\n"
                                      "Total 6"));
}

// A group's key is compared as the list is sorted: case alone makes no new
// group, an accent or a missing value does.
TEST(Maquetacion, LasClavesDeTextoSeAgrupanComoSeOrdenan) {
  // Three spellings that differ only in case must form one group of 3, the accented one its own
  // group, and the missing value and the two empty texts two separate groups, the missing one
  // first.
  prueba::Banco b;
  db::Conexion &c = b.conexion();
  int nuli = 100;
  for (const QVariant &autor :
       {QVariant("allende, isabel"), QVariant("Allende, Isabel"), QVariant("ALLENDE, ISABEL"),
        QVariant("Allendé, Isabel"), QVariant(), QVariant(""), QVariant("")})
    c.Execute("INSERT INTO LIBROS (NULI, AUTO) VALUES (?, ?)", {nuli++, autor});
  b.escribir("autores.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 100
detalle = no
[grupo]
campo = {LIBROS.AUTO}
[pie de grupo]
texto : [{LIBROS.AUTO}] {#cuenta}
)");
  const Documento d = informes::generar(c, b.peticion("autores.rpt"));
  QStringList grupos = d.texto().split('\n');
  for (QString &g : grupos) // which of the equal spellings heads its group is the engine's
    g = g.toLower();
  EXPECT_EQ(grupos, QStringList({"[] 1", "[] 2", "[allende, isabel] 3", "[allendé, isabel] 1"}))
      << d.texto().toStdString();
}

// The final sums run over every row: books 10 + 20 + 30 + 40 = 100 and cinema 1 + 2 + 3 + 4 = 10.
TEST(Maquetacion, SumasPorGrupoYDelInforme) {
  prueba::Banco b;
  for (int mes = 1; mes <= 4; ++mes)
    b.conexion().Execute("INSERT INTO E_ANUAL (MES, NMES, LIBR, CINE) VALUES (?, ?, ?, ?)",
                         {mes, QStringLiteral("Mes %1").arg(mes), mes * 10, mes});
  b.escribir("estad.rpt", R"([informe]
tabla = E_ANUAL
orden = +{E_ANUAL.MES}
[columnas]
columna 2 : Mes | {E_ANUAL.NMES}
columna 1 derecha : Libros | {E_ANUAL.LIBR}
columna 1 derecha : Cine | {E_ANUAL.CINE}
[final]
fila negrita : Total | {#suma E_ANUAL.LIBR} | {#suma E_ANUAL.CINE}
)");
  const Documento d = informes::generar(b.conexion(), b.peticion("estad.rpt"));
  EXPECT_TRUE(d.texto().endsWith("Mes 4 40 4\nTotal 100 10")) << d.texto().toStdString();
}

// Grouping by member number gives each member a page of their own; the group header opens the
// letter, the loans are the columns, and the group footer closes it.
TEST(Maquetacion, CartasUnaPorSocioConSusPrestamosYParrafos) {
  prueba::Banco b;
  const QString parrafo =
      QStringLiteral("Le recordamos que tiene en préstamo los documentos que siguen, "
                     "cuyo plazo ha vencido. ")
          .repeated(4);
  auto fila = [&](qint64 nuli, qint64 nuso, const QString &nomb, const QString &titu) {
    b.conexion().Execute("INSERT INTO ESTPREST (NULI, NUSO, SOLI, NOMB, APEL, TITU, PAR1, PAR2) "
                         "VALUES (?, ?, '2024-03-01', ?, 'García', ?, ?, 'Atentamente,')",
                         {nuli, nuso, nomb, titu, parrafo});
  };
  fila(1, 7, "Ana", "Libro uno");
  fila(2, 7, "Ana", "Libro dos");
  fila(3, 9, "Luis", "Libro tres");
  b.escribir("carta.rpt", R"([informe]
tipo = carta
tabla = ESTPREST
orden = +{ESTPREST.TITU}
[formulas]
xfirma = ''
xgfecha = ''
[grupo]
campo = {ESTPREST.NUSO}
texto : {ESTPREST.NOMB} {ESTPREST.APEL}
texto derecha si {@xgfecha} <> '' : {@xgfecha}
espacio 5
texto : {ESTPREST.PAR1}
[columnas]
columna 1 : Nº Reg. | {ESTPREST.NULI}
columna 4 : Título | {ESTPREST.TITU}
columna 2 : Devolver | {ESTPREST.SOLI}
[pie de grupo]
texto : {ESTPREST.PAR2}
texto : {@xfirma}
)");
  const Documento d = informes::generar(
      b.conexion(),
      b.peticion("carta.rpt", {}, {"xfirma='La bibliotecaria d''Alba'", "xgfecha=''"}));
  ASSERT_EQ(d.numPaginas(), 2);
  const QString ana = d.textoPagina(0), luis = d.textoPagina(1);
  EXPECT_TRUE(ana.startsWith("Ana García\nLe recordamos")) << ana.toStdString();
  // The rows are sorted by title, so "Libro dos" comes before "Libro uno", and the stored date
  // 2024-03-01 prints as 1/3/2024.
  EXPECT_TRUE(ana.contains("Nº Reg. Título Devolver\n2 Libro dos 1/3/2024\n1 Libro uno 1/3/2024\n"))
      << ana.toStdString();
  EXPECT_TRUE(ana.endsWith("Atentamente,\nLa bibliotecaria d'Alba"));
  EXPECT_FALSE(ana.contains("Libro tres"));
  EXPECT_TRUE(luis.contains("3 Libro tres"));
  EXPECT_FALSE(luis.contains("Libro uno"));
  // The paragraph wraps within the margins.
  int lineas = 0;
  for (const ElementoPagina &e : d.paginas[0].elementos)
    if (e.texto.contains("plazo") || e.texto.contains("recordamos"))
      ++lineas;
  EXPECT_GE(lineas, 3);
  dentroDelPapel(d);

  // A date given: the line is there.
  const Documento f = informes::generar(
      b.conexion(), b.peticion("carta.rpt", {}, {"xgfecha='5 de Marzo de 2024'"}));
  // With a date given, the conditional line appears right after the name.
  EXPECT_TRUE(f.textoPagina(0).startsWith("Ana García\n5 de Marzo de 2024\n"));
}

// Seven books at 3 × 2 labels per sheet need two pages, with six labels on the first and one on
// the second.
TEST(Maquetacion, EtiquetasEnRejillaConCodigoDeBarrasYElementosSegunFormulas) {
  prueba::Banco b;
  muchosLibros(b, 10, 16);
  b.conexion().Execute(
      "UPDATE LIBROS SET NUCO = '82', SIGL = 'AUT', LETI = 'tít' WHERE NULI >= 10");
  b.escribir("Tjprueba.rpt", R"([informe]
tipo = etiquetas
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 10
orden = +{LIBROS.NULI}
[pagina]
margenes = 10
[formulas]
FCentro = ''
FfAutor = 'S'
[etiqueta]
ancho = 60
alto = 40
columnas = 3
filas = 2
separacion = 5, 4
borde = si
[detalle]
texto centro tamano=7 si {@FCentro} <> '' : {@FCentro}
texto centro negrita : {LIBROS.NUCO}
texto centro si {@FfAutor} = 'S' : {LIBROS.SIGL}
barras code39 centro alto=12 : {LIBROS.NULI}
texto : una línea que ya no cabe
texto : {LIBROS.TITU}
texto : {LIBROS.TITU}
texto : {LIBROS.TITU}
texto : {LIBROS.TITU}
)");
  const Documento d = informes::generar(
      b.conexion(), b.peticion("Tjprueba.rpt", {}, {"FCentro='IES d''Alba'", "FfAutor='N'"}));
  ASSERT_EQ(d.numPaginas(), 2);
  QList<QRectF> cajas;
  int barras = 0;
  for (const ElementoPagina &e : d.paginas[0].elementos) {
    if (e.tipo == ElementoPagina::Tipo::Recuadro)
      cajas << e.caja;
    if (e.tipo == ElementoPagina::Tipo::Barras) {
      ++barras;
      // (Code 39 line) Each label draws its number as bars; six labels on the first sheet give six
      // bar elements.
      EXPECT_GE(e.barras.size(), 20); // Code 39 "*10*": five bars a character
    }
  }
  ASSERT_EQ(cajas.size(), 6);
  EXPECT_EQ(barras, 6);
  // With a margin of 10, labels of 60 by 40 and gaps of 5 across and 4 down, the second column
  // starts at 10 + 60 + 5 = 75 and the second row at 10 + 40 + 4 = 54.
  EXPECT_EQ(cajas[0], QRectF(10, 10, 60, 40));
  EXPECT_EQ(cajas[1], QRectF(75, 10, 60, 40));
  EXPECT_EQ(cajas[3], QRectF(10, 54, 60, 40));
  // Every element of a label lies in its box.
  for (const ElementoPagina &e : d.paginas[0].elementos) {
    bool dentro = false;
    for (const QRectF &c : cajas)
      dentro = dentro || c.adjusted(-0.01, -0.01, 0.01, 0.01).contains(e.caja.normalized());
    EXPECT_TRUE(dentro) << e.texto.toStdString();
  }
  const QString t = d.textoPagina(0);
  EXPECT_TRUE(t.contains("IES d'Alba")) << t.toStdString();
  // FfAutor='N' makes the condition false, so the SIGL line with AUT is left out.
  EXPECT_FALSE(t.contains("AUT")) << "FfAutor='N' deja fuera la línea del autor";
  EXPECT_TRUE(t.contains("10")) << t.toStdString();
  // The second sheet holds only book 16, so the centre name appears there once.
  EXPECT_EQ(d.textoPagina(1).count("IES d'Alba"), 1);
}

TEST(Maquetacion, FichasUnaPorDocumentoYNumeracionDePaginasDesplazada) {
  prueba::Banco b;
  b.escribir("autori.rpt", R"([informe]
tipo = ficha
tabla = LIBROS como Fichados
seleccion = {Fichados.FICH}
[detalle]
texto negrita : {Fichados.AUTO}
texto : {Fichados.TITU}
)");
  // The order in the request names LIBROS while the template reads the table as Fichados; sorting
  // descending puts book 3 (O'Brien) before book 1 (Allende).
  const Documento fichas =
      informes::generar(b.conexion(), b.peticion("autori.rpt", {}, {}, {"-{LIBROS.NULI}"}));
  EXPECT_EQ(
      fichas.texto(),
      QStringLiteral("O'Brien, Pat\nO'Brien's Journey\nAllende, Isabel\nLa casa de los espíritus"));

  b.escribir("registro.rpt", R"([informe]
tabla = LIBROS
primera pagina = {@xcol8}
[formulas]
xcol8 = 0
[detalle]
texto : {LIBROS.NULI}
[pie]
texto : Página {#pagina}
)");
  // The numbering is shifted by the value of xcol8: 4 gives "Página 5" on the last page and -1
  // gives "Página 0".
  EXPECT_TRUE(informes::generar(b.conexion(), b.peticion("registro.rpt", {}, {"xcol8=4"}))
                  .texto()
                  .endsWith("Página 5"));
  EXPECT_TRUE(informes::generar(b.conexion(), b.peticion("registro.rpt", {}, {"xcol8=-1"}))
                  .texto()
                  .endsWith("Página 0"));
}

// No row matches, yet one page is still laid out: the header with the field empty (hence "Marcados
// " with its trailing space), the column titles and a count of 0.
TEST(Maquetacion, SinFilasQuedaUnaPaginaConLasCabeceras) {
  prueba::Banco b;
  b.escribir("vacia.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} = 999
[formulas]
cabecera = ''
[encabezado]
texto : {@cabecera} {LIBROS.TITU}
[columnas]
columna 1 : Nº | {LIBROS.NULI}
[final]
texto : Total {#cuenta}
)");
  const Documento d =
      informes::generar(b.conexion(), b.peticion("vacia.rpt", {}, {"cabecera='Marcados'"}));
  ASSERT_EQ(d.numPaginas(), 1);
  EXPECT_EQ(d.texto(), "Marcados \nNº\nTotal 0");
}

// "{LIBROS.EDIT}. {LIBROS.CIUD}" printed a lone "." without either part and
// "P.C.. España" after a publisher ending in a point: a separator goes only
// between parts that have text, and does not repeat their point.
TEST(Maquetacion, UnSeparadorSoloVaEntrePartesConTextoSinPuntoDoble) {
  // {?. } and the like are printed only when text stands on both sides; a part that is only a
  // space counts as empty, and after "P.C." the separator's own point is dropped.
  prueba::Banco b;
  b.escribir("pie.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} = 1
[columnas]
columna 1 : Pie | {LIBROS.EDIT}{?. }{LIBROS.CIUD}
columna 1 : Resto | {LIBROS.EDIT}{? / }{LIBROS.CIUD}{? - }{LIBROS.TITU}
)");
  const struct {
    const char *edit, *ciud;
    QStringList textos;
  } casos[] = {{"Anaya", "Madrid", {"Anaya. Madrid", "Anaya / Madrid - X"}},
               {"P.C.", "España", {"P.C. España", "P.C. / España - X"}},
               {"", "Lugo", {"Lugo", "Lugo - X"}},
               {"Xerais", "", {"Xerais", "Xerais - X"}},
               {" ", "", {"X"}},
               {"", "", {"X"}}};
  for (const auto &k : casos) {
    SCOPED_TRACE(std::string(k.edit) + "|" + k.ciud);
    b.conexion().Execute("UPDATE LIBROS SET EDIT = ?, CIUD = ?, TITU = 'X' WHERE NULI = 1",
                         {QString::fromUtf8(k.edit), QString::fromUtf8(k.ciud)});
    const Documento d = informes::generar(b.conexion(), b.peticion("pie.rpt"));
    QStringList textos;
    for (const ElementoPagina &e : d.paginas[0].elementos)
      if (!e.texto.trimmed().isEmpty() && e.texto != "Pie" && e.texto != "Resto")
        textos << e.texto;
    EXPECT_EQ(textos, k.textos);
  }
}

namespace {

// Compares each listed member, so a change in type, box, text, alignment, font, line width, bars
// or symbol makes two elements differ.
bool igual(const ElementoPagina &a, const ElementoPagina &b) {
  return a.tipo == b.tipo && a.caja == b.caja && a.texto == b.texto &&
         a.alineacion == b.alineacion && a.fuente == b.fuente && a.grosor == b.grosor &&
         a.barras == b.barras && a.simbolo == b.simbolo;
}

// A report laid out page by page, each page handed over as it is completed.
QList<informes::Pagina> paginaAPagina(prueba::Banco &b, const informes::Peticion &pet) {
  // The query and the layout are built from the same template and request; maquetar hands each
  // finished page to the callback by rvalue and returns the number of pages, checked against how
  // many arrived.
  const informes::Plantilla p = informes::cargarPlantilla(pet.plantilla);
  informes::ConsultaInforme q(b.conexion(), p, pet);
  informes::Maquetador m(p, q);
  q.ejecutar();
  QList<informes::Pagina> paginas;
  const int n = m.maquetar([&](informes::Pagina &&pagina) { paginas.append(std::move(pagina)); });
  EXPECT_EQ(n, paginas.size());
  return paginas;
}

} // namespace

// Written page by page (as a PDF file is), a report has the pages, texts and
// places it has laid out whole: lists with and without the page count in
// their footer, groups that start a page, page numbers shifted, labels on
// several sheets, and no rows at all.
TEST(Maquetacion, PaginaAPaginaDaLasMismasPaginasQueElDocumentoEntero) {
  prueba::Banco b;
  muchosLibros(b, 100, 399);
  // Books below 250 get CDU 82 and the rest 9, giving grupos.rpt two groups, each of which starts
  // a page (salto = si).
  b.conexion().Execute("UPDATE LIBROS SET NUCO = CASE WHEN NULI < 250 THEN '82' ELSE '9' END");
  b.escribir("total.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 100
orden = +{LIBROS.NULI}
[encabezado]
texto : Libros {LIBROS.NULI}
texto derecha junto : {#pagina} / {#paginas}
[columnas]
columna 1 derecha : Nº | {LIBROS.NULI}
columna 4 : Título | {LIBROS.TITU} {LIBROS.TITU} {LIBROS.TITU} {LIBROS.TITU} {LIBROS.AUTO}
[final]
texto derecha : Total {#cuenta}
[pie]
texto centro : hasta {LIBROS.NULI}
)");
  b.escribir("grupos.rpt", R"([informe]
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 100
orden = +{LIBROS.NULI}
primera pagina = 6
[grupo]
campo = {LIBROS.NUCO}
salto = si
texto negrita : CDU {LIBROS.NUCO}
[pie de grupo]
texto derecha : {#cuenta}
[columnas]
columna 1 derecha : Nº | {LIBROS.NULI}
columna 2 : Título | {LIBROS.TITU}
[pie]
texto centro : Página {#pagina}
)");
  b.escribir("Tjhojas.rpt", R"([informe]
tipo = etiquetas
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 100
orden = +{LIBROS.NULI}
[etiqueta]
ancho = 60
alto = 30
columnas = 3
filas = 8
borde = si
[detalle]
barras code39 centro alto=10 : {LIBROS.NULI}
texto centro : {LIBROS.TITU}
)");
  const struct {
    const char *plantilla, *seleccion;
    // The page counts are minimums; the cases selecting book 0 match no rows and must still give
    // one page in both ways.
    int paginas; // at least
  } casos[] = {{"total.rpt", "", 4},
               {"grupos.rpt", "", 4},
               {"Tjhojas.rpt", "", 4},
               {"total.rpt", "{LIBROS.NULI} = 0", 1},
               {"Tjhojas.rpt", "{LIBROS.NULI} = 0", 1}};
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.plantilla) + " " + c.seleccion);
    const informes::Peticion pet = b.peticion(c.plantilla, c.seleccion);
    const Documento entero = informes::generar(b.conexion(), pet);
    ASSERT_GE(entero.numPaginas(), c.paginas);
    const QList<informes::Pagina> paginas = paginaAPagina(b, pet);
    // Both ways must give the same number of pages, and then, element by element, the same texts,
    // boxes and fonts.
    ASSERT_EQ(paginas.size(), entero.numPaginas());
    for (qsizetype i = 0; i < paginas.size(); ++i) {
      const QList<ElementoPagina> &a = entero.paginas[i].elementos, &e = paginas[i].elementos;
      ASSERT_EQ(a.size(), e.size()) << "página " << i + 1;
      for (qsizetype k = 0; k < a.size(); ++k)
        EXPECT_TRUE(igual(a[k], e[k])) << "página " << i + 1 << ": " << a[k].texto.toStdString()
                                       << " / " << e[k].texto.toStdString();
    }
  }
}
