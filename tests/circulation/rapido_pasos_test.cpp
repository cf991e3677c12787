// The quick desk's two steps: a registration number, then a member number.
#include "circulation/rapido_pasos.h"
#include "support/mesa_prestamos.h"

#include <gtest/gtest.h>

using circulacion::PasoLibro;
using circulacion::PasoSocio;
using prueba::dia;

namespace {

struct CasoLibro {
  const char *texto;
  PasoLibro::Que que;
  qint64 nuli;
  int mensaje;
  const char *documento;
};

// 12 is on loan to Ana Pérez, due 25/4; 13 is free; 14 is a wanted document
// (DESI); 15 was withdrawn; nothing is numbered 16.
const CasoLibro kLibros[] = {
    {"12abc", PasoLibro::Que::Prestado, 12, 0, "Platero\nJiménez"},
    {"  12", PasoLibro::Que::Prestado, 12, 0, "Platero\nJiménez"},
    {"", PasoLibro::Que::Nada, 0, 0, ""},
    {"0", PasoLibro::Que::Nada, 0, 0, ""},
    {"abc", PasoLibro::Que::Nada, 0, 0, ""},
    {"12.5", PasoLibro::Que::Nada, 0, 0, ""},
    {"-12", PasoLibro::Que::Nada, 0, 0, ""},
    {"99999999999999999999", PasoLibro::Que::Nada, 0, 0, ""},
    {"13", PasoLibro::Que::Libre, 13, 0, "Marianela Pérez Galdós"},
    {"14", PasoLibro::Que::Rehusado, 14, 73, "Deseado "},
    {"15", PasoLibro::Que::Rehusado, 15, 73, "Viejo "},
    {"16", PasoLibro::Que::Rehusado, 16, 60, ""},
};

// Digits are read from the start after leading spaces, so "12abc" and "  12" give 12. Fractions,
// signs, zero, letters and numbers too long all give Nada.
TEST(PasoLibro, DelNumeroTecleadoAlSiguientePaso) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.libro(12, "Platero", "Jiménez");
  m.libro(13, "Marianela", "Pérez Galdós");
  // Built as the wanted document that the step refuses with message 73; 16 is refused with 60
  // because no such document exists.
  m.libro(14, "Deseado", "", {}, -1);
  m.libro(15, "Viejo", "", "no se presta");
  m.prestamo(12, 1, dia(10), dia(25));
  for (const CasoLibro &k : kLibros) {
    SCOPED_TRACE(k.texto);
    const PasoLibro p = circulacion::pasoLibro(m.app, k.texto);
    EXPECT_EQ(p.que, k.que);
    EXPECT_EQ(p.nuli, k.nuli);
    EXPECT_EQ(p.mensaje, k.mensaje);
    EXPECT_EQ(p.documento, QString::fromUtf8(k.documento));
    if (k.mensaje) {
      // The step's text is the application's message for that code.
      EXPECT_EQ(p.texto, m.app.TextoMensaje(k.mensaje));
    }
  }
  const PasoLibro p = circulacion::pasoLibro(m.app, "12");
  EXPECT_EQ(p.prestamo, "Ana Pérez\nDevolución: 25/4/2024");
  EXPECT_EQ(p.nuso, 1);
}

