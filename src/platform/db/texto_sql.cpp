#include "platform/db/texto_sql.h"
#include "platform/db/clave_idioma.h"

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

// The largest value leer gives: a first byte from 0xF0 keeps three bits.
constexpr char32_t kMayorLeido = 0x1FFFFF;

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

// Every value the decoder can give whose letter without case is another one,
// as (that letter, the value), in order: the few characters a pattern's letter
// stands for besides itself (a capital, Kelvin's K for k, the long s for s).
const std::vector<std::pair<char32_t, char32_t>> &plegadosDeOtra() {
  static const std::vector<std::pair<char32_t, char32_t>> r = [] {
    std::vector<std::pair<char32_t, char32_t>> v;
    for (char32_t c = 0; c < kMayorLeido + 1; ++c)
      if (const char32_t m = minuscula(c); m != c)
        v.push_back({m, c});
    std::sort(v.begin(), v.end());
    return v;
  }();
  return r;
}

// The ASCII characters that no other character folds to: a text without
// any of the ASCII bytes that give one cannot hold it.
const std::array<bool, 128> &soloDeAscii() {
  static const std::array<bool, 128> r = [] {
    std::array<bool, 128> a;
    a.fill(true);
    for (const auto &[m, c] : plegadosDeOtra())
      if (c >= 0x80 && m < 0x80)
        a[m] = false;
    return a;
  }();
  return r;
}

// Only a sequence begun by a byte that leaves no bits of its own can stand
// for an ASCII character (written longer than it needs).
constexpr bool empiezaLargo(unsigned char b) {
  return b == 0xC0 || b == 0xC1 || b == 0xE0 || b == 0xF0 || b == 0xF8;
}

// A text's ASCII characters as bits of one word, capitals on their small
// letter (other characters may share a bit: the test only asks whether one is
// there); the last bit marks a byte that may begin a character written longer
// than it needs, and then the letters are looked for by decoding.
constexpr uint64_t kLargo = uint64_t(1) << 63;
constexpr std::array<uint64_t, 256> kPresencia = [] {
  std::array<uint64_t, 256> a{};
  for (unsigned b = 0; b < 128; ++b) {
    const unsigned m = (b >= 'A' && b <= 'Z') ? b + 32 : b;
    const unsigned bit = m >= 'a' && m <= 'z'   ? m - 'a'
                         : m >= '0' && m <= '9' ? 26 + (m - '0')
                         : m == ' '             ? 36
                                                : 37 + m % 26;
    a[b] = uint64_t(1) << bit;
  }
  for (unsigned b = 128; b < 256; ++b)
    a[b] = empiezaLargo(static_cast<unsigned char>(b)) ? kLargo : 0;
  return a;
}();

void anadirByte(std::array<uint64_t, 4> &bytes, unsigned b) {
  bytes[b / 64] |= uint64_t(1) << (b % 64);
}
void anadirBytes(std::array<uint64_t, 4> &bytes, unsigned desde, unsigned hasta) {
  for (unsigned b = desde; b <= hasta; ++b)
    anadirByte(bytes, b);
}

// The bytes the decoder can begin a character of a value in [desde, hasta]
// with: the value itself for ASCII, a lone byte from 0xC0 that no sequence
// follows, and the first byte of every length of sequence the value fits
// in. (A lone byte from 0x80 to 0xBF is the caller's to rule out.)
void primerosDe(std::array<uint64_t, 4> &bytes, char32_t desde, char32_t hasta) {
  hasta = std::min(hasta, kMayorLeido);
  if (desde > hasta)
    return;
  if (desde < 0x80)
    anadirBytes(bytes, desde, std::min<char32_t>(hasta, 0x7F));
  if (desde <= 0xFF && hasta >= 0xC0)
    anadirBytes(bytes, std::max<char32_t>(desde, 0xC0), std::min<char32_t>(hasta, 0xFF));
  if (desde < 0x800)
    anadirBytes(bytes, 0xC0 | (desde >> 6), 0xC0 | (std::min<char32_t>(hasta, 0x7FF) >> 6));
  if (desde < 0x10000)
    anadirBytes(bytes, 0xE0 | (desde >> 12), 0xE0 | (std::min<char32_t>(hasta, 0xFFFF) >> 12));
  anadirBytes(bytes, 0xF0 | (desde >> 18), 0xF0 | (hasta >> 18));
  anadirBytes(bytes, 0xF8 | (desde >> 18), 0xF8 | (hasta >> 18));
}

} // namespace

int compararIdioma(std::string_view a, std::string_view b) {
  int r = comparar(a, b, primario);
  return r != 0 ? r : comparar(a, b, minuscula);
}

