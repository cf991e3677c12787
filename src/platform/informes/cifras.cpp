#include "platform/informes/cifras.h"
#include "platform/informes/pintor.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <memory>
#include <mutex>
#include <vector>

namespace informes {

namespace {

// The place of a sign in AnchoCifras::kSignos; -1: another sign.
int indice(char16_t c) {
  for (int i = 0; i < AnchoCifras::kNumSignos; ++i)
    if (AnchoCifras::kSignos[i] == c)
      return i;
  return -1;
}

} // namespace

AnchoCifras::AnchoCifras(const Fuente &fuente, const QPaintDevice *dispositivo) {
  const QFontMetricsF m(fuenteQt(fuente), dispositivo);
  constexpr int n = kNumSignos;
  for (int i = 0; i < n; ++i)
    avance_[size_t(i)] = m.horizontalAdvance(QString(QChar(kSignos[i])));
  // Advances are whole 64ths of a pixel, so the sums below are exact and
  // compare equal to the shaped advance exactly when the font leaves the
  // signs alone.
  QString t(3, QChar(u' '));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      t.resize(2);
      t[0] = QChar(kSignos[a]);
      t[1] = QChar(kSignos[b]);
      const double dos = avance_[size_t(a)] + avance_[size_t(b)];
      if (m.horizontalAdvance(t) != dos)
        return;
      t.resize(3);
      for (int c = 0; c < n; ++c) {
        t[2] = QChar(kSignos[c]);
        if (m.horizontalAdvance(t) != dos + avance_[size_t(c)])
          return;
      }
    }
  valido_ = true;
}

const AnchoCifras &AnchoCifras::de(const Fuente &fuente, const QPaintDevice *dispositivo) {
  struct Hecha {
    Fuente fuente;
    int dpi;
    std::unique_ptr<AnchoCifras> cifras;
  };
  static std::mutex cerrojo;
  static std::vector<Hecha> hechas; // a report uses a handful of fonts
  const int dpi = dispositivo ? dispositivo->logicalDpiY() : 0;
  const std::lock_guard<std::mutex> l(cerrojo);
  for (const Hecha &h : hechas)
    if (h.dpi == dpi && h.fuente == fuente)
      return *h.cifras;
  hechas.push_back(
      {fuente, dpi, std::unique_ptr<AnchoCifras>(new AnchoCifras(fuente, dispositivo))});
  return *hechas.back().cifras;
}

std::optional<double> AnchoCifras::ancho(QStringView t) const {
  if (!valido_ || t.isEmpty())
    return std::nullopt;
  double suma = 0;
  for (const QChar c : t) {
    const int i = indice(c.unicode());
    if (i < 0)
      return std::nullopt;
    suma += avance_[size_t(i)];
  }
  return suma;
}

} // namespace informes
