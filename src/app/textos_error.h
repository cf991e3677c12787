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

// The one way a db::Error becomes what the user reads, in the interface
// language: a failure in words a librarian can act on (a file in use, a full
// disk, a read-only folder, a disk error, damage, not a database of ours, a
// change the engine undid), preceded by the file when opening it failed; a
// compaction's or repair's own reason; a cursor's row that is gone, naming
// its table; the engine's own code and text only for a failure none of these
// fit (a constraint). The error boundary and every window or rule that says
// a failure itself go through it: a db::Error's own text is private to it
// and to delMotor, and the what() of any other exception is not shown
// (tests/estructura checks it). Of what is not a db::Error, a file not
// written is said as escritura says it, a lack of memory as such, and
// anything else as a fault of the program: never by its what().
QString motor(const Nucleo &app, const std::exception &e);

// The engine's code and its own text ("5 database is locked"); the text of
// anything else. What motor says when no message fits, and what the start
// says before any message table is read.
QString delMotor(const std::exception &e);

} // namespace textos_error
