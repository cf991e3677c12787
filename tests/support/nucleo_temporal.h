#pragma once
// A whole installation in a temporary program folder on the program's core
// alone, for the tests of rules: settings files, both databases with every
// table, the default and the sample data, the administrator (password
// "admin") and a fixed date. Each test builds its own; prueba::AppTemporal is
// the same with the window shell around it.
#include "app/nucleo.h"
#include "support/carpeta_temporal.h"

#include <memory>

namespace prueba {

struct OpcionesApp {
  int idioma = 1;
  QDate hoy = QDate(2024, 3, 10);
  bool demo = true;
};

// Makes the installation of `o` in `a`'s program folder and opens it.
void instalarParaPrueba(Nucleo &a, const OpcionesApp &o);

// A report template (or any file) of the built program folder copied into
// `carpeta`.
void copiarDelPrograma(const QString &carpeta, const QString &archivo);

// The installation around an application object of class `Objeto` (the core
// or a class derived from it).
template <class Objeto> class InstalacionTemporal {
public:
  explicit InstalacionTemporal(const OpcionesApp &o = {})
      : app_(std::make_unique<Objeto>(carpeta_.ruta())) {
    instalarParaPrueba(*app_, o);
  }
  Objeto &app() { return *app_; }
  Objeto *operator->() { return app_.get(); }
  QString carpeta() const { return carpeta_.ruta(); }
  void copiarDelPrograma(const QString &archivo) { prueba::copiarDelPrograma(carpeta(), archivo); }

private:
  CarpetaTemporal carpeta_;
  std::unique_ptr<Objeto> app_;
};

using NucleoTemporal = InstalacionTemporal<Nucleo>;

} // namespace prueba
