// The migrations against the files users have: one stored file per released
// schema version, each opened with today's migrations. A change to a step that
// was released shows as a difference between the stored file and what today's
// code makes of that version.
#include "base_datos.h"
#include "platform/db/texto_sql.h"
#include "support/carpeta_temporal.h"
#include "versiones_guardadas.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using prueba::contar;
namespace versiones = prueba::versiones;

namespace {

const QDir kDatos(QStringLiteral(NORVI_DATOS_PRUEBA));
constexpr int kUltimaPublicada = 5;

// Both files in a folder of their own, opened under the stored files' key.
struct Par {
  prueba::CarpetaTemporal carpeta;
  db::Conexion c;
  void abrir() {
    c.abrir(carpeta.archivo("QNT.MDB"), versiones::kClave, carpeta.archivo("usuarios.mdb"),
            versiones::kClave);
  }
};

// A copy of the stored files of `version`: the stored ones are never written.
void copiarGuardada(int version, Par &p) {
  const QDir origen(kDatos.filePath(versiones::carpeta(version)));
  for (const char *f : {"QNT.MDB", "usuarios.mdb"}) {
    ASSERT_TRUE(QFile::copy(origen.filePath(f), p.carpeta.archivo(f)))
        << origen.filePath(f).toStdString();
    QFile(p.carpeta.archivo(f)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  p.abrir();
}

// What today's code makes of `version`: the schema up to it and the same rows.
void hacerHoy(int version, Par &p) {
  p.abrir();
  datos::migrar(p.c, version);
  versiones::escribirFilas(p.c, version);
}

QString esquema(db::Conexion &c) {
  QStringList r;
  for (const char *esq : {"main", "usuarios"}) {
    db::Consulta q = c.consulta(QStringLiteral("SELECT type, name, tbl_name, sql FROM "
                                               "%1.sqlite_master ORDER BY type, name")
                                    .arg(esq));
    for (; !q.Eof(); q.MoveNext())
      r << QStringLiteral("%1.%2 %3 (%4): %5")
               .arg(esq, q.campo(0).toString(), q.campo(1).toString(), q.campo(2).toString(),
                    q.campo(3).toString());
  }
  return r.join('\n');
}

// Every row of every table, in rowid order, with its rowid.
QString filas(db::Conexion &c) {
  QStringList r;
  for (const char *esq : {"main", "usuarios"})
    for (const QString &t : prueba::tablas(c, esq)) {
      db::Consulta q =
          c.consulta(QStringLiteral("SELECT rowid, * FROM %1.\"%2\" ORDER BY rowid").arg(esq, t));
      for (; !q.Eof(); q.MoveNext()) {
        QStringList valores;
        for (int i = 0; i < q.numCampos(); ++i)
          valores << (q.campo(i).isNull() ? QStringLiteral("NULL") : q.campo(i).toString());
        r << t + ": " + valores.join('|');
      }
    }
  return r.join('\n');
}

QList<int> guardadas() {
  QList<int> r;
  for (const QString &d :
       QDir(kDatos.filePath("versiones")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (d.startsWith("version"))
      r << d.mid(7).toInt();
  std::sort(r.begin(), r.end());
  return r;
}

} // namespace

TEST(VersionesGuardadas, HayUnArchivoGuardadoDeCadaVersionPublicada) {
  QList<int> esperadas;
  for (int v = 1; v <= kUltimaPublicada; ++v)
    esperadas << v;
  const QList<int> hay = guardadas();
  for (int v : esperadas)
    EXPECT_TRUE(hay.contains(v)) << "falta la versión " << v;
  for (int v : hay) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, datos::versionActual()) << "una versión que este programa no conoce";
  }
}

TEST(VersionesGuardadas, CadaVersionEsLaQueHaceHoyElCodigoYLlegaALaActual) {
  const QList<int> hay = guardadas();
  ASSERT_FALSE(hay.isEmpty());
  Par nueva; // a new file, every step from 0
  nueva.abrir();
  datos::migrar(nueva.c);
  const QString esquemaActual = esquema(nueva.c);

  for (int v : hay) {
    SCOPED_TRACE(QStringLiteral("versión %1").arg(v).toStdString());
    Par guardada, hoy;
    copiarGuardada(v, guardada);
    hacerHoy(v, hoy);
    EXPECT_EQ(contar(guardada.c, "PRAGMA main.user_version"), v);
    EXPECT_EQ(contar(guardada.c, "PRAGMA usuarios.user_version"), v);
    // A released step that now writes something else.
    EXPECT_EQ(esquema(guardada.c), esquema(hoy.c)) << "un paso publicado ha cambiado";
    EXPECT_EQ(filas(guardada.c), filas(hoy.c)) << "un paso publicado ha cambiado";

    datos::migrar(guardada.c);
    datos::migrar(hoy.c);
    EXPECT_EQ(contar(guardada.c, "PRAGMA main.user_version"), datos::versionActual());
    EXPECT_EQ(contar(guardada.c, "PRAGMA usuarios.user_version"), datos::versionActual());
    EXPECT_EQ(esquema(guardada.c), esquemaActual) << "no queda como un archivo nuevo";
    EXPECT_EQ(filas(guardada.c), filas(hoy.c));
    EXPECT_EQ(guardada.c.escalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(guardada.c.nivelTransaccion(), 0);
  }
}

// What the steps promise of a user's rows, read on the stored files: repeated
// links kept once, names found by a seek whatever their ñ, folded prefixes
// through their index, and nothing else lost.
TEST(VersionesGuardadas, LasFilasDeCadaVersionSobrevivenALaMigracion) {
  for (int v : guardadas()) {
    SCOPED_TRACE(QStringLiteral("versión %1").arg(v).toStdString());
    Par p;
    copiarGuardada(v, p);
    datos::migrar(p.c);
    EXPECT_EQ(contar(p.c, "SELECT count(*) FROM CL_REFE"), 4);
    EXPECT_EQ(contar(p.c, "SELECT count(*) FROM CL_REFE WHERE NULI = 1 AND NURE = 1"), 1);
    for (const char *refe : {"Ñandúes", "ñandúes", "Nandos", "MONTAÑAS"})
      EXPECT_EQ(
          contar(p.c, "SELECT count(*) FROM REFERENC WHERE REFE = ?", {QString::fromUtf8(refe)}), 1)
          << refe;
    EXPECT_EQ(contar(p.c, "SELECT count(*) FROM usuarios.USUARIOS WHERE Usuario = ?",
                     {QString::fromUtf8("ÑOÑO")}),
              1);
    EXPECT_EQ(contar(p.c,
                     "SELECT count(*) FROM LIBROS WHERE plegado(AUTO) >= ?1 AND "
                     "plegado(AUTO) < ?1 || char(1114111)",
                     {db::plegado("muñoz")}),
              1);
    EXPECT_EQ(contar(p.c,
                     "SELECT count(*) FROM SOCIOS WHERE plegado(APEL) >= ?1 AND "
                     "plegado(APEL) < ?1 || char(1114111)",
                     {db::plegado("NUÑEZ")}),
              2);
    for (const char *t : {"LIBROS", "SOCIOS", "ARCHPRES", "ALUMNOS", "RESERVAS", "CONTENIDO"})
      EXPECT_GT(contar(p.c, QStringLiteral("SELECT count(*) FROM %1").arg(t)), 0) << t;
  }
}
