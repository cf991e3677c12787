#pragma once
// The advance of a number or a date ("12345", "3/7/2024", "1.234,50") added
// up from each sign's own advance, without shaping the text. A long list
// measures a number on every row (to break its cell, and again to align it
// on the right), and shaping is most of what measuring a text costs.
//
// The sum is the shaped advance only where the font sets those signs side by
// side untouched: no pair or triple of them kerned, joined or replaced. That
// is checked once per font and resolution against the shaped texts
// themselves; where it does not hold, and for any text with another sign,
// ancho() gives nothing and the caller shapes the text.
#include "platform/informes/documento.h"

#include <QString>
#include <array>
#include <optional>

class QPaintDevice;

namespace informes {

class AnchoCifras {
public:
  // The signs of `fuente` (as fuenteQt() makes it) on `dispositivo`, whose
  // vertical resolution decides the metrics as for QFontMetricsF; checked the
  // first time they are asked for and kept for the process: the check shapes
  // a few thousand texts, and a page asks again at every change of font.
  static const AnchoCifras &de(const Fuente &fuente, const QPaintDevice *dispositivo);

  // The advance QFontMetricsF::horizontalAdvance() gives `t`, in pixels of
  // the device; nothing when `t` is empty, holds another sign, or the font
  // does not set the signs apart.
  std::optional<double> ancho(QStringView t) const;

  static constexpr char16_t kSignos[] = u"0123456789.,/-:";
  static constexpr int kNumSignos = int(std::size(kSignos)) - 1;

private:
  AnchoCifras(const Fuente &fuente, const QPaintDevice *dispositivo);
  std::array<double, kNumSignos> avance_{};
  bool valido_ = false;
};

} // namespace informes
