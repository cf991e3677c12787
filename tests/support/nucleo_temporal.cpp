/*
 * Sets up a fresh installation in a Nucleo for a test: a fixed today, the built-in messages,
 * default settings written to their files, the installation's keys, the opened connection, the
 * schema migrated, then the initial rows and an admin user. The optional demo rows are loaded only
 * when o.demo is set. copiarDelPrograma puts a fresh copy of a program-folder file into the test
 * folder.
 */
#include "support/nucleo_temporal.h"
#include "app/contrasenas.h"
#include "data/datos.h"

#include <QFile>

namespace prueba {

void instalarParaPrueba(Nucleo &a, const OpcionesApp &o) {
  contrasena::usarCosteMinimo(true);
  const QDate hoy = o.hoy;
  // The lambda captures the date by value, so it stays fixed after o is gone.
  a.fijarHoy([hoy] { return hoy; });
  a.fijarMensajes(Mensajes::integrada());
  a.ajustes = Ajustes::porDefecto(o.idioma);
  a.ajustes.NombreCentro = "IES Prueba";
  archivos::escribirDatos(a.ruta(archivos::kDatos), a.ajustes);
  archivos::escribirImprimir(a.ruta(archivos::kImprimir), a.ajustes);
  a.instalacion = Instalacion::crear(a.carpeta());
  a.conexion().abrir(a.ruta(archivos::kPrincipal), a.instalacion.claves.principal,
                     a.ruta(archivos::kUsuarios), a.instalacion.claves.usuarios);
  datos::migrar(a.conexion());
  datos::cargarDatosIniciales(a.conexion(), o.idioma);
  if (o.demo)
    datos::cargarDatosDemo(a.conexion(), hoy);
  datos::crearAdministrador(a.conexion(), contrasena::hash("admin"), hoy);
  a.AbrirBasesDatos();
}

void copiarDelPrograma(const QString &carpeta, const QString &archivo) {
  const QString destino = QDir(carpeta).filePath(archivo);
  // QFile::copy does not overwrite an existing file, so any old copy is removed first.
  QFile::remove(destino);
  QFile::copy(QStringLiteral(NORVI_CARPETA_PROGRAMA "/") + archivo, destino);
}

} // namespace prueba
