#pragma once
// One report run, the only way the program runs a report:
//
//   TrabajoInforme t;
//   t.plantilla = QStringLiteral("lSocio.rpt");
//   t.titulo = app.TextoMensaje(192);
//   t.seleccion = "{SOCIOS.NUSO} = " + QString::number(n);
//   t.formulas = {informes::formulaTexto("centro", app.ajustes.NombreCentro)};
//   t.orden = {"+{LIBROS.TITU}"};
//   EjecutarInforme(app, t);
//
// The run takes a fresh report element from the core (Nucleo::nuevoInforme),
// gives it the job, runs it to its destination and then clears what it was
// given, so that no later run starts from this one's formulas, selection or
// sort. Values go into formulas only through informes::formulaTexto / literal,
// which double every apostrophe. This header needs no widgets: the rules of
// every subsystem run reports through it, and the element the shell hands out
// (app/fcrystal.h) lays the report out and shows, prints or files it. Without
// windows there is no element and nothing runs.
//
// A failed run shows nothing: its failure comes back (CorridaInforme::
// resultado) for the rule to return to its window, which shows it.
#include "app/trabajo_informe.h"

class Nucleo;

CorridaInforme EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t);
// The same run for a rule that tells its window as it goes: a failure is
// handed to `decir` at once. Whether the run was done.
bool EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t, const Decir &decir);
