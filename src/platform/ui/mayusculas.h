#pragma once
// The validator of the access-key boxes: lower-case letters a to z become
// capitals as they are typed; any other character, an accented one included,
// stays as typed. The key prompt and the boxes that set the key share it, so
// the key kept is the key the prompt will be given.
#include <QValidator>

namespace ui {

class Mayusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString &s, int &) const override {
    for (QChar &c : s)
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        c = QChar(c.unicode() - 32);
    return Acceptable;
  }
};

} // namespace ui
