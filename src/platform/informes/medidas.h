#pragma once
// How the report engine measures and breaks its texts: at a printer's
// resolution, so that a line laid out here fits the same on paper, in the
// preview and in PDF.
#include "platform/informes/cifras.h"
#include "platform/informes/documento.h"
#include "platform/informes/palabras.h"
#include "platform/informes/pintor.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace informes {

// Texts are measured at a printer's resolution, in a font without hinting, so
// that the lines broken here fit the same on paper, in the preview and in PDF.
constexpr double kDpi = 1200;
constexpr double kMmPorPx = 25.4 / kDpi;

// A font's metrics, and the advance of each whole text it measured: a list
// repeats its authors, publishers, places and classes row after row, and
// shaping a text again costs far more than finding it. A new text of a long
// list is added up from its words (AnchoPalabras), which repeat even where
// the texts do not.
class MetricasFuente {
public:
  MetricasFuente(const Fuente &f, QPaintDevice *ref)
      : fuente(f), m(fuenteQt(f), ref), cifras(AnchoCifras::de(f, ref)) {}
  double avance(const QString &s);
  // The advance of a text not kept for later: a line being tried.
  double medir(const QString &s);
  // The lines of a text already broken at a width (in pixels), or null. A
  // page header is broken once per report, however many pages repeat it,
  // and every page holds the same copy of its lines.
  const QStringList *partido(const QString &s, double max);
  void guardarPartido(const QString &s, double max, const QStringList &lineas);
  const Fuente fuente;
  const QFontMetricsF m;
  const AnchoCifras &cifras;

private:
  static constexpr qsizetype kMaxAvances = 4096;
  static constexpr int kFormadosAntesDePalabras = 256;
  QHash<QString, double> avances_, anteriores_;
  // As the advances, by text and width: the older half and the newer.
  static constexpr qsizetype kMaxPartidos = 512;
  QHash<QPair<QString, double>, QStringList> partidos_, partidosAntes_;
  int formados_ = 0;
  std::optional<AnchoPalabras> palabras_;
};

class Medidas {
public:
  Medidas();
  MetricasFuente &metricas(const Fuente &f);
  double alto(const Fuente &f) { return metricas(f).m.lineSpacing() * kMmPorPx; }

  // Lines of at most `ancho` mm: at blanks, and inside a word only when the
  // word alone is longer than the line.
  QStringList partir(const QString &texto, const Fuente &f, double ancho);

  // A CDU class in lines of at most `ancho` mm, broken only between its own
  // parts: before the sign that opens an auxiliary or a relation (- ( = : + /
  // [ and an opening quote), after a point, a closing bracket or quote, and at
  // blanks; "821.134.2-31" may give "821.134.2" and "-31", never "821.1" and
  // "34.2-31". A part longer than the line alone sets `desborda` and is cut
  // where it must, so that the caller can try a smaller size first.
  QStringList partirCdu(const QString &texto, const Fuente &f, double ancho, bool &desborda);

  // A word wider than the line in pieces, each the most letters (whole
  // graphemes, one at least) that fit from where the last ended; all but the
  // last go to `lineas` and the last, which fits, is returned. With
  // `enBarras` a piece rather ends after a slash or a hyphen in its second
  // half. A piece is found by doubling a trial until it does not fit and
  // halving between the two, so that a word of any length lays out in about
  // the time of its letters: trying each length down from the whole rest
  // took the cube of the word's length, minutes for a few thousand letters.
  static QString trocear(const QString &palabra, const QFontMetricsF &fm, double max,
                         QStringList &lineas, bool enBarras);

  // The line cut to `ancho` mm with an ellipsis that says it goes on.
  QString cortada(const QString &linea, const Fuente &f, double ancho);

private:
  QImage ref_;
  // A report uses a handful of fonts.
  std::vector<std::unique_ptr<MetricasFuente>> cache_;
};

} // namespace informes
