#pragma once
// The loans, reservations and returns as the windows of the loan desk read
// and save them. Every operation seeks what it needs inside its own
// transaction (never where a shared cursor stands), and returns a Resultado:
// done; refused with a message number and the text to show (nothing
// written); or failed with the engine's text (everything rolled back). Today
// is app.hoy().
//
// Every write takes a Visto: what its window showed when the librarian asked
// for it (the document, the member, the loan as shown). Another desk may have
// changed any of it since, so each write checks it first, inside its own
// transaction and in one place for all of them (comprobar in prestamos.cpp),
// and writes nothing when any of it has changed:
//  - a lend or a reservation needs the document in the catalogue (1110:
//    deleted or renumbered meanwhile) and the member on file (1183);
//  - a lend needs the document free (752);
//  - a return, a renewal and a reservation need the loan shown: gone is 1180
//    (60 when the document left the catalogue with it, 706 for a
//    reservation), on loan to another member is 1181, to the same member
//    from another date is 1182;
//  - a return or renewal whose borrower was on file when shown needs that
//    member still on file (1183);
//  - a lend that counts the member's loans against LibrosPrestan needs the
//    member no further past the limit than the librarian agreed to
//    (kLimiteAlcanzado, with the question to ask).
// One loan per document on every path: a second loan of one document that
// reached the file's unique index is refused with 752 as well.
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
inline constexpr int kYaDevuelto = 1180;     // the loan shown was returned elsewhere
inline constexpr int kPrestadoAOtro = 1181;  // now on loan to another member (%1)
inline constexpr int kOtroPrestamo = 1182;   // the same member's loan, from another date
inline constexpr int kSocioBorrado = 1183;   // the member was deleted
// The member reached the loan limit since the window decided to lend: the
// refusal's text is 1224 and the question to ask, its one value the loans
// the question names.
inline constexpr int kLimiteAlcanzado = 1224;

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

// What a window showed, which its write must still find (see above).
struct Visto {
  qint64 NULI = 0;
  // The member the write is for: the loan's borrower, or the member the
  // document is lent to or reserved for.
  qint64 NUSO = 0;
  // The loan shown (its borrower and its date, FEPE); nothing when the
  // document was shown free.
  std::optional<Prestamo> prestamo;
  // A return and a renewal act on a loan whose borrower may already have
  // been gone when shown; then only the loan is checked.
  bool socioEnFichero = true;
  // A lend's limit: the member's current loans the librarian agreed to lend
  // beyond (answering Yes to a question that named them), or -1 when the
  // window found the member below LibrosPrestan. A lend that finds the
  // member at the limit or past it, with more loans than these, writes
  // nothing: another desk lent to the member since. Nothing: no limit is
  // counted (a reservation, the loan to a reserver).
  std::optional<int> prestamosAceptados;
};
// The loan p as a return or renewal shows it, its borrower looked up now.
Visto vistoPrestamo(db::Conexion &c, const Prestamo &p);
// Document nuli shown free, to be lent to member nuso; `aceptados` as
// Visto::prestamosAceptados.
Visto vistoLibre(qint64 nuli, qint64 nuso, std::optional<int> aceptados = std::nullopt);
// Document nuli shown on loan as p (nothing when it was shown free), to be
// reserved for member nuso.
Visto vistoReserva(qint64 nuli, qint64 nuso, const std::optional<Prestamo> &p);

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
// when the document is on loan, with kLimiteAlcanzado and the lend-anyway
// warning's sentence as the member's refusal code stands now.
Resultado prestar(Nucleo &app, const Visto &v, const QDate &vence, const QString &curso,
                  const db::Observador &obs = {});
// The lend window's reservation: FEDE is the date of the box, not checked.
// Refused with 706 when the document is not on loan: it waits for nobody.
Resultado reservar(Nucleo &app, const Visto &v, const QDate &fecha, const QString &curso,
                   const db::Observador &obs = {});

// A return: the history row (the loan's FEPE, FEDE today, CURS only in a
// school), the loan row deleted, and in sanction mode a late return moves the
// member's SANC to the later of its date and the date earned (never
// earlier). A member no longer on file gets no sanction. Whether reservations
// wait for the document is for tieneReservas after it.
Resultado devolver(Nucleo &app, const Visto &v, const db::Observador &obs = {});

// The return window's renewal: only FEDE becomes `vence`; refused with 530
// for a date before today.
Resultado renovar(Nucleo &app, const Visto &v, const QDate &vence, const db::Observador &obs = {});
// The quick desk's renewal: FEDE today + DiasPrestamo, FEPE today, no sanction.
Resultado renovarRapido(Nucleo &app, const Visto &v, const db::Observador &obs = {});

// The loan to a reserver, after a return: FEPE today, FEDE today +
// DiasPrestamo, CURS the reservation's key `curso`, and one reservation of
// that member for the document deleted (the first in index order), all in
// one transaction. Refused with 1111 (nothing written) when that reservation
// is gone.
Resultado prestarReservado(Nucleo &app, const Visto &v, const QString &curso,
                           const db::Observador &obs = {});
// Deletes one reservation of the member for the document (the first in index
// order); refused with 753 when there is none.
Resultado borrarReserva(Nucleo &app, qint64 nuli, qint64 nuso, const db::Observador &obs = {});

// The quick desk's loan: FEPE today, FEDE today + DiasPrestamo, CURS empty.
// Refused with 73 when the document may not be lent, with kLimiteAlcanzado
// and the quick desk's question as its refusal code stands now.
Resultado prestarRapido(Nucleo &app, const Visto &v, const db::Observador &obs = {});

// The due-date repair: a loan whose FEDE is empty gets FEPE + DiasPrestamo
// (a loan without FEPE either stays as it is). Done when nothing needed it.
Resultado repararVencimiento(Nucleo &app, qint64 nuli);

} // namespace circulacion
