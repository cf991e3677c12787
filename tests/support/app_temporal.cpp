#include "support/app_temporal.h"
#include "app/contrasenas.h"
#include "app/idioma_qt.h"
#include "data/datos.h"

#include <QFile>

namespace prueba {

AppTemporal::AppTemporal(OpcionesApp o) {
  contrasena::usarCosteMinimo(true);
  app_ = std::make_unique<Aplicacion>(carpeta_.ruta());
  Aplicacion &a = *app_;
  const QDate hoy = o.hoy;
  a.fijarHoy([hoy] { return hoy; });
  a.fijarMensajes(Mensajes::integrada());
  a.ajustes = Ajustes::porDefecto(o.idioma);
  a.ajustes.NombreCentro = "IES Prueba";
  archivos::escribirDatos(a.ruta(archivos::kDatos), a.ajustes);
  archivos::escribirImprimir(a.ruta(archivos::kImprimir), a.ajustes);
  a.instalacion = Instalacion::crear(carpeta_.ruta());
  a.conexion().abrir(a.ruta(archivos::kPrincipal), a.instalacion.claves.principal,
                     a.ruta(archivos::kUsuarios), a.instalacion.claves.usuarios);
  datos::migrar(a.conexion());
  datos::cargarDatosIniciales(a.conexion(), o.idioma);
  if (o.demo)
    datos::cargarDatosDemo(a.conexion(), hoy);
  datos::crearAdministrador(a.conexion(), contrasena::hash("admin"), hoy);
  a.AbrirBasesDatos();
  traducirQt(a); // as the start-up does
}

void AppTemporal::copiarDelPrograma(const QString &archivo) {
  QFile::remove(app_->ruta(archivo));
  QFile::copy(QStringLiteral(NORVI_CARPETA_PROGRAMA "/") + archivo, app_->ruta(archivo));
}

} // namespace prueba
