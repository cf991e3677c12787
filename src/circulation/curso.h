#pragma once
// The course key: the one text that names a class of a school in the loans
// (ALUMNOS.CURS, ARCHPRES.CURS, RESERVAS.CURS) and in CursoActual. The lend
// window and the course letters both compose it here, and compare it as
// exact text: no blank trimmed, no letter case changed.
#include <QChar>
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Conexion;
}

namespace circulacion {

enum class Turno { Dia, Tarde, Noche };

// " A" .. " H" for group 0..7 (the lend window's option buttons); empty text
// for any other index.
QString codigoGrupo(int indice);
// Empty text for the day shift, " T" for the afternoon, " N" for the night.
QString codigoTurno(Turno t);

// The key of a course as the user picked it: outside a school (EsColegio not
// "S") empty text; a course whose SIN is "S" (divided into groups and shifts)
// its name, the group code and the shift code; any other course its name.
QString claveCurso(bool esColegio, const QString &curso, const QString &sin, int grupo,
                   Turno turno);

// The courses of a school as the lend window offers them: each one's level
// (OCUP) and letter (SIN), in level and number order.
QList<QPair<QString, QString>> cursos(db::Conexion &c);

} // namespace circulacion
