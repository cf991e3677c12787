#pragma once
// The engine's own words of a db::Error, for what a test checks or prints.
// The program reads them only through textos_error (app/textos_error.h); a
// test reads them through the standard exception they also are.
#include "platform/db/error.h"

#include <QString>
#include <exception>

namespace prueba {

inline QString textoDelMotor(const db::Error &e) {
  return QString::fromUtf8(static_cast<const std::exception &>(e).what());
}

} // namespace prueba
