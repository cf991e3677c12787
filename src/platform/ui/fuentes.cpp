#include "platform/ui/fuentes.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace ui {

FuentesAdelantadas::FuentesAdelantadas() {
  try {
    lectura_ = std::async(std::launch::async, [] { FcInit(); });
  } catch (const std::system_error &) {
    // No thread: Qt reads the configuration when it first needs it, as ever.
  }
}

FuentesAdelantadas::~FuentesAdelantadas() {
  esperar();
}

void FuentesAdelantadas::esperar() {
  if (lectura_.valid())
    lectura_.get();
}

} // namespace ui
