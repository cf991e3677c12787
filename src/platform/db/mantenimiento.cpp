#include "platform/db/mantenimiento.h"
#include "platform/archivo/archivo.h"
#include "platform/db/apertura.h"
#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento_interno.h"
#include "platform/db/texto_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

namespace db {

using namespace interno;

namespace {

QStringList tablasDe(Conexion &c, const QString &esquema) {
  QStringList t;
  Consulta q = c.consulta(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                         "AND name NOT LIKE 'sqlite[_]*' ORDER BY name")
                              .arg(esquema));
  for (; !q.Eof(); q.MoveNext())
    t << q.campo(0).toString();
  return t;
}

// The engine's answer to reading the file's schema on the file opened
// alone, read-only, with its key; with `entero`, the quick check of every
// page, any line of it other than "ok" answered as damage. A lock of another
// desk is waited for as `esperar` says; one that outlasts the wait, or that
// the user stopped waiting for, raises Error as the file in use: what the
// file holds is then unknown, and opening it would meet the same lock.
int leerCon(const QString &ruta, const QByteArray &clave, const ComoEsperar &esperar,
            bool entero = false) {
  Esperador espera(esperar); // it outlives the handle
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY,
                           interno::sinCeros());
  if (rc == SQLITE_OK) {
    const QByteArray k = "x'" + clave + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    espera.atar(db);
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // A file cut short reads without a failure: its missing pages are zeros.
    if (rc == SQLITE_OK && interno::cortado(db, "main"))
      rc = SQLITE_CORRUPT;
  }
  if (rc == SQLITE_OK && entero) {
    sqlite3_stmt *st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA main.quick_check", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
      if (std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") != 0)
        rc = SQLITE_CORRUPT;
      else
        rc = SQLITE_OK;
    if (rc == SQLITE_DONE)
      rc = SQLITE_OK;
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  espera.acabar();
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
    throw enUso(rc, ruta);
  return rc;
}

} // namespace

QString nombreTemporal(const QString &principal) {
  return principal.left(principal.size() - 1) + 'N';
}

namespace {

QStringList restosDeCompactacion(const QString &principal) {
  const QString copia = nombreTemporal(principal);
  return {copia, copia + QStringLiteral("-journal"),
          archivo::temporalDe(archivoDeRaices(principal))};
}

} // namespace

bool hayRestosDeCompactacion(const QString &principal) {
  const QStringList restos = restosDeCompactacion(principal);
  return std::any_of(restos.cbegin(), restos.cend(),
                     [](const QString &f) { return QFileInfo::exists(f); });
}

void borrarRestosDeCompactacion(const QString &principal) {
  for (const QString &f : restosDeCompactacion(principal))
    QFile::remove(f);
}

namespace {

// sqlcipher_export runs the copy's statements itself and gives any failure
// of theirs as a plain SQLITE_ERROR with the failing statement's message: a
// full disk would then read as an unknown error. The engine's own text of
// each code tells what happened.
Error conSuCodigo(const Error &e) {
  if ((e.codigo() & 0xff) != SQLITE_ERROR)
    return e;
  for (int codigo : {SQLITE_FULL, SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_BUSY,
                     SQLITE_LOCKED, SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_SCHEMA, SQLITE_NOMEM})
    if (interno::texto(e).contains(QString::fromUtf8(sqlite3_errstr(codigo))))
      return Error(codigo, interno::texto(e));
  return e;
}

// Gives up the main file's exclusive lock of a compaction that stopped
// before the file was replaced: the mode goes back to normal, and the lock
// with the next read of the file.
void soltarExclusivo(Conexion &c) {
  try {
    c.Execute(QStringLiteral("PRAGMA main.locking_mode = NORMAL"));
    c.escalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
  } catch (const Error &) {
  }
}

// The copy's rows and index entries were written by the engine itself from
// a file it read whole: what a bad copy shows is a page that does not read
// back (the cipher checks each one) or a tree that does not hold together,
// which the quick check finds on every page, or rows missing from a table or
// from one of its whole indexes, which the counts find. Comparing every
// index entry with its row, as the full check does, would read the copy
// again several times over.
// `adjuntarCopia` attaches it as "copia": the engine reads its first pages
// there already.
void comprobarCopia(Conexion &c, const std::function<void()> &adjuntarCopia) {
  auto incorrecta = [](const QString &mal) {
    return ErrorMantenimiento(SQLITE_CORRUPT, ErrorMantenimiento::CompactadaIncorrecta, {mal},
                              QStringLiteral("La copia compactada no es correcta: %1").arg(mal));
  };
  try {
    adjuntarCopia();
    for (Consulta q = c.consulta(QStringLiteral("PRAGMA copia.quick_check")); !q.Eof();
         q.MoveNext())
      if (q.campo(0).toString() != QLatin1String("ok"))
        throw incorrecta(q.campo(0).toString());
    for (const QString &t : tablasDe(c, "main")) {
      const QString tabla = identificador(t);
      const qint64 filas =
          c.escalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(tabla)).toLongLong();
      QStringList desde{QStringLiteral("copia.") + tabla};
      for (Consulta q = c.consulta(QStringLiteral("PRAGMA copia.index_list(%1)").arg(tabla));
           !q.Eof(); q.MoveNext())
        if (q.campo(4).toInt() == 0) // a partial index names only some rows
          desde << QStringLiteral("copia.%1 INDEXED BY %2")
                       .arg(tabla, identificador(q.campo(1).toString()));
      for (const QString &d : std::as_const(desde))
        if (c.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(d)).toLongLong() != filas)
          throw ErrorMantenimiento(
              SQLITE_CORRUPT, ErrorMantenimiento::CompactadaIncompleta, {t},
              QStringLiteral("La copia compactada no tiene todas las filas de %1").arg(t));
    }
  } catch (const ErrorMantenimiento &) {
    throw;
  } catch (const Error &e) {
    // A page the cipher cannot read, or a tree cut short, stops the check
    // or the count itself.
    const int codigo = e.codigo() & 0xff;
    if (codigo != SQLITE_CORRUPT && codigo != SQLITE_NOTADB && codigo != SQLITE_ERROR)
      throw;
    throw incorrecta(interno::texto(e));
  }
}

} // namespace

