/*
 * Rebuilds ESTPREST for one document or member by copying the matching rows of ALUMNOS and
 * ARCHPRES inside one transaction.
 */
#include "shared/historial.h"

#include "platform/db/conexion.h"

int llenarEstprest(db::Conexion &c, HistorialDe de, qint64 numero) {
  // The column is one of two constants; the number is bound.
  const QString columna =
      de == HistorialDe::Documento ? QStringLiteral("NULI") : QStringLiteral("NUSO");
  db::Transaccion t(c, db::Conexion::Alcance::Propias);
  // Deletes every row with NULI >= 0 before the inserts.
  c.Execute(QStringLiteral("DELETE FROM ESTPREST WHERE NULI >= 0"));
  int filas = 0;
  // FEDE is stored as SOLI; the result sums the rows inserted from both tables.
  for (const char *tabla : {"ALUMNOS", "ARCHPRES"})
    filas += c.Execute(QStringLiteral("INSERT INTO ESTPREST (NULI, NUSO, SOLI) "
                                      "SELECT NULI, NUSO, FEDE FROM %1 WHERE %2 = ?")
                           .arg(QLatin1String(tabla), columna),
                       {numero});
  // The delete and the inserts take effect together only here; an exception from Execute leaves
  // them unconfirmed.
  t.confirmar();
  return filas;
}
