#include "platform/db/clave_idioma.h"

#include "platform/db/texto_sql.h"

#include <QChar>
#include <QString>
#include <array>

namespace db {
namespace {

// The weights come from the collation's own public pieces (the folding of
// plegado for the first level, Qt's case folding for the second), and the
// differential tests hold the key to compararIdioma over random texts.

// One character as the collation decodes it: bytes that are not valid UTF-8
// stand for themselves.
char32_t leer(std::string_view s, size_t &i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const int n = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (n == 0 || i + n >= s.size()) {
    ++i;
    return b0;
  }
  char32_t c = b0 & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += size_t(n) + 1;
  return c;
}

constexpr char32_t kEnie = 0xF1; // ñ

// The Latin letters' first-level letter, as plegado folds them; beyond them
// the collation only folds case.
const std::array<char32_t, 0x250> &basesLatinas() {
  static const std::array<char32_t, 0x250> t = [] {
    std::array<char32_t, 0x250> a{};
    for (char32_t c = 0; c < a.size(); ++c)
      a[c] = plegado(QString(QChar(char16_t(c)))).at(0).unicode();
    return a;
  }();
  return t;
}

char32_t minuscula(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return QChar::toCaseFolded(c);
}

// A weight as bytes whose memcmp order is the weights' order: below 0xFF in
// one byte (from 1: 0 ends a level), above in four, 0xFF and three
// big-endian bytes. No code is a prefix of another.
inline void anadirPeso(std::string &clave, char32_t peso) {
  const char32_t v = peso + 1;
  if (v < 0xFF) {
    clave += char(v);
    return;
  }
  clave += char(0xFF);
  clave += char((v >> 16) & 0xFF);
  clave += char((v >> 8) & 0xFF);
  clave += char(v & 0xFF);
}

} // namespace

// Both levels of compararIdioma in turn, the first ended by a 0 (ñ weighs
// between n and o, as dictionaries place it): a text
// whose first level is a prefix of the other's sorts first, as comparing runs
// out of it first. Equal first levels mean as many characters, so the second
// levels end together and need no end of their own.
void anadirClaveIdioma(std::string &clave, std::string_view texto) {
  const std::array<char32_t, 0x250> &bases = basesLatinas();
  clave.reserve(clave.size() + 2 * texto.size() + 2);
  clave += char(1); // after NULL
  for (size_t i = 0; i < texto.size();) {
    // Most letters are ASCII: no decoding, no table.
    if (const auto b = static_cast<unsigned char>(texto[i]); b < 0x80) {
      anadirPeso(clave, minuscula(b) * 2);
      ++i;
      continue;
    }
    const char32_t c = leer(texto, i);
    const char32_t base = c < 0x250 ? bases[c] : minuscula(c);
    anadirPeso(clave, base == kEnie ? char32_t('n') * 2 + 1 : base * 2);
  }
  clave += char(0);
  for (size_t i = 0; i < texto.size();) {
    if (const auto b = static_cast<unsigned char>(texto[i]); b < 0x80) {
      anadirPeso(clave, minuscula(b));
      ++i;
      continue;
    }
    anadirPeso(clave, minuscula(leer(texto, i)));
  }
}

void anadirClaveNula(std::string &clave) {
  clave += char(0);
}

} // namespace db
