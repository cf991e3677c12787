#pragma once
// What a failed write of a file says, in the interface language: the file
// named, what happened in words a librarian can act on, and that the old file
// is as it was. The system's own text only where no message fits.
#include <QString>
#include <exception>

class Nucleo;

namespace textos_error {

// `codigo` is the system's errno (0: the file written did not read back the
// same); `causa` its text.
QString escritura(const Nucleo &app, const QString &ruta, const QString &causa, int codigo);

// An engine failure in words a librarian can act on (a file in use, a full
// disk, a read-only folder, a disk error, damage, not a database of ours),
// preceded by the file when opening it failed; the engine's own code and
// text for any other failure.
QString motor(const Nucleo &app, const std::exception &e);

} // namespace textos_error
