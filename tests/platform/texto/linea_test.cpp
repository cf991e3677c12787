// The one-line rule of the boxes and the saves, and cuts by whole characters.
#include "platform/texto/linea.h"

#include <gtest/gtest.h>

namespace {

// Builds from a UTF-16 literal, so characters beyond the basic plane arrive as surrogate pairs, as
// real input would.
QString u(const char16_t *s) {
  return QString::fromUtf16(s);
}

// Each break or tab becomes one blank, and CR LF counts as a single break. Control, direction,
// zero-width and invisible marks are dropped, and a surrogate left without its partner is removed.
// Whole emoji, joined sequences and combining accents stay.
TEST(UnaLinea, SaltosYTabuladoresEnBlancoInvisiblesFuera) {
  const struct {
    const char *que;
    QString texto, queda;
  } casos[] = {
      {"salto", u(u"Linea uno\ndos"), u(u"Linea uno dos")},
      {"CR LF es un salto", u(u"Linea uno\r\ndos"), u(u"Linea uno dos")},
      {"CR", u(u"a\rb"), u(u"a b")},
      {"dos saltos", u(u"a\n\nb"), u(u"a  b")},
      {"separador de línea", u(u"a\u2028b\u2029c"), u(u"a b c")},
      {"tabulador", u(u"a\tb"), u(u"a b")},
      {"control", u(u"a\u0001b\u007fc\u009bd"), u(u"abcd")},
      {"marcas de dirección", u(u"a\u200eb\u200fc\u061cd"), u(u"abcd")},
      {"incrustación y anulación", u(u"\u202eabc\u202c\u2066d\u2069"), u(u"abcd")},
      {"anchura cero", u(u"Ana\u200b"), u(u"Ana")},
      {"invisibles", u(u"\ufeffA\u2060n\u00ada"), u(u"Ana")},
      {"fuera del plano básico", u(u"ab\U0001F600 nuevo"), u(u"ab\U0001F600 nuevo")},
      {"media letra", QString(u(u"ab\U0001F600")).left(3) + u(u"c"), u(u"abc")},
      {"secuencia de emoji", u(u"\U0001F469\u200d\U0001F467"), u(u"\U0001F469\u200d\U0001F467")},
      {"acentos combinados", u(u"Jose\u0301"), u(u"Jose\u0301")},
      {"vacío", QString(), QString()},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.que);
    EXPECT_EQ(texto::unaLinea(k.texto), k.queda);
    // Applying the rule to its own result changes nothing, so a value cleaned once can be cleaned
    // again.
    EXPECT_EQ(texto::unaLinea(k.queda), k.queda);
  }
}

// Counts and cuts go by user-perceived letters, not UTF-16 units.
TEST(UnaLinea, LetrasEnterasAlContarYCortar) {
  const QString cara = u(u"\U0001F600");
  // 74 'c' plus one emoji (two units) counts 75, not 76.
  EXPECT_EQ(texto::letras(QString(74, QLatin1Char('c')) + cara), 75);
  EXPECT_EQ(texto::primeras(u(u"ab") + cara + u(u" nuevo"), 3), u(u"ab") + cara);
  EXPECT_EQ(texto::primeras(u(u"Jose\u0301 y"), 4), u(u"Jose\u0301"));
  EXPECT_EQ(texto::primeras(u(u"abc"), 5), u(u"abc"));
  // Asking for more letters than exist gives the whole text, and asking for zero gives an empty
  // text.
  EXPECT_EQ(texto::primeras(u(u"abc"), 0), QString());
  EXPECT_EQ(texto::letras(QString()), 0);
}

// Case, surrounding blanks and invisible or direction marks do not count, so each variant compares
// equal to "Ana".
TEST(UnaLinea, NombresQueNadieDistingue) {
  for (const QString &otro :
       {u(u"Ana\u200b"), u(u" ana "), u(u"A\u200dna"), u(u"\u202aAna\u202c"), u(u"ANA\t")})
    EXPECT_EQ(texto::paraComparar(otro), texto::paraComparar(u(u"Ana"))) << otro.toStdString();
  EXPECT_NE(texto::paraComparar(u(u"Ana")), texto::paraComparar(u(u"Ana B")));
  // Accents still count: "Aña" and "Ana" compare as different.
  EXPECT_NE(texto::paraComparar(u(u"Aña")), texto::paraComparar(u(u"Ana")));
}

} // namespace
