/*
 * Composes course keys from a course name, group index and shift, and lists the courses table.
 */
#include "circulation/curso.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"

namespace circulacion {

QString codigoGrupo(int indice) {
  if (indice < 0 || indice > 7)
    return {};
  // Index 2 gives " C".
  return QStringLiteral(" ") + QChar('A' + indice);
}

QString codigoTurno(Turno t) {
  switch (t) {
  case Turno::Tarde:
    return QStringLiteral(" T");
  case Turno::Noche:
    return QStringLiteral(" N");
  case Turno::Dia:
    break;
  }
  return {};
}

QString claveCurso(bool esColegio, const QString &curso, const QString &sin, int grupo,
                   Turno turno) {
  if (!esColegio)
    return {};
  // With SIN "S" the group and shift are appended: "1º" with group 0 and Turno::Tarde gives "1º A
  // T".
  if (sin != QLatin1String("S"))
    return curso;
  return curso + codigoGrupo(grupo) + codigoTurno(turno);
}

QList<QPair<QString, QString>> cursos(db::Conexion &c) {
  QList<QPair<QString, QString>> r;
  // Reads both columns as text, in the query's order.
  for (db::Consulta q =
           c.consulta(QStringLiteral("SELECT OCUP, SIN FROM CURSOS ORDER BY OCUP, NUCU"));
       !q.Eof(); q.MoveNext())
    r.append({q.campo(0).toString(), q.campo(1).toString()});
  return r;
}

} // namespace circulacion
