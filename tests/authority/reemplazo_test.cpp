// Replacing one reference or one CDU class by another in every document.
#include "ayuda.h"

#include "authority/reemplazo.h"

#include <gtest/gtest.h>

using namespace autoridad;
using prueba::contar;
using prueba::textos;

// Reference names sort so that "árboles" comes before "Bosques" and "Zoología" comes last; the
// codigo is the reference number as text. CDU classes sort by subject, so Geografía (91) comes
// before Historia (93). Formatos offers no entries for replacement.
TEST(AutoridadReemplazo, ReferenciasEnOrdenAlfabetico_ClasesPorMateria) {
  auto t = prueba::sinDemo();
  prueba::referencia(t.app(), 1, "Zoología");
  prueba::referencia(t.app(), 2, "árboles");
  prueba::referencia(t.app(), 3, "Bosques");
  QList<Entrada> r = entradasReemplazo(t.app(), Modo::Referencias);
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].nombre, "árboles");
  EXPECT_EQ(r[0].codigo, "2");
  EXPECT_EQ(r[2].nombre, "Zoología");
  prueba::clasesCDU(t.app(), "CDU", {{"93", "Historia"}, {"91", "Geografía"}});
  r = entradasReemplazo(t.app(), Modo::CDU);
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].nombre + r[0].codigo, "Geografía91");
  EXPECT_TRUE(entradasReemplazo(t.app(), Modo::Formatos).isEmpty());
}

// Document 11 has both references and ends with a single link to 2. Document 12 is left alone. So
// documentos counts only 10 and 11, giving 2.
TEST(AutoridadReemplazo, LaReferenciaNuevaTomaLosDocumentosUnaVezCadaUno) {
  auto t = prueba::sinDemo();
  prueba::referencia(t.app(), 1, "Historia");
  prueba::referencia(t.app(), 2, "Geografía");
  prueba::referencia(t.app(), 3, "Arte");
  prueba::enlace(t.app(), 10, 1); // only the old one
  prueba::enlace(t.app(), 11, 1); // both
  prueba::enlace(t.app(), 11, 2);
  prueba::enlace(t.app(), 12, 2); // only the new one
  prueba::enlace(t.app(), 12, 3);
  const Entrada historia{1, "Historia", "1", {}}, geografia{2, "Geografía", "2", {}};
  const Reemplazo r = reemplazar(t.app(), Modo::Referencias, historia, geografia);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.documentos, 2);
  EXPECT_EQ(textos(t.app(), "SELECT NULI || '-' || NURE FROM CL_REFE ORDER BY NULI, NURE"),
            QStringList({"10-2", "11-2", "12-2", "12-3"}));
  // The old reference stays, without documents.
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM REFERENC WHERE NURE = 1"), 1);
}

// Replacing an entry by itself gives MismaEntrada, and the link to 1 stays.
TEST(AutoridadReemplazo, UnaEntradaPorSiMismaSeRechazaSinTocarNada) {
  auto t = prueba::sinDemo();
  prueba::referencia(t.app(), 1, "Historia");
  prueba::enlace(t.app(), 10, 1);
  const Entrada h{1, "Historia", "1", {}};
  EXPECT_EQ(reemplazar(t.app(), Modo::Referencias, h, h).motivo, Motivo::MismaEntrada);
  // Two subjects of one class, or a class in other letter case, are one class.
  struct Caso {
    const char *vieja, *nueva;
    bool misma;
  } casos[] = {{"N", "N", true},  {"n", "N", true},     {"82-3", "82-3", true},
               {"N", "P", false}, {"91", "911", false}, {"é", "e", false}};
  // The CDU comparison ignores letter case ("n" matches "N") but not accents ("é" differs from
  // "e"), and it is not a prefix match ("91" differs from "911").
  for (const Caso &c : casos)
    EXPECT_EQ(mismaEntrada(Modo::CDU, {1, "a", c.vieja, {}}, {2, "b", c.nueva, {}}), c.misma)
        << c.vieja << " " << c.nueva;
  EXPECT_EQ(
      reemplazar(t.app(), Modo::CDU, {1, "Novela", "N", {}}, {2, "Narrativa", "n", {}}).motivo,
      Motivo::MismaEntrada);
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM CL_REFE WHERE NURE = 1"), 1);
}

// Both documents classed 82-3 move to N, the one classed 91 is unchanged, and the CDU table still
// holds both classes.
TEST(AutoridadReemplazo, LaClaseNuevaPasaATodosLosDocumentosDeLaVieja) {
  auto t = prueba::sinDemo();
  prueba::clasesCDU(t.app(), "CDU", {{"82-3", "Novela"}, {"N", "Narrativa"}});
  prueba::documento(t.app(), 1, "NUCO", "82-3");
  prueba::documento(t.app(), 2, "NUCO", "82-3");
  prueba::documento(t.app(), 3, "NUCO", "91");
  ASSERT_TRUE(
      reemplazar(t.app(), Modo::CDU, {1, "Novela", "82-3", {}}, {2, "Narrativa", "N", {}}).ok());
  EXPECT_EQ(textos(t.app(), "SELECT NUCO FROM LIBROS ORDER BY NULI"),
            QStringList({"N", "N", "91"}));
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM CDU"), 2);
  // An apostrophe in a class is a character.
  prueba::clasesCDU(t.app(), "CDU", {{"8'2", "x"}, {"8''2", "y"}});
  prueba::documento(t.app(), 4, "NUCO", "8'2");
  ASSERT_TRUE(reemplazar(t.app(), Modo::CDU, {1, "x", "8'2", {}}, {2, "y", "8''2", {}}).ok());
  // The new class is stored with its two apostrophes exactly as given, with no quote doubling or
  // undoubling on the way.
  EXPECT_EQ(textos(t.app(), "SELECT NUCO FROM LIBROS WHERE NULI = 4"), QStringList{"8''2"});
}

TEST(AutoridadReemplazo, UnFalloDejaLosEnlacesComoEstaban) {
  auto t = prueba::sinDemo();
  prueba::referencia(t.app(), 1, "Historia");
  prueba::referencia(t.app(), 2, "Geografía");
  prueba::enlace(t.app(), 10, 1);
  prueba::enlace(t.app(), 11, 1);
  prueba::enlace(t.app(), 11, 2);
  // The temporary trigger aborts any update of CL_REFE. reemplazar must then throw db::Error and
  // leave the three links in place.
  t->conexion().Execute("CREATE TEMP TRIGGER no_upd BEFORE UPDATE ON main.CL_REFE "
                        "BEGIN SELECT RAISE(ABORT, 'prueba'); END");
  EXPECT_THROW(
      reemplazar(t.app(), Modo::Referencias, {1, "Historia", "1", {}}, {2, "Geografía", "2", {}}),
      db::Error);
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM CL_REFE"), 3);
}
