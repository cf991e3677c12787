#pragma once
// The member editor's rules, without widgets: what a member's boxes show, the
// number a new member is offered, the save of one member in one transaction,
// browsing by number and the deletion of a member who owes nothing.
#include "app/resultado.h"

#include <QString>
#include <functional>
#include <optional>

class Nucleo;
namespace db {
class Conexion;
}

namespace socios {

// The editor's boxes as texts, dates as "d/m/yyyy".
struct Ficha {
  QString NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, EMAIL;
  QString ALTA, BAJA, NCTO;
  bool varon = false;  // ChHombre
  bool correo = false; // ChEmail (USARE)
  // The row read (its rowid; 0 for a new member): a member deleted at another
  // desk and a new one given the number are two rows.
  qint64 fila = 0;
  bool operator==(const Ficha &) const = default;
};

// The member's row as the editor shows it: Null texts empty, Null dates today,
// "Varón" ticked only for exactly "S". Nothing when the member is not on file.
std::optional<Ficha> leerFicha(Nucleo &app, qint64 nuso);

// The highest member number, 0 for an empty table.
qint64 mayorNumero(db::Conexion &c);
// Whether the loan history (ARCHPRES) holds member number `nuso`: a deleted
// member's loans stay under it, so no new member may take it.
bool socioConHistoria(db::Conexion &c, qint64 nuso);
// The number a new member is offered: past every member on file and every
// number the loan history holds.
qint64 numeroNuevo(db::Conexion &c);
// The number after `nuso` for the next new member, or numeroNuevo when the
// loan history holds it.
qint64 numeroSiguiente(db::Conexion &c, qint64 nuso);
// The lowest member number; nothing for an empty table.
std::optional<qint64> menorNumero(db::Conexion &c);
// Empties the report work table ESTPREST, as the member editor does when it
// closes (every report that fills it empties it first as well).
void vaciarTablaInformes(db::Conexion &c);

// The end date a new member is offered: the date PeriodoSocio holds, or today
// + its leading whole number of days (leerPeriodoSocio, the reading the
// settings window checks); `actual` when it is neither.
QString bajaPropuesta(const Nucleo &app, const QString &actual);

// A new member's boxes: numeroNuevo and empty texts for an empty table, else
// numeroNuevo and a copy of the highest-numbered member; today as joined and birth
// date, the proposed end date.
Ficha fichaNueva(Nucleo &app);

// A member number as typed: a positive whole number, or nothing.
std::optional<qint64> numeroSocio(const QString &texto);

enum class Modo { Intro, Modif };

// What a save leaves for the window besides its result: the box to put the
// focus on after a refusal (0 to 10), the number offered instead of one in
// use, and the number written.
struct Guardado {
  Resultado resultado;
  // The member held what another desk saved since the editor read it: the
  // editor shows the member again as it now is.
  bool mezclado = false;
  int caja = -1;
  QString propuesto;
  qint64 escrito = 0;
};

// Saves the boxes: Alta adds the member under the typed number, Cambio
// rewrites member `nuso`. Refusals, in this order, write nothing: a box that
// holds no date (155: end, joined, birth), no name nor surnames in Alta
// (358), a number that is not a positive whole number (770), a number in use
// (359 and 329, with numeroNuevo offered), a number the loan history holds
// (1160, numeroNuevo offered), a member no longer on file (753); those that
// rest on other rows are decided inside the save's transaction. Texts are cut
// to their fields' sizes.
//
// With `cargada` (Cambio: the member as the editor read it) only the fields
// whose boxes changed since are written, so what another desk saved
// meanwhile in the others stays; a field changed at both desks to different
// values is written only when `confirmar` says yes to 1203, asked before the
// write begins (No: refused with 0, nothing written).
using Confirmar = std::function<bool(const QString &pregunta)>;
Guardado guardar(Nucleo &app, Modo modo, const Ficha &f, qint64 nuso = 0,
                 const Ficha *cargada = nullptr, const Confirmar &confirmar = {});

// The member before or after `nuso` in number order, nothing past either end.
std::optional<qint64> vecino(db::Conexion &c, qint64 nuso, bool siguiente);

// Deletes a member who has no current loans nor reservations (771 with the
// count, otherwise); the loan history keeps the number; the photos go after
// the row.
Resultado borrarSinPendientes(Nucleo &app, qint64 nuso);
// The editor's deletion: only the member as the editor loaded it (`cargada`,
// as leerFicha read it) is deleted. Refused with 1205 when no member has the
// number any more or another one has it, 1201 when another desk changed the member since (the
// editor shows it again before anyone deletes it); else borrarSinPendientes.
Resultado borrarCargado(Nucleo &app, const Ficha &cargada);

} // namespace socios
