#include "platform/db/mantenimiento.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

void paso(const Observador &obs, const char *p) {
  if (obs)
    obs(p);
}

void sincronizar(const QString &ruta) {
  int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void renombrar(const QString &de, const QString &a) {
  if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) != 0)
    throw Error(SQLITE_IOERR, QStringLiteral("No se puede sustituir %1 por %2").arg(a, de));
  sincronizar(QFileInfo(a).absolutePath());
}

void borrarConDiario(const QString &ruta) {
  QFile::remove(ruta);
  QFile::remove(ruta + "-journal");
}

QStringList tablasDe(Conexion &c, const QString &esquema) {
  QStringList t;
  Consulta q = c.consulta(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                         "AND name NOT LIKE 'sqlite[_]*' ORDER BY name")
                              .arg(esquema));
  for (; !q.Eof(); q.MoveNext())
    t << q.campo(0).toString();
  return t;
}

void adjuntar(Conexion &c, const QString &ruta, const QByteArray &clave, const char *como) {
  c.Execute(QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(QLatin1String(como)),
            {ruta, QString::fromLatin1("x'" + clave + "'")});
}

void reabrir(Conexion &c, const QString &p, const QString &u, const Claves &k) {
  c.abrir(p, k.principal, u, k.usuarios);
}

} // namespace

QString nombreTemporal(const QString &principal) {
  return principal.left(principal.size() - 1) + 'N';
}

void compactar(Conexion &c, const Claves &k, const Observador &obs) {
  const QString principal = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  const QString temporal = nombreTemporal(principal);
  try {
    paso(obs, "inicio");
    // A copy left by a compaction that was stopped is worthless.
    borrarConDiario(temporal);
    qint64 version = c.escalar("PRAGMA main.user_version").toLongLong();
    adjuntar(c, temporal, k.principal, "copia");
    paso(obs, "exportando");
    c.escalar("SELECT sqlcipher_export('copia')");
    c.Execute(QStringLiteral("PRAGMA copia.user_version = %1").arg(version));
    paso(obs, "comprobando");
    QString ok = c.escalar("PRAGMA copia.integrity_check").toString();
    if (ok != "ok")
      throw Error(SQLITE_CORRUPT, QStringLiteral("La copia compactada no es correcta: %1").arg(ok));
    for (const QString &t : tablasDe(c, "main")) {
      qint64 a = c.escalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(identificador(t)))
                     .toLongLong();
      qint64 b = c.escalar(QStringLiteral("SELECT count(*) FROM copia.%1").arg(identificador(t)))
                     .toLongLong();
      if (a != b)
        throw Error(SQLITE_CORRUPT,
                    QStringLiteral("La copia compactada no tiene todas las filas de %1").arg(t));
    }
    c.Execute("DETACH DATABASE copia");
    c.cerrar();
    sincronizar(temporal);
    paso(obs, "sustituyendo");
    renombrar(temporal, principal);
    paso(obs, "reabriendo");
    reabrir(c, principal, usuarios, k);
  } catch (const Error &) {
    c.cerrar();
    borrarConDiario(temporal);
    reabrir(c, principal, usuarios, k);
    throw;
  }
}

Reparacion reparar(Conexion &c, const Claves &k, const Observador &obs) {
  const QString principal = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  Reparacion r;
  paso(obs, "comprobando");
  {
    Consulta q = c.consulta("PRAGMA main.integrity_check");
    for (; !q.Eof(); q.MoveNext()) {
      QString linea = q.campo(0).toString();
      if (linea != "ok")
        r.problemas << linea;
    }
  }
  if (r.problemas.isEmpty())
    return r;

  const QString nueva = principal + ".nueva";
  try {
    borrarConDiario(nueva);
    qint64 version = c.escalar("PRAGMA main.user_version").toLongLong();
    adjuntar(c, nueva, k.principal, "nueva");
    paso(obs, "reconstruyendo");
    // Tables first, then what can be rebuilt from them.
    QList<std::pair<QString, QString>> objetos;
    {
      Consulta q = c.consulta("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT "
                              "NULL AND name NOT LIKE 'sqlite[_]*' ORDER BY type = 'table' DESC");
      for (; !q.Eof(); q.MoveNext())
        objetos << std::pair{q.campo(0).toString() + ':' + q.campo(1).toString(),
                             q.campo(2).toString()};
    }
    for (const auto &[nombre, sql] : objetos) {
      QString tipo = nombre.section(':', 0, 0), obj = nombre.section(':', 1);
      if (tipo == "table") {
        QString crea = sql;
        crea.replace(QRegularExpression(QStringLiteral("^CREATE TABLE\\s+(\"?)")),
                     QStringLiteral("CREATE TABLE nueva.\\1"));
        c.Execute(crea);
        try {
          c.Execute(
              QStringLiteral("INSERT INTO nueva.%1 SELECT * FROM main.%1").arg(identificador(obj)));
          ++r.tablasCopiadas;
        } catch (const Error &) {
          // Row by row, keeping every row the damaged file still gives.
          Consulta ids = c.consulta(
              QStringLiteral("SELECT rowid FROM main.%1 ORDER BY rowid").arg(identificador(obj)));
          try {
            for (; !ids.Eof(); ids.MoveNext()) {
              qint64 id = ids.campo(0).toLongLong();
              try {
                c.Execute(QStringLiteral("INSERT INTO nueva.%1 SELECT * FROM main.%1 WHERE "
                                         "rowid = ?")
                              .arg(identificador(obj)),
                          {id});
              } catch (const Error &) {
                ++r.filasPerdidas;
              }
            }
          } catch (const Error &) {
            ++r.filasPerdidas;
          }
          ++r.tablasCopiadas;
        }
      } else if (tipo == "index") {
        QString crea = sql;
        crea.replace(QRegularExpression(QStringLiteral("^CREATE (UNIQUE )?INDEX\\s+")),
                     QStringLiteral("CREATE \\1INDEX nueva."));
        try {
          c.Execute(crea);
        } catch (const Error &e) {
          // A unique index the damaged rows now break is kept as a plain one.
          QString simple = crea;
          simple.replace("CREATE UNIQUE INDEX", "CREATE INDEX");
          c.Execute(simple);
          r.problemas << e.texto();
        }
      }
    }
    c.Execute(QStringLiteral("PRAGMA nueva.user_version = %1").arg(version));
    c.Execute("DETACH DATABASE nueva");
    c.cerrar();
    sincronizar(nueva);
    paso(obs, "sustituyendo");
    r.archivoDanado =
        principal + ".danada-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // A hard link keeps the damaged file beside the new one without a moment
    // in which the library has no main file.
    if (::link(QFile::encodeName(principal).constData(),
               QFile::encodeName(r.archivoDanado).constData()) != 0)
      throw Error(SQLITE_IOERR,
                  QStringLiteral("No se puede guardar la copia dañada %1").arg(r.archivoDanado));
    renombrar(nueva, principal);
    r.reconstruida = true;
    reabrir(c, principal, usuarios, k);
  } catch (const Error &) {
    c.cerrar();
    borrarConDiario(nueva);
    reabrir(c, principal, usuarios, k);
    throw;
  }
  return r;
}

} // namespace db
