#include "search/prestado.h"

#include "app/aplicacion.h"
#include "platform/db/conexion.h"

namespace busqueda {

Prestamo leerPrestamo(Aplicacion &app, const QVariant &nuli) {
  Prestamo p;
  db::Tabla &alumnos = app.tablas().ALUMNOS;
  alumnos.setIndex(QStringLiteral("AlumNuli"));
  alumnos.Seek(QStringLiteral("="), nuli);
  if (alumnos.NoMatch())
    return p;
  p.hay = true;
  p.fepe = db::fecha(alumnos.campo(QStringLiteral("FEPE")));
  p.fede = db::fecha(alumnos.campo(QStringLiteral("FEDE")));
  if (!p.fede.isValid() && p.fepe.isValid()) {
    p.fede = p.fepe.addDays(app.ajustes.DiasPrestamo);
    db::Transaccion tr(app.conexion());
    alumnos.Edit();
    alumnos.setCampo(QStringLiteral("FEDE"), p.fede);
    alumnos.Update();
    tr.confirmar();
  }
  p.curso = alumnos.campo(QStringLiteral("CURS")).toString();
  p.socio = alumnos.campo(QStringLiteral("NUSO")).toLongLong();
  db::Tabla &socios = app.tablas().SOCIOS;
  socios.setIndex(QStringLiteral("SociNuso"));
  socios.Seek(QStringLiteral("="), p.socio);
  p.socioHallado = !socios.NoMatch();
  if (p.socioHallado) {
    p.nombre = socios.campo(QStringLiteral("NOMB")).toString();
    p.apellidos = socios.campo(QStringLiteral("APEL")).toString();
  }
  return p;
}

} // namespace busqueda
