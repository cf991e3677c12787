#pragma once
// The loan of the document the record card shows: whether there is one, who
// has it and until when, and the texts of the who-has-it box.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class Nucleo;

namespace busqueda {

struct Prestamo {
  bool hay = false;
  QDate fepe, fede;
  QString curso;             // ALUMNOS.CURS
  qint64 socio = 0;          // the loan's member number
  bool socioHallado = false; // a SOCIOS row with that number
  QString nombre, apellidos;
  QString error; // the engine's text when the due-date repair failed
};

// The loan of document `nuli` and its borrower, read by number (no shared
// cursor moves). A loan without a due date first gets the loan date plus
// DiasPrestamo, saved in one transaction; when that fails the loan is read
// as it is and `error` holds the engine's text.
Prestamo leerPrestamo(Nucleo &app, const QVariant &nuli);
// The same read, without the mending: it writes nothing, so it may run in a
// read snapshot. `aReparar` tells a loan without a due date, which
// leerPrestamo mends.
Prestamo leerPrestamoSinReparar(Nucleo &app, const QVariant &nuli, bool &aReparar);

} // namespace busqueda
