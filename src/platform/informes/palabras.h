#pragma once
// The advance of a text added up from its words and the blanks between them,
// each word shaped once for the whole list. A long list measures a new title
// on every row, made of words it has measured many times over, and shaping
// is most of what measuring a text costs.
//
// The sum is the shaped advance only where nothing the font does reaches
// across a blank: no sign kerned, joined or replaced against a blank. That
// is checked when the words are first asked for, sign by sign against the
// shaped texts, for the signs this is used for (Latin letters, digits and
// punctuation); a text with any other sign, or a font that touches a blank,
// gets nothing from ancho() and the caller shapes it whole.
#include "platform/informes/cifras.h"

#include <QFontMetricsF>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace informes {

class AnchoPalabras {
public:
  // Measures with `m`, and the numbers among the words with `cifras` (the
  // same font on the same device) when given; both must outlive this.
  explicit AnchoPalabras(const QFontMetricsF &m, const AnchoCifras *cifras = nullptr);

  // The advance m.horizontalAdvance(t) gives, to the last 64th of a pixel;
  // nothing when `t` has no blank, holds a sign outside the checked ones, or
  // the font touches a blank.
  std::optional<double> ancho(const QString &t);

  bool valido() const { return valido_; }

private:
  static bool comprobable(char16_t c);
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view v) const { return std::hash<std::u16string_view>{}(v); }
  };
  double palabra(std::u16string_view p);

  const QFontMetricsF &m_;
  const AnchoCifras *cifras_;
  bool valido_ = false;
  double blanco_ = 0;
  // A list's words, bounded: when full the cache starts again.
  std::unordered_map<std::u16string, double, Hash, std::equal_to<>> palabras_;
};

} // namespace informes
