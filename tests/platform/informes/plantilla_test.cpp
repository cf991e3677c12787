// Reading templates: every fault is reported with the file and the line, and a
// missing file is the engine's error 20504.
#include "banco.h"
#include "platform/informes/error.h"
#include "platform/informes/plantilla.h"

#include <gtest/gtest.h>

using informes::Error;
using informes::Plantilla;

// The template mixes cases and accents in headings and keys ("[Informe]", "Selección", "[Página]",
// "[fórmulas]", "Tipo = Carta"), so the assertions also show that both spellings are recognised.
TEST(Plantillas, UnaPlantillaCompletaSeLeeConTodasSusPartes) {
  const Plantilla p = informes::analizarPlantilla(QStringLiteral(R"(# comentario
[Informe]
Tipo = Carta
tabla = ESTPREST
unir izquierda = LIBROS como L : {L.NULI} = {ESTPREST.NULI}
Selección = {ESTPREST.NULI} > 0
orden = +{ESTPREST.NUSO}, -{L.TITU}
primera página = {@xcol8}

[Página]
tamaño = A5
orientación = horizontal
márgenes = 10, 12, 14, 16
letra = DejaVu Serif, 11

[fórmulas]
xcol8 = 0
firma = 'La bibliotecaria'

[grupo]
campo = {ESTPREST.NUSO}
texto negrita centro tamano=14 : {ESTPREST.NOMB} {ESTPREST.APEL}
texto derecha junto si {@firma} <> '' : {#fecha}

[columnas]
columna 2 derecha : Nº | {ESTPREST.NULI}
columna 5 : {{Título}} | {L.TITU}

[pie de grupo]
texto : {@firma}
)"),
                                                  "carta.rpt");
  EXPECT_EQ(p.clase, Plantilla::Clase::Carta);
  // The main table ESTPREST comes first, and the joined table L comes second, flagged as a left
  // join by "unir izquierda".
  ASSERT_EQ(p.tablas.size(), 2);
  EXPECT_EQ(p.tablas[1].alias, "L");
  EXPECT_TRUE(p.tablas[1].izquierda);
  // The two keys come from "+{ESTPREST.NUSO}, -{L.TITU}", and the minus marks the second key as
  // descending.
  EXPECT_EQ(p.orden.size(), 2);
  EXPECT_TRUE(p.orden[1].descendente);
  // A5 is 148 by 210 mm; "horizontal" swaps the sides, so the printed paper is 210 wide by 148
  // high.
  EXPECT_EQ(p.papelImpreso(), QSizeF(210, 148));
  // The file's "10, 12, 14, 16" becomes QMarginsF(left 16, top 10, right 12, bottom 14), so the
  // file lists them top, right, bottom, left.
  EXPECT_EQ(p.margenes, QMarginsF(16, 10, 12, 14));
  EXPECT_EQ(p.letra, "DejaVu Serif");
  EXPECT_EQ(p.tamanoLetra, 11);
  ASSERT_EQ(p.grupos.size(), 1);
  // The [grupo] section sets no "salto" key, so the page break here comes from the template being
  // of type Carta.
  EXPECT_TRUE(p.grupos[0].salto) << "una carta empieza cada grupo en una hoja";
  EXPECT_EQ(p.cabeceraColumnas, Plantilla::CabeceraColumnas::Grupo);
  ASSERT_EQ(p.grupos[0].cabecera.size(), 2);
  // The text after "si" and before the colon is kept verbatim as the condition, and "junto" is set
  // as a separate flag.
  EXPECT_TRUE(p.grupos[0].cabecera[1].junto);
  EXPECT_EQ(p.grupos[0].cabecera[1].textoCondicion, "{@firma} <> ''");
  ASSERT_EQ(p.columnasLista.size(), 2);
  // In a column, the part before "|" is the title, and a doubled brace "{{" stands for a literal
  // "{".
  EXPECT_EQ(p.columnasLista[1].titulo.first().texto, "{Título}");
  EXPECT_EQ(p.grupos[0].pie.size(), 1);
}

// Each case gives the text, the 1-based line the fault must be reported on, and the expected code.
// Unclosed braces and bad formulas give FormulaMal, and the other faults give PlantillaMal.
TEST(Plantillas, CadaFaltaDiceSuLinea) {
  struct Mal {
    const char *texto;
    int linea;
    Error::Codigo codigo;
  };
  const QList<Mal> casos = {
      {"[informe]\ntabla = LIBROS\n[nada]\n", 3, Error::PlantillaMal},
      {"tabla = LIBROS\n", 1, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\ntipo = folleto\n", 3, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\nseleccion = {LIBROS.FICH\n", 3, Error::FormulaMal},
      {"[informe]\ntabla = LIBROS\nunir = SOCIOS {SOCIOS.NUSO} = 1\n", 3, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[pagina]\nmargenes = 1, 2\n", 4, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[encabezado]\ntexto : {LIBROS.TITU\n", 4, Error::FormulaMal},
      {"[informe]\ntabla = LIBROS\n[encabezado]\ntexto : {#hoja}\n", 4, Error::FormulaMal},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto parpadeo : x\n", 4, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto si : x\n", 4, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[columnas]\ncolumna 3 : sin contenido\n", 4,
       Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[pie de grupo]\n", 3, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[formulas]\n1x = 3\n", 4, Error::PlantillaMal},
      {"[informe]\ntabla = LIBROS\n[formulas]\nx = 'abierto\n", 4, Error::FormulaMal},
      {"[informe]\ntabla = LIBROS\nunir = LIBROS : 1 = 1\n", 3, Error::PlantillaMal},
  };
  for (const Mal &m : casos) {
    try {
      informes::analizarPlantilla(QString::fromUtf8(m.texto), "mala.rpt");
      ADD_FAILURE() << m.texto << " se aceptó";
    } catch (const Error &e) {
      EXPECT_EQ(e.codigo(), m.codigo) << m.texto << e.texto().toStdString();
      EXPECT_EQ(e.archivo(), "mala.rpt");
      EXPECT_TRUE(e.texto().startsWith(QStringLiteral("línea %1").arg(m.linea)))
          << e.texto().toStdString();
    }
  }
  // Faults of the whole file, found at its end.
  for (const char *texto :
       {"[pagina]\ntamano = A4\n", "[informe]\ntipo = etiquetas\ntabla = LIBROS\n",
        "[informe]\ntabla = LIBROS\n[grupo]\nsalto = si\n"})
    EXPECT_THROW(informes::analizarPlantilla(texto, "mala.rpt"), Error) << texto;
}

