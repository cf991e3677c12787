#pragma once
// The application object: the program's core (app/nucleo.h) with the window
// shell around it, the window registry, the hourglass and the stopping of input
// while the library's files are replaced. Windows get it by reference and hand
// it to the rules, which take the core; each test builds its own in a
// temporary program folder.
#include "app/nucleo.h"
#include "platform/ui/espera.h"
#include "platform/ui/registro.h"

#include <memory>
#include <vector>

class ControlInforme;
class FCrystal;

class Aplicacion : public Nucleo {
public:
  explicit Aplicacion(const QString &carpeta);
  ~Aplicacion() override;

  // The hourglass beyond one piece of code (the main window's close keeps it
  // to the end); QuitarEspera takes the last one away. Within one piece of
  // code, a ui::Espera.
  void MostrarEspera();
  void QuitarEspera();

  ui::RegistroVentanas &ventanas() { return ventanas_; }

  Guarda esperar() override;
  void idiomaCambiado() override;

protected:
  Guarda detener() override;

private:
  // A fresh element of the hidden window FCrystal (app/fcrystal.h).
  ElementoInforme *nuevoInforme() override;

  ui::RegistroVentanas ventanas_;
  std::vector<std::unique_ptr<ui::Espera>> esperas_;
};

// The application's hidden report window (app/fcrystal.h), created through
// the window registry on first use.
FCrystal &fcrystal(Aplicacion &app);
