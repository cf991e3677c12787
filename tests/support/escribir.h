#pragma once
// Typing into a widget, accented letters included (QTest::keyClicks only
// knows ASCII).
#include <QTest>
#include <QWidget>

namespace prueba {

inline void teclear(QWidget *w, const QString &s) {
  for (QChar c : s) {
    if (c.unicode() < 128)
      QTest::keyClick(w, char(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

} // namespace prueba
