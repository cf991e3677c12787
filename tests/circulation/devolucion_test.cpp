// What the return window shows of a loan, gone rows included.
#include "circulation/devolucion.h"
#include "support/mesa_prestamos.h"

#include <gtest/gtest.h>

using prueba::dia;

namespace {

// A school library with a loan due 7 April checks the return view. It expects the member number
// and name, the loan's course, the document fields, and authors each followed by ". ". The fine is
// shown with a decimal comma, "1,5". A document with no loan, 102, gives an empty optional.
TEST(VistaDevolucion, PrestamoConRetrasoEnUnColegio) {
  const QLocale es(QLocale::Spanish, QLocale::Spain);
  prueba::MesaPrestamos m;
  m.app.ajustes.EsColegio = "S";
  m.socio(25, "Ana", "Pérez");
  m.c.Execute("INSERT INTO LIBROS (NULI, TITU, TIT1, TORI, AUTO, AUT1, AUT2) VALUES "
              "(101, 'Platero y yo', '', 'Platero', 'Jiménez, Juan Ramón', '', 'Ilustrador')");
  m.prestamo(101, 25, dia(1, 3), dia(7), "1º ESO B T");
  const auto v = circulacion::vistaDevolucion(m.app, 101, es);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->numeroSocio, "25");
  EXPECT_EQ(v->nombre, "Ana Pérez");
  EXPECT_EQ(v->curso, "1º ESO B T");
  EXPECT_EQ(v->documento.titulo, "Platero y yo");
  EXPECT_EQ(v->documento.subtitulo, "");
  EXPECT_EQ(v->documento.tituloOriginal, "Platero");
  EXPECT_EQ(v->documento.autores, "Jiménez, Juan Ramón. Ilustrador. ");
  EXPECT_EQ(v->documento.registro, "Número de Registro: 101");
  EXPECT_EQ(v->devolucion, "Fecha de devolución: 7/4/2024");
  EXPECT_EQ(v->multa, "Debe Abonar 1,5 euros");
  EXPECT_EQ(v->renovacion, dia(25));
  m.app.ajustes.EsColegio = "N";
  // When the library is not a school, the course comes back empty even though the loan row holds
  // one.
  EXPECT_EQ(circulacion::vistaDevolucion(m.app, 101, es)->curso, "");
  EXPECT_FALSE(circulacion::vistaDevolucion(m.app, 102, es));
}

// Member 1 and document 101 are in no table, so both show "Ya no existe". The missing due date is
// filled in fifteen days after the loan (3 February gives 18 February) and written back to
// ALUMNOS. Luis has an empty surname, and the test expects both his name and his number to come
// back empty.
TEST(VistaDevolucion, RepararaLaFechaYMuestraLoQueYaNoExiste) {
  prueba::MesaPrestamos m;
  m.socio(2, "Luis", "");
  m.prestamo(101, 1, dia(3, 2), {});   // member and document gone, no due date
  m.prestamo(102, 2, dia(1), dia(20)); // no surnames
  const auto v = circulacion::vistaDevolucion(m.app, 101);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->nombre, "Ya no existe");
  EXPECT_EQ(v->numeroSocio, "");
  EXPECT_EQ(v->documento.titulo, "Ya no existe");
  EXPECT_EQ(v->prestamo.FEDE, dia(18, 2));
  EXPECT_EQ(m.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 101"), dia(18, 2));
  const auto sinApellidos = circulacion::vistaDevolucion(m.app, 102);
  EXPECT_EQ(sinApellidos->nombre, "");
  EXPECT_EQ(sinApellidos->numeroSocio, "");
}

} // namespace
