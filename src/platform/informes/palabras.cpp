#include "platform/informes/palabras.h"

namespace informes {

namespace {

constexpr size_t kMaxPalabras = 1 << 16;

} // namespace

// Letters, digits and signs of ASCII, Latin-1 and Latin Extended-A: the
// catalogue's titles, authors, publishers and places. Not the soft hyphen,
// which the shaper hides, nor any control.
bool AnchoPalabras::comprobable(char16_t c) {
  return (c > u' ' && c < 0x7F) || (c > 0xA0 && c < 0x180 && c != 0xAD);
}

AnchoPalabras::AnchoPalabras(const QFontMetricsF &m, const AnchoCifras *cifras)
    : m_(m), cifras_(cifras) {
  // Advances are whole 64ths of a pixel, so the sums are exact and compare
  // equal to the shaped advance exactly when the font leaves the blank and
  // its neighbours alone.
  const QString blanco(QLatin1Char(' '));
  blanco_ = m.horizontalAdvance(blanco);
  if (m.horizontalAdvance(QStringLiteral("  ")) != 2 * blanco_)
    return;
  QString t(2, QLatin1Char(' '));
  for (char16_t c = u' ' + 1; c < 0x180; ++c) {
    if (!comprobable(c))
      continue;
    const double solo = m.horizontalAdvance(QString(QChar(c)));
    t[0] = QChar(c);
    t[1] = QLatin1Char(' ');
    if (m.horizontalAdvance(t) != solo + blanco_)
      return;
    t[0] = QLatin1Char(' ');
    t[1] = QChar(c);
    if (m.horizontalAdvance(t) != blanco_ + solo)
      return;
  }
  valido_ = true;
}

double AnchoPalabras::palabra(std::u16string_view p) {
  // A year, a volume, a number: new on many rows, and added up sign by sign.
  if (cifras_)
    if (const std::optional<double> a = cifras_->ancho(QStringView(p.data(), qsizetype(p.size()))))
      return *a;
  if (const auto i = palabras_.find(p); i != palabras_.end())
    return i->second;
  if (palabras_.size() >= kMaxPalabras)
    palabras_.clear();
  const double a =
      m_.horizontalAdvance(QString(reinterpret_cast<const QChar *>(p.data()), qsizetype(p.size())));
  palabras_.emplace(std::u16string(p), a);
  return a;
}

std::optional<double> AnchoPalabras::ancho(const QString &t) {
  if (!valido_)
    return std::nullopt;
  const std::u16string_view v(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size()));
  bool blanco = false;
  for (const char16_t c : v) {
    if (c == u' ')
      blanco = true;
    else if (!comprobable(c))
      return std::nullopt;
  }
  if (!blanco)
    return std::nullopt;
  double suma = 0;
  size_t desde = 0;
  for (size_t i = 0; i <= v.size(); ++i) {
    if (i < v.size() && v[i] != u' ')
      continue;
    if (i > desde)
      suma += palabra(v.substr(desde, i - desde));
    if (i < v.size())
      suma += blanco_;
    desde = i + 1;
  }
  return suma;
}

} // namespace informes
