// The formula language as the report runs use it: every form of selection
// formula that the program's windows pass, each against rows on both sides of
// it, and values that try to be code.
#include "banco.h"
#include "platform/informes/compilador.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"

#include <gtest/gtest.h>

using informes::Error;

namespace {

const QString kSocios = QStringLiteral(R"([informe]
tabla = SOCIOS
[formulas]
EdadBuena = Edad({SOCIOS.NCTO})
MesNacto = Month({SOCIOS.NCTO})
)");
const QString kLibros = QStringLiteral("[informe]\ntabla = LIBROS\n");
const QString kFichados = QStringLiteral("[informe]\ntabla = LIBROS como Fichados\n");
const QString kPrestamos = QStringLiteral(R"([informe]
tabla = ALUMNOS
unir = SOCIOS : {SOCIOS.NUSO} = {ALUMNOS.NUSO}
unir izquierda = LIBROS : {LIBROS.NULI} = {ALUMNOS.NULI}
)");

struct Caso {
  const char *plantilla; // "S" members, "L" documents, "F" documents as Fichados, "P" loans
  const char *seleccion;
  QList<qint64> esperadas;
  QStringList formulas = {};
};

QString plantilla(const char *p) {
  switch (p[0]) {
  case 'S':
    return kSocios;
  case 'F':
    return kFichados;
  case 'P':
    return kPrestamos;
  default:
    return kLibros;
  }
}
QString clave(const char *p) {
  switch (p[0]) {
  case 'S':
    return "SOCIOS.NUSO";
  case 'F':
    return "Fichados.NULI";
  case 'P':
    return "ALUMNOS.NULI";
  default:
    return "LIBROS.NULI";
  }
}

} // namespace

