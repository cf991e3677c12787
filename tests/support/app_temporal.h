#pragma once
// A whole installation in a temporary program folder: settings files, both
// databases with every table, the default and the sample data, the
// administrator (password "admin") and a fixed date. Each test builds its own.
#include "app/aplicacion.h"
#include "support/carpeta_temporal.h"

#include <memory>

namespace prueba {

struct OpcionesApp {
  int idioma = 1;
  QDate hoy = QDate(2024, 3, 10);
  bool demo = true;
};

class AppTemporal {
public:
  explicit AppTemporal(OpcionesApp o = {});
  Aplicacion &app() { return *app_; }
  Aplicacion *operator->() { return app_.get(); }
  QString carpeta() const { return carpeta_.ruta(); }
  // Copies a report template (or any file) of the built program folder here.
  void copiarDelPrograma(const QString &archivo);

private:
  CarpetaTemporal carpeta_;
  std::unique_ptr<Aplicacion> app_;
};

} // namespace prueba
