#pragma once
// The shared state values: set by one window for the windows it opens or
// returns to. Windows take no parameters; they read these.
#include "app/codigos_estado.h"

#include <QDate>
#include <QString>

struct Estado {
  Edicion ModoIntro = Edicion::Ninguna;
  ::Proposito Proposito = ::Proposito::Ninguno; // routes the shared windows
  ::Contexto Contexto = ::Contexto::Ninguno;    // a shared window's second mode
  QString TituloFicha; // the consultation's caption, for the record card's first tab
  ::ModoEstadistica ModoEstadistica = ::ModoEstadistica::Ninguno;
  Edicion ModoUsuario = Edicion::Ninguna;
  qint64 SocioActual = 0;
  qint64 DocumentoActual = 0;
  ::OrigenFicha OrigenFicha = ::OrigenFicha::Ninguno;
  ::TipoOperacion TipoOperacion = ::TipoOperacion::Prestar;
  bool ClaveAceptada = false; // the access key was given for the operation under way
  int AvisoPrestamo = 0;
  int PrestamosSocio = 0;
  int CajaFecha = 0;
  QString CursoActual;
  qint64 ModeloActual = 0; // the model row clicked last in the claims window
  int RegistroPropuesto = 0;
  qint64 RegistroMinimo = 0; // the catalogue's lowest and highest numbers, as the
  qint64 RegistroMaximo = 0; // registration-number prompt last read them
  QString OrdenMarcados;
  QString IndiceCDUMateria;
  QDate FechaDesde, FechaHasta;
  QDate InicioPeriodo, FinPeriodo; // the period the last statistics or ranking covered
  QString UsuarioActual;           // the signed-in user, empty before the login
  int FilasResultado = 0;          // rows 1 to FilasResultado of the last result list
  QString DescripcionBusqueda;     // what the last search looked for, for the record card
  QString CabeceraBusqueda;        // the same, for the heading of the search's list report
  bool AltaDesdePrestamo = false;  // the member editor adds a member for the loan road
};