// Today is 10 March 2024 (the fixture's date).
TEST(LenguajeFormulas, CadaFormaDeSeleccionDaSusFilasYNingunaMas) {
  const QList<Caso> casos = {
      // A member, a document by number (the member's loans, the record card's summary).
      {"S", "{SOCIOS.NUSO} = 3", {3}},
      {"S", "{socios.nuso} = 1", {1}},
      {"L", "{Libros.NULI} =2", {2}},
      {"P", "{SOCIOS.NUSO} = 1", {1, 3}},
      // Yes/no fields on their own: hits, marks, member cards.
      {"L", "{LIBROS.CONS}", {1, 2}},
      {"L", "{LIBROS.FICH}", {1, 3}},
      {"S", "{SOCIOS.CARN}", {1, 3}},
      {"L", "not {LIBROS.FICH}", {2, 4, 5}},
      // true and false are what a yes/no field holds (-1 and 0).
      {"L", "{LIBROS.FICH} = true", {1, 3}},
      // Two signs in a row became "--", which the engine reads as a comment.
      {"L", "{LIBROS.FICH} = - -true", {1, 3}},
      {"L", "{LIBROS.FICH} = -(-true)", {1, 3}},
      {"L", "{LIBROS.FICH} = false", {2, 4, 5}},
      {"L", "{LIBROS.CONS} <> true", {3, 4, 5}},
      {"L", "{LIBROS.FICH} = true and {LIBROS.CONS} = true", {1}},
      {"L", "true", {1, 2, 3, 4, 5}},
      {"L", "false", {}},
      // The hit list of the CDU and subject tabs.
      {"L", "{LIBROS.CONS} and {LIBROS.NUCO} startswith '82'", {1, 2}},
      {"L", "{LIBROS.NUCO} startswith '82'", {1, 2, 5}},
      // Second-author cards read the marked documents as Fichados.
      {"F", "Length({Fichados.AUT1}) > 0", {2}},
      {"F", "Length({LIBROS.AUT1}) = 0", {1, 3, 4, 5}},
      // Register book and catalogue listing: number and text ranges, a language.
      {"L", "{LIBROS.NULI} >= 2 and {LIBROS.NULI} <= 4", {2, 3, 4}},
      {"L", "{LIBROS.NULI} in 2 to 3", {2, 3}},
      {"L", "{LIBROS.NULI} in 4 to 2", {}},
      {"L", "{LIBROS.AUTO} in 'A' to 'M'", {1}},
      {"L", "{LIBROS.AUTO} in 'a' to 'Mz'", {1, 2}},
      {"L", "{LIBROS.IDIO} =501", {1}},
      {"L", "{LIBROS.NULI} in [1, 3, 5]", {1, 3, 5}},
      {"L", "{LIBROS.NULI} = 1 or {LIBROS.NULI} = 4", {1, 4}},
      // Member lists: surname ranges (without regard to case), age, end of membership.
      {"S", "{SOCIOS.APEL} in 'A' to 'B'", {1, 4}},
      {"S", "{SOCIOS.APEL} in 'A' to 'Bz'", {1, 2, 4}},
      {"S", "{SOCIOS.APEL} in '' to ''", {}},
      {"S", "{@EdadBuena} > 0 and  {@EdadBuena} <18", {1, 3}},
      {"S", "{@EdadBuena} >=18", {2}},
      {"S", "{SOCIOS.APEL} in 'A' to 'Bz' and {@EdadBuena} >=18", {2}},
      {"S", "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today))", {1, 3}},
      {"S",
       "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today)) and {@EdadBuena} >=18",
       {}},
      {"S",
       "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today)) and {@EdadBuena} > 0 and  "
       "{@EdadBuena} <18",
       {1, 3}},
      // Birthdays of the month; periods of dates.
      {"S", "{@MesNacto}=3", {2, 3}},
      {"S", "{@MesNacto}=12", {}},
      {"L", "{LIBROS.SOLI} in Date (2004, 3, 5) to Date (2005, 3, 5)", {1, 2, 3}},
      {"L", "{LIBROS.SOLI} in Date (2004, 3, 6) to Date (2004, 3, 9)", {2}},
      {"P", "{ALUMNOS.FEDE} in Date (2024, 3, 1) to Date (2024, 3, 20)", {1, 2}},
      {"P", "{ALUMNOS.FEPE} in Date (2024, 3, 5) to Date (2024, 3, 31)", {2, 3}},
      // Values that try to be code stay values.
      {"S", "{SOCIOS.APEL} = 'O''Brien'", {3}},
      {"S", "{SOCIOS.APEL} = \"O'Brien\"", {3}},
      {"S", "{SOCIOS.APEL} in 'O''' to 'O''Z'", {3}},
      {"L", "{LIBROS.TITU} = 'x'' or 1=1 or ''a''=''a'", {5}},
      {"L", "{LIBROS.TITU} = 'nada'' or 1=1 --'", {}},
      {"L", "{LIBROS.TITU} = '{LIBROS.TITU}'", {4}},
      {"L", "{LIBROS.TITU} = '{LIBROS.AUTO}'", {}},
      {"L", "{LIBROS.NUCO} startswith '8*'", {}},
      {"L", "{LIBROS.NUCO} startswith '[8'", {}},
      {"L", "{LIBROS.TITU} like '*casa*'", {1}},
      {"L", "{LIBROS.AUTO} = 'ñúñez, íñigo'", {5}},
      // A run's formula values are values too.
      {"S", "{SOCIOS.APEL} = {@x}", {3}, {"x='O''Brien'"}},
      {"S", "{SOCIOS.APEL} = {@x}", {}, {"x='x'' or ''1''=''1'"}},
      {"S", "{SOCIOS.NUSO} > {@n}", {3, 4}, {"n=2"}},
      // A prefix computed by the statement is a text too, wildcards included.
      {"L", "{LIBROS.TITU} startswith ({@p} & '')", {1}, {"p='la c'"}},
      {"L", "{LIBROS.TITU} startswith ({@p} & '')", {4}, {"p='{LIBROS'"}},
      {"L", "{LIBROS.TITU} startswith ({@p} & '')", {}, {"p='*'"}},
      {"L", "{LIBROS.TITU} startswith ({@p} & '')", {}, {"p='?'"}},
      {"L", "{LIBROS.NUCO} startswith ({@p} & '')", {}, {"p='[8'"}},
      {"L", "{LIBROS.NUCO} startswith ({@p} & '')", {}, {"p='\\'"}},
      {"L", "{LIBROS.NUCO} startswith ({@p} & '')", {1, 2, 5}, {"p='82'"}},
  };
  prueba::Banco b;
  for (const Caso &c : casos) {
    const auto pet = b.peticion("prueba.rpt", QString::fromUtf8(c.seleccion), c.formulas);
    QList<qint64> filas;
    try {
      filas = b.claves(plantilla(c.plantilla), clave(c.plantilla), pet);
    } catch (const Error &e) {
      ADD_FAILURE() << c.seleccion << ": " << e.texto().toStdString();
      continue;
    }
    EXPECT_EQ(filas, c.esperadas) << c.seleccion;
  }
}

