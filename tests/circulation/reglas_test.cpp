// The rules of the loan desk without windows: the course key, the late-return
// rule (with what a return then writes into SANC) and the texts that explain a
// refusal code.
#include "circulation/avisos.h"
#include "circulation/curso.h"
#include "circulation/multas.h"
#include "circulation/prestamos.h"
#include "support/mesa_prestamos.h"
#include "support/prestamo_visto.h"

#include <gtest/gtest.h>

using circulacion::Turno;
using prueba::dia;

namespace {

// One claveCurso case: whether the site is a school, the "S"/"N" flag, the group number, the shift
// and the exact key expected.
struct CasoCurso {
  bool colegio;
  const char *sin;
  int grupo;
  Turno turno;
  const char *clave;
};

// Group numbers become letters from A: 0 gives "A", 1 "B", 2 "C", 7 "H". An afternoon shift adds
// "T", night adds "N" and day adds nothing. Flag "N" leaves only the course, and a site that is
// not a school gets an empty key.
const CasoCurso kCursos[] = {
    {true, "S", 1, Turno::Tarde, "1º ESO B T"}, {true, "S", 0, Turno::Dia, "1º ESO A"},
    {true, "S", 2, Turno::Noche, "1º ESO C N"}, {true, "S", 7, Turno::Dia, "1º ESO H"},
    {true, "N", 1, Turno::Tarde, "1º ESO"},     {false, "S", 1, Turno::Tarde, ""},
};

// A worked key: " 2º bach " kept with its spaces, then one space, "D" for group 3 and no shift
// suffix for a day shift, so " 2º bach  D".
TEST(ClaveCurso, CursoGrupoYTurno) {
  // Every row uses the same course text "1º ESO", so only the flag, group and shift differ from
  // row to row.
  for (const CasoCurso &k : kCursos)
    EXPECT_EQ(circulacion::claveCurso(k.colegio, QStringLiteral("1º ESO"), k.sin, k.grupo, k.turno),
              QString::fromUtf8(k.clave))
        << k.clave;
  // Nothing trimmed, nothing changed in case: the key is compared as exact text.
  EXPECT_EQ(circulacion::claveCurso(true, QStringLiteral(" 2º bach "), "S", 3, Turno::Dia),
            QStringLiteral(" 2º bach  D"));
}

// One late-return case: money or days, the daily rate, the due date, the line expected for it and
// the borrower's SANC before and after the return.
struct CasoRetraso {
  const char *que;
  bool dinero;
  float multa;
  QDate vence;
  const char *linea;
  QDate sancAntes, sancDespues; // SANC of the borrower before and after the return
};

// Today 10/4/2024. Money is shown to the cent, an exact half going to the even
// cent; sanction days are shown exactly and the date earned rounds them up.
const CasoRetraso kRetrasos[] = {
    {"dinero 0,5 × 3", true, 0.5f, dia(7), "Debe Abonar 1,5 euros", {}, {}},
    {"dinero 0,125 × 1: 12,5 céntimos a 12",
     true,
     0.125f,
     dia(9),
     "Debe Abonar 0,12 euros",
     {},
     {}},
    {"dinero 0,125 × 3: 37,5 céntimos a 38",
     true,
     0.125f,
     dia(7),
     "Debe Abonar 0,38 euros",
     {},
     {}},
    {"dinero 0,015 × 1: 1,5 céntimos a 2", true, 0.015f, dia(9), "Debe Abonar 0,02 euros", {}, {}},
    {"dinero 2 × 3, sin decimales", true, 2.0f, dia(7), "Debe Abonar 6 euros", {}, {}},
    {"dinero, vence hoy", true, 0.5f, dia(10), "", {}, {}},
    {"sanción 2 × 3", false, 2.0f, dia(7), "Le corresponde una sanción de 6 Días", {}, dia(16)},
    {"sanción 0,5 × 3", false, 0.5f, dia(7), "Le corresponde una sanción de 1.5 Días", {}, dia(12)},
    {"sanción 0,2 × 5 es 1 día",
     false,
     0.2f,
     dia(5),
     "Le corresponde una sanción de 1 Días",
     {},
     dia(11)},
    {"sanción más larga ya corriendo", false, 2.0f, dia(7), "Le corresponde una sanción de 6 Días",
     dia(10, 5), dia(10, 5)},
    {"sanción más corta ya corriendo", false, 2.0f, dia(7), "Le corresponde una sanción de 6 Días",
     dia(12), dia(16)},
    {"a tiempo no acorta la sanción", false, 2.0f, dia(12), "", dia(10, 5), dia(10, 5)},
    {"a tiempo, sin sanción sigue vacía", false, 2.0f, dia(10), "", {}, {}},
};

// At 2 per day, due on the 7th, the return is three days late. The line reads 6 days and SANC
// becomes today plus 6, the 16th. At 0,5 per day the 1,5 days round up to 2, giving the 12th. A
// sanction already ending later stays. One ending earlier is replaced.
TEST(ReglaRetraso, LineaYSancionAlDevolver) {
  const QLocale es(QLocale::Spanish, QLocale::Spain);
  for (const CasoRetraso &k : kRetrasos) {
    SCOPED_TRACE(k.que);
    // Each case gets a fresh desk, so no case's loan or SANC carries over into the next.
    prueba::MesaPrestamos m;
    m.app.ajustes.MultaEnDinero = k.dinero ? "S" : "N";
    m.app.ajustes.MultaDiaria = k.multa;
    m.socio(1, "Ana", "Pérez", {}, k.sancAntes);
    m.libro(101, "Libro");
    m.prestamo(101, 1, dia(1), k.vence);
    // Money amounts take the locale's comma ("1,5 euros"), while sanction days keep a point ("1.5
    // Días") under the same Spanish locale.
    EXPECT_EQ(circulacion::lineaRetraso(m.app, k.vence, es), QString::fromUtf8(k.linea));
    // The return goes through devolver on the loan as read back from the database. SANC is checked
    // only once the return has succeeded.
    ASSERT_TRUE(circulacion::devolver(m.app, prueba::prestamoVisto(m.c, 101)).hecho());
    EXPECT_EQ(m.fechaDe("SELECT SANC FROM SOCIOS WHERE NUSO = 1"), k.sancDespues);
  }
}

// From 100000 on the amount lost its cents, and from 10000000 it was written
// with an exponent ("4,101773e+08"): 'g' with seven significant digits.
TEST(ReglaRetraso, UnImporteGrandeConservaSusCentimosYNoLlevaExponente) {
  const QLocale es(QLocale::Spanish, QLocale::Spain);
  const struct {
    float multa;
    int dias;
    const char *linea;
  } casos[] = {
      {1234.57f, 101, "Debe Abonar 124691,57 euros"},
      {99999.99f, 1, "Debe Abonar 99999,99 euros"}, // the float's 7 digits: 100000 cents short
      {32767.0f, 12518, "Debe Abonar 410177306 euros"},
      {32767.0f, 1000000, "Debe Abonar 32767000000 euros"},
      {0.125f, 100003, "Debe Abonar 12500,38 euros"},
  };
  // The due day is k.dias before today, so the amount is the rate times that count. 1234,57 × 101
  // = 124691,57. 32767 × 12518 = 410177306, written whole with no exponent. 0,125 × 100003 =
  // 12500,375 goes to the even cent, 12500,38.
  for (const auto &k : casos) {
    SCOPED_TRACE(k.linea);
    prueba::MesaPrestamos m;
    m.app.ajustes.MultaEnDinero = "S";
    m.app.ajustes.MultaDiaria = k.multa;
    EXPECT_EQ(circulacion::lineaRetraso(m.app, m.app.hoy().addDays(-k.dias), es),
              QString::fromUtf8(k.linea));
  }
}

TEST(ReglaRetraso, ImporteConElSeparadorDelSistema) {
  prueba::MesaPrestamos m;
  // With the desk's own settings and the C locale the amount comes out with a point. The separator
  // follows the locale argument.
  EXPECT_EQ(circulacion::lineaRetraso(m.app, dia(7), QLocale::c()), "Debe Abonar 1.5 euros");
}

TEST(ReglaRetraso, MultaComoDecimalExacto) {
  // The float nearest 0.1 is 0.100000001...: 0,1 × 5 days is still 50 cents.
  const circulacion::Decimal d = circulacion::decimalDe(0.1f);
  EXPECT_EQ(d.m, 1);
  EXPECT_EQ(d.e, -1);
  EXPECT_EQ(circulacion::centimos(d, 5), 50);
  // 0,1 × 10 is exactly one day, so nothing is rounded. 0,1 × 11 is 1,1 days: shown as "1.1", but
  // rounded up to 2 whole days.
  EXPECT_EQ(circulacion::diasSancion(d, 10), 1);
  EXPECT_EQ(circulacion::diasSancion(d, 11), 2);
  EXPECT_EQ(circulacion::textoDiasSancion(d, 11), "1.1");
  const circulacion::Decimal pequena = circulacion::decimalDe(0.00001f);
  // 0,00001 × 3: the text keeps all five decimals and the money stays under a cent, so it is 0. A
  // sanction that is above zero still earns at least one day.
  EXPECT_EQ(circulacion::textoDiasSancion(pequena, 3), "0.00003");
  EXPECT_EQ(circulacion::centimos(pequena, 3), 0);
  EXPECT_EQ(circulacion::diasSancion(pequena, 3), 1);
}

// One code with its expected sentence and the two flags textoAviso returns with it.
struct CasoTexto {
  int codigo;
  const char *texto;
  bool ver, pitido;
};

// Ana Pérez holds 3 loans (PrestamosSocio 4), sanctioned until 15/4/2024.
const CasoTexto kAvisos[] = {
    {1, "Ana Pérez tiene  3 ejemplares prestados. ¿Se le presta?", true, false},
    {2, "Ana Pérez debe renovar la cuota. ¿Se le presta?", false, false},
    {3, "Ana Pérez tiene  3 ejemplares prestados,  debe renovar la cuota. ¿Se le presta?", true,
     false},
    {10, "Ana Pérez sancionado hasta el día: 15/4/2024 ¿Se le presta?", false, true},
    {11,
     "Ana Pérez sancionado hasta el día: 15/4/2024 tiene  3 ejemplares prestados. ¿Se le presta?",
     true, true},
    {12, "Ana Pérez sancionado hasta el día: 15/4/2024,  debe renovar la cuota. ¿Se le presta?",
     false, true},
    {13,
     "Ana Pérez sancionado hasta el día: 15/4/2024,  debe renovar la cuota,  tiene  3 ejemplares "
     "prestados. ¿Se le presta?",
     true, true},
};

// In this table, 1 adds the loans clause, 2 the fee clause and 3 both. Codes 10 to 13 are the same
// with the sanction clause in front. All four sanction codes ask for a beep, and those that name
// loans set verPrestamos.
TEST(TextoAviso, UnaFrasePorCodigo) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez", {}, dia(15));
  const auto s = socios::leer(m.c, 1);
  ASSERT_TRUE(s);
  for (const CasoTexto &k : kAvisos) {
    const circulacion::TextoAviso t = circulacion::textoAviso(m.app, k.codigo, *s, 4);
    EXPECT_EQ(t.texto, QString::fromUtf8(k.texto)) << k.codigo;
    EXPECT_EQ(t.verPrestamos, k.ver) << k.codigo;
    EXPECT_EQ(t.pitido, k.pitido) << k.codigo;
  }
}

