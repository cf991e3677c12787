#include "platform/texto/cp1252.h"

namespace texto {
namespace {
// 0x80..0x9F; 0 marks the five undefined positions.
constexpr char16_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The five undefined bytes read as the control characters of the same number
// and are written back as those bytes, so that a value we only pass through
// keeps them.
bool sinAsignar(unsigned c) {
  return c >= 0x80 && c <= 0x9F && kAlto[c - 0x80] == 0;
}

int byteDe(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || sinAsignar(c))
    return c;
  for (int i = 0; i < 32; ++i)
    if (kAlto[i] != 0 && kAlto[i] == c)
      return 0x80 + i;
  return -1;
}
} // namespace

QByteArray aCp1252(const QString &s) {
  QByteArray out;
  out.reserve(s.size());
  for (QChar c : s) {
    int b = byteDe(c.unicode());
    out.append(b < 0 ? '?' : char(b));
  }
  return out;
}

QString desdeCp1252(const QByteArray &b) {
  QString out;
  out.reserve(b.size());
  for (char ch : b) {
    auto u = static_cast<unsigned char>(ch);
    if (u >= 0x80 && u <= 0x9F && !sinAsignar(u))
      out.append(QChar(kAlto[u - 0x80]));
    else
      out.append(QChar(u));
  }
  return out;
}

bool representableEnCp1252(const QString &s) {
  for (QChar c : s)
    if (byteDe(c.unicode()) < 0)
      return false;
  return true;
}

} // namespace texto