namespace {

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

// Both levels of compararIdioma in turn, with its own weights, the first
// ended by a 0: a text whose first level is a prefix of the other's sorts
// first, as comparing runs out of it first. Equal first levels mean as many
// characters, so the second levels end together and need no end of their own.
void anadirClaveIdioma(std::string &clave, std::string_view texto) {
  clave.reserve(clave.size() + 2 * texto.size() + 2);
  clave += char(1); // after NULL
  for (size_t i = 0; i < texto.size();)
    anadirPeso(clave, primario(leer(texto, i)));
  clave += char(0);
  for (size_t i = 0; i < texto.size();)
    anadirPeso(clave, minuscula(leer(texto, i)));
}

void anadirClaveNula(std::string &clave) {
  clave += char(0);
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
  prepararFiltros();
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

bool PatronLike::acepta(const Elemento &e, char32_t c) const {
  return c < 128 ? ((e.ascii[c / 64] >> (c % 64)) & 1) != 0 : aceptaOtra(e, c);
}

bool PatronLike::primerosBytes(const Elemento &e, std::array<uint64_t, 4> &bytes) const {
  if (e.tipo == Elemento::Estrella || e.tipo == Elemento::Uno || e.niega)
    return false;
  // A byte from 0x80 to 0xBF that no first byte claims is a character of its
  // own, which shows no first byte.
  for (char32_t c = 0x80; c < 0xC0; ++c)
    if (acepta(e, minuscula(c)))
      return false;
  // The letters the step names (a range whole, which may take in a few it
  // refuses), and every character whose letter without case is one of them.
  const auto &otras = plegadosDeOtra();
  const auto nombradas = [&](char32_t desde, char32_t hasta) {
    primerosDe(bytes, desde, hasta);
    for (auto k = std::lower_bound(otras.begin(), otras.end(), std::pair{desde, char32_t(0)});
         k != otras.end() && k->first <= hasta; ++k)
      primerosDe(bytes, k->second, k->second);
  };
  if (e.tipo == Elemento::Letra)
    nombradas(e.letra, e.letra);
  else if (e.tipo == Elemento::Digito)
    nombradas('0', '9');
  else
    for (uint32_t r = e.desde; r < e.hasta; ++r)
      nombradas(rangos_[r].first, rangos_[r].second);
  return true;
}

void PatronLike::prepararFiltros() {
  // Each step takes exactly one character of the text, so a match holds the
  // letters the pattern names one by one...
  for (const Elemento &e : elementos_) {
    if (e.tipo == Elemento::Estrella)
      continue;
    ++minimo_;
    if (e.tipo == Elemento::Letra && e.letra < 128 && soloDeAscii()[e.letra])
      requeridas_ |= kPresencia[e.letra];
  }
  // ...and each run of steps between two * as that many characters in a row:
  // the first bytes of those characters in a row, since the bytes that
  // continue a sequence belong to the character before. The longest run whose
  // steps all show in first bytes is looked for in the text, one bit a step.
  size_t mejor = 0, mejorLargo = 0;
  std::vector<std::array<uint64_t, 4>> primeros(elementos_.size());
  for (size_t i = 0, desde = 0; i <= elementos_.size(); ++i) {
    if (i == elementos_.size() || !primerosBytes(elementos_[i], primeros[i])) {
      if (i - desde > mejorLargo) {
        mejor = desde;
        mejorLargo = i - desde;
      }
      desde = i + 1;
    }
  }
  mejorLargo = std::min<size_t>(mejorLargo, 64);
  if (mejorLargo == 0)
    return;
  for (unsigned b = 0; b < 256; ++b) {
    if ((b & 0xC0) == 0x80) {
      tramo_[b] = ~uint64_t(0); // leaves the steps found as they are
      continue;
    }
    for (size_t j = 0; j < mejorLargo; ++j)
      if ((primeros[mejor + j][b / 64] >> (b % 64)) & 1)
        tramo_[b] |= uint64_t(1) << j;
  }
  finTramo_ = uint64_t(1) << (mejorLargo - 1);
}

bool PatronLike::puedeCoincidir(std::string_view t) const {
  if (t.size() < minimo_)
    return false;
  if (requeridas_ != 0) {
    // Four words side by side, so no byte waits for the one before.
    const auto byte = [&](size_t i) { return kPresencia[static_cast<unsigned char>(t[i])]; };
    uint64_t h0 = 0, h1 = 0, h2 = 0, h3 = 0;
    size_t i = 0;
    for (; i + 4 <= t.size(); i += 4) {
      h0 |= byte(i);
      h1 |= byte(i + 1);
      h2 |= byte(i + 2);
      h3 |= byte(i + 3);
    }
    for (; i < t.size(); ++i)
      h0 |= byte(i);
    const uint64_t hay = h0 | h1 | h2 | h3;
    if ((hay & kLargo) == 0 && (hay & requeridas_) != requeridas_)
      return false;
  }
  if (finTramo_ != 0) {
    // Bit j: the run's first j + 1 steps end at this character. A byte that
    // continues a sequence shifts nothing.
    uint64_t pasos = 0, visto = 0;
    for (const char b : t) {
      const auto u = static_cast<unsigned char>(b);
      const uint64_t empieza = (u & 0xC0) != 0x80;
      pasos = ((pasos << empieza) | empieza) & tramo_[u];
      visto |= pasos;
    }
    if ((visto & finTramo_) == 0)
      return false;
  }
  return true;
}

bool PatronLike::es(std::string_view patron, char32_t escape) const {
  return escape == escape_ && patron == patron_;
}

bool PatronLike::coincide(std::string_view t) const {
  if (!puedeCoincidir(t))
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
      if (acepta(e, c)) {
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
