// The matcher refuses most texts from their raw bytes before it decodes a
// letter. These tests hold it to the pattern rules read the plain, slow way:
// the pattern decoded afresh at every step, each text character decoded and
// folded, every way a * can split the text tried.
#include "platform/db/texto_sql.h"

#include <QChar>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// One character from `i`, advancing it: a well-formed sequence (written
// longer than it needs or not) gives its value, any other byte itself.
char32_t leer(std::string_view s, size_t &i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const size_t largo = b0 < 0xC0 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  if (largo == 1 || i + largo > s.size()) {
    ++i;
    return b0;
  }
  char32_t c = b0 & (0xFF >> (largo + 1));
  for (size_t k = 1; k < largo; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += largo;
  return c;
}

char32_t sinCaso(char32_t c) {
  return QChar::toCaseFolded(c);
}

bool referencia(std::string_view p, size_t pi, const std::vector<char32_t> &t, size_t ti,
                char32_t escape) {
  if (pi == p.size())
    return ti == t.size();
  size_t q = pi;
  const char32_t c = leer(p, q);
  if (c == '*')
    return referencia(p, q, t, ti, escape) ||
           (ti < t.size() && referencia(p, pi, t, ti + 1, escape));
  if (ti == t.size())
    return false;
  const char32_t x = t[ti];
  bool toma = false;
  if (escape != 0 && c == escape && q < p.size()) {
    toma = sinCaso(leer(p, q)) == x;
  } else if (c == '?') {
    toma = true;
  } else if (c == '#') {
    toma = x >= '0' && x <= '9';
  } else if (c == '[') {
    const bool niega = q < p.size() && p[q] == '!';
    const size_t cierre = p.find(']', q + (niega ? 1 : 0));
    if (cierre == std::string_view::npos) {
      toma = x == '[';
    } else {
      bool dentro = false;
      for (size_t k = q + (niega ? 1 : 0); k < cierre;) {
        const char32_t a = sinCaso(leer(p, k));
        char32_t b = a;
        if (k + 1 < cierre && p[k] == '-') {
          ++k;
          b = sinCaso(leer(p, k));
        }
        dentro = dentro || (x >= a && x <= b);
      }
      toma = dentro != niega;
      q = cierre + 1;
    }
  } else {
    toma = sinCaso(c) == x;
  }
  return toma && referencia(p, q, t, ti + 1, escape);
}

bool referencia(std::string_view p, std::string_view texto, char32_t escape) {
  std::vector<char32_t> t;
  for (size_t i = 0; i < texto.size();)
    t.push_back(sinCaso(leer(texto, i)));
  return referencia(p, 0, t, 0, escape);
}

// Each pattern read once and tried on every text, as a search does.
void compararTodos(const std::vector<std::string> &patrones, const std::vector<std::string> &textos,
                   char32_t escape) {
  for (const std::string &p : patrones) {
    const db::PatronLike leido(p, escape);
    for (const std::string &t : textos)
      ASSERT_EQ(leido.coincide(t), referencia(p, t, escape))
          << "patrón «" << p << "» texto «" << t << "» escape " << uint32_t(escape);
  }
}

// The shapes the byte filters lean on: letters in a row split by a letter of
// two bytes, capitals, accented capitals, escapes, negated classes, letters
// written longer than they need, lone and cut sequences, characters of four
// bytes, and the few characters whose small letter is an ASCII one.
TEST(LikeContraReferencia, FormasQueLosFiltrosDeBytesTocan) {
  const std::vector<std::string> patrones{
      "*martin*",
      "*mart[Iiíìïîİ]n*",
      "*m[Aaáàäâ]rt[Iiíìïîİ][nNñÑ] g[Aaáàäâ][Iiíìïîİ]t[Eeéèëê]*",
      "*GAITE*",
      "*ÁRBOL*",
      "*[Aaáàäâ]rbol*",
      "*ÁÉ*",
      "*ñ*",
      "*Ñandú*",
      "*b[Aaáàäâ][nNñÑ]ez*",
      "*m[!a]r*",
      "*[!aá]rbol*",
      "*r?o*",
      "*r#o*",
      "*19##*",
      "*[a-c]a*",
      "*[k-m]ilo*",
      "*kilo*",
      "*ses*",
      "*ab*",
      "ab*",
      "*ab",
      "*a\xC2\xA1"
      "b*", // ¡, which a lone byte 0xA1 also reads as
      "*a[\xC2\x80-\xC2\xBF]b*",
      "*[ã]b*",
      "*ã",
      "*ß*",
      "*\xF0\x90\x90\xA8*", // a small Deseret letter, whose capital has four bytes too
      "*[a-\xC3\xBF]x*",
      "*[]*",
      "*[!]*",
      "*[*",
      "*a[b*",
      "*[[]a*",
      "*,*",
      "* g*",
      "*",
      "",
      "*aa*aa*",
      "a*b*c",
  };
  const std::vector<std::string> textos{
      "Martín Gaite, Carmen",
      "MARTÍN GAITE, CARMEN",
      "martin gaite",
      "Martinez",
      "MARTIN",
      "García Lorca, Federico",
      "Blasco Ibáñez, Vicente",
      "BLASCO IBÁÑEZ",
      "IBANEZ",
      "el árbol",
      "EL ÁRBOL",
      "ÁÉ",
      "áé",
      "Ediciones Peñíscola",
      "ÑANDÚ",
      "mar mér m r",
      "rio r1o r\xC3\xADo",
      "1999",
      "abc aca",
      "\xE2\x84\xAAilo", // Kelvin's K
      "\xC5\xBF"
      "e\xC5\xBF", // long s
      "\xC1\x81"
      "b", // an A in two bytes
      "x\xE0\x81\x81"
      "b", // and in three
      "\xF8\x80\x81\x81"
      "B", // and in four
      "a\xA1"
      "b", // a byte that continues nothing
      "a\xC2\xA1"
      "b",
      "\xC3"
      "b", // a first byte that nothing follows
      "ab\xC3",
      "\xE3"
      "b", // a lone byte read as ã
      "ab\xE3",
      "ab\xE1\x81",
      "\xE1\xBA\x9E",     // the capital sharp s
      "\xF0\x90\x90\x80", // a capital Deseret letter
      "\xF0\x9F\x98\x80 x",
      "\xC3\xBFx",
      "a[b",
      "[a",
      "x, g",
      "",
      "aaa",
      "aaaa",
      "aXXbYYc",
      "aXXbYY",
  };
  compararTodos(patrones, textos, 0);
}

TEST(LikeContraReferencia, UnEscapeHaceLiteralLoQueSigue) {
  const std::vector<std::string> patrones{
      "*a!*b*", "*!?*", "*!#1*", "*![a]*", "*!!*", "*a!", "!a*", "*50!%*", "*!ñ*", "*!Ñ!Á*",
  };
  const std::vector<std::string> textos{
      "xa*by", "xab", "a?b", "ab", "#1", "11", "[a]", "a", "!", "a!", "50%", "ñ", "ÑÁ", "ñá", "!a",
  };
  compararTodos(patrones, textos, '!');
  compararTodos({"*a**", "**b", "a*"}, {"a*", "ab", "b", "a"}, '*');
  compararTodos({"*[ñ]ñ*", "ñ[ñ]", "*ñ?"}, {"ññ", "ÑÑ", "ñ?", "ñx", "x"}, U'ñ');
}

// Value v written in `largo` bytes (1 to 4, longer than it needs or not),
// with `primero` added to the first byte of four (8 gives 0xF8 and on, which
// the decoder reads as 0xF0 and on).
std::string escrito(char32_t v, int largo, unsigned char primero = 0) {
  if (largo == 1)
    return std::string(1, char(v));
  static constexpr unsigned char kPrimeros[] = {0, 0, 0xC0, 0xE0, 0xF0};
  std::string s(size_t(largo), '\0');
  for (int k = largo - 1; k > 0; --k, v >>= 6)
    s[size_t(k)] = char(0x80 | (v & 0x3F));
  s[0] = char(kPrimeros[largo] + primero + v);
  return s;
}

// Every character of the blocks where letters fold, in every way the
// decoder reads it: as few bytes as it needs, more, and alone when it is one
// byte from 0x80.
TEST(LikeContraReferencia, CadaCaracterEscritoDeCadaManera) {
  std::vector<std::string> textos;
  const std::pair<char32_t, char32_t> bloques[] = {
      {0, 0x2FF},       {0x370, 0x3FF},     {0x1E00, 0x1EFF},     {0x2100, 0x21FF},
      {0xFF00, 0xFF5F}, {0x10400, 0x1044F}, {0x1FFFF0, 0x1FFFFF},
  };
  for (const auto &[desde, hasta] : bloques)
    for (char32_t v = desde; v <= hasta; ++v) {
      const int necesita = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
      for (int largo = necesita; largo <= 4; ++largo)
        textos.push_back("x" + escrito(v, largo) + "b");
      textos.push_back("x" + escrito(v, 4, 8) + "b");
      if (v >= 0x80 && v <= 0xFF)
        textos.push_back("x" + std::string(1, char(v)) + "b");
    }
  compararTodos({"*a*", "*k*", "*s*", "*[ã]*", "*[Aaáàäâ]b*", "*x[a-\xC3\xBF]*", "*\xC3\x9F*",
                 "*x[\xC2\x80-\xC2\xBF]b*", "*\xF0\x90\x90\xA8*", "*\xC2\xB5*", "*\xCE\xBC*",
                 "*\xC7\x86*", "*\xC4\xB1*", "*i*", "*#b*", "*x?b*", "*[!a]b*", "*\xEF\xBD\x81*",
                 "*\xF7\xBF\xBF\xBF*"},
                textos, 0);
}

// A run of letters longer than the filter's word of 64 steps.
TEST(LikeContraReferencia, UnTramoMasLargoQueLaPalabraDelFiltro) {
  const std::string largo(70, 'a');
  const std::string pocas(63, 'a');
  compararTodos({"*" + largo + "b*", "*" + pocas + "b*", largo + "*"},
                {largo + "b", std::string(69, 'a') + "b", pocas + "b", std::string(64, 'a') + "b",
                 std::string(80, 'A') + "B", "b"},
                0);
}

// Patterns and texts made of the pieces above at random (the same every
// run): the shapes nobody thought to write down.
TEST(LikeContraReferencia, PiezasAlAzar) {
  const std::vector<std::string> dePatron{
      "*",
      "*",
      "?",
      "#",
      "[Aaáàäâ]",
      "[nNñÑ]",
      "[!aá]",
      "[a-c]",
      "[",
      "]",
      "!",
      "a",
      "A",
      "r",
      "t",
      " ",
      "ñ",
      "Á",
      "é",
      "\xC2\xA1",
      "[ã]",
      "k",
      "s",
      "[]",
      "[!]",
      "\xC3\xA9x",
      "1",
      "ab",
      "[\xC2\x80-\xC2\xBF]",
      "\xF0\x90\x90\xA8",
      "[k-m]",
      "ß",
      "[[]",
  };
  const std::vector<std::string> deTexto{
      "a",
      "A",
      "b",
      "r",
      "t",
      "R",
      " ",
      "ñ",
      "Ñ",
      "á",
      "Á",
      "é",
      "É",
      "1",
      "[",
      "]",
      "!",
      "*",
      "\xC1\x81",
      "\xE0\x81\x81",
      "\xF8\x80\x81\x81",
      "\xA1",
      "\xC3",
      "\xE1\x81",
      "\xE2\x84\xAA",
      "\xC5\xBF",
      "\xE1\xBA\x9E",
      "\xF0\x90\x90\x80",
      "\xF0\x9F\x98\x80",
      "k",
      "s",
      "x",
      "ã",
      "ß",
      "\xC2\xA1",
  };
  std::mt19937 g(46);
  const auto juntar = [&](const std::vector<std::string> &piezas, size_t hasta) {
    std::string s;
    for (size_t n = g() % (hasta + 1); n > 0; --n)
      s += piezas[g() % piezas.size()];
    return s;
  };
  for (int ronda = 0; ronda < 40; ++ronda) {
    std::vector<std::string> patrones, textos;
    for (int k = 0; k < 25; ++k)
      patrones.push_back(juntar(dePatron, 7));
    for (int k = 0; k < 40; ++k)
      textos.push_back(juntar(deTexto, 10));
    // Texts that hold a pattern's own pieces, so that some match.
    for (int k = 0; k < 20; ++k)
      textos.push_back(juntar(deTexto, 3) + patrones[g() % patrones.size()] + juntar(deTexto, 3));
    compararTodos(patrones, textos, ronda % 2 ? U'!' : 0);
  }
}

} // namespace
