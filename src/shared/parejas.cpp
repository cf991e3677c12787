/*
 * Builds name/code pairs for one lookup source. Languages come from walking the IDIOMAS table on
 * index IdioNomb. The other sources come from an SQL query sorted by NOMB. Each row gives its
 * first column and its code column as text.
 */
#include "shared/parejas.h"
#include "app/nucleo.h"
#include "platform/db/consulta.h"

QList<QPair<QString, QString>> filasPareja(Nucleo &app, Pareja fuente) {
  QList<QPair<QString, QString>> filas;
  if (fuente == Pareja::Idiomas) {
    db::Tabla &t = app.tablas().IDIOMAS;
    t.setIndex(QStringLiteral("IdioNomb"));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      filas.append({t.campo("NOMB").toString(), t.campo("NUID").toString()});
    return filas;
  }
  QString sql;
  if (fuente == Pareja::Calificaciones) {
    sql = QStringLiteral(
        "SELECT CALIFICACION.NOMB,CALIFICACION.NUCA FROM CALIFICACION ORDER BY CALIFICACION.NOMB");
  } else {
    // The genre group as stored in TIPO: 2 for literary, 3 for musical, and 1 for any other
    // source.
    const int grupo = fuente == Pareja::GenerosLiterarios  ? 2
                      : fuente == Pareja::GenerosMusicales ? 3
                                                           : 1;
    sql = QStringLiteral("SELECT GENECINE.NOMB,GENECINE.TIPO,GENECINE.NUGE FROM GeneCine WHERE "
                         "TIPO = %1 ORDER BY GENECINE.NOMB")
              .arg(grupo);
  }
  // Column index of the code: 1 (NUCA) in the two-column CALIFICACION query, 2 (NUGE) in the genre
  // query, where TIPO sits at 1.
  const int codigo = fuente == Pareja::Calificaciones ? 1 : 2;
  for (db::Consulta q = app.conexion().consulta(sql); !q.Eof(); q.MoveNext())
    filas.append({q.campo(0).toString(), q.campo(codigo).toString()});
  return filas;
}
