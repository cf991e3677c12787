#pragma once
// prueba::NucleoTemporal with the window shell: the application object a
// window is built on, Qt's own texts in the installation's language.
#include "app/aplicacion.h"
#include "support/nucleo_temporal.h"

namespace prueba {

class AppTemporal : public InstalacionTemporal<Aplicacion> {
public:
  explicit AppTemporal(OpcionesApp o = {});
};

} // namespace prueba
