// A template is a file anyone can edit and a selection comes from a window:
// inputs that once overflowed the stack, divided by zero, ran for minutes or
// filled the memory are each a clear error of the template or the formula
// now, and formulas near those limits still work.
#include "banco.h"
#include "platform/informes/compilador.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"
#include "platform/informes/informe.h"

#include <gtest/gtest.h>

using informes::Error;

namespace {

QString repetir(const QString &s, int veces) {
  return s.repeated(veces);
}

// A list of documents; `resto` starts at line 3.
QString lista(const QString &resto) {
  return QStringLiteral("[informe]\ntabla = LIBROS\n") + resto;
}
// Labels of documents; `resto` starts at line 7.
QString etiquetas(const QString &resto) {
  return QStringLiteral("[informe]\ntipo = etiquetas\ntabla = LIBROS\n[etiqueta]\nancho = 60\n"
                        "alto = 30\n") +
         resto + QStringLiteral("\n[detalle]\ntexto : {LIBROS.TITU}\n");
}

// Thirty formulas, each using the one before twice: 2^30 copies of the first.
QString formulasQueSeDuplican(int n) {
  QString t = QStringLiteral("[formulas]\nf0 = {LIBROS.NULI}\n");
  for (int i = 1; i <= n; ++i)
    t += QStringLiteral("f%1 = {@f%2} + {@f%2}\n").arg(i).arg(i - 1);
  return lista(t + QStringLiteral("[detalle]\ntexto : {@f%1}\n").arg(n));
}

// A chain of formulas, each using the one before once.
QString cadenaDeFormulas(int n) {
  QString t = QStringLiteral("[formulas]\nf0 = 1\n");
  for (int i = 1; i <= n; ++i)
    t += QStringLiteral("f%1 = {@f%2} + 1\n").arg(i).arg(i - 1);
  return lista(t + QStringLiteral("[detalle]\ntexto : {@f%1}\n").arg(n));
}

struct Entrada {
  const char *que;
  QString plantilla;
  int linea; // the line the error names; 0: the run's selection, no line
  Error::Codigo codigo;
  const char *dice; // part of the explanation
  QString seleccion = {};
  QStringList formulas = {};
};

} // namespace