TEST(TextoAviso, SinApellidosSoloLaCola) {
  prueba::MesaPrestamos m;
  // A null surname leaves out both the name and the sanction clause. Only the tail of the sentence
  // remains, which for code 12 starts at its comma.
  m.socio(1, "Ana", QVariant());
  const auto s = socios::leer(m.c, 1);
  EXPECT_EQ(circulacion::textoAviso(m.app, 1, *s, 4).texto, " ¿Se le presta?");
  EXPECT_EQ(circulacion::textoAviso(m.app, 12, *s, 4).texto,
            ",  debe renovar la cuota. ¿Se le presta?");
}

// The quick desk's question words the same codes differently from the notice. This table's flags
// are never compared; only texto is.
const CasoTexto kPreguntas[] = {
    {1, "Ana Pérez tiene 3 Documentos, ¿Se le presta?", false, false},
    {2, "Ana Pérez  debe renovar la cuota. ¿Se le presta?", false, false},
    {3, "Ana Pérez tiene 3 Documentos.  debe renovar la cuota., ¿Se le presta?", false, false},
    {10, "Ana Pérez Sancionado hasta el día: 15/4/2024, ¿Se le presta?", false, false},
    {11, "Ana Pérez Sancionado hasta el día: 15/4/2024  y  tiene  3 Documentos, ¿Se le presta?",
     false, false},
    {12, "Ana Pérez Sancionado hasta el día: 15/4/2024 y  debe renovar la cuota., ¿Se le presta?",
     false, false},
    {13,
     "Ana Pérez Sancionado hasta el día: 15/4/2024  debe renovar la cuota y además tiene 3 "
     "Documentos, ¿Se le presta?",
     false, false},
};

