#pragma once
#include "platform/db/conexion.h"
#include "support/carpeta_temporal.h"

namespace prueba {

// Two fresh encrypted files in a temporary folder, opened as the program does.
struct BaseTemporal {
  CarpetaTemporal carpeta;
  QByteArray kp = db::claveAleatoria(), ku = db::claveAleatoria();
  db::Conexion c;
  QString principal() const { return carpeta.archivo("QNT.MDB"); }
  QString usuarios() const { return carpeta.archivo("usuarios.mdb"); }
  void abrir() { c.abrir(principal(), kp, usuarios(), ku); }
  BaseTemporal() { abrir(); }
};

} // namespace prueba
