#pragma once
// A database file that could not be opened, named: what is said about it
// (in use, not a database of ours) begins with the file.
#include "platform/db/error.h"

namespace db {

class ErrorApertura : public Error {
public:
  ErrorApertura(int codigo, const QString &texto, const QString &archivo)
      : Error(codigo, texto), archivo_(archivo) {}
  QString archivo() const { return archivo_; }

private:
  QString archivo_;
};

// `archivo` held by another program past the wait for it (code `codigo`, a
// busy or locked one): said as a file in use, never as a wrong key.
inline ErrorApertura enUso(int codigo, const QString &archivo) {
  return ErrorApertura(
      codigo, QStringLiteral("No se puede abrir %1: lo está usando otro programa").arg(archivo),
      archivo);
}

} // namespace db
