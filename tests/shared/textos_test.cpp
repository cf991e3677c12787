// The date in words, the accent-free search pattern and the registration check.
#include "platform/db/consulta.h"
#include "shared/textos.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"

#include <gtest/gtest.h>

// Each case fixes today's date and the interface language, then expects the day, "de", the month
// name and the year; languages 4 and 0 give no month name, so the two blanks around it meet ("5 de
// de 2004").
TEST(FechaEnLetras, DiaMesEnElIdiomaYAno) {
  struct Caso {
    QDate dia;
    int idioma;
    const char *esperado;
  };
  const QList<Caso> casos = {
      {QDate(2004, 3, 5), 1, "5 de Marzo de 2004"},
      {QDate(2005, 1, 1), 2, "1 de Gener de 2005"},
      {QDate(2004, 6, 30), 3, "30 de Xuño de 2004"},
      {QDate(2024, 12, 31), 1, "31 de Diciembre de 2024"},
      {QDate(2004, 3, 5), 4, "5 de  de 2004"},
      {QDate(2004, 3, 5), 0, "5 de  de 2004"},
  };
  // One app serves every case: each pass overrides today and the language, so the date given here
  // never shows in a result.
  prueba::AppTemporal a({1, QDate(2024, 3, 10), false});
  for (const Caso &c : casos) {
    // The date is captured by value, so the stored closure keeps its own copy rather than a
    // reference into the case list.
    a->fijarHoy([d = c.dia] { return d; });
    a->ajustes.IdiomaInterfaz = c.idioma;
    EXPECT_EQ(FechaEnLetras(a.app()), QString::fromUtf8(c.esperado)) << c.idioma;
  }
}

// From the cases: surrounding blanks go, and blanks alone give an empty pattern. Each a, e, i, o,
// u and n, plain or accented, becomes a bracket class of its forms. Any other letter is
// lower-cased ("B12" gives "b12", "Ç" gives "ç"), and letters with no class stay as they are
// ("ã"). A "[" becomes "[[]" so it matches itself, while "*", "?" and "#" pass through untouched.
TEST(PatronSinAcentos, CadaLetraSuClase) {
  struct Caso {
    const char *texto, *patron;
  };
  const QList<Caso> casos = {
      {"", ""},
      {"   ", ""},
      {"Ángel", "[Aaáàäâ][nNñÑ]g[Eeéèëê]l"},
      {"la casa", "l[Aaáàäâ] c[Aaáàäâ]s[Aaáàäâ]"},
      {"  la casa ", "l[Aaáàäâ] c[Aaáàäâ]s[Aaáàäâ]"},
      {"B12", "b12"},
      {"Ç", "ç"},
      {"ãy", "ãy"},
      {"ÑÜ", "[nNñÑ][Uuúùüû]"},
      {"ÍÒÊ", "[Iiíìïîİ][Ooóòöô][Eeéèëê]"},
      {"İst", "[Iiíìïîİ]st"},
      {"r*s?#", "r*s?#"},
      {"[x", "[[]x"},
      {"d'Alba", "d'[Aaáàäâ]lb[Aaáàäâ]"},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(PatronSinAcentos(QString::fromUtf8(c.texto)), QString::fromUtf8(c.patron)) << c.texto;
}

// The pattern as the search binds it: a value, between "*" wildcards.
TEST(PatronSinAcentos, EncuentraLoQueSeBuscaSinAcentosNiMayusculas) {
  // These rows are the only titles the searches below can match.
  prueba::AppTemporal a({1, QDate(2024, 3, 10), false});
  db::Conexion &c = a->conexion();
  // "Lacasa" does not match "la casa": the inner blank stays in the pattern.
  const QStringList titulos = {
      "La casa de los espíritus", "Lacasa", "Notas [anexo]",   "Niño salvaje",
      "d'Alba i l'altre",         "Casas",  "Viaje a İstanbul"};
  // NULI follows the list order, which the search's ORDER BY NULI returns.
  for (int i = 0; i < titulos.size(); ++i)
    c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, ?)", {i + 1, titulos[i]});
  // The text goes in as a bound parameter, so quotes in it never reach the SQL text; the two "*"
  // let the pattern match anywhere in the title.
  auto buscar = [&](const QString &texto) {
    QStringList out;
    for (db::Consulta q = c.consulta("SELECT TITU FROM LIBROS WHERE TITU LIKE ? ORDER BY NULI",
                                     {'*' + PatronSinAcentos(texto) + '*'});
         !q.Eof(); q.MoveNext())
      out << q.campo(0).toString();
    return out;
  };
  EXPECT_EQ(buscar("la casa"), QStringList{"La casa de los espíritus"});
  // Upper case and the trailing blank still find the title, because the blank is trimmed and each
  // vowel class holds both cases.
  EXPECT_EQ(buscar("LA CASA "), QStringList{"La casa de los espíritus"});
  // The "I" class holds "í", so the unaccented word finds "espíritus".
  EXPECT_EQ(buscar("ESPIRITUS"), QStringList{"La casa de los espíritus"});
  EXPECT_EQ(buscar("nino"), QStringList{"Niño salvaje"});
  // "[an" becomes "[[]" followed by the a and n classes, matching the literal bracket in "Notas
  // [anexo]".
  EXPECT_EQ(buscar("[an"), QStringList{"Notas [anexo]"});
  EXPECT_EQ(buscar("["), QStringList{"Notas [anexo]"});
  EXPECT_EQ(buscar("d'alba"), QStringList{"d'Alba i l'altre"});
  // A "*" typed by the user passes through and acts as a wildcard between the two words.
  EXPECT_EQ(buscar("casa*esp"), QStringList{"La casa de los espíritus"});
  // "İ" lower-cased whole is two characters; the stored text has one.
  for (const char *istanbul : {"İstanbul", "istanbul", "ISTANBUL", "a İst"})
    EXPECT_EQ(buscar(QString::fromUtf8(istanbul)), QStringList{"Viaje a İstanbul"}) << istanbul;
  // The quotes stay inside the bound value; no title holds that text, so nothing is returned.
  EXPECT_EQ(buscar("x' or '1'='1").size(), 0);
}

