#pragma once
// The loan of the document the record card shows: whether there is one, who
// has it and until when, and the texts of the who-has-it box.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class Aplicacion;

namespace busqueda {

struct Prestamo {
  bool hay = false;
  QDate fepe, fede;
  QString curso;             // ALUMNOS.CURS
  qint64 socio = 0;          // the loan's member number
  bool socioHallado = false; // a SOCIOS row with that number
  QString nombre, apellidos;
};

// Seeks the loan of document `nuli`, leaving the ALUMNOS cursor on it and the
// SOCIOS cursor on the borrower. A loan without a due date gets the loan date
// plus DiasPrestamo, saved in one transaction.
Prestamo leerPrestamo(Aplicacion &app, const QVariant &nuli);

} // namespace busqueda
