#pragma once
// Members as the loan desk reads them (by number, never through the shared
// cursor), their photo files, the loan refusal code of the member finder and
// the deletion of a member. No widgets.
#include "app/resultado.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Nucleo;
struct Estado;
namespace db {
class Conexion;
}

namespace socios {

struct Socio {
  qint64 NUSO = 0;
  QString NOMB, APEL, DIRE, CODI, TELE, OBSE;
  // Null in the table (the editor always writes text; other data may not).
  bool nombNulo = false, apelNulo = false, direNula = false, codiNulo = false;
  QDate BAJA, SANC; // invalid when empty
};

// The member with number nuso, or nothing when it is not on file.
std::optional<Socio> leer(db::Conexion &c, qint64 nuso);

// The lend window's address block: DIRE and CODI (each left out when Null),
// TELE and OBSE, one a line; an empty text still gives its empty line.
QString direccion(const Socio &s);

// How many current loans (ALUMNOS rows) the member has; reservations do not count.
int prestamosActuales(db::Conexion &c, qint64 nuso);

// The finder's loan refusal code: 1 when 1 + the current loans exceeds
// LibrosPrestan, + 2 when BAJA is today or earlier, + 10 when SANC is after
// today (empty dates add nothing). `prestamos` is 1 + the current loans.
struct Aviso {
  int codigo = 0;
  int prestamos = 0;
};
// Nothing when the member is not on file.
std::optional<Aviso> avisoPrestamo(Nucleo &app, qint64 nuso);
// Writes the code into AvisoPrestamo, and PrestamosSocio only when the code
// is above 0 (a code of 0 leaves the earlier count as it was).
void anotarAviso(Estado &e, const Aviso &a);

// Photo files in the folder "Socios" of the program folder (full paths, or
// empty text when the member has none). The lend window shows the GIF when
// both exist, the member editor the JPG. Numbers of more than eight digits
// have no photo and no file is looked for.
QString fotoPrestamo(const Nucleo &app, qint64 nuso);
QString fotoEditor(const Nucleo &app, qint64 nuso);
// Removes both photo files of the member; returns the paths that could not
// be removed.
QStringList borrarFotos(const Nucleo &app, qint64 nuso);

// Deletes the member's row in one transaction and then its photo files. Its
// loans, reservations and history stay as they are. Refused with message 753
// when the member is no longer on file; a photo that cannot be removed does
// not undo the deletion.
Resultado borrar(Nucleo &app, qint64 nuso);

} // namespace socios
