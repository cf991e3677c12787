/*
 * Reads members one at a time by number, builds the lend window's address text, computes the
 * finder's loan refusal code, finds and removes photo files, and deletes a member. Deletion
 * commits the row first and removes the photos only after the commit, so a photo that cannot be
 * removed never keeps a member on file.
 */
#include "members/socios.h"

#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/db/conexion.h"
#include "shared/imagenes.h"

namespace socios {

namespace {

QString carpetaFotos(const Nucleo &app) {
  return app.ruta(QStringLiteral("Socios"));
}

} // namespace

std::optional<Socio> leer(db::Conexion &c, qint64 nuso) {
  const auto f = c.primeraFila(
      "SELECT NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, BAJA, SANC FROM SOCIOS WHERE NUSO = ?",
      {nuso});
  if (!f)
    return std::nullopt;
  const QVariantList &q = *f;
  Socio s;
  s.NUSO = q.value(0).toLongLong();
  s.NOMB = q.value(1).toString();
  s.APEL = q.value(2).toString();
  s.DIRE = q.value(3).toString();
  s.CODI = q.value(4).toString();
  s.TELE = q.value(5).toString();
  s.OBSE = q.value(6).toString();
  // The null flags come from the raw values, because toString() turns a Null into empty text and
  // would hide the difference; TELE and OBSE carry no flag.
  s.nombNulo = q.value(1).isNull();
  s.apelNulo = q.value(2).isNull();
  s.direNula = q.value(3).isNull();
  s.codiNulo = q.value(4).isNull();
  s.BAJA = db::fecha(q.value(7));
  s.SANC = db::fecha(q.value(8));
  return s;
}

QString direccion(const Socio &s) {
  QStringList lineas;
  if (!s.direNula)
    lineas << s.DIRE;
  if (!s.codiNulo)
    lineas << s.CODI;
  lineas << s.TELE << s.OBSE;
  return lineas.join(QLatin1Char('\n'));
}

int prestamosActuales(db::Conexion &c, qint64 nuso) {
  return c.escalar("SELECT count(*) FROM ALUMNOS WHERE NUSO = ?", {nuso}).toInt();
}

std::optional<Aviso> avisoPrestamo(Nucleo &app, qint64 nuso) {
  db::Conexion &c = app.conexion();
  const auto s = leer(c, nuso);
  if (!s)
    return std::nullopt;
  const QDate hoy = app.hoy();
  Aviso a;
  // The loan being asked for counts too. With LibrosPrestan 3 and 3 current loans, prestamos is 4
  // and the code gets 1; a BAJA of yesterday adds 2 and a SANC of next week adds 10, giving 13.
  a.prestamos = 1 + prestamosActuales(c, nuso);
  if (a.prestamos > app.ajustes.LibrosPrestan)
    a.codigo += 1;
  if (s->BAJA.isValid() && s->BAJA <= hoy)
    a.codigo += 2;
  if (s->SANC.isValid() && s->SANC > hoy)
    a.codigo += 10;
  return a;
}

void anotarAviso(Estado &e, const Aviso &a) {
  e.AvisoPrestamo = a.codigo;
  if (a.codigo > 0)
    e.PrestamosSocio = a.prestamos;
}

QString fotoPrestamo(const Nucleo &app, qint64 nuso) {
  const imagenes::Archivos a = imagenes::archivosDe(carpetaFotos(app), nuso);
  return a.gif.isEmpty() ? a.jpg : a.gif;
}

QString fotoEditor(const Nucleo &app, qint64 nuso) {
  const imagenes::Archivos a = imagenes::archivosDe(carpetaFotos(app), nuso);
  return a.jpg.isEmpty() ? a.gif : a.jpg;
}

QStringList borrarFotos(const Nucleo &app, qint64 nuso) {
  // Numbers outside 0..kMayorNumero have no photo, so nothing is removed and no path is reported.
  if (nuso < 0 || nuso > imagenes::kMayorNumero)
    return {};
  return imagenes::borrar(carpetaFotos(app), nuso, nuso);
}

Resultado borrar(Nucleo &app, qint64 nuso) {
  try {
    db::Conexion &c = app.conexion();
    db::Transaccion t(c);
    // No row deleted means the member is no longer on file, and that is refused rather than
    // reported as done.
    if (c.Execute("DELETE FROM SOCIOS WHERE NUSO = ?", {nuso}) == 0)
      return Resultado::rehusar(753, app.TextoMensaje(753));
    t.confirmar();
  } catch (const db::Error &e) {
    return Resultado::fallar(textos_error::motor(app, e));
  }
  // Runs only after the commit; the paths it could not remove are dropped.
  borrarFotos(app, nuso);
  return Resultado::ok();
}

} // namespace socios
