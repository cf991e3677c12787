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
// The run takes a fresh report element, gives it the job, runs it to its
// destination and then clears what it was given, so that no later run starts
// from this one's formulas, selection or sort. Values go into formulas only
// through informes::formulaTexto / literal, which double every apostrophe.
// This header needs no widgets: the rules of every subsystem run reports
// through it.
#include <QString>
#include <QStringList>

class Aplicacion;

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

CorridaInforme EjecutarInforme(Aplicacion &app, const TrabajoInforme &t);
