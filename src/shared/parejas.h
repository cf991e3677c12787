#pragma once
// The rows of the lookup pairs: the names of a lookup table in name order,
// each with its code. The windows' combos show them (shared/combos.h).
#include <QList>
#include <QPair>
#include <QString>

class Nucleo;

enum class Pareja { Idiomas, Calificaciones, GenerosLiterarios, GenerosMusicales, GenerosCine };

// Name and code of each row of the source, in name order; of the genres, only
// the rows of the group asked for.
QList<QPair<QString, QString>> filasPareja(Nucleo &app, Pareja fuente);
