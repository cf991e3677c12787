// Numbered migrations. Step n takes a file from version n - 1 to version n; the
// two files are stepped separately (one of them may have been replaced by an
// older copy) but within one transaction per step, so a crash leaves each file
// at a version it really has.
#include "data/datos.h"
#include "data/esquema.h"
#include "platform/db/conexion.h"

#include <functional>

namespace datos {

namespace {

struct Paso {
  int version;
  std::function<QStringList()> principal; // statements for "main"
  std::function<QStringList()> usuarios;  // statements for "usuarios"
};

// Version 2: a document is linked to a reference at most once. The look-up
// before each insert left room for a second row (two windows, or a crash
// between the steps); repeated pairs keep their oldest row.
QStringList enlacesUnicos() {
  return {
      "DELETE FROM CL_REFE WHERE rowid NOT IN "
      "(SELECT min(rowid) FROM CL_REFE GROUP BY NULI, NURE)",
      "DROP INDEX CLNuli",
      "CREATE UNIQUE INDEX CLNuli ON CL_REFE (NULI, NURE)",
  };
}

// Append new steps at the end; never change a released one.
const QList<Paso> &pasos() {
  static const QList<Paso> p{
      {1, esquema::principalV1, esquema::usuariosV1},
      {2, enlacesUnicos, [] { return QStringList{}; }},
  };
  return p;
}

int version(db::Conexion &c, const char *esquema) {
  return c.escalar(QStringLiteral("PRAGMA %1.user_version").arg(QLatin1String(esquema))).toInt();
}

void ejecutar(db::Conexion &c, const QStringList &sentencias) {
  for (const QString &s : sentencias)
    c.Execute(s);
}

} // namespace

int versionActual() {
  return pasos().last().version;
}

void migrar(db::Conexion &c) {
  const int actual = versionActual();
  int vp = version(c, "main"), vu = version(c, "usuarios");
  for (auto [v, archivo] : {std::pair{vp, c.rutaPrincipal()}, {vu, c.rutaUsuarios()}})
    if (v > actual)
      throw db::Error(VersionPosterior,
                      QStringLiteral("%1 es de una versión más reciente del programa (%2, se "
                                     "esperaba %3 como mucho)")
                          .arg(archivo)
                          .arg(v)
                          .arg(actual));
  for (const Paso &paso : pasos()) {
    if (vp >= paso.version && vu >= paso.version)
      continue;
    db::Transaccion t(c);
    if (vp < paso.version) {
      ejecutar(c, paso.principal());
      c.Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(paso.version));
    }
    if (vu < paso.version) {
      ejecutar(c, paso.usuarios());
      c.Execute(QStringLiteral("PRAGMA usuarios.user_version = %1").arg(paso.version));
    }
    t.confirmar();
    vp = std::max(vp, paso.version);
    vu = std::max(vu, paso.version);
  }
}

} // namespace datos
