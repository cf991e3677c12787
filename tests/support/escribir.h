#pragma once
// Typing into a widget, accented letters included (QTest::keyClicks only
// knows ASCII).
#include <QTest>
#include <QWidget>

namespace prueba {

inline void teclear(QWidget *w, const QString &s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c.unicode() < 128) {
      QTest::keyClick(w, char(c.unicode()));
      continue;
    }
    // A character beyond the first plane (an emoji) is one key with both
    // halves of its pair, as a keyboard sends it.
    const qsizetype n = c.isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, s.mid(i, n), Qt::NoModifier);
    i += n - 1;
  }
}

} // namespace prueba
