#pragma once
// The quick desk's two steps, as plain code: what a typed registration number
// leads to, and what a typed member number leads to. The saves that follow
// are prestamos.h's devolver, renovarRapido and prestarRapido.
#include "circulation/prestamos.h"

#include <QLocale>
#include <QString>

class Nucleo;

namespace circulacion {

// The number a box holds: the number its text begins with (numeroInicial);
// 0 for a text that does not begin with one, and for a number that no
// document or member can have (fractional, negative or too large).
qint64 numeroCaja(const QString &texto);

struct PasoLibro {
  enum class Que {
    Nada,     // number 0: only the focus goes back to the box
    Prestado, // on loan: `documento` and `prestamo` filled; return or renew it
    Libre,    // free and lendable: `documento` filled; ask for the member
    Rehusado, // message `mensaje` (60 not in the catalogue, 73 not lendable)
  };
  Que que = Que::Nada;
  qint64 nuli = 0;
  int mensaje = 0;
  QString texto;     // the refusal's text
  QString documento; // Label2: on loan TITU, a line break, AUTO; free TITU, a blank, AUTO
  QString prestamo;  // Label4: borrower, a line break, message 66, ": ", the due date, and
                     // the late-return line on a third line when late
  qint64 nuso = 0;   // the borrower, when on loan
  Visto visto;       // on loan: what a return or renewal of it must still find
};
// A missing title or borrower of a loan shows as message 753.
PasoLibro pasoLibro(Nucleo &app, const QString &texto, const QLocale &l = QLocale());

struct PasoSocio {
  enum class Que {
    Nada,      // number 0: the focus goes back to the member box
    NoExiste,  // message 346 (`texto`): the member box is emptied
    Prestar,   // code 0: lend at once (prestarRapido)
    Preguntar, // code above 0: ask `texto` (Yes/No), lend on Yes
  };
  Que que = Que::Nada;
  qint64 nuso = 0;
  int codigo = 0;
  QString texto;
  // What the lend that follows takes as Visto::prestamosAceptados.
  int aceptados = -1;
};
// The member step with the quick desk's refusal code (codigoRapido).
PasoSocio pasoSocio(Nucleo &app, const QString &texto);

} // namespace circulacion
