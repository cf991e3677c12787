#pragma once
// What a report run is given and how it ended (see EjecutarInforme,
// shared/ejecutar_informe.h). The core hands the job to its shell, which lays
// the report out and shows, prints or files it.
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
  // A caller that handles a failure itself (a template that cannot be opened
  // sends the user back to a chooser) turns the message off.
  bool avisarErrores = true;
};

// How a run ended. A failure was shown already unless the job turned
// avisarErrores off; its code (informes::Error) and text stay here.
struct CorridaInforme {
  bool hecho = false;
  int codigoError = 0;
  QString textoError;
};
