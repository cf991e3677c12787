#include "platform/informes/medidas.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace informes {

double MetricasFuente::avance(const QString &s) {
  if (s.isEmpty())
    return 0;
  if (const std::optional<double> a = cifras.ancho(s))
    return *a;
  if (auto i = avances_.constFind(s); i != avances_.constEnd())
    return i.value();
  // Most texts of a long list are new: the cache is not let grow with the
  // list. When full it becomes the older half and a new one starts; what is
  // found in the older half comes back, so the texts that repeat row after
  // row stay while the new ones go.
  if (avances_.size() >= kMaxAvances)
    anteriores_ = std::exchange(avances_, {});
  const auto i = anteriores_.constFind(s);
  const double a = i != anteriores_.constEnd() ? i.value() : medir(s);
  avances_.insert(s, a);
  return a;
}

double MetricasFuente::medir(const QString &s) {
  // The font is checked for adding up words only once a list has shaped
  // enough texts for the check (a few hundred signs shaped) to pay.
  if (!palabras_ && ++formados_ > kFormadosAntesDePalabras)
    palabras_.emplace(m, &cifras);
  if (palabras_)
    if (const std::optional<double> a = palabras_->ancho(s))
      return *a;
  return m.horizontalAdvance(s);
}

const QStringList *MetricasFuente::partido(const QString &s, double max) {
  const QPair<QString, double> clave{s, max};
  if (const auto i = partidos_.constFind(clave); i != partidos_.constEnd())
    return &i.value();
  const auto i = partidosAntes_.constFind(clave);
  if (i == partidosAntes_.constEnd())
    return nullptr;
  const QStringList lineas = i.value(); // the halves may change places
  guardarPartido(s, max, lineas);
  return &partidos_.find(clave).value();
}

void MetricasFuente::guardarPartido(const QString &s, double max, const QStringList &lineas) {
  if (partidos_.size() >= kMaxPartidos)
    partidosAntes_ = std::exchange(partidos_, {});
  partidos_.insert({s, max}, lineas);
}

Medidas::Medidas() : ref_(8, 8, QImage::Format_Mono) {
  ref_.setDotsPerMeterX(qRound(kDpi / 0.0254));
  ref_.setDotsPerMeterY(qRound(kDpi / 0.0254));
}

MetricasFuente &Medidas::metricas(const Fuente &f) {
  for (const auto &m : cache_)
    if (m->fuente == f)
      return *m;
  cache_.push_back(std::make_unique<MetricasFuente>(f, &ref_));
  return *cache_.back();
}

QStringList Medidas::partir(const QString &texto, const Fuente &f, double ancho) {
  MetricasFuente &mf = metricas(f);
  const QFontMetricsF &fm = mf.m;
  const double max = ancho / kMmPorPx;
  QStringList lineas;
  if (!texto.contains(QLatin1Char('\r')) && !texto.contains(QLatin1Char('\n')) &&
      mf.avance(texto) <= max)
    return {texto};
  if (const QStringList *ya = mf.partido(texto, max))
    return *ya;
  QString t = texto;
  t.remove('\r');
  for (const QString &parrafo : t.split('\n')) {
    if (mf.avance(parrafo) <= max) {
      lineas << parrafo;
      continue;
    }
    QString linea;
    for (const QString &palabra : parrafo.split(' ')) {
      const QString prueba = linea.isEmpty() ? palabra : linea + ' ' + palabra;
      if (mf.medir(prueba) <= max) {
        linea = prueba;
        continue;
      }
      if (!linea.isEmpty())
        lineas << linea;
      // Rather after a slash or a hyphen ("Autor/Director/...") than
      // inside a name.
      linea = trocear(palabra, fm, max, lineas, true);
    }
    lineas << linea;
  }
  mf.guardarPartido(texto, max, lineas);
  return lineas;
}

QStringList Medidas::partirCdu(const QString &texto, const Fuente &f, double ancho,
                               bool &desborda) {
  MetricasFuente &mf = metricas(f);
  const double max = ancho / kMmPorPx;
  const QString t = texto.simplified();
  if (mf.avance(t) <= max)
    return {t};
  QStringList partes;
  QString parte;
  bool entreComillas = false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    bool antes = false; // a part may end before c
    if (c == ' ' || QStringLiteral("-(=:+/[").contains(c))
      antes = true;
    else if (c == '"' && !entreComillas)
      antes = true;
    else if (i > 0) {
      const QChar a = t[i - 1];
      antes = a == '.' || a == ')' || a == ']' || a == ' ' || (a == '"' && !entreComillas);
    }
    if (antes && !parte.isEmpty()) {
      partes << parte;
      parte.clear();
    }
    if (c == '"')
      entreComillas = !entreComillas;
    parte += c;
  }
  if (!parte.isEmpty())
    partes << parte;

  QStringList lineas;
  QString linea;
  for (const QString &pz : partes) {
    const QString prueba = (linea + pz).trimmed();
    if (linea.trimmed().isEmpty() || mf.m.horizontalAdvance(prueba) <= max) {
      linea = linea.trimmed().isEmpty() ? pz.trimmed() : linea + pz;
    } else {
      lineas << linea.trimmed();
      linea = pz.trimmed();
    }
    const qsizetype antes = lineas.size();
    linea = trocear(linea, mf.m, max, lineas, false);
    desborda = desborda || lineas.size() > antes;
  }
  if (!linea.trimmed().isEmpty())
    lineas << linea.trimmed();
  return lineas;
}

QString Medidas::trocear(const QString &palabra, const QFontMetricsF &fm, double max,
                         QStringList &lineas, bool enBarras) {
  if (fm.horizontalAdvance(palabra) <= max)
    return palabra;
  std::vector<qsizetype> b{0}; // where each grapheme begins, and the end
  QTextBoundaryFinder bf(QTextBoundaryFinder::Grapheme, palabra);
  for (qsizetype p = bf.toNextBoundary(); p > 0; p = bf.toNextBoundary())
    b.push_back(p);
  const size_t fin = b.size() - 1;
  for (size_t i = 0;;) {
    const auto cabe = [&](size_t j) {
      return fm.horizontalAdvance(palabra.mid(b[i], b[j] - b[i])) <= max;
    };
    if (fin - i <= 1)
      return palabra.mid(b[i]);
    size_t lo = i + 1; // fits, or is the one grapheme a piece holds at least
    if (cabe(lo)) {
      size_t hi = lo; // does not fit
      for (size_t paso = 2;; paso *= 2) {
        hi = std::min(i + paso, fin);
        if (!cabe(hi))
          break;
        if (hi == fin)
          return palabra.mid(b[i]);
        lo = hi;
      }
      while (hi - lo > 1) {
        const size_t m = lo + (hi - lo) / 2;
        (cabe(m) ? lo : hi) = m;
      }
    }
    if (enBarras) {
      const qsizetype n = b[lo] - b[i];
      for (size_t k = lo; k > i && b[k] - b[i] > n / 2; --k)
        if (const QChar c = palabra[b[k] - 1]; c == '/' || c == '-') {
          lo = k;
          break;
        }
    }
    lineas << palabra.mid(b[i], b[lo] - b[i]);
    i = lo;
  }
}

QString Medidas::cortada(const QString &linea, const Fuente &f, double ancho) {
  const QFontMetricsF &fm = metricas(f).m;
  const double max = ancho / kMmPorPx;
  const QString puntos = QStringLiteral("\u2026");
  QString t = linea;
  while (!t.isEmpty() && fm.horizontalAdvance(t + puntos) > max)
    t.chop(1);
  return t.trimmed() + puntos;
}

} // namespace informes
