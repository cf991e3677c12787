#pragma once
// The start-up procedure: splash, settings files, a new installation when the
// folder has none, databases, then the main window and the login.
#include <QString>
#include <functional>
#include <memory>

class Aplicacion;

struct Arranque {
  // Shows the main window (disabled) and the login; set by the executable.
  std::function<void(Aplicacion &)> mostrarPrincipal;
  // The interface language of a new installation (1-3).
  int idiomaNuevo = 1;
  // Where a new installation elsewhere takes its templates and help pages
  // from; empty: the folder of the executable.
  QString carpetaRecursos;
  // Makes this copy of the program the only one with the databases open for
  // as long as what it returns is held; null when another copy has them
  // open. A repair at start runs only then. Unset: no other copy is seen.
  std::function<std::shared_ptr<void>()> soloEsta;
};

enum class FinArranque {
  Seguir,   // the event loop takes over
  Terminar, // the program ends normally (the upgrade of an older datos.rpt)
  Error,    // a start-up error was shown; the program ends
};

FinArranque Main(Aplicacion &app, const Arranque &a);

// The interface language a new installation starts in, from the system's.
int idiomaDelSistema();
