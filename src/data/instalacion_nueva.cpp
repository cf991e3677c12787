// Both files of a new installation in one transaction: a start that dies
// anywhere in it leaves files at version 0 with no table, never an
// installation without its authority data or its administrator.
#include "data/datos.h"
#include "platform/db/conexion.h"

namespace datos {

void crearInstalacion(db::Conexion &c, const QString &hashAdministrador, QDate hoy,
                      const std::function<void(const char *)> &paso, int idioma) {
  auto avisar = [&](const char *p) {
    if (paso)
      paso(p);
  };
  db::Transaccion t(c);
  migrar(c);
  avisar("migrada");
  cargarDatosIniciales(c, idioma);
  avisar("iniciales");
  cargarDatosDemo(c, hoy, idioma);
  avisar("demo");
  crearAdministrador(c, hashAdministrador, hoy);
  avisar("administrador");
  t.confirmar();
}

} // namespace datos
