#pragma once
// What the member finder reads and prints: the members whose surnames begin
// with a typed text, a member's loan history for "HisSocio.rpt", and the text
// a search by number puts back into the box. No widgets.
#include "app/resultado.h"

#include <QString>
#include <vector>

class Nucleo;
namespace db {
class Conexion;
}

namespace socios {

// One row of the finder's list: number, surnames, name.
struct FilaSocio {
  qint64 NUSO = 0;
  QString APEL, NOMB;
};

// Every member whose surnames begin with `texto` in any mix of case and
// accents, in the order of SociAlfa (surnames by the collation, then name,
// then number). Read through the folded index of the surnames.
std::vector<FilaSocio> porApellidos(db::Conexion &c, const QString &texto);
// Whether any member's surnames sort at or after `texto` by the collation:
// when none does, the finder says that the member does not exist.
bool hayApellidoDesde(db::Conexion &c, const QString &texto);

// The number a search by number looks for: the leading digits of the text;
// 0 when the text holds no number a member could have.
qint64 numeroBuscado(const QString &texto);

// What a search by number puts into the box for CartaSocio and PrestamosSocio: the
// surnames and the name that are not empty, joined by a blank.
QString textoSocio(const QString &apel, const QString &nomb);

// Empties ESTPREST and fills it with the member's loans, one row each: a
// current loan with its due date, a returned one with its return date, in
// SOLI. One transaction: on a db::Error nothing changed and the error reaches
// the caller. Returns the number of rows written.
int llenarHistorial(db::Conexion &c, qint64 nuso);

// The history just filled, "HisSocio.rpt", in the preview, sorted by entry
// `orden` of the finder's order list (0..15 the fields of
// LlenarCamposBusqueda, 16 the date); another index leaves the template's
// own order.
Resultado ImprimirHistorialSocio(Nucleo &app, int orden);
// The sort fields of entry `orden` ("+{LIBROS.AUTO}", ...); empty for an
// unknown entry.
QStringList ordenHistorial(int orden);

} // namespace socios
