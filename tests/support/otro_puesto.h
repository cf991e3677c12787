#pragma once
// Another desk on the program folder of a test installation: a connection of
// its own to the same database files, as a second copy of the program has.
#include "app/nucleo.h"
#include "platform/db/conexion.h"

namespace prueba {

struct OtroPuesto {
  explicit OtroPuesto(Nucleo &app) {
    const db::Claves &k = app.instalacion.claves;
    c.abrir(app.conexion().rutaPrincipal(), k.principal, app.conexion().rutaUsuarios(), k.usuarios);
  }
  void sql(const QString &s, const QVariantList &p = {}) { c.Execute(s, p); }
  db::Conexion c;
};

} // namespace prueba