TEST(EntradasExtremas, CadaEntradaQueTumbabaElMotorEsUnErrorClaroConSuLinea) {
  const QString hondo = repetir("(", 3900) + "{LIBROS.NULI} = 1" + repetir(")", 3900);
  const QList<Entrada> casos = {
      // Nesting: each overflowed the parser's or the compiler's stack.
      {"3900 paréntesis", lista("seleccion = " + hondo), 3, Error::FormulaMal, "anida"},
      {"5700 sumas", lista("seleccion = {LIBROS.NULI} = 0" + repetir("+1", 5700)), 3,
       Error::FormulaMal, "anida"},
      {"9600 not", lista("seleccion = " + repetir("not ", 9600) + "{LIBROS.FICH}"), 3,
       Error::FormulaMal, "anida"},
      {"9600 signos menos", lista("seleccion = {LIBROS.NULI} = " + repetir("- ", 9600) + "1"), 3,
       Error::FormulaMal, "anida"},
      {"Date anidado",
       lista("seleccion = " + repetir("Year(", 3000) + "Today" + repetir(")", 3000)), 3,
       Error::FormulaMal, "anida"},
      {"in [...] anidado",
       lista("[detalle]\ntexto si " + repetir("1 in [(", 3000) + "1" + repetir(")]", 3000) +
             " : x"),
       4, Error::FormulaMal, "anida"},
      // Within the formulas' limit, deeper than the database reads.
      {"150 not", lista("seleccion = " + repetir("not ", 150) + "{LIBROS.FICH}"), 0,
       Error::FormulaMal, "anida"},
      {"11 Edad", lista("seleccion = " + repetir("Edad(", 11) + "{LIBROS.SOLI}" + repetir(")", 11)),
       0, Error::FormulaMal, "anida"},
      {"paréntesis en [formulas]", lista("[formulas]\nf = " + hondo), 4, Error::FormulaMal,
       "anida"},
      {"paréntesis en la selección de la ejecución", lista(""), 0, Error::FormulaMal, "anida",
       hondo},
      {"20000 fórmulas encadenadas", cadenaDeFormulas(20000), 20006, Error::FormulaMal, "anida"},
      // Expansion: 2^30 copies of a field.
      {"30 fórmulas que se duplican", formulasQueSeDuplican(30), 36, Error::FormulaMal,
       "demasiado larga"},
      // Label grids whose count overflowed or divided by zero.
      {"65536 x 65536 etiquetas", etiquetas("columnas = 65536\nfilas = 65536"), 7,
       Error::PlantillaMal, "entre 0 y 1000"},
      {"columnas = 1e10", etiquetas("columnas = 1e10"), 7, Error::PlantillaMal, "1e10"},
      {"columnas = 2.5", etiquetas("columnas = 2.5"), 7, Error::PlantillaMal, "entero"},
      {"ancho = 1e-300", etiquetas("ancho = 1e-300"), 7, Error::PlantillaMal, "1e-300"},
      {"separacion = inf", etiquetas("separacion = inf"), 7, Error::PlantillaMal, "inf"},
      {"margen = nan", etiquetas("margen = nan"), 7, Error::PlantillaMal, "nan"},
      // Numbers that printed nonsense pages.
      {"tamano nan", lista("[pagina]\ntamano = nan x 297"), 4, Error::PlantillaMal, "nan"},
      {"tamano inf", lista("[pagina]\ntamano = 210 x inf"), 4, Error::PlantillaMal, "inf"},
      {"tamano 1e308", lista("[pagina]\ntamano = 1e308 x 297"), 4, Error::PlantillaMal, "1e308"},
      {"margenes nan", lista("[pagina]\nmargenes = nan"), 4, Error::PlantillaMal, "nan"},
      {"margenes 1e308", lista("[pagina]\nmargenes = 10, 1e308, 10, 10"), 4, Error::PlantillaMal,
       "1e308"},
      {"margenes sin sitio", lista("[pagina]\ntamano = A6\nmargenes = 50"), 5, Error::PlantillaMal,
       "no dejan sitio"},
      {"margenes sin sitio en horizontal",
       lista("[pagina]\nmargenes = 101, 10, 101, 10\norientacion = horizontal"), 5,
       Error::PlantillaMal, "no dejan sitio"},
      {"letra 1e308", lista("[pagina]\nletra = DejaVu Sans, 1e308"), 4, Error::PlantillaMal,
       "TAMAÑO"},
      {"tamano=inf", lista("[detalle]\ntexto tamano=inf : x"), 4, Error::PlantillaMal, "inf"},
      {"espacio 1e308", lista("[detalle]\nespacio 1e308"), 4, Error::PlantillaMal, "1e308"},
      {"espacio nan", lista("[detalle]\nespacio alto=nan"), 4, Error::PlantillaMal, "nan"},
      {"barras alto=1e308", lista("[detalle]\nbarras alto=1e308 : {LIBROS.NULI}"), 4,
       Error::PlantillaMal, "1e308"},
      {"barras alto=inf", lista("[detalle]\nbarras alto=inf : {LIBROS.NULI}"), 4,
       Error::PlantillaMal, "inf"},
      {"raya grosor=1e308", lista("[detalle]\nraya grosor=1e308"), 4, Error::PlantillaMal, "1e308"},
      {"x=1e308", lista("[detalle]\ntexto x=1e308 : x"), 4, Error::PlantillaMal, "1e308"},
      {"columna de peso inf", lista("[columnas]\ncolumna inf : a | {LIBROS.TITU}"), 4,
       Error::PlantillaMal, "inf"},
      // A page number that overflowed when added to.
      {"primera pagina enorme", lista("primera pagina = 9223372036854775807"), 3,
       Error::PlantillaMal, "primera pagina"},
      {"primera pagina real", lista("primera pagina = 99999999999999999999"), 3,
       Error::PlantillaMal, "primera pagina"},
      {"primera pagina de la ejecución",
       lista("primera pagina = {@xcol8}\n[detalle]\ntexto : {#pagina}"),
       3,
       Error::PlantillaMal,
       "9223372036854775807",
       {},
       {"xcol8=9223372036854775807"}},
  };
  prueba::Banco b;
  for (const Entrada &c : casos) {
    b.escribir("extrema.rpt", c.plantilla);
    try {
      informes::generar(b.conexion(), b.peticion("extrema.rpt", c.seleccion, c.formulas));
      ADD_FAILURE() << c.que << ": se aceptó";
    } catch (const Error &e) {
      EXPECT_EQ(e.codigo(), c.codigo) << c.que << ": " << e.texto().toStdString();
      EXPECT_EQ(e.archivo(), "extrema.rpt") << c.que;
      if (c.linea > 0) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("línea %1").arg(c.linea)))
            << c.que << ": " << e.texto().left(200).toStdString();
      }
      EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.dice)))
          << c.que << ": " << e.texto().left(200).toStdString();
    }
  }
}

// The limits leave room for any formula a person writes.
TEST(EntradasExtremas, LasFormulasCercaDelLimiteSiguenFuncionando) {
  struct Caso {
    const char *que;
    QString plantilla;
    QString seleccion;
    QList<qint64> esperadas;
  };
  const QList<Caso> casos = {
      {"150 paréntesis",
       lista(""),
       "{LIBROS.NULI} = " + repetir("(", 150) + "2" + repetir(")", 150),
       {2}},
      {"60 sumas", lista(""), "{LIBROS.NULI} = 0" + repetir("+0", 60) + "+2", {2}},
      {"40 not", lista(""), repetir("not ", 40) + "{LIBROS.FICH}", {1, 3}},
      {"20 fórmulas encadenadas",
       cadenaDeFormulas(20).replace("[detalle]\ntexto : {@f20}\n", ""),
       "{LIBROS.NULI} = {@f20} - 18",
       {3}},
      {"5 Edad",
       lista(""),
       repetir("Edad(", 5) + "{LIBROS.SOLI}" + repetir(")", 5) + " > 2000",
       {1, 2, 3, 4, 5}},
      {"10 fórmulas que se duplican",
       formulasQueSeDuplican(10).replace("[detalle]\ntexto : {@f10}\n", ""),
       "{@f10} = 1024 * {LIBROS.NULI} and {LIBROS.NULI} < 3",
       {1, 2}},
  };
  prueba::Banco b;
  for (const Caso &c : casos) {
    try {
      EXPECT_EQ(b.claves(c.plantilla, "LIBROS.NULI", b.peticion("prueba.rpt", c.seleccion)),
                c.esperadas)
          << c.que;
    } catch (const Error &e) {
      ADD_FAILURE() << c.que << ": " << e.texto().left(200).toStdString();
    }
  }
}