TEST(PasoLibro, PrestamoConRetrasoYFilasQueYaNoExisten) {
  // The Spanish locale gives the decimal comma in "1,5".
  const QLocale es(QLocale::Spanish, QLocale::Spain);
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.libro(12, "Platero", "Jiménez");
  m.prestamo(12, 1, dia(1), dia(7));
  m.prestamo(13, 1, dia(1), dia(7));  // document deleted
  m.prestamo(14, 9, dia(1), dia(10)); // member deleted
  // Due on day 7 and checked on day 10 gives the fine of 1,5 euros in the third line.
  EXPECT_EQ(circulacion::pasoLibro(m.app, "12", es).prestamo,
            "Ana Pérez\nDevolución: 7/4/2024\nDebe Abonar 1,5 euros");
  // A loan of a deleted document is still Prestado, with "Ya no existe" as the document text.
  const PasoLibro sinDocumento = circulacion::pasoLibro(m.app, "13", es);
  EXPECT_EQ(sinDocumento.que, PasoLibro::Que::Prestado);
  EXPECT_EQ(sinDocumento.documento, "Ya no existe");
  const PasoLibro sinSocio = circulacion::pasoLibro(m.app, "14", es);
  EXPECT_EQ(sinSocio.prestamo, "Ya no existe\nDevolución: 10/4/2024");
  // An empty name or surname shows no name at all.
  m.socio(2, "", "Gil");
  // A name that is empty while the surname is not leaves the first line of the loan text empty.
  m.prestamo(15, 2, dia(1), dia(10));
  EXPECT_EQ(circulacion::pasoLibro(m.app, "15", es).prestamo, "\nDevolución: 10/4/2024");
}

// For each case: how many loans the member has, the BAJA and SANC dates, the expected step and the
// expected code.
struct CasoSocio {
  const char *que;
  int prestamos;
  QDate baja, sanc;
  PasoSocio::Que paso;
  int codigo;
};

// LibrosPrestan 3, today 10/4/2024: here a membership ending today is still
// valid.
const CasoSocio kSocios[] = {
    {"sin nada", 2, {}, {}, PasoSocio::Que::Prestar, 0},
    {"BAJA hoy", 0, dia(10), {}, PasoSocio::Que::Prestar, 0},
    {"BAJA ayer", 0, dia(9), {}, PasoSocio::Que::Preguntar, 2},
    {"3 préstamos", 3, {}, {}, PasoSocio::Que::Preguntar, 1},
    {"SANC hoy", 0, {}, dia(10), PasoSocio::Que::Prestar, 0},
    {"SANC mañana", 0, {}, dia(11), PasoSocio::Que::Preguntar, 10},
    {"todo", 3, dia(9), dia(15), PasoSocio::Que::Preguntar, 13},
};

// The codes add up: loans at the limit give 1, an expired membership 2 and a sanction still
// running 10, so all three give 13. Loans due on day 16 are not late.
TEST(PasoSocio, CodigoDelProcesoRapido) {
  for (const CasoSocio &k : kSocios) {
    SCOPED_TRACE(k.que);
    prueba::MesaPrestamos m;
    m.socio(1, "Ana", "Pérez", k.baja, k.sanc);
    for (int i = 0; i < k.prestamos; ++i)
      m.prestamo(100 + i, 1, dia(1), dia(16));
    const PasoSocio p = circulacion::pasoSocio(m.app, "1");
    EXPECT_EQ(p.que, k.paso);
    EXPECT_EQ(p.codigo, k.codigo);
    EXPECT_EQ(p.nuso, 1);
    if (k.codigo == 13) {
      EXPECT_EQ(p.texto, "Ana Pérez Sancionado hasta el día: 15/4/2024  debe renovar la cuota y "
                         "además tiene 3 Documentos, ¿Se le presta?");
    }
    if (k.codigo == 0) {
      EXPECT_TRUE(p.texto.isEmpty());
    }
  }
}

// Empty or non-numeric text gives Nada; an unknown number gives NoExiste with a text that ends in
// a space.
TEST(PasoSocio, NumeroCeroONoExiste) {
  prueba::MesaPrestamos m;
  EXPECT_EQ(circulacion::pasoSocio(m.app, "").que, PasoSocio::Que::Nada);
  EXPECT_EQ(circulacion::pasoSocio(m.app, "x1").que, PasoSocio::Que::Nada);
  const PasoSocio p = circulacion::pasoSocio(m.app, "999");
  EXPECT_EQ(p.que, PasoSocio::Que::NoExiste);
  EXPECT_EQ(p.texto, "No existe el socio ");
}

} // namespace
