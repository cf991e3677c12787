#pragma once
// The shared state values: set by one window for the windows it opens or
// returns to. Windows take no parameters; they read these.
#include <QDate>
#include <QString>

struct Estado {
  QString ModoIntro;        // "Intro", "Modif" or ""
  QString Proposito;        // purpose code that routes the shared windows
  QString Contexto;         // second mode (lookup table, caption ...)
  QString ModoEstadistica;  // "Anual", "Mensual", "SRC"
  QString ModoUsuario;      // "Intro", "Modif"
  qint64 SocioActual = 0;
  qint64 DocumentoActual = 0;
  QString OrigenFicha;      // "C" or "B"
  QString TipoOperacion;    // "P" lend, "R" reserve
  QString ClaveAceptada = "N";
  int AvisoPrestamo = 0;
  int PrestamosSocio = 0;
  int CajaFecha = 0;
  QString CursoActual;
  qint64 ModeloActual = 0;  // the model row clicked last in the claims window
  int RegistroPropuesto = 0;
  qint64 RegistroMinimo = 0; // the catalogue's lowest and highest numbers, as the
  qint64 RegistroMaximo = 0; // registration-number prompt last read them
  QString OrdenMarcados;
  QString IndiceCDUMateria;
  QString TextoSQL;
  QDate FechaDesde, FechaHasta;
  QDate InicioPeriodo, FinPeriodo; // the period the last statistics or ranking covered
  int ContadorInformes = 0;
  int NumFormulas = 0;
  QString UsuarioActual;    // the signed-in user, empty before the login
  int FilasResultado = 0;       // rows 1 to FilasResultado of the last result list
  QString DescripcionBusqueda;  // what the last search looked for, for the record card
  QString CabeceraBusqueda;     // the same, for the heading of the search's list report
  QString AltaDesdePrestamo = "N"; // "S" while the member editor adds a member for the loan road
};