void compactar(Conexion &c, const Claves &k, const Observador &obs) {
  const QString principal = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  const QString temporal = nombreTemporal(principal);
  bool cerrada = false, adjunta = false, exclusiva = false;
  try {
    paso(obs, "inicio");
    // A copy left by a compaction that was stopped is worthless.
    borrarConDiario(temporal);
    qint64 version = c.escalar("PRAGMA main.user_version").toLongLong();
    // Under the same salt, which the installation keeps beside the key.
    adjuntar(c, temporal, k.principal + salDe(principal), "copia");
    adjunta = true;
    // The main file is held exclusively from before the copy to after the
    // rename: a write of another connection that is in progress makes the
    // compaction wait for it (and refuse when it does not end), and none can
    // begin until the copy has taken the file's name, so no commit goes into
    // a file that is being replaced. The lock is taken in the normal mode,
    // which lets go of the file between its tries so that the other write
    // can commit; the exclusive mode set inside the transaction keeps it
    // after the commit.
    c.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
    exclusiva = true;
    c.Execute(QStringLiteral("PRAGMA main.locking_mode = EXCLUSIVE"));
    c.Execute(QStringLiteral("COMMIT"));
    paso(obs, "exportando");
    avanzar({QStringLiteral("exportando")});
    AvanceEnSentencias avance(c);
    // The copy is written and read back under the main file's cache: under
    // the engine's small default, checking a large catalogue's copy read
    // most of its pages several times. It is synced once, whole, before it
    // takes the original's name, so its own syncs would buy nothing.
    const QString cache = c.escalar("PRAGMA main.cache_size").toString();
    auto preparar = [&] {
      c.Execute(QStringLiteral("PRAGMA copia.cache_size = %1").arg(cache.toLongLong()));
      c.Execute(QStringLiteral("PRAGMA copia.synchronous = OFF"));
    };
    preparar();
    try {
      c.escalar("SELECT sqlcipher_export('copia')");
    } catch (const Error &e) {
      throw conSuCodigo(e);
    }
    c.Execute(QStringLiteral("PRAGMA copia.user_version = %1").arg(version));
    // The copy's roots are kept beside the file with the original's until
    // it has taken the name, each set under its own schema number: the
    // copy's, whatever its own count of schema changes, is made another.
    std::optional<Raices> antes;
    try {
      antes = raicesDe(c, QStringLiteral("main"));
      c.Execute(QStringLiteral("PRAGMA copia.schema_version = %1").arg(antes->esquema + 1));
    } catch (const Error &) {
    }
    // Checked as it was written to the file, not as the writer's cache has it.
    c.Execute("DETACH DATABASE copia");
    adjunta = false;
    paso(obs, "comprobando");
    avanzar({QStringLiteral("comprobando")});
    comprobarCopia(c, [&] {
      adjuntar(c, temporal, k.principal + salDe(principal), "copia");
      adjunta = true;
      preparar();
    });
    if (antes) {
      try {
        escribirRaices(principal, k.principal, {raicesDe(c, QStringLiteral("copia")), *antes});
      } catch (const Error &) {
      }
    }
    c.Execute("DETACH DATABASE copia");
    adjunta = false;
    sincronizar(temporal);
    paso(obs, "sustituyendo");
    renombrar(temporal, principal);
    // The lock goes with the replaced file.
    c.cerrar();
    cerrada = true;
    paso(obs, "reabriendo");
    reabrir(c, principal, usuarios, k);
    guardarRaices(c, QStringLiteral("main"), principal, k.principal);
  } catch (const Error &) {
    // Until the connection was closed, it is left as it was: closing it to
    // open it again would meet the same lock and leave the program without
    // its database. The failure that stopped the compaction is the one said.
    if (!cerrada && c.abierta()) {
      if (c.nivelTransaccion() == 0 && !sqlite3_get_autocommit(c.nativa()))
        sqlite3_exec(c.nativa(), "ROLLBACK", nullptr, nullptr, nullptr);
      if (adjunta) {
        try {
          c.Execute("DETACH DATABASE copia");
        } catch (const Error &) {
        }
      }
      if (exclusiva)
        soltarExclusivo(c);
      borrarConDiario(temporal);
      throw;
    }
    c.cerrar();
    borrarConDiario(temporal);
    for (int intento = 0; intento < 5 && !c.abierta(); ++intento)
      intentarReabrir(c, principal, usuarios, k);
    throw;
  }
}

