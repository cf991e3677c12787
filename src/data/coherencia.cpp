// What a repair looks for once the files read whole: rows the program's own
// writes could leave pointing at nothing.
#include "data/datos.h"
#include "platform/db/conexion.h"

namespace datos {

void revisarTrasReparar(db::Conexion &c, db::Reparacion &r) {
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

} // namespace datos
