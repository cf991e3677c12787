/*
 * Checks the three texts of a card body built by cuerpoDe: the authors line, the body and the
 * collection. It covers printed items, films, classical and popular music, and slides. Expected
 * texts write each caption as {n}, a number in the built-in Mensajes, and expandir fills them in
 * per language. comprobar runs every case in interface languages 1 and 2 and for each type the
 * case lists, with the looked-up names passed in a Busquedas beside the row. Further tests check
 * textoGenero and textoIdioma on their own, and one row spelt out literally.
 */
#include "search/textos_ficha.h"

#include "app/mensajes.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using busqueda::Busquedas;
using busqueda::Fila;

// Built from the built-in messages on first use, then shared by every test, by expandir and by
// each Lengua.
const Mensajes &mensajes() {
  static const Mensajes m = Mensajes::integrada();
  return m;
}

// Expected texts name each caption as {n}; the same row then serves every
// interface language, where only the captions change.
QString expandir(const char *patron, int idioma) {
  QString s = QString::fromUtf8(patron);
  static const QRegularExpression n(QStringLiteral(R"(\{(\d+)\})"));
  QRegularExpressionMatch m;
  // Each pass searches again from the start of the text replaced so far. With language 1, "{96}:
  // x" becomes message 96 of language 1 followed by ": x". The loop stops once no {digits} remain.
  while ((m = n.match(s)).hasMatch())
    s.replace(m.capturedStart(), m.capturedLength(),
              mensajes().texto(idioma, m.captured(1).toInt()));
  return s;
}

// One expected card: each TIPO in tipos must yield the same autores, cuerpo and coleccion, which
// are written in {n} form.
struct Caso {
  const char *que;
  QList<int> tipos; // each type of the row gives the same card
  Fila fila;
  Busquedas busquedas;
  const char *autores;
  const char *cuerpo;
  const char *coleccion;
};

void comprobar(const QList<Caso> &casos) {
  for (int idioma : {1, 2})
    for (const Caso &c : casos)
      for (int tipo : c.tipos) {
        // The row copy gets TIPO set to the type under test, so one row serves several types.
        // donde names the case, type and language in any failure.
        Fila f = c.fila;
        f[QStringLiteral("TIPO")] = tipo;
        const busqueda::Cuerpo r = busqueda::cuerpoDe(tipo, f, c.busquedas, {mensajes(), idioma});
        const std::string donde = std::string(c.que) + ", tipo " + std::to_string(tipo) +
                                  ", idioma " + std::to_string(idioma);
        EXPECT_EQ(r.autores, expandir(c.autores, idioma)) << donde;
        EXPECT_EQ(r.cuerpo, expandir(c.cuerpo, idioma)) << donde;
        EXPECT_EQ(r.coleccion, expandir(c.coleccion, idioma)) << donde;
      }
}

// Dates print as day/month/year without leading zeros, so this one reads 5/3/2004.
const QDate k5Marzo(2004, 3, 5);

// Fills the four named lookups. Positional initialisation elsewhere follows the order genero,
// calificacion, idioma, formato, hayAdaptacion, adaptacionTitulo, adaptacionAutor; the Vinilo case
// lands in the format place this way.
Busquedas completas() {
  Busquedas b;
  b.genero = QStringLiteral("Novela");
  b.calificacion = QStringLiteral("Juvenil");
  b.idioma = QStringLiteral("Castellano");
  b.formato = QStringLiteral("DVD");
  return b;
}