namespace {

EstadoArchivo estadoDe(int rc) {
  // The first page decrypted with the key, so the key is right: a page that
  // fails after it is damage (the cipher reports a page it cannot decrypt as
  // a plain error). A first page that does not decrypt cannot be told from a
  // wrong key by itself: the kept salt tells (primeraPaginaDanada).
  switch (rc & 0xff) {
  case SQLITE_CORRUPT:
  case SQLITE_ERROR:
    return EstadoArchivo::Danado;
  case SQLITE_NOTADB:
    return EstadoArchivo::ClaveIncorrecta;
  default:
    return EstadoArchivo::SinDano;
  }
}

} // namespace

EstadoArchivo examinar(const QString &principal, const QByteArray &clavePrincipal,
                       const QByteArray &sal, const ComoEsperar &esperar) {
  if (cortadaEnSuPrimeraPagina(principal))
    return EstadoArchivo::Danado;
  const EstadoArchivo e = estadoDe(leerCon(principal, clavePrincipal, esperar));
  if (e == EstadoArchivo::ClaveIncorrecta && primeraPaginaDanada(principal, clavePrincipal, sal))
    return EstadoArchivo::Danado;
  return e;
}

EstadoArchivo examinarEntero(const QString &archivo, const QByteArray &clave, const QByteArray &sal,
                             const ComoEsperar &esperar) {
  const EstadoArchivo e = examinar(archivo, clave, sal, esperar);
  if (e != EstadoArchivo::SinDano)
    return e;
  // Past the first page, a page that does not decrypt is damage too.
  const int rc = leerCon(archivo, clave, esperar, true);
  return (rc & 0xff) == SQLITE_NOTADB ? EstadoArchivo::Danado : estadoDe(rc);
}

namespace {

// The users file opened alone on `c`, every page read by the engine's quick
// check: the first line of the check that is not "ok", empty where the file
// reads whole. Throws what opening or reading it throws.
QString comprobarUsuarios(Conexion &c, const QString &usuarios, const QByteArray &clave,
                          const ComoEsperar &esperar) {
  c.fijarEspera(esperar.ms);
  c.fijarAviso(esperar.aviso);
  c.abrir(usuarios, clave, sinUsuarios(), claveAleatoria());
  for (Consulta q = c.consulta(QStringLiteral("PRAGMA main.quick_check")); !q.Eof(); q.MoveNext())
    if (const QString linea = q.campo(0).toString(); linea != QLatin1String("ok"))
      return linea;
  return {};
}

} // namespace

