#pragma once
// The maintenance of the main database: compaction and repair from the tools
// menu, and on the schedule kept in USUARIOS.REPARA (at start repair, then
// compaction, and REPARA becomes today + 8; at exit compaction, then repair,
// and REPARA becomes today + 20). Each runs only while no other copy of the
// program has the databases open.
#include <QDate>

#include "app/resultado.h"

class Nucleo;
class BloqueoBase;

namespace principal {

enum class Mantenimiento {
  Repara,             // repair, then compaction (the start)
  Compacta,           // compaction only (the tools menu), which says when it has finished
  Repara1,            // repair only (the tools menu), which says what it found
  Salida,             // compaction, then repair (the exit)
  CompactaEnSilencio, // compaction only, inside a command that reports itself
};

// REPARA of the first row of USUARIOS (invalid when it holds no date).
QDate fechaRepara(Nucleo &app);
// A date that is today or earlier; no date is never due.
bool vencida(const QDate &repara, const QDate &hoy);
// Every user's REPARA, in one statement on the users database.
void fijarRepara(Nucleo &app, const QDate &fecha);

// Runs the operations under the exclusive lock and returns what the window
// says: a repair that found damage what it found and did (a warning), at the
// menu and on the schedule alike; the menu's compaction and repair that they
// finished. When another copy holds the databases it is refused (640) and
// nothing is touched; an engine error is raised to the caller (the databases
// reopened when they can be). A repair that rebuilt the file leaves its
// record (db::anotarReparacion) to the result's trasDecir, done once the
// window has shown the report: at the exit too, where the report's box is
// closed before the program ends. Stopped before, the next start says it.
Resultado mantener(Nucleo &app, BloqueoBase *bloqueo, Mantenimiento m,
                   const QDate &nuevaRepara = {});

// What a change cut short by a stop left in datos.rpt to finish, done first
// at the start: every member's end date of a settings save, the sample
// data's removal. What fails is said to `decir` and stays for the next start.
void terminarPendientes(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir);

// The start's schedule: when REPARA is due, repair, compact, REPARA := today + 8.
Resultado mantenimientoInicio(Nucleo &app, BloqueoBase *bloqueo);
// The exit's: when REPARA is due, REPARA := today + 20, compact, repair. An
// engine error fails with its code and text (the program is ending) and the
// databases stay as the error left them.
Resultado mantenimientoSalida(Nucleo &app, BloqueoBase *bloqueo);

} // namespace principal
