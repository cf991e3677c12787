#pragma once
// Where every window of the program is registered by its name, and the start
// of the interactive run: the main window, then the login.
#include "main/bloqueo.h"

#include <memory>

class Aplicacion;
class Principal;

// Registers every window factory in app.ventanas(). A window added to the
// program adds its one line here.
void registrarVentanas(Aplicacion &app);

// The end of the start-up: registers the windows, loads the main window (its
// scheduled maintenance included) and shows it disabled, then shows the login.
// An engine error of the maintenance reaches the caller.
Principal *mostrarPrincipal(Aplicacion &app, std::unique_ptr<BloqueoBase> bloqueo = {});
