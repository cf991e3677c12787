/*
 * Checks the member functions against a fresh prueba::MesaPrestamos fixture per case.
 * socios::avisoPrestamo turns a member's loans and BAJA and SANC dates into a warning code, and
 * socios::anotarAviso copies that code into the state. socios::leer reads one SOCIOS row with null
 * flags, and socios::direccion builds the address block from it. fotoPrestamo and fotoEditor each
 * pick a photo file from the Socios folder. socios::borrar removes the row and its photos but
 * keeps loans, reservations and ARCHPRES rows.
 */
#include "members/socios.h"
#include "support/mesa_prestamos.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using prueba::dia;

namespace {

struct CasoAviso {
  const char *que;
  int prestamos, reservas;
  QDate baja, sanc;
  int codigo;
  // The value anotarAviso leaves in PrestamosSocio; the rows with code 0 expect 77, so for them it
  // is left as it was.
  int prestamosSocio; // after anotarAviso, starting from 77
};

// LibrosPrestan 3, today 10/4/2024: the copies part counts loans, never
// reservations; a membership ending today has ended; a sanction until today
// is over.
const CasoAviso kAvisos[] = {
    {"2 préstamos, fechas vacías", 2, 0, {}, {}, 0, 77},
    {"2 préstamos y 2 reservas", 2, 2, {}, {}, 0, 77},
    {"3 préstamos", 3, 0, {}, {}, 1, 4},
    {"BAJA hoy", 0, 0, dia(10), {}, 2, 1},
    {"BAJA ayer", 0, 0, dia(9), {}, 2, 1},
    {"BAJA mañana", 0, 0, dia(11), {}, 0, 77},
    {"SANC hoy", 0, 0, {}, dia(10), 0, 77},
    {"SANC mañana", 0, 0, {}, dia(11), 10, 1},
    {"todo", 3, 0, dia(9), dia(11), 13, 4},
};

// Each case builds its own fixture, so loans and reservations of one case never reach the next.
TEST(AvisoPrestamo, CodigoDelBuscadorDeSocios) {
  for (const CasoAviso &k : kAvisos) {
    SCOPED_TRACE(k.que);
    prueba::MesaPrestamos m;
    m.socio(1, "Ana", "Pérez", k.baja, k.sanc);
    for (int i = 0; i < k.prestamos; ++i)
      m.prestamo(100 + i, 1, dia(1), dia(16));
    for (int i = 0; i < k.reservas; ++i)
      m.reserva(200 + i, 1, "");
    const auto a = socios::avisoPrestamo(m.app, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->codigo, k.codigo);
    // Set to 77 first so a case that must leave PrestamosSocio untouched can be told from one that
    // writes it.
    m.app.estado.PrestamosSocio = 77;
    socios::anotarAviso(m.app.estado, *a);
    EXPECT_EQ(m.app.estado.AvisoPrestamo, k.codigo);
    EXPECT_EQ(m.app.estado.PrestamosSocio, k.prestamosSocio);
  }
}

// Member 999 is never added, so avisoPrestamo returns an empty result rather than code 0.
TEST(AvisoPrestamo, SocioQueNoExisteNoTieneCodigo) {
  prueba::MesaPrestamos m;
  EXPECT_FALSE(socios::avisoPrestamo(m.app, 999));
}

TEST(Socio, LeeLosNulosComoTalesYLasFechasVacias) {
  prueba::MesaPrestamos m;
  // NOMB goes in as a null QVariant and no dates are passed, so BAJA and SANC must read back as
  // invalid QDates.
  m.socio(1, QVariant(), "Pérez");
  m.c.Execute("UPDATE SOCIOS SET DIRE = NULL WHERE NUSO = 1");
  const auto s = socios::leer(m.c, 1);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->nombNulo);
  EXPECT_FALSE(s->apelNulo);
  EXPECT_TRUE(s->direNula);
  EXPECT_FALSE(s->codiNulo);
  EXPECT_FALSE(s->BAJA.isValid());
  EXPECT_FALSE(s->SANC.isValid());
  // Member 2 was never inserted, so leer gives an empty result.
  EXPECT_FALSE(socios::leer(m.c, 2));
  // The address block starts with the postcode when there is no address.
  EXPECT_EQ(socios::direccion(*s), "28001\n600\n");
  // Member 3 keeps the fixture's address, so the block has three lines, each ending in a newline.
  m.socio(3, "Eva", "Sanz");
  EXPECT_EQ(socios::direccion(*socios::leer(m.c, 3)), "Calle Mayor 1\n28001\n600\n");
}

