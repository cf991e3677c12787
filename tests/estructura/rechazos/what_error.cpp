// Refused: the engine's words of a db::Error, by the standard name, are said
// only by textos_error.
#include "platform/db/apertura.h"

const char *decir(const db::ErrorApertura &e) {
  return e.what();
}
