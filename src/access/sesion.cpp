/*
 * Carries out the login, password and access-key decisions over the shared USUARIOS cursor. buscar
 * positions that cursor through the Usuario index, and usuarioGuardado falls back to a
 * name-ordered scan compared with mismoUsuario. comprobarUsuario, iniciarSesion and
 * guardarContrasena each go through these lookups before they read or write the Clave field. Each
 * write runs inside a db::Transaccion, and an edit left open when a step throws is cancelled.
 */
#include "access/sesion.h"
#include "app/contrasenas.h"
#include "app/nucleo.h"
#include "platform/db/consulta.h"
#include "platform/texto/linea.h"

namespace acceso {

namespace {
// Every lookup moves the one shared cursor, so any other code reading USUARIOS sees it moved;
// callers test NoMatch on the reference returned.
db::Tabla &buscar(Nucleo &app, const QString &nombre) {
  db::Tabla &u = app.tablas().USUARIOS;
  u.setIndex(QStringLiteral("Usuario"));
  u.Seek(QStringLiteral("="), nombre);
  return u;
}
} // namespace

bool mismoUsuario(const QString &a, const QString &b) {
  return texto::paraComparar(a) == texto::paraComparar(b);
}

QString usuarioGuardado(Nucleo &app, const QString &nombre) {
  // The index seek comes first, so the loose comparison and its full scan run only when the exact
  // name is not found.
  if (db::Tabla &u = buscar(app, nombre); !u.NoMatch())
    return u.campo(QStringLiteral("Usuario")).toString();
  // The scan is in name order, so when several stored names match loosely, the first of them
  // alphabetically is the one returned.
  db::Consulta q = app.conexion().consulta(
      QStringLiteral("SELECT Usuario FROM usuarios.USUARIOS ORDER BY Usuario"));
  for (; !q.Eof(); q.MoveNext())
    if (mismoUsuario(q.campo(0).toString(), nombre))
      return q.campo(0).toString();
  return {};
}

std::function<QString(int)> textos(Nucleo &app) {
  return [&app](int n) { return app.TextoMensaje(n); };
}

Comprobacion comprobarUsuario(Nucleo &app, const QString &nombre, const QString &clave) {
  const QString guardado = usuarioGuardado(app, nombre);
  // This seek with the stored name leaves the cursor on the row whose Clave is read; when guardado
  // is empty, the test below answers NoExiste whatever the seek found.
  db::Tabla &u = buscar(app, guardado);
  if (guardado.isEmpty() || u.NoMatch())
    return Comprobacion::NoExiste;
  const QVariant guardada = u.campo(QStringLiteral("Clave"));
  if (guardada.isNull())
    return Comprobacion::ClaveErronea;
  return contrasena::verificar(clave, guardada.toString()) ? Comprobacion::Correcta
                                                           : Comprobacion::ClaveErronea;
}

void iniciarSesion(Nucleo &app, const QString &nombre, const QString &clave) {
  // This is set before any lookup, so it stands even when the row is not found and the function
  // returns early.
  app.estado.ClaveAceptada = true;
  // The name as typed while the index finds it; the stored one when only
  // blanks told them apart, so that the cursor finds the user again.
  const QString hallado = buscar(app, nombre).NoMatch() ? usuarioGuardado(app, nombre) : nombre;
  app.estado.UsuarioActual = hallado.isEmpty() ? nombre : hallado;
  db::Tabla &u = buscar(app, app.estado.UsuarioActual);
  // With the row gone, UsuarioActual is kept, and EsColegio and the password are left as they
  // were.
  if (u.NoMatch())
    return;
  // Uppercased, so "biblioteca" also gives "N"; any other name leaves EsColegio unchanged.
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
    // The edit is cancelled only when it was opened, because Edit itself may be the step that
    // threw.
    if (u.editando())
      u.CancelUpdate();
  }
  // Seeks the user again so that the cursor ends on that row, whatever the write did to it.
  buscar(app, app.estado.UsuarioActual);
}

void guardarContrasena(Nucleo &app, const QString &usuario, const QString &nueva) {
  // The hash is computed before the transaction opens, so the transaction covers only the lookup
  // and the write.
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
    // The exception is rethrown after the cancel, so the transaction is never confirmed and the
    // caller gets the db::Error.
    throw;
  }
  t.confirmar();
}

bool claveAccesoCorrecta(const Ajustes &a, const QString &tecleada) {
  return contrasena::claveAccesoCorrecta(tecleada, a.ClaveAcceso);
}

} // namespace acceso
