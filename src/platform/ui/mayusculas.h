#pragma once
// The validator of the access-key boxes: lower-case letters a to z become
// capitals as they are typed or pasted; any other character, an accented one
// included, stays as typed. The key prompt and the boxes that set the key
// share it, so the key kept is the key the prompt will be given.
#include "platform/texto/mayusculas.h"

#include <QValidator>

namespace ui {

class Mayusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString &s, int &) const override {
    s = texto::mayusculasAZ(s);
    return Acceptable;
  }
};

} // namespace ui
