// Refused: the engine's words of a db::Error are said only by textos_error.
#include "platform/db/error.h"

QString decir(const db::Error &e) {
  return e.texto();
}
