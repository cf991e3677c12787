#include "support/app_temporal.h"
#include "app/idioma_qt.h"

namespace prueba {

AppTemporal::AppTemporal(OpcionesApp o) : InstalacionTemporal<Aplicacion>(o) {
  traducirQt(app()); // as the start-up does
}

} // namespace prueba
