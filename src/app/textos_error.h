#pragma once
// What a failed write of a file says, in the interface language: the file
// named, what happened in words a librarian can act on, and that the old file
// is as it was. The system's own text only where no message fits.
#include <QString>

class Aplicacion;

namespace textos_error {

// `codigo` is the system's errno (0: the file written did not read back the
// same); `causa` its text.
QString escritura(const Aplicacion &app, const QString &ruta, const QString &causa, int codigo);

} // namespace textos_error
