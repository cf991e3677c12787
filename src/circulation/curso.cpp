#include "circulation/curso.h"

namespace circulacion {

QString codigoGrupo(int indice) {
  if (indice < 0 || indice > 7)
    return {};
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
  if (sin != QLatin1String("S"))
    return curso;
  return curso + codigoGrupo(grupo) + codigoTurno(turno);
}

} // namespace circulacion