// For types 0, 1, 2 and 40 the authors line is AUTO, AUT1 and AUT2, each followed by ". ". The
// body runs TRAD, CIUD, EDIT, ANOP, EDIC, VOLU, PAGI, TAMA, ISBN, SOLI, genre, calificacion and
// idioma, then VALO on its own line after "\r\n". FOTO, FORM, ADAP and the format lookup are not
// printed. Blank values print as they are, so CIUD " " gives " . ", while null or empty lookup
// names print nothing.
TEST(TextosFicha, ImpresosYMultimedia) {
  const Fila lleno{{"AUTO", "Cervantes, Miguel de"},
                   {"AUT1", "Rico, Francisco"},
                   {"AUT2", "Gil, Ana"},
                   {"TRAD", "Luis Sanz"},
                   {"CIUD", "Madrid"},
                   {"EDIT", "Cátedra"},
                   {"ANOP", "1998"},
                   {"EDIC", "3ª ed"},
                   {"VOLU", "2 v"},
                   {"PAGI", "540 p"},
                   {"TAMA", "21 cm"},
                   {"ISBN", "84-376-0494-7"},
                   {"SOLI", k5Marzo},
                   {"VALO", "Muy bueno"},
                   {"COLE", "Letras hispánicas"},
                   {"FOTO", "no se ve"},
                   {"FORM", 3},
                   {"ADAP", "S"}};
  const char *cuerpoLleno = "{575}: Luis Sanz. Madrid. Cátedra. 1998. 3ª ed. 2 v. 540 p. 21 cm. "
                            "{96}: 84-376-0494-7. {596}5/3/2004. {518}: Novela. {527}: Juvenil. "
                            "{141}: Castellano. \r\n{107}: Muy bueno";
  const QList<Caso> casos{
      {"todos los campos",
       {0, 2, 40},
       lleno,
       completas(),
       "Cervantes, Miguel de. Rico, Francisco. Gil, Ana. ",
       cuerpoLleno,
       "Letras hispánicas"},
      {"una revista dice periodicidad",
       {1},
       lleno,
       completas(),
       "Cervantes, Miguel de. Rico, Francisco. Gil, Ana. ",
       "{575}: Luis Sanz. Madrid. Cátedra. 1998. 3ª ed. 2 v. 540 p. 21 cm. {96}: 84-376-0494-7. "
       "{596}5/3/2004. {519}: Novela. {527}: Juvenil. {141}: Castellano. \r\n{107}: Muy bueno",
       "Letras hispánicas"},
      {"nada", {0, 1, 2, 40}, {}, {}, "", "", ""},
      {"solo el autor y un CIUD en blanco",
       {0, 1, 2, 40},
       {{"AUTO", "Lorca"}, {"CIUD", " "}, {"SOLI", QDate(2004, 2, 3)}},
       {},
       "Lorca. ",
       " . {596}3/2/2004. ",
       ""},
      {"códigos sin fila y nombres vacíos",
       {0, 2, 40},
       {{"AUT2", "Anónimo"}, {"PAGI", "90 p"}},
       Busquedas{QString(), QVariant(), QString(), QVariant(), false, {}, {}},
       "Anónimo. ",
       "90 p. ",
       ""},
      {"la valoración cierra el cuerpo en su línea",
       {0},
       {{"VALO", "Bueno"}},
       {},
       "",
       "\r\n{107}: Bueno",
       ""},
      {"la colección tal cual, sin punto", {0}, {{"COLE", "  Austral "}}, {}, "", "", "  Austral "},
  };
  comprobar(casos);
}

// For type 10 AUTO and AUT1 carry their own captions and AUT2 is dropped. The body runs TRAD,
// CIUD, ANOP, genre, FOTO, PAGI, the format lookup, the adapted work, EDIT, SOLI, calificacion,
// idioma and ISBN. EDIC, VOLU, TAMA and VALO are left out. Only an ADAP of exactly "S" reads the
// adapted work.
TEST(TextosFicha, Pelicula) {
  const Fila lleno{{"AUTO", "Berlanga"}, {"AUT1", "Pepe Isbert"}, {"AUT2", "no se ve"},
                   {"TRAD", "Azcona"},   {"CIUD", "Madrid"},      {"ANOP", "1953"},
                   {"FOTO", "Color"},    {"PAGI", "78 min"},      {"FORM", 3},
                   {"ADAP", "S"},        {"EDIT", "UNINCI"},      {"SOLI", k5Marzo},
                   {"ISBN", "Escenas"},  {"COLE", "Filmax"},      {"EDIC", "no"},
                   {"VOLU", "no"},       {"TAMA", "no"},          {"VALO", "3"}};
  Busquedas conObra = completas();
  conObra.genero = QStringLiteral("Comedia");
  conObra.hayAdaptacion = true;
  conObra.adaptacionTitulo = QStringLiteral("La obra");
  conObra.adaptacionAutor = QStringLiteral("Mihura");
  // Only the adapted work is found for the cases below.
  Busquedas soloObra;
  soloObra.hayAdaptacion = true;
  soloObra.adaptacionTitulo = QStringLiteral("La obra");
  soloObra.adaptacionAutor = QStringLiteral("Mihura");
  // Each copy removes one piece of the adaptation lookup: the title, the author, or the flag
  // saying it was found.
  Busquedas sinTitulo = soloObra;
  sinTitulo.adaptacionTitulo = QString();
  Busquedas sinAutor = soloObra;
  sinAutor.adaptacionAutor = QVariant();
  Busquedas sinFila = soloObra;
  sinFila.hayAdaptacion = false;
  const Fila adaptada{{"ADAP", "S"}};

  const QList<Caso> casos{
      {"todos los campos",
       {10},
       lleno,
       conObra,
       "{569}: Berlanga. {576}: Pepe Isbert. ",
       "{577}: Azcona. Madrid. 1953. {518}: Comedia. Color. 78 min. DVD. {529}: La "
       "obra{321}Mihura. "
       "{558}: UNINCI. {596}5/3/2004. {527}: Juvenil. {141}: Castellano. {597}: Escenas. ",
       "{583}: Filmax"},
      {"solo el reparto", {10}, {{"AUT1", "Lola Gaos"}}, {}, "{576}: Lola Gaos. ", "", ""},
      {"obra sin título: de y el autor", {10}, adaptada, sinTitulo, "", "{321}Mihura. ", ""},
      {"obra sin autor: el punto solo", {10}, adaptada, sinAutor, "", "{529}: La obra. ", ""},
      {"adaptada sin fila de adaptación: el punto solo", {10}, adaptada, sinFila, "", ". ", ""},
      {"ADAP distinto de S no lee la obra",
       {10},
       {{"ADAP", "s"}, {"EDIT", "Prod"}},
       conObra,
       "",
       "{518}: Comedia. DVD. {558}: Prod. {527}: Juvenil. {141}: Castellano. ",
       ""},
      {"formato desconocido sin punto suelto",
       {10},
       {{"PAGI", "90 min"}, {"FORM", 99}},
       {},
       "",
       "90 min. ",
       ""},
  };
  comprobar(casos);
}

