#include "platform/db/texto_sql.h"

#include <QChar>
#include <array>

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

// One token of a pattern that matches exactly one character.
struct Clase {
  bool niega = false;
  size_t desde = 0, hasta = 0; // the set's text inside [ ]
};

bool enClase(std::string_view p, const Clase &k, char32_t c) {
  bool dentro = false;
  size_t i = k.desde;
  while (i < k.hasta) {
    char32_t a = minuscula(leer(p, i));
    if (i + 1 < k.hasta && p[i] == '-') {
      size_t j = i + 1;
      char32_t b = minuscula(leer(p, j));
      if (c >= a && c <= b)
        dentro = true;
      i = j;
    } else if (c == a) {
      dentro = true;
    }
  }
  return dentro != k.niega;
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

bool coincideLike(std::string_view p, std::string_view t, char32_t escape) {
  size_t pi = 0, ti = 0;
  size_t estrellaP = std::string_view::npos, estrellaT = 0;
  while (ti < t.size()) {
    bool avanza = false;
    size_t siguienteP = pi;
    if (pi < p.size()) {
      size_t q = pi;
      char32_t pc = leer(p, q);
      if (pc == '*') {
        estrellaP = q;
        estrellaT = ti;
        pi = q;
        continue;
      }
      size_t tq = ti;
      char32_t tc = minuscula(leer(t, tq));
      if (escape != 0 && pc == escape && q < p.size()) {
        char32_t lit = minuscula(leer(p, q));
        avanza = (lit == tc);
        siguienteP = q;
      } else if (pc == '?') {
        avanza = true;
        siguienteP = q;
      } else if (pc == '#') {
        avanza = tc >= '0' && tc <= '9';
        siguienteP = q;
      } else if (pc == '[') {
        size_t cierre = p.find(']', q + ((q < p.size() && p[q] == '!') ? 1 : 0));
        if (cierre == std::string_view::npos) {
          avanza = (tc == '[');
          siguienteP = q;
        } else {
          Clase k;
          k.desde = q;
          if (p[q] == '!') {
            k.niega = true;
            k.desde = q + 1;
          }
          k.hasta = cierre;
          avanza = enClase(p, k, tc);
          siguienteP = cierre + 1;
        }
      } else {
        avanza = (minuscula(pc) == tc);
        siguienteP = q;
      }
      if (avanza) {
        pi = siguienteP;
        ti = tq;
        continue;
      }
    }
    if (estrellaP == std::string_view::npos)
      return false;
    // Let the last * take one more character and try again from there.
    pi = estrellaP;
    leer(t, estrellaT);
    ti = estrellaT;
  }
  while (pi < p.size() && p[pi] == '*')
    ++pi;
  return pi == p.size();
}

} // namespace db
