#pragma once
// The loans, reservations and returns as the windows of the loan desk read
// and save them. Every operation takes the document and member numbers,
// seeks what it needs inside its own transaction (never where a shared cursor
// stands), and returns a Resultado: done; refused with a message
// number and the text to show (nothing written); or failed with the engine's
// text (everything rolled back). Today is app.hoy().
//
// One loan per document on every path: each lending checks inside its
// transaction that the document has no loan, and refuses with 752 otherwise;
// a reservation checks that it has one, and refuses with 706 otherwise.
// Every lending and reservation also checks there that the document is in the
// catalogue, and refuses with 1110 otherwise (deleted or renumbered at
// another desk since its window opened).
//
// The optional observer is called with a step's name after each statement
// that writes; tests use it to stop the process there.
#include "app/resultado.h"
#include "platform/db/mantenimiento.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Nucleo;
namespace db {
class Conexion;
}

namespace circulacion {

using ::Resultado;

inline constexpr int kYaPrestado = 752;      // that document is already on loan
inline constexpr int kYaNoExiste = 753;      // no longer on file
inline constexpr int kNoPrestado = 706;      // a reservation of a document not on loan
inline constexpr int kNoEnCatalogo = 1110;   // the document was deleted or renumbered
inline constexpr int kReservaQuitada = 1111; // the reservation was lent or deleted elsewhere

// One current loan (ALUMNOS row). Dates are invalid when empty.
struct Prestamo {
  qint64 NULI = 0, NUSO = 0;
  QDate FEPE, FEDE;
  QString CURS;
};
// The loan of document nuli, or nothing when it is free.
std::optional<Prestamo> prestamoDe(db::Conexion &c, qint64 nuli);
// Some document is on loan.
bool hayPrestamos(db::Conexion &c);
// The member's current loans, in index order.
std::vector<Prestamo> prestamosDeSocio(db::Conexion &c, qint64 nuso);

// The document as the document block and the quick desk show it.
struct Documento {
  qint64 NULI = 0;
  QString TITU, TIT1, TORI, AUTO, AUT1, AUT2;
  QVariant NOTA, DESI;
};
// Nothing when the document is not in the catalogue.
std::optional<Documento> documento(db::Conexion &c, qint64 nuli);
// AUTO, AUT1 and AUT2 in this order, each that is not empty followed by ". ".
QString autores(const Documento &d);

// One reservation, with the reserver's surname and name as the list of a
// returned document shows them (message 753 in place of the surname when the
// member is no longer on file).
struct Reserva {
  qint64 NUSO = 0;
  QString CURS;
  QDate FEDE;
  QString APEL, NOMB;
};
// The reservations of document nuli in index order.
std::vector<Reserva> reservasDe(Nucleo &app, qint64 nuli);
bool tieneReservas(db::Conexion &c, qint64 nuli);

// Today + DiasPrestamo days: the due date every loan proposes.
QDate vencimientoPropuesto(const Nucleo &app);

// Message 530 with today ("La fecha debe ser posterior al 10/4/2024").
QString textoFechaPosterior(const Nucleo &app);

// The lend window's loan: FEPE today, FEDE `vence`, CURS `curso`. Refused
// with 530 for a due date before today (today itself is accepted), with 752
// when the document is on loan.
Resultado prestar(Nucleo &app, qint64 nuli, qint64 nuso, const QDate &vence, const QString &curso,
                  const db::Observador &obs = {});
// The lend window's reservation: FEDE is the date of the box, not checked.
// Refused with 706 when the document is not on loan: it waits for nobody.
Resultado reservar(Nucleo &app, qint64 nuli, qint64 nuso, const QDate &fecha, const QString &curso,
                   const db::Observador &obs = {});

// A return: the history row (the loan's FEPE, FEDE today, CURS only in a
// school), the loan row deleted, and in sanction mode a late return moves the
// member's SANC to the later of its date and the date earned (never
// earlier). A member no longer on file gets no sanction. Refused with 60 when
// the document is not on loan (any more). Whether reservations wait for the
// document is for tieneReservas after it.
Resultado devolver(Nucleo &app, qint64 nuli, const db::Observador &obs = {});

// The return window's renewal: only FEDE becomes `vence`; refused with 530
// for a date before today, with 60 when the document is not on loan.
Resultado renovar(Nucleo &app, qint64 nuli, const QDate &vence, const db::Observador &obs = {});
// The quick desk's renewal: FEDE today + DiasPrestamo, FEPE today, no sanction.
Resultado renovarRapido(Nucleo &app, qint64 nuli, const db::Observador &obs = {});

// The loan to a reserver, after a return: FEPE today, FEDE today +
// DiasPrestamo, CURS the reservation's key `curso`, and one reservation of
// that member for the document deleted (the first in index order), all in
// one transaction. Refused with 752 when the document is on loan, with 1111
// (nothing written) when that reservation is gone.
Resultado prestarReservado(Nucleo &app, qint64 nuli, qint64 nuso, const QString &curso,
                           const db::Observador &obs = {});
// Deletes one reservation of the member for the document (the first in index
// order); refused with 753 when there is none.
Resultado borrarReserva(Nucleo &app, qint64 nuli, qint64 nuso, const db::Observador &obs = {});

// The quick desk's loan: FEPE today, FEDE today + DiasPrestamo, CURS empty.
// Refused with 752 when on loan, 60 when not in the catalogue, 73 when the
// document may not be lent.
Resultado prestarRapido(Nucleo &app, qint64 nuli, qint64 nuso, const db::Observador &obs = {});

// The due-date repair: a loan whose FEDE is empty gets FEPE + DiasPrestamo
// (a loan without FEPE either stays as it is). Done when nothing needed it.
Resultado repararVencimiento(Nucleo &app, qint64 nuli);

} // namespace circulacion
