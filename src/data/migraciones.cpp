// Numbered migrations. Step n takes a file from version n - 1 to version n; the
// two files are stepped separately (one of them may have been replaced by an
// older copy) but within one transaction per step, so a crash leaves each file
// at a version it really has.
#include "data/datos.h"
#include "data/esquema.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"

#include <QRegularExpression>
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

// Version 4: the consultation's author, title and class searches find a
// prefix whatever its case and accents; these indexes let them seek.
QStringList indicesPlegados() {
  return {
      "CREATE INDEX AutoresPlegados ON LIBROS (plegado(AUTO))",
      "CREATE INDEX TitulosPlegados ON LIBROS (plegado(TITU))",
      "CREATE INDEX MateriasPlegadas ON LIBROS (plegado(NUCO))",
  };
}

// Version 5: the member finder lists the surnames that begin with the typed
// text whatever its case and accents; this index lets it seek.
QStringList apellidosPlegados() {
  return {"CREATE INDEX SociosPlegados ON SOCIOS (plegado(APEL))"};
}

// Append new steps at the end; never change a released one.
const QList<Paso> &pasos() {
  static const QList<Paso> p{
      {1, esquema::principalV1, esquema::usuariosV1},
      {2, enlacesUnicos, [] { return QStringList{}; }},
      // The collation places ñ after n (it was folded to n): the indexes on
      // names are rebuilt in the new order, or a seek would miss their rows.
      {3, [] { return QStringList{QStringLiteral("REINDEX IDIOMA")}; },
       [] { return QStringList{QStringLiteral("REINDEX usuarios.Usuario")}; }},
      {4, indicesPlegados, [] { return QStringList{}; }},
      {5, apellidosPlegados, [] { return QStringList{}; }},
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

void completarEsquema(db::Conexion &c) {
  static const QRegularExpression crea(QStringLiteral(
      R"re(^\s*CREATE\s+(?:UNIQUE\s+)?(TABLE|INDEX)\s+(?:IF\s+NOT\s+EXISTS\s+)?"?(\w+)"?)re"),
      QRegularExpression::CaseInsensitiveOption);
  const int vp = version(c, "main");
  for (const Paso &paso : pasos()) {
    if (paso.version > vp)
      break;
    for (const QString &s : paso.principal()) {
      const auto m = crea.match(s);
      if (!m.hasMatch())
        continue;
      if (c.escalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = ? AND "
                                   "name = ? COLLATE NOCASE"),
                    {m.captured(1).toLower(), m.captured(2)})
              .toInt() == 0)
        c.Execute(s);
    }
  }
}

QList<db::Definicion> esquemaConocido(db::Conexion &c) {
  // The steps run on an empty database in memory: its schema is the one the
  // same steps gave the file, statement for statement.
  const int vp = version(c, "main");
  db::Conexion m;
  m.abrir(QStringLiteral(":memory:"), db::claveAleatoria(), QStringLiteral(":memory:"),
          db::claveAleatoria());
  for (const Paso &paso : pasos()) {
    if (paso.version > vp)
      break;
    ejecutar(m, paso.principal());
  }
  QList<db::Definicion> r;
  for (const QVariantList &f :
       m.consulta(QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                                 "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite*' ORDER BY rowid"))
           .todas())
    r << db::Definicion{f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                        f.value(3).toString()};
  return r;
}

} // namespace datos
