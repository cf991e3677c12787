// What a repair looks for once the files read whole: rows the program's own
// writes could leave pointing at nothing; and the steps after every repair.
#include "data/datos.h"
#include "platform/db/conexion.h"

namespace datos {

namespace {

// Whether the repair gave `tabla` back with every row it had.
bool entera(const db::Reparacion &r, const QString &tabla) {
  if (r.tablasPerdidas.contains(tabla, Qt::CaseInsensitive))
    return false;
  for (auto it = r.perdidasPorTabla.cbegin(); it != r.perdidasPorTabla.cend(); ++it)
    if (it.key().compare(tabla, Qt::CaseInsensitive) == 0)
      return false;
  return true;
}

} // namespace

void revisarTrasReparar(db::Conexion &c, db::Reparacion &r) {
  // Against a catalogue the repair could not give back whole, a missing
  // document is no sign of a link of none: the document is in the damaged
  // copy kept, and its links wait in the file for whoever brings it back.
  if (!entera(r, QStringLiteral("LIBROS")))
    return;
  db::Transaccion t(c);
  // A reference link of no document: the next document given its number
  // would carry a reference nobody gave it.
  const int enlaces =
      c.Execute(QStringLiteral("DELETE FROM CL_REFE WHERE NOT EXISTS "
                               "(SELECT 1 FROM LIBROS WHERE LIBROS.NULI = CL_REFE.NULI)"));
  t.confirmar();
  if (enlaces > 0)
    r.filasSinDueno[QStringLiteral("CL_REFE")] = enlaces;
}

void terminarReparacion(db::Conexion &c, db::Reparacion &r, const db::Observador &obs) {
  if (r.reconstruida)
    completarEsquema(c);
  revisarTrasReparar(c, r);
  if (!r.reconstruida)
    return;
  try {
    db::anotarReparacion(c.rutaPrincipal(), r, true);
  } catch (const db::Error &) {
    // The record still says the steps are to take: after a stop before the
    // report the next start takes them again, and only the count of what
    // these removed goes unsaid.
  }
  if (obs)
    obs("revisada");
}

} // namespace datos