// ASSERT_TRUE here returns only from crear, not from the calling test; the single byte makes the
// file exist and be non-empty.
void crear(const QString &ruta) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

struct CasoFoto {
  const char *que;
  qint64 numero;
  QStringList archivos; // in the folder Socios
  // Expected file names for each window; empty where no photo is expected.
  const char *prestamo, *editor;
};

// The lend window prefers the GIF, the editor the JPG; a number of nine
// digits has no photo whatever the folder holds.
const CasoFoto kFotos[] = {
    {"las dos", 25, {"00000025.GIF", "25.JPG"}, "00000025.GIF", "25.JPG"},
    {"solo GIF", 25, {"00000025.GIF"}, "00000025.GIF", "00000025.GIF"},
    {"solo JPG", 25, {"25.JPG"}, "25.JPG", "25.JPG"},
    {"ninguna", 25, {"26.JPG"}, "", ""},
    {"nueve cifras", 123456789, {"123456789.JPG"}, "", ""},
};

// Only file names are compared, because the folder comes from app().ruta and so depends on the
// fixture.
TEST(FotosSocio, CadaVentanaLaSuya) {
  for (const CasoFoto &k : kFotos) {
    SCOPED_TRACE(k.que);
    prueba::MesaPrestamos m;
    const QString carpeta = m.app.ruta("Socios");
    QDir().mkpath(carpeta);
    for (const QString &a : k.archivos)
      crear(carpeta + "/" + a);
    const auto nombre = [](const QString &ruta) { return QFileInfo(ruta).fileName(); };
    EXPECT_EQ(nombre(socios::fotoPrestamo(m.app, k.numero)), k.prestamo);
    EXPECT_EQ(nombre(socios::fotoEditor(m.app, k.numero)), k.editor);
  }
}

// Member 26 and its photo are there to show that borrar touches only the number it is given.
TEST(BorrarSocio, QuitaFilaYFotosYDejaSusPrestamos) {
  prueba::MesaPrestamos m;
  m.socio(25, "Ana", "Pérez");
  m.socio(26, "Luis", "Gil");
  m.prestamo(101, 25, dia(1), dia(16));
  m.reserva(102, 25, "");
  m.c.Execute("INSERT INTO ARCHPRES (NULI, NUSO) VALUES (103, 25)");
  const QString carpeta = m.app.ruta("Socios");
  QDir().mkpath(carpeta);
  for (const char *a : {"00000025.GIF", "25.JPG", "00000026.GIF"})
    crear(carpeta + "/" + a);

  EXPECT_TRUE(socios::borrar(m.app, 25).hecho());
  EXPECT_FALSE(socios::leer(m.c, 25));
  EXPECT_TRUE(socios::leer(m.c, 26));
  // Both of member 25's photos are gone, and member 26's GIF remains.
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{"00000026.GIF"});
  // The loan, the reservation and the ARCHPRES row of member 25 each still count one.
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NUSO = 25"), 1);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS WHERE NUSO = 25"), 1);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES WHERE NUSO = 25"), 1);

  // A second borrar of the same number is refused with message 753 instead of succeeding again.
  const Resultado otra = socios::borrar(m.app, 25);
  EXPECT_TRUE(otra.rehusado());
  EXPECT_EQ(otra.mensaje, 753);
}

} // namespace
