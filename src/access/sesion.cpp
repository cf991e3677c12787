#include "access/sesion.h"
#include "app/contrasenas.h"
#include "app/nucleo.h"

namespace acceso {

namespace {
db::Tabla &buscar(Nucleo &app, const QString &nombre) {
  db::Tabla &u = app.tablas().USUARIOS;
  u.setIndex(QStringLiteral("Usuario"));
  u.Seek(QStringLiteral("="), nombre);
  return u;
}
} // namespace

std::function<QString(int)> textos(Nucleo &app) {
  return [&app](int n) { return app.TextoMensaje(n); };
}

Comprobacion comprobarUsuario(Nucleo &app, const QString &nombre, const QString &clave) {
  db::Tabla &u = buscar(app, nombre);
  if (u.NoMatch())
    return Comprobacion::NoExiste;
  const QVariant guardada = u.campo(QStringLiteral("Clave"));
  if (guardada.isNull())
    return Comprobacion::ClaveErronea;
  return contrasena::verificar(clave, guardada.toString()) ? Comprobacion::Correcta
                                                           : Comprobacion::ClaveErronea;
}

void iniciarSesion(Nucleo &app, const QString &nombre, const QString &clave) {
  app.estado.ClaveAceptada = true;
  app.estado.UsuarioActual = nombre;
  db::Tabla &u = buscar(app, nombre);
  if (u.NoMatch())
    return;
  const QString guardado = u.campo(QStringLiteral("Usuario")).toString().toUpper();
  if (guardado == QLatin1String("BIBLIOTECA") || guardado == QLatin1String("USUARIO"))
    app.ajustes.EsColegio = QStringLiteral("N");
  else if (guardado == QLatin1String("IES"))
    app.ajustes.EsColegio = QStringLiteral("S");

  if (contrasena::esHash(u.campo(QStringLiteral("Clave")).toString()))
    return;
  // A password stored as a plain value (a file written before hashing
  // existed) is hashed now that it is known. Should the write fail the login still stands, and the
  // next one tries again.
  try {
    db::Transaccion t(app.conexion());
    u.Edit();
    u.setCampo(QStringLiteral("Clave"), contrasena::hash(clave));
    u.Update();
    t.confirmar();
  } catch (const std::exception &) {
    if (u.editando())
      u.CancelUpdate();
  }
  buscar(app, nombre);
}

void guardarContrasena(Nucleo &app, const QString &usuario, const QString &nueva) {
  const QString h = contrasena::hash(nueva);
  db::Transaccion t(app.conexion());
  db::Tabla &u = buscar(app, usuario);
  if (u.NoMatch())
    throw db::Error(db::RegistroDesaparecido,
                    QStringLiteral("No se encuentra el usuario %1").arg(usuario),
                    {QStringLiteral("USUARIOS")});
  try {
    u.Edit();
    u.setCampo(QStringLiteral("Clave"), h);
    u.Update();
  } catch (...) {
    if (u.editando())
      u.CancelUpdate();
    throw;
  }
  t.confirmar();
}

bool claveAccesoCorrecta(const Ajustes &a, const QString &tecleada) {
  return contrasena::claveAccesoCorrecta(tecleada, a.ClaveAcceso);
}

} // namespace acceso