// A file that cannot be found surfaces from generar as code 20504, and archivo() holds the name
// exactly as requested.
TEST(Plantillas, UnArchivoQueFaltaEsElError20504ConSuNombre) {
  prueba::Banco b;
  try {
    informes::generar(b.conexion(), b.peticion("noexiste.rpt"));
    FAIL();
  } catch (const Error &e) {
    EXPECT_EQ(e.codigo(), 20504);
    EXPECT_EQ(e.archivo(), "noexiste.rpt");
  }
}

// These templates parse; the faults only appear when generar checks tables, fields and formulas
// against the connection, and each error still names the file.
TEST(Plantillas, TablasYCamposSeCompruebanContraLaBaseDeDatos) {
  prueba::Banco b;
  struct Mal {
    const char *texto, *dice;
  };
  // Each case gives a template and a fragment its error text must contain. A formula reference
  // loop is reported as a formula using itself.
  const QList<Mal> casos = {
      {"[informe]\ntabla = NOHAY\n", "no existe la tabla NOHAY"},
      // The users' table, with its password hashes, is no template's business.
      {"[informe]\ntabla = USUARIOS\n", "no existe la tabla USUARIOS"},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto : {LIBROS.NADA}\n", "no tiene el campo NADA"},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto : {SOCIOS.APEL}\n", "no lee la tabla SOCIOS"},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto : {@falta}\n", "{@falta}"},
      {"[informe]\ntabla = LIBROS\n[formulas]\na = {@b}\nb = {@a}\n[detalle]\ntexto : {@a}\n",
       "se usa a sí misma"},
  };
  for (const Mal &m : casos) {
    b.escribir("mala.rpt", QString::fromUtf8(m.texto));
    try {
      informes::generar(b.conexion(), b.peticion("mala.rpt"));
      ADD_FAILURE() << m.texto << " se aceptó";
    } catch (const Error &e) {
      EXPECT_EQ(e.archivo(), "mala.rpt");
      EXPECT_TRUE(e.texto().contains(QString::fromUtf8(m.dice))) << e.texto().toStdString();
    }
  }
  // A template that is valid on its own, so the only fault comes from the extra sort key passed
  // below.
  b.escribir("mala.rpt", "[informe]\ntabla = LIBROS\n");
  try {
    // The fourth argument adds sort keys to the request, and a key on a table the template does
    // not read is rejected with the key quoted as written.
    informes::generar(b.conexion(), b.peticion("mala.rpt", {}, {}, {"+{SOCIOS.APEL}"}));
    ADD_FAILURE() << "un campo de orden de otra tabla se aceptó";
  } catch (const Error &e) {
    EXPECT_TRUE(e.texto().contains("+{SOCIOS.APEL}")) << e.texto().toStdString();
  }
}