TEST(PreguntaRapido, UnaPreguntaPorCodigo) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez", {}, dia(15));
  m.socio(2, "", "Gil");
  const auto s = socios::leer(m.c, 1);
  // Each question is built with 3 as the loan count passed in.
  for (const CasoTexto &k : kPreguntas)
    EXPECT_EQ(circulacion::preguntaRapido(m.app, k.codigo, *s, 3), QString::fromUtf8(k.texto))
        << k.codigo;
  // An empty name leaves the whole name out.
  EXPECT_EQ(circulacion::preguntaRapido(m.app, 1, *socios::leer(m.c, 2), 3),
            " tiene 3 Documentos, ¿Se le presta?");
}

// The Catalan quick desk asked "...té 3 Documents, Se li deixa?": a capital
// after the comma and a caption's capital in the middle of the sentence.
TEST(PreguntaRapido, EnCatalanYGallegoSinMayusculasDentroDeLaFrase) {
  // Both languages are asked on the same desk and member; only IdiomaInterfaz changes between
  // calls.
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez", {}, dia(15));
  const auto s = socios::leer(m.c, 1);
  const struct {
    int idioma, codigo;
    const char *texto;
  } casos[] = {
      {2, 1, "Ana Pérez té 3 documents, se li deixa?"},
      {3, 1, "Ana Pérez ten 3 documentos, ¿préstaselle?"},
      {2, 2, "Ana Pérez  ha de renovar la quota. Se li deixa?"},
      {3, 10, "Ana Pérez Sancionado ata o día: 15/4/2024, ¿préstaselle?"},
  };
  // Each case sets the interface language, 2 or 3, before asking, so every row reads its own
  // language's texts.
  for (const auto &k : casos) {
    m.app.ajustes.IdiomaInterfaz = k.idioma;
    EXPECT_EQ(circulacion::preguntaRapido(m.app, k.codigo, *s, 3), QString::fromUtf8(k.texto))
        << k.idioma << " " << k.codigo;
  }
}

} // namespace