namespace {

// The catalogue holds the given numbers, with LIBROS on its "Registro" index and ModoIntro set to
// Alta, the only mode in which ComprobarRegistro acts. `cuadros` collects the boxes shown, which
// the tests expect to stay empty.
struct Registro {
  prueba::AppTemporal a{{1, QDate(2024, 3, 10), false}};
  prueba::Cuadros cuadros;
  explicit Registro(std::initializer_list<int> numeros) {
    for (int n : numeros)
      a->conexion().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, 'x')", {n});
    a->tablas().LIBROS.setIndex("Registro");
    a->estado.ModoIntro = Edicion::Alta;
  }
};

} // namespace

// The check says nothing itself: the editor shows TextoRegistroEnUso.
TEST(ComprobarRegistro, RechazaLosNoValidosYProponeElMayorMasUno) {
  struct Caso {
    double numero;
    // `numero` is a double because a typed number may be fractional or negative. Any value other
    // than 0 in `propuesto` is the number the check offers instead.
    qint64 propuesto; // 0: accepted
  };
  // The highest number is 5, so every rejection proposes 6.
  Registro r{1, 2, 5};
  EXPECT_EQ(TextoRegistroEnUso(r.a.app()),
            "El número de registro existe. Escríbalo \ro el programa tomará el "
            "primero disponible");
  // 3, 6 and 1e6 are whole, positive and free, so they are accepted. 2 and 5 are taken; 0 and -4
  // are not positive; 2.5 and 3.0001 are not whole, even though 3 is free. All six of those give
  // 6.
  for (const Caso &c : {Caso{3, 0}, Caso{6, 0}, Caso{1e6, 0}, Caso{2, 6}, Caso{5, 6}, Caso{0, 6},
                        Caso{-4, 6}, Caso{2.5, 6}, Caso{3.0001, 6}}) {
    // Setting 7 first shows that the call itself writes the flag: 0 when it accepts and 1 when it
    // rejects.
    r.a->estado.RegistroPropuesto = 7;
    EXPECT_EQ(ComprobarRegistro(r.a.app(), c.numero), c.propuesto) << c.numero;
    if (c.propuesto == 0) {
      EXPECT_EQ(r.a->estado.RegistroPropuesto, 0);
    } else {
      EXPECT_EQ(r.a->estado.RegistroPropuesto, 1);
      // After a rejection, the LIBROS cursor is left on the row numbered 5.
      EXPECT_EQ(r.a->tablas().LIBROS.campo("NULI").toLongLong(), 5)
          << "el cursor queda en la última fila";
    }
  }
  EXPECT_TRUE(r.cuadros.vistos.isEmpty());
}

