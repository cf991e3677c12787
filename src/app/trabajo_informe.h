#pragma once
// What a report run is given, how it ended, and the element that runs it (see
// EjecutarInforme, shared/ejecutar_informe.h). The core hands out the element;
// its shell lays the report out and shows, prints or files it.
#include "app/resultado.h"

#include <QString>
#include <QStringList>

struct TrabajoInforme {
  enum Destino { Ventana = 0, Impresora = 1, Archivo = 2 };

  // Only the file name counts: a template is always opened from the program
  // folder. Empty: the run fails saying so.
  QString plantilla;
  // The preview window's title; empty: the template's own, in the interface
  // language (tituloInforme).
  QString titulo;
  QString seleccion;
  // Formulas 0, 1, ... in order; an empty entry leaves its place unset.
  QStringList formulas;
  // Sort fields 0, 1, ...; none: the template's own order.
  QStringList orden;
  Destino destino = Ventana;
  QString archivoPdf; // the file of destination Archivo

  bool operator==(const TrabajoInforme &) const = default;
};

// How a run ended. A failure is told by nobody yet: the rule hands
// resultado() to its window like any other result, and a caller that handles
// one failure itself (a template that cannot be opened sends the user back to
// a chooser) reads its code first.
struct CorridaInforme {
  bool hecho = false;
  int codigoError = 0; // informes::Error's code
  QString textoError;  // in the interface language; empty: nothing to say
  QString tituloError; // the title its box takes

  Resultado resultado() const {
    return hecho ? Resultado::ok() : Resultado::fallar(textoError, tituloError);
  }
};

class Nucleo;

// The report element: what a run is given and the action that runs it. Each
// run takes a fresh one from the core (Nucleo::nuevoInforme); only that run
// sets its job and runs it, and clears the job afterwards.
class ElementoInforme {
public:
  virtual ~ElementoInforme() = default;
  // What the run in progress was given; nothing once it has ended.
  const TrabajoInforme &trabajo() const { return trabajo_; }

private:
  // Runs trabajo() to its destination.
  virtual CorridaInforme ejecutar() = 0;
  friend CorridaInforme EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t);

  TrabajoInforme trabajo_;
};
