#include "platform/db/texto_sql.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <iterator>

namespace db {
namespace {

// Decodes one UTF-8 sequence at `i` and advances it. Bytes that are not valid
// UTF-8 stand for themselves, so a damaged value still compares consistently.
char32_t leer(std::string_view s, size_t &i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (n == 0 || i + n >= s.size()) {
    ++i;
    return b0;
  }
  char32_t c = b0 & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += n + 1;
  return c;
}

constexpr char32_t kEnie = 0xF1; // ñ

// Case folding and accent removal for the Latin letters, computed once from
// Qt's Unicode tables; other scripts only fold case.
struct Tablas {
  std::array<char32_t, 0x250> minuscula{};
  std::array<char32_t, 0x250> base{};
  Tablas() {
    for (char32_t c = 0; c < 0x250; ++c) {
      char32_t m = QChar::toCaseFolded(c);
      minuscula[c] = m;
      char32_t b = m;
      QString d = QChar(char16_t(m)).decomposition();
      // ñ is a letter of its own in Spanish and Galician, not an accented n.
      if (!d.isEmpty() && QChar(char16_t(m)).decompositionTag() == QChar::Canonical && m != kEnie)
        b = QChar::toCaseFolded(char32_t(d.at(0).unicode()));
      base[c] = b;
    }
  }
};
const Tablas &tablas() {
  static const Tablas t;
  return t;
}

inline char32_t minuscula(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c < 0x250)
    return tablas().minuscula[c];
  return QChar::toCaseFolded(c);
}

inline char32_t base(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c < 0x250)
    return tablas().base[c];
  return QChar::toCaseFolded(c);
}

// The first-level weight: the letter without case or accent, with ñ between
// n and o as the dictionaries place it.
inline char32_t primario(char32_t c) {
  char32_t b = base(c);
  return b == kEnie ? char32_t('n') * 2 + 1 : b * 2;
}

int comparar(std::string_view a, std::string_view b, char32_t (*f)(char32_t)) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = f(leer(a, i)), y = f(leer(b, j));
    if (x != y)
      return x < y ? -1 : 1;
  }
  if (i < a.size())
    return 1;
  if (j < b.size())
    return -1;
  return 0;
}

// The ASCII characters that no other character folds to: a text without
// any of the ASCII bytes that give one cannot hold it. (Kelvin's K folds to
// k, the long s to s.)
const std::array<bool, 128> &soloDeAscii() {
  static const std::array<bool, 128> r = [] {
    std::array<bool, 128> a;
    a.fill(true);
    // Every value the decoder can give for a sequence of more than one byte.
    for (char32_t c = 0x80; c < 0x200000; ++c)
      if (const char32_t m = minuscula(c); m < 128)
        a[m] = false;
    return a;
  }();
  return r;
}

} // namespace

int compararIdioma(std::string_view a, std::string_view b) {
  int r = comparar(a, b, primario);
  return r != 0 ? r : comparar(a, b, minuscula);
}

