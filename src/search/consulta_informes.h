#pragma once
// What the consultation prints: a document's loan history and the list of
// the last search's hits. Plain functions; the window passes what it shows.
#include "app/resultado.h"
#include "search/consulta_busqueda.h"

#include <QString>

class Nucleo;

namespace consulta {

// Empties ESTPREST and fills it with the document's loans, one row each:
// a current loan with its due date, a finished one with its return date, in
// SOLI. One transaction: on a db::Error nothing changed and the error reaches
// the caller. False when the document was never lent (ESTPREST then empty).
bool llenarHistoria(db::Conexion &c, qint64 documento);

// The history just filled, "HisLibro.rpt", in the preview. `orden` is the
// sort list's index: 0 member's surname and name, 1 member number, 2 date;
// another index leaves the template's own order.
Resultado ImprimirHistoria(Nucleo &app, int orden);

// The heading of the hit list: the tab's caption, ": " and the value searched;
// the caption alone for the adapted works, which have no value.
QString cabeceraListado(Pestana p, const QString &rotulo, const QString &valor);

// The hits of the last search, "ltitulo.rpt", in the preview: by author then
// title from the authors' tab, by title then author from the others. From the
// subject and CDU tabs only the hits whose class begins with `clase`.
Resultado ImprimirListado(Nucleo &app, Pestana p, const QString &cabecera, const QString &clase);

} // namespace consulta