// Edad(x) read its date four times, so each Edad( around it multiplied the
// statement by four: eleven of them made a statement of gigabytes.
TEST(EntradasExtremas, EdadYStartswithEscribenSuArgumentoUnaSolaVez) {
  struct Caso {
    QString seleccion;
    QList<qint64> esperadas;
  };
  const QList<Caso> casos = {
      // Ages 13, 24, 17 and none (0); Edad of a number of years reads it as a
      // date early in year 0, so Edad(Edad(x)) is about 2024.
      {"Edad({SOCIOS.NCTO}) >= 17", {2, 3}},
      {"Edad({SOCIOS.NCTO}) = 17", {3}},
      {"Edad({SOCIOS.NCTO}) = 0", {4}},
      {repetir("Edad(", 5) + "{SOCIOS.NCTO}" + repetir(")", 5) + " > 2000", {1, 2, 3, 4}},
      {"{SOCIOS.APEL} startswith {SOCIOS.NCTO} or {SOCIOS.NOMB} startswith {SOCIOS.NOMB}",
       {1, 2, 3, 4}},
  };
  prueba::Banco b;
  const QString kSocios = QStringLiteral("[informe]\ntabla = SOCIOS\n");
  for (const Caso &c : casos) {
    const informes::Plantilla p = informes::analizarPlantilla(kSocios, "prueba.rpt");
    informes::ConsultaInforme q(b.conexion(), p, b.peticion("prueba.rpt", c.seleccion));
    const int col = q.campo("SOCIOS", "NUSO", 0);
    q.ejecutar();
    QList<qint64> filas;
    for (qsizetype i = 0; i < q.filas().size(); ++i)
      filas << q.filas().valor(i, col).toLongLong();
    std::sort(filas.begin(), filas.end());
    EXPECT_EQ(filas, c.esperadas) << c.seleccion.toStdString();
    EXPECT_EQ(q.sql().count("\"NCTO\""), c.seleccion.count("NCTO"))
        << q.sql().left(300).toStdString();
    EXPECT_EQ(q.sql().count("\"NOMB\""), c.seleccion.count("NOMB"))
        << q.sql().left(300).toStdString();
  }
}

// arg() after a quoted formula filled the formula's own "%1".
TEST(EntradasExtremas, UnErrorCitaLaFormulaTalCualAunqueLleveUnPorcientoUno) {
  struct Caso {
    QString plantilla, seleccion, formula;
  };
  const QList<Caso> casos = {
      {lista("seleccion = {LIBROS.TITU} = '%1' +"), {}, "{LIBROS.TITU} = '%1' +"},
      {lista("[formulas]\nf = '%1%2' & %3"), {}, "'%1%2' & %3"},
      {lista(""), "{LIBROS.TITU} = '%1' +", "{LIBROS.TITU} = '%1' +"},
      {lista(""), "{LIBROS.TITU} = '%9' and %1", "{LIBROS.TITU} = '%9' and %1"},
  };
  prueba::Banco b;
  for (const Caso &c : casos) {
    b.escribir("porciento.rpt", c.plantilla);
    try {
      informes::generar(b.conexion(), b.peticion("porciento.rpt", c.seleccion));
      ADD_FAILURE() << c.formula.toStdString() << " se aceptó";
    } catch (const Error &e) {
      EXPECT_TRUE(e.texto().contains(QStringLiteral("«%1»").arg(c.formula)))
          << e.texto().toStdString();
      EXPECT_TRUE(e.texto().contains(QStringLiteral("(carácter "))) << e.texto().toStdString();
    }
  }
}

// The default destructor freed a tree one stack frame per level.
TEST(EntradasExtremas, UnArbolMuyHondoSeLiberaSinAgotarLaPila) {
  auto raiz = std::make_shared<informes::Nodo>();
  informes::Nodo *ultimo = raiz.get();
  for (int i = 0; i < 1'000'000; ++i) {
    auto n = std::make_shared<informes::Nodo>();
    n->tipo = informes::Nodo::Tipo::Unario;
    n->op = "not";
    ultimo->hijos = {n};
    ultimo = n.get();
  }
  // A subtree shared with another owner survives its parent.
  auto compartido = raiz->hijos.first()->hijos.first();
  raiz.reset();
  ASSERT_EQ(compartido.use_count(), 1);
  EXPECT_EQ(compartido->hijos.size(), 1);
  compartido.reset();
}