// At the highest number the proposal was one past it, which every save refused.
TEST(RegistroSiguiente, NuncaPasaDelNumeroMasAlto) {
  // From the cases: the next number is the highest in LIBROS or ARCHPRES plus one. When that would
  // pass 2147483647, it is the lowest number in neither table, as {1, 2, 4, 2147483647} with 3 in
  // the history gives 5.
  const struct {
    QList<qint64> libros, historial;
    qint64 siguiente;
  } casos[] = {
      {{}, {}, 1},
      {{1, 2, 5}, {}, 6},
      {{1, 2}, {9}, 10},
      {{2147483646}, {}, 2147483647},
      {{2147483647}, {}, 1},
      {{1, 2, 4, 2147483647}, {3}, 5},
      {{2, 2147483647}, {1}, 3},
      {{1}, {2147483647}, 2},
  };
  for (const auto &c : casos) {
    prueba::AppTemporal a{{1, QDate(2024, 3, 10), false}};
    // Both tables are emptied, so only the case's own numbers count.
    a->conexion().Execute("DELETE FROM LIBROS");
    a->conexion().Execute("DELETE FROM ARCHPRES");
    for (qint64 n : c.libros)
      a->conexion().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, 'x')", {n});
    for (qint64 n : c.historial)
      a->conexion().Execute("INSERT INTO ARCHPRES (NULI, NUSO) VALUES (?, 1)", {n});
    EXPECT_EQ(RegistroSiguiente(a->conexion()), c.siguiente) << c.siguiente;
  }
}

TEST(ComprobarRegistro, EnUnCatalogoVacioTambienRechazaYProponeUno) {
  Registro r{};
  // With no rows, 7 is free and accepted.
  EXPECT_EQ(ComprobarRegistro(r.a.app(), 7), 0);
  for (double n : {0.0, -1.0, 1.5}) {
    // 0, -1 and 1.5 are still rejected, and the proposal is 1, the highest of nothing plus one.
    EXPECT_EQ(ComprobarRegistro(r.a.app(), n), 1) << n;
    EXPECT_EQ(r.a->estado.RegistroPropuesto, 1) << n;
  }
}

TEST(ComprobarRegistro, FueraDelModoIntroNoHaceNada) {
  Registro r{1, 2};
  for (Edicion modo : {Edicion::Cambio, Edicion::Ninguna}) {
    r.a->estado.ModoIntro = modo;
    r.a->estado.RegistroPropuesto = 1;
    // 0 and 2 would be rejected in Alta, yet outside it both give 0, and the flag is cleared.
    EXPECT_EQ(ComprobarRegistro(r.a.app(), 0), 0) << int(modo);
    EXPECT_EQ(ComprobarRegistro(r.a.app(), 2), 0) << int(modo);
    EXPECT_EQ(r.a->estado.RegistroPropuesto, 0) << int(modo);
  }
  EXPECT_TRUE(r.cuadros.vistos.isEmpty());
}

// Catalan report titles read "Llistat de socis de Escola Prova": "de" is
// elided before a vowel or a mute h, never before a consonant, an i or u
// sounding as a consonant, or in Spanish and Galician.
TEST(UnirDe, CatalanEllideDeDavantDeVocalOHMuda) {
  // Only a whole-word "de " at the end of `antes` is elided. "Alcalde " ends in "de " but stays as
  // it is, and "Per matèria: " has no "de". An empty name also leaves the text unchanged.
  const struct {
    int idioma;
    const char *antes, *nombre, *esperado;
  } casos[] = {
      {2, "Llistat de socis de ", "Escola Prova", "Llistat de socis d'Escola Prova"},
      {2, "Llistat de socis de ", "Institut Joan Oliver",
       "Llistat de socis d'Institut Joan Oliver"},
      {2, "Llistat de socis de ", "Hostalric", "Llistat de socis d'Hostalric"},
      {2, "Llistat de socis de ", "Àger", "Llistat de socis d'Àger"},
      {2, "Llistat de socis de ", "Úbeda", "Llistat de socis d'Úbeda"},
      {2, "Llistat de socis de ", "CEIP Rosalía", "Llistat de socis de CEIP Rosalía"},
      {2, "Llistat de socis de ", "Huelva", "Llistat de socis de Huelva"},
      {2, "Llistat de socis de ", "Iolanda", "Llistat de socis de Iolanda"},
      {2, "Llistat de socis de ", "", "Llistat de socis de "},
      {2, "Autor de ", "Alcalà", "Autor d'Alcalà"},
      {2, "Per matèria: ", "Escola", "Per matèria: Escola"},
      {2, "Alcalde ", "Escola", "Alcalde Escola"},
      {1, "Listado de socios de ", "Escola Prova", "Listado de socios de Escola Prova"},
      {3, "Lista de socios de ", "Escola Prova", "Lista de socios de Escola Prova"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(unirDe(c.idioma, QString::fromUtf8(c.antes), QString::fromUtf8(c.nombre)),
              QString::fromUtf8(c.esperado));
  }
}
