#include "db_prueba.h"
#include "platform/db/clave_idioma.h"
#include "platform/db/texto_sql.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

int signo(int r) {
  return (r > 0) - (r < 0);
}

std::string clave(std::string_view t) {
  std::string k;
  db::anadirClaveIdioma(k, t);
  return k;
}

int compararClaves(const std::string &a, const std::string &b) {
  return signo(a.compare(b));
}

// Short texts drawn from pieces that fold, sort apart or break the UTF-8:
// many ties, prefixes and differences of accent or case alone.
std::string textoAlAzar(std::mt19937 &g) {
  static const std::vector<std::string> piezas{
      "a", "A", "á", "Á", "à", "ä", "â", "b", "e", "É", "è", "i", "Í", "ï", "n", "N", "ñ", "Ñ", "o",
      "ó", "Ö", "u", "ú", "Ü", "c", "ç", "Ç", "z", "Z", "0", "9", " ", "-", ",", "'",
      // Letters the first level folds or leaves: long s, ligatures, a
      // title-case digraph, Greek and Cyrillic with case, the Kelvin sign.
      "ſ", "ß", "Æ", "æ", "ǅ", "ǆ", "Σ", "σ", "ς", "Ж", "ж", "K", "k", "€", "😀",
      // Bytes that are not UTF-8 and stand for themselves.
      "\x80", "\xC3", "\xE1\x80", "\xFF", "\xF0\x9F", std::string(1, '\0')};
  std::string t;
  for (int n = int(g() % 7); n > 0; --n)
    t += piezas[g() % piezas.size()];
  return t;
}

} // namespace

// The key must order every pair of texts as the collation does, equality
// included: the rows it sorts are shown in the engine's order.
TEST(ClaveIdioma, OrdenaComoLaColacionTextosAlAzar) {
  std::mt19937 g(46);
  std::vector<std::string> textos;
  for (int i = 0; i < 3000; ++i)
    textos.push_back(textoAlAzar(g));
  std::vector<std::string> claves;
  for (const std::string &t : textos)
    claves.push_back(clave(t));
  for (size_t i = 0; i < textos.size(); ++i)
    for (size_t j = i; j < textos.size(); j += 1 + g() % 7)
      ASSERT_EQ(compararClaves(claves[i], claves[j]),
                signo(db::compararIdioma(textos[i], textos[j])))
          << '"' << textos[i] << "\" ~ \"" << textos[j] << '"';
}

TEST(ClaveIdioma, CasosDeDiccionario) {
  struct Caso {
    const char *a, *b;
    int signo;
  } casos[] = {
      {"n", "ñ", -1},         {"nz", "ña", -1},      {"ñz", "o", -1},       {"ano", "año", -1},
      {"arbol", "árbol", -1}, {"árbol", "b", -1},    {"ÁRBOL", "árbol", 0}, {"ab", "abc", -1},
      {"", "a", -1},          {"", "", 0},           {"Ñandú", "ñandú", 0}, {"ÑANDÚ", "ñandu", 1},
      {"casa", "casa ", -1},  {"caña", "cañón", -1},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(compararClaves(clave(c.a), clave(c.b)), c.signo) << c.a << " ~ " << c.b;
    EXPECT_EQ(signo(db::compararIdioma(c.a, c.b)), c.signo) << c.a << " ~ " << c.b;
  }
}

// Keys of two columns one after the other (NULL first in each) order as the
// engine's ORDER BY of both columns.
TEST(ClaveIdioma, DosColumnasSeguidasConNulos) {
  std::mt19937 g(7);
  using Valor = std::optional<std::string>;
  auto valor = [&g]() -> Valor {
    if (g() % 6 == 0)
      return std::nullopt;
    return textoAlAzar(g);
  };
  auto anadir = [](std::string &k, const Valor &v) {
    if (v)
      db::anadirClaveIdioma(k, *v);
    else
      db::anadirClaveNula(k);
  };
  auto columna = [](const Valor &a, const Valor &b) {
    if (!a || !b)
      return int(bool(a)) - int(bool(b));
    return signo(db::compararIdioma(*a, *b));
  };
  for (int i = 0; i < 100000; ++i) {
    const Valor a1 = valor(), a2 = valor(), b1 = g() % 3 ? a1 : valor(), b2 = valor();
    std::string ka, kb;
    anadir(ka, a1);
    anadir(ka, a2);
    anadir(kb, b1);
    anadir(kb, b2);
    int esperado = columna(a1, b1);
    if (esperado == 0)
      esperado = columna(a2, b2);
    ASSERT_EQ(compararClaves(ka, kb), esperado)
        << (a1 ? *a1 : "NULL") << '|' << (a2 ? *a2 : "NULL") << " ~ " << (b1 ? *b1 : "NULL") << '|'
        << (b2 ? *b2 : "NULL");
  }
}