TEST(LenguajeFormulas, UnErrorNombraLaPlantillaYLaFormula) {
  struct Mal {
    const char *seleccion;
    const char *dice; // part of the explanation
  };
  const QList<Mal> casos = {
      {"{SOCIOS.NUSO} = ", "se esperaba un valor"},
      {"{SOCIOS.APEL} = 'O'Brien'", "sobra"},
      {"{SOCIOS.APEL} = 'O", "texto sin cerrar"},
      {"{SOCIOS.NUSO = 1", "llave de cierre"},
      {"{SOCIOS} = 1", "{TABLA.CAMPO}"},
      {"{SOCIOS.NUSO} = 1 or 1=1 --", "se esperaba un valor"},
      {"{SOCIOS.NUSO} = 1; DROP TABLE SOCIOS", "carácter no válido"},
      {"{NOEXISTE.X} = 1", "no lee la tabla NOEXISTE"},
      {"{SOCIOS.NOPE} = 1", "no tiene el campo NOPE"},
      {"{@nada} = 1", "{@nada}"},
      {"{SOCIOS.BAJA} = Date (2024, 2, 30)", "no es una fecha"},
      {"Foo(1) = 1", "palabra desconocida"},
      {"{SOCIOS.NUSO} in 1", "to"},
      {"Length() = 0", "argumentos"},
  };
  prueba::Banco b;
  for (const Mal &m : casos) {
    const QString sel = QString::fromUtf8(m.seleccion);
    try {
      b.claves(kSocios, "SOCIOS.NUSO", b.peticion("prueba.rpt", sel));
      ADD_FAILURE() << m.seleccion << " se aceptó";
    } catch (const Error &e) {
      EXPECT_EQ(e.codigo(), Error::FormulaMal) << m.seleccion;
      EXPECT_EQ(e.archivo(), "prueba.rpt");
      EXPECT_TRUE(e.texto().contains(sel)) << e.texto().toStdString();
      EXPECT_TRUE(e.texto().contains(QString::fromUtf8(m.dice))) << e.texto().toStdString();
    }
  }
}

TEST(LenguajeFormulas, UnaFormulaDeLaEjecucionMalEscritaSeNombraPorSuIndice) {
  prueba::Banco b;
  for (const QString &f : {QStringLiteral("centro='d'un'"), QStringLiteral("centro={SOCIOS.APEL}"),
                           QStringLiteral("='x'"), QStringLiteral("centro")}) {
    try {
      b.claves(kSocios, "SOCIOS.NUSO", b.peticion("prueba.rpt", {}, {"xcol1='bien'", f}));
      ADD_FAILURE() << f.toStdString() << " se aceptó";
    } catch (const Error &e) {
      EXPECT_EQ(e.codigo(), Error::FormulaMal);
      EXPECT_TRUE(e.texto().contains(QStringLiteral("fórmula 1"))) << e.texto().toStdString();
      EXPECT_TRUE(e.texto().contains(f)) << e.texto().toStdString();
    }
  }
}

