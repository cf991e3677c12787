#pragma once
// The capitals of the access key: lower-case letters a to z become capitals;
// every other character, an accented letter included, stays as it is.
#include <QString>

namespace texto {

inline QString mayusculasAZ(QString s) {
  for (QChar &c : s)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 32);
  return s;
}

} // namespace texto
