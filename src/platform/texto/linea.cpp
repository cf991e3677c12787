/*
 * Cleans text for one-line boxes, compares names, and counts or cuts text by whole characters.
 * unaLinea walks the UTF-16 units and joins a surrogate pair into one code point before testing
 * it, so an invisible character outside the BMP is dropped whole. paraComparar builds on unaLinea.
 * letras and primeras rely on Qt's grapheme boundaries.
 */
#include "platform/texto/linea.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace texto {

namespace {

bool invisible(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
         c == 0x17B5 || c == 0x180E || c == 0x200B || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
         c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF9 && c <= 0xFFFB) ||
         (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A);
}

bool saltoDeLinea(char32_t c) {
  return c == '\n' || c == '\r' || c == '\t' || c == 0x0B || c == 0x0C || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

} // namespace

QString unaLinea(const QString &s) {
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar u = s.at(i);
    char32_t c = u.unicode();
    // A valid pair is tested as one code point and kept or dropped as a pair; the extra ++i skips
    // its low half.
    if (u.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(u, s.at(i + 1));
      if (!invisible(c)) {
        r += u;
        r += s.at(i + 1);
      }
      ++i;
      continue;
    }
    if (u.isSurrogate())
      continue; // half a character: what is left of a cut
    if (saltoDeLinea(c)) {
      // CR LF is one line break, one blank.
      if (c == '\r' && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
        ++i;
      r += QLatin1Char(' ');
      continue;
    }
    // Other_Control catches the C0 and C1 controls that were not already turned into a blank
    // above.
    if (QChar::category(c) == QChar::Other_Control || invisible(c))
      continue;
    r += u;
  }
  return r;
}

qsizetype letras(const QString &s) {
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
  qsizetype n = 0;
  // Each boundary after the start closes one grapheme, and toNextBoundary gives -1 at the end, so
  // an empty text counts 0.
  while (f.toNextBoundary() > 0)
    ++n;
  return n;
}

QString primeras(const QString &s, qsizetype n) {
  if (n <= 0)
    return {};
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
  qsizetype fin = 0;
  for (qsizetype k = 0; k < n; ++k) {
    const qsizetype p = f.toNextBoundary();
    // The text holds fewer than n graphemes, so all of it is returned.
    if (p < 0)
      return s;
    fin = p;
  }
  return s.left(fin);
}

QString paraComparar(const QString &s) {
  QString r = unaLinea(s);
  // unaLinea keeps these two joiners and simplified does not treat them as blanks, so they are
  // removed here.
  r.remove(QChar(0x200C));
  r.remove(QChar(0x200D));
  return r.simplified().toCaseFolded();
}

QString variasLineas(const QString &guardado, const QString &mostrado, const QString &actual) {
  // Comparing with the box's read-back rather than with guardado means that line ends the box
  // itself altered do not count as an edit.
  if (actual == mostrado)
    return guardado;
  static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
  QString t = actual;
  return t.replace(finDeLinea, QStringLiteral("\r\n"));
}

} // namespace texto
