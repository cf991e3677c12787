/*
 * Counts what the Informacion window and the about box report. The table counts come from the open
 * cursors. Marked documents and engine versions are read by query on the connection.
 */
#include "main/recuentos.h"
#include "app/nucleo.h"

namespace principal {

qint64 contarMarcados(Nucleo &app) {
  return app.conexion()
      .escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE FICH <> 0 AND FICH = -1"))
      .toLongLong();
}

QList<QPair<int, qint64>> recuentos(Nucleo &app) {
  Cursores &t = app.tablas();
  // The CDU cursor may be absent, and then its row counts 0.
  return {
      {223, t.LIBROS.RecordCount()},       {224, t.REFERENC.RecordCount()},
      {225, t.CL_REFE.RecordCount()},      {226, t.ALUMNOS.RecordCount()},
      {227, contarMarcados(app)},          {228, t.CURSOS.RecordCount()},
      {134, t.SOCIOS.RecordCount()},       {229, t.CDU ? t.CDU->RecordCount() : 0},
      {230, t.ARCHPRES.RecordCount()},     {231, t.MODELOS.RecordCount()},
      {533, t.ADAPTACIONES.RecordCount()}, {534, t.FORMATOS.RecordCount()},
      {535, t.IDIOMAS.RecordCount()},      {536, t.CALIFICACION.RecordCount()},
  };
}

QString versionesMotor(Nucleo &app) {
  // A closed connection returns empty text without running any query.
  if (!app.conexion().abierta())
    return {};
  // A version that cannot be read is left out; it is never an error here.
  try {
    return QStringLiteral("SQLCipher %1 (SQLite %2)")
        .arg(app.conexion().escalar(QStringLiteral("PRAGMA cipher_version")).toString(),
             app.conexion().escalar(QStringLiteral("SELECT sqlite_version()")).toString());
  } catch (const std::exception &) {
    return {};
  }
}

} // namespace principal