QString identificador(const QString &nombre) {
  QString s = nombre;
  s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

QString plegado(const QString &s) {
  QByteArray u = s.toUtf8();
  std::string_view v(u.constData(), size_t(u.size()));
  QString out;
  size_t i = 0;
  while (i < v.size())
    out.append(QString::fromUcs4(std::u32string(1, base(leer(v, i))).c_str(), 1));
  return out;
}

PatronLike::PatronLike(std::string_view p, char32_t escape) : patron_(p), escape_(escape) {
  size_t i = 0;
  while (i < p.size()) {
    Elemento e;
    size_t q = i;
    const char32_t pc = leer(p, q);
    i = q;
    if (pc == '*') {
      e.tipo = Elemento::Estrella;
    } else if (escape != 0 && pc == escape && q < p.size()) {
      e.letra = minuscula(leer(p, i));
    } else if (pc == '?') {
      e.tipo = Elemento::Uno;
    } else if (pc == '#') {
      e.tipo = Elemento::Digito;
    } else if (pc == '[') {
      const size_t cierre = p.find(']', q + ((q < p.size() && p[q] == '!') ? 1 : 0));
      if (cierre == std::string_view::npos) {
        e.letra = '['; // an unclosed [ is an ordinary character
      } else {
        e.tipo = Elemento::Clase;
        size_t k = q;
        if (p[k] == '!') {
          e.niega = true;
          ++k;
        }
        e.desde = uint32_t(rangos_.size());
        // Each member a range; a single letter is a range of one.
        while (k < cierre) {
          const char32_t a = minuscula(leer(p, k));
          if (k + 1 < cierre && p[k] == '-') {
            size_t j = k + 1;
            rangos_.push_back({a, minuscula(leer(p, j))});
            k = j;
          } else {
            rangos_.push_back({a, a});
          }
        }
        e.hasta = uint32_t(rangos_.size());
        i = cierre + 1;
      }
    } else {
      e.letra = minuscula(pc);
    }
    // The answer for each ASCII letter, looked up rather than worked out.
    for (char32_t c = 0; c < 128 && e.tipo != Elemento::Estrella; ++c)
      if (e.tipo == Elemento::Digito ? c >= '0' && c <= '9' : aceptaOtra(e, c))
        e.ascii[c / 64] |= uint64_t(1) << (c % 64);
    elementos_.push_back(e);
  }
  // A letter every match needs (each step takes exactly one letter of the
  // text), the least frequent in the library's languages: most texts lack it
  // and are refused from their bytes alone.
  constexpr std::string_view kRareza = "wkxzjqyhfvgbpmucltdrsnioae";
  size_t mejor = kRareza.size() + 1;
  for (const Elemento &e : elementos_) {
    if (e.tipo != Elemento::Letra || e.letra >= 128 || !soloDeAscii()[e.letra])
      continue;
    const size_t r = std::min(kRareza.find(char(e.letra)), kRareza.size());
    if (r < mejor) {
      mejor = r;
      requerida_[0] = requerida_[1] = char(e.letra);
      if (e.letra >= 'a' && e.letra <= 'z')
        requerida_[1] = char(e.letra - 32);
    }
  }
}

bool PatronLike::enRangos(const Elemento &e, char32_t c) const {
  bool dentro = false;
  for (uint32_t r = e.desde; r < e.hasta; ++r)
    if (c >= rangos_[r].first && c <= rangos_[r].second)
      dentro = true;
  return dentro != e.niega;
}

bool PatronLike::aceptaOtra(const Elemento &e, char32_t c) const {
  switch (e.tipo) {
  case Elemento::Letra:
    return c == e.letra;
  case Elemento::Uno:
    return true;
  case Elemento::Clase:
    return enRangos(e, c);
  case Elemento::Digito:
  case Elemento::Estrella:
    break;
  }
  return false;
}

bool PatronLike::puedeTener(std::string_view t) const {
  for (const char b : t) {
    if (b == requerida_[0] || b == requerida_[1])
      return true;
    // Only a sequence begun by a byte that leaves no bits of its own can stand
    // for an ASCII character (written longer than it needs): such a text is
    // read whole.
    const auto u = static_cast<unsigned char>(b);
    if (u == 0xC0 || u == 0xC1 || u == 0xE0 || u == 0xF0 || u == 0xF8)
      return true;
  }
  return false;
}

bool PatronLike::es(std::string_view patron, char32_t escape) const {
  return escape == escape_ && patron == patron_;
}

bool PatronLike::coincide(std::string_view t) const {
  if (requerida_[0] != 0 && !puedeTener(t))
    return false;
  // The text's letters without case, read once: a * that takes one more
  // letter goes back over them without decoding them again.
  char32_t fijo[256];
  std::vector<char32_t> largo;
  char32_t *letras = fijo;
  if (t.size() > std::size(fijo)) {
    largo.resize(t.size());
    letras = largo.data();
  }
  size_t n = 0;
  for (size_t i = 0; i < t.size();) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
      letras[n++] = (b >= 'A' && b <= 'Z') ? b + 32 : b;
      ++i;
    } else {
      letras[n++] = minuscula(leer(t, i));
    }
  }
  // The last * seen takes one more letter each time the rest fails.
  const size_t m = elementos_.size();
  size_t pi = 0, ti = 0, estrellaP = SIZE_MAX, estrellaT = 0;
  while (ti < n) {
    if (pi < m) {
      const Elemento &e = elementos_[pi];
      if (e.tipo == Elemento::Estrella) {
        estrellaP = ++pi;
        estrellaT = ti;
        continue;
      }
      const char32_t c = letras[ti];
      if (c < 128 ? ((e.ascii[c / 64] >> (c % 64)) & 1) != 0 : aceptaOtra(e, c)) {
        ++pi;
        ++ti;
        continue;
      }
    }
    if (estrellaP == SIZE_MAX)
      return false;
    pi = estrellaP;
    ti = ++estrellaT;
  }
  while (pi < m && elementos_[pi].tipo == Elemento::Estrella)
    ++pi;
  return pi == m;
}

bool coincideLike(std::string_view p, std::string_view t, char32_t escape) {
  return PatronLike(p, escape).coincide(t);
}

} // namespace db
