// One libFuzzer target; NORVI_OBJETIVO names the entry point it drives.
#include "entradas.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo) {
  fuzz::NORVI_OBJETIVO(datos, largo);
  return 0;
}