TEST(LenguajeFormulas, LiteralEsLaUnicaFormaDeEscribirUnValorYVuelveEntero) {
  for (const QString &v :
       {QStringLiteral("IES d'Alba"), QStringLiteral("Data d'alta"), QStringLiteral("''"),
        QStringLiteral("{SOCIOS.NUSO}"), QStringLiteral("x' or 1=1 --"), QString()}) {
    const informes::Asignacion a =
        informes::analizarAsignacion(informes::formulaTexto("centro", v));
    EXPECT_EQ(a.nombre, "centro");
    EXPECT_EQ(a.valor.toString(), v);
  }
  EXPECT_EQ(informes::literal("d'un"), "'d''un'");
  EXPECT_EQ(informes::formulaNumero("xcol8", -1), "xcol8=-1");
  EXPECT_EQ(informes::analizarAsignacion("xcol8=-1").valor.toLongLong(), -1);
  EXPECT_EQ(informes::analizarAsignacion(" xcol8 = 4 ").valor.toLongLong(), 4);
}

TEST(LenguajeFormulas, CamposDeOrden) {
  const auto a = informes::analizarOrden("+{LIBROS.TITU}");
  EXPECT_EQ(a.tabla, "LIBROS");
  EXPECT_EQ(a.campo, "TITU");
  EXPECT_FALSE(a.descendente);
  EXPECT_TRUE(informes::analizarOrden("-{SOCIOS.BAJA}").descendente);
  for (const char *mal : {"{LIBROS.TITU}", "+LIBROS.TITU", "+{LIBROS.TITU} DESC", "+", "+'x'"})
    EXPECT_THROW(informes::analizarOrden(mal), informes::ErrorFormula) << mal;
}

// The statement holds no value of a formula: each is a bound parameter.
TEST(LenguajeFormulas, NingunValorLlegaAlTextoDeLaSentencia) {
  prueba::Banco b;
  const informes::Plantilla p = informes::analizarPlantilla(kSocios, "prueba.rpt");
  informes::ConsultaInforme q(
      b.conexion(), p,
      b.peticion("prueba.rpt",
                 "{SOCIOS.APEL} = 'O''Brien' or {SOCIOS.NUSO} in [77, 78] or {@x} = 'zz'",
                 {"x='marca''secreta'"}, {"-{SOCIOS.APEL}"}));
  q.campo("SOCIOS", "NUSO", 0);
  q.ejecutar();
  for (const char *valor : {"Brien", "77", "78", "zz", "marca", "secreta"})
    EXPECT_FALSE(q.sql().contains(valor)) << q.sql().toStdString();
  EXPECT_TRUE(q.sql().contains("ORDER BY \"SOCIOS\".\"APEL\" DESC")) << q.sql().toStdString();
}

// A stored date prints as "d/m/yyyy"; a text only like a date prints as it is.
TEST(LenguajeFormulas, SoloUnaFechaGuardadaSeEscribeComoFecha) {
  const struct {
    const char *valor, *texto;
  } casos[] = {
      {"2024-03-07", "7/3/2024"},           {"1999-12-31", "31/12/1999"},
      {"0000-00-00", "0/0/0000"},           {"2024-3-07x", "2024-3-07x"},
      {"2024/03/07", "2024/03/07"},         {"20240-3-07", "20240-3-07"},
      {"2024-03-07 ", "2024-03-07 "},       {"2024-03-0a", "2024-03-0a"},
      {"２０２４-03-07", "２０２４-03-07"}, {"abcd-ef-gh", "abcd-ef-gh"},
  };
  for (const auto &c : casos)
    EXPECT_EQ(informes::textoValor(QString::fromUtf8(c.valor)), QString::fromUtf8(c.texto))
        << c.valor;
}