// For type 20 AUTO leads the authors line with no caption, and AUT1, AUT2 and TORI follow with
// theirs. The body prints TRAD, CIUD, ANOP, genre, FOTO, PAGI, format, VOLU, EDIT, SOLI,
// calificacion and idioma, then VALO on its own line. COLE gets a caption, unlike in printed
// items, and EDIC, TAMA and ISBN are ignored.
TEST(TextosFicha, MusicaClasica) {
  const Fila lleno{{"AUTO", "Beethoven"},
                   {"AUT1", "Karajan"},
                   {"AUT2", "Filarmónica de Berlín"},
                   {"TORI", "Mutter"},
                   {"TRAD", "DG"},
                   {"CIUD", "Berlín"},
                   {"ANOP", "1980"},
                   {"FOTO", "Estéreo"},
                   {"PAGI", "2 discos"},
                   {"VOLU", "vol. 3"},
                   {"EDIT", "Deutsche Grammophon"},
                   {"SOLI", k5Marzo},
                   {"VALO", "Excelente"},
                   {"COLE", "Polydor"},
                   {"EDIC", "no"},
                   {"TAMA", "no"},
                   {"ISBN", "no"}};
  Busquedas b = completas();
  // Only the format and genre lookups change from the full set.
  b.formato = QStringLiteral("CD");
  b.genero = QStringLiteral("Sinfonía");
  const QList<Caso> casos{
      {"todos los campos",
       {20},
       lleno,
       b,
       "Beethoven. {569}: Karajan. {570}: Filarmónica de Berlín. {571}: Mutter. ",
       "{558}: DG. Berlín. 1980. {518}: Sinfonía. {562}: Estéreo. 2 discos. CD. vol. 3. "
       "{561}: Deutsche Grammophon. {596}5/3/2004. {527}: Juvenil. {141}: Castellano. \r\n{107}: "
       "Excelente",
       "{583}: Polydor"},
      {"solo el director", {20}, {{"AUT1", "Abbado"}}, {}, "{569}: Abbado. ", "", ""},
      {"sin autores", {20}, {{"TRAD", "EMI"}}, {}, "", "{558}: EMI. ", ""},
  };
  comprobar(casos);
}

// Type 21 gives AUTO and AUT2 captions with a colon. AUT1 gets caption 598 joined without a colon,
// whether or not AUTO is present, and TORI is not printed.
TEST(TextosFicha, MusicaPopular) {
  const QList<Caso> casos{
      {"artista, y, música",
       {21},
       {{"AUTO", "Serrat"}, {"AUT1", "Sabina"}, {"AUT2", "Varios"}, {"TORI", "no"}},
       {},
       "{555}: Serrat. {598}Sabina. {557}: Varios. ",
       "",
       ""},
      {"solo el segundo artista empieza por y",
       {21},
       {{"AUT1", "Sabina"}},
       {},
       "{598}Sabina. ",
       "",
       ""},
      {"cuerpo de la música",
       {21},
       {{"FOTO", "Mono"},
        {"PAGI", "1 disco"},
        {"FORM", 2},
        {"VOLU", "2"},
        {"EDIT", "Ariola"},
        {"COLE", "BMG"}},
       Busquedas{QVariant(), QVariant(), QVariant(), QStringLiteral("Vinilo"), false, {}, {}},
       "",
       "{562}: Mono. 1 disco. Vinilo. 2. {561}: Ariola. ",
       "{583}: BMG"},
  };
  comprobar(casos);
}