bool usuariosDanados(const QString &usuarios, const QByteArray &clave, const QByteArray &sal,
                     const ComoEsperar &esperar) {
  // Never opened: an empty one would become a new database with no user.
  if (cortadaEnSuPrimeraPagina(usuarios))
    return true;
  Conexion c;
  try {
    return !comprobarUsuarios(c, usuarios, clave, esperar).isEmpty();
  } catch (const Error &e) {
    // The cipher reports a page it cannot decrypt as a plain error.
    const int codigo = e.codigo() & 0xff;
    if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED)
      throw; // as examinar's
    if (c.abierta())
      return codigo == SQLITE_CORRUPT || codigo == SQLITE_ERROR;
    // Only a file that did not open is looked at alone: one that opened has
    // a first page that reads, which is all examinar would tell.
    return examinar(usuarios, clave, sal, esperar) == EstadoArchivo::Danado;
  }
}

std::exception_ptr fallaDeUsuarios(const QString &usuarios, const QByteArray &clave,
                                   const QByteArray &sal, const ComoEsperar &esperar) {
  auto danado = [&usuarios](const QString &que) {
    return std::make_exception_ptr(ErrorApertura(Error::codigoDe(Error::Tipo::Danada),
                                                 usuarios + QStringLiteral(": ") + que, usuarios));
  };
  if (cortadaEnSuPrimeraPagina(usuarios))
    return danado(QStringLiteral("cut inside its first page"));
  Conexion c;
  try {
    const QString linea = comprobarUsuarios(c, usuarios, clave, esperar);
    return linea.isEmpty() ? nullptr : danado(linea);
  } catch (const Error &e) {
    if (e.tipo() == Error::Tipo::Ocupada)
      return nullptr;
    const std::exception_ptr propia = std::current_exception();
    // A first page that no longer reads is the engine's wrong key: the salt
    // kept tells it for damage.
    try {
      if (!c.abierta() && examinar(usuarios, clave, sal, esperar) == EstadoArchivo::Danado)
        return danado(QStringLiteral("damaged"));
    } catch (const Error &) {
    }
    return propia;
  }
}

// A code past 16 bits is none of the engine's.
bool diceDano(const Error &e) {
  return (e.codigo() & 0xff) == SQLITE_CORRUPT && e.codigo() <= 0xffff;
}

bool vieneDeDano(const Error &e, const QString &archivo, const QByteArray &clave,
                 const QByteArray &sal, const ComoEsperar &esperar) {
  switch (e.codigo() & 0xff) {
  case SQLITE_CORRUPT:
    return diceDano(e);
  case SQLITE_ERROR:
  case SQLITE_NOTADB:
  case SQLITE_IOERR:
    return e.codigo() <= 0xffff &&
           examinarEntero(archivo, clave, sal, esperar) == EstadoArchivo::Danado;
  default:
    return false;
  }
}

void borrarSuperdiariosSueltos(const QString &principal, const QString &usuarios) {
  const QFileInfo p(principal);
  // The folder read by the system's own listing and matched by the names'
  // start: Qt's listing made an object of every file of the folder and a
  // name filter a regular expression, which together cost the start more
  // than a millisecond.
  const QByteArray inicio = QFile::encodeName(p.fileName() + QStringLiteral("-mj"));
  QStringList sueltos;
  if (DIR *d = opendir(QFile::encodeName(p.absolutePath()).constData())) {
    while (const dirent *e = readdir(d))
      if (e->d_type != DT_DIR && strncasecmp(e->d_name, inicio.constData(), inicio.size()) == 0)
        sueltos << QFile::decodeName(e->d_name);
    closedir(d);
  }
  if (sueltos.isEmpty())
    return;
  for (const QString &diario : {principal, usuarios})
    if (QFile::exists(diario + QStringLiteral("-journal")))
      return;
  for (const QString &s : sueltos)
    QFile::remove(p.dir().filePath(s));
}

QString marcaDeDano(const QString &archivo) {
  return archivo + QStringLiteral("-reparar");
}

void senalarDano(const QString &archivo) {
  const QString marca = marcaDeDano(archivo);
  if (QFile::exists(marca))
    return;
  // Where the folder cannot be written there is no repair either.
  QFile f(marca);
  if (f.open(QIODevice::WriteOnly)) {
    f.close();
    sincronizar(QFileInfo(marca).absolutePath());
  }
}

bool danoSenalado(const QString &archivo) {
  return QFile::exists(marcaDeDano(archivo));
}

void olvidarDano(const QString &archivo) {
  QFile::remove(marcaDeDano(archivo));
}

} // namespace db