// Types 30, 31 and 32 share one layout: authors without captions, then TRAD with a caption, CIUD,
// ANOP, genre, VOLU, PAGI followed by a caption, caption 4 before EDIT, then SOLI and VALO on its
// own line. CIUD " " leaves two blanks before its point, and the idioma lookup with an empty name
// prints nothing.
TEST(TextosFicha, DiapositivasCatalogosYNegativosIguales) {
  const Fila lleno{{"AUTO", "Ortiz"}, {"AUT1", "Ruiz"},  {"AUT2", "Vidal"},  {"TRAD", "Foto Sur"},
                   {"CIUD", " "},     {"ANOP", "1990"},  {"VOLU", "Caja 2"}, {"PAGI", "36"},
                   {"FORM", 77},      {"EDIT", "Museo"}, {"SOLI", k5Marzo},  {"VALO", "Buena"},
                   {"COLE", "Kodak"}, {"FOTO", "no"},    {"TORI", "no"}};
  Busquedas b;
  b.genero = QStringLiteral("Paisaje");
  b.idioma = QString(); // a language row without a name
  const QList<Caso> casos{
      {"todos los campos, formato desconocido",
       {30, 31, 32},
       lleno,
       b,
       "Ortiz. Ruiz. Vidal. ",
       "{553}: Foto Sur.  . 1990. {518}: Paisaje. Caja 2. 36 {546}. {4} : Museo. {596}5/3/2004. "
       "\r\n{107}: Buena",
       "{583}: Kodak"},
      {"nada", {30, 31, 32}, {}, {}, "", "", ""},
  };
  comprobar(casos);
}

// textoGenero takes the type, the genre name and a Lengua. Type 1 switches to the other caption
// and language 3 has its own wording. An empty genre, or a null name for textoIdioma, gives an
// empty string rather than a bare caption.
TEST(TextosFicha, GeneroEIdioma) {
  const busqueda::Lengua es{mensajes(), 1}, gl{mensajes(), 3};
  EXPECT_EQ(busqueda::textoGenero(0, QStringLiteral("Poesía"), es),
            QStringLiteral("Género: Poesía. "));
  EXPECT_EQ(busqueda::textoGenero(1, QStringLiteral("Mensual"), es),
            QStringLiteral("Periodicidad: Mensual. "));
  EXPECT_EQ(busqueda::textoGenero(1, QStringLiteral("Mensual"), gl),
            QStringLiteral("Periodicidade: Mensual. "));
  EXPECT_EQ(busqueda::textoGenero(0, QString(), es), QString());
  EXPECT_EQ(busqueda::textoIdioma(QStringLiteral("Galego"), gl),
            QStringLiteral("Idioma: Galego. "));
  EXPECT_EQ(busqueda::textoIdioma(QVariant(), gl), QString());
}

TEST(TextosFicha, LosCasosEscritosEnEspanolLiteral) {
  // One row spelt out in full, so that the {n} captions of the tables above
  // cannot hide a wrong number that happens to read well.
  const busqueda::Cuerpo c = busqueda::cuerpoDe(
      30, {{"PAGI", "36"}, {"EDIT", "Museo"}, {"SOLI", k5Marzo}, {"AUT1", "Ruiz"}}, {},
      {mensajes(), 1});
  // "Edita : " keeps a blank before its colon. AUT1 goes to the authors line, so the body holds
  // only PAGI, EDIT and SOLI.
  EXPECT_EQ(c.cuerpo,
            QStringLiteral("36 Diapositivas. Edita : Museo. Disponible desde el: 5/3/2004. "));
  const busqueda::Cuerpo p =
      busqueda::cuerpoDe(21, {{"AUTO", "Serrat"}, {"AUT1", "Sabina"}}, {}, {mensajes(), 2});
  // In language 2 caption 598 reads "i ", joined straight onto the second artist.
  EXPECT_EQ(p.autores, QStringLiteral("Artista: Serrat. i Sabina. "));
}

} // namespace
