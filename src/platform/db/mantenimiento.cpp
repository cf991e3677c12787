#include "platform/db/mantenimiento.h"
#include "platform/db/consulta.h"
#include "platform/db/recuperacion.h"
#include "platform/db/texto_sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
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
    throw ErrorMantenimiento(SQLITE_IOERR, ErrorMantenimiento::NoSeSustituye, {a, de},
                             QStringLiteral("No se puede sustituir %1 por %2").arg(a, de));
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

// After a failure: the connection open again when the file allows it.
void intentarReabrir(Conexion &c, const QString &p, const QString &u, const Claves &k) {
  try {
    reabrir(c, p, u, k);
  } catch (const Error &) {
  }
}

constexpr qint64 kMenor = std::numeric_limits<qint64>::min();

// The rowids a table still gives, in order. A scan that stops at a damaged
// page goes on after it: a seek for a rowid further on goes down through the
// pages above the damaged one, and is pushed twice as far each time it lands
// on it.
QList<qint64> rowidsLegibles(Conexion &c, const QString &tabla, bool *saltos = nullptr) {
  QList<qint64> ids;
  const QString t = identificador(tabla);
  qint64 maximo = std::numeric_limits<qint64>::max();
  try {
    const QVariant m = c.escalar(QStringLiteral("SELECT max(rowid) FROM main.%1").arg(t));
    if (m.isNull())
      return ids;
    maximo = m.toLongLong();
  } catch (const Error &) {
  }
  qint64 desde = kMenor;
  for (;;) {
    try {
      Consulta q = c.consulta(
          QStringLiteral("SELECT rowid FROM main.%1 WHERE rowid >= ? ORDER BY rowid").arg(t),
          {desde});
      for (; !q.Eof(); q.MoveNext()) {
        const qint64 id = q.campo(0).toLongLong();
        ids << id;
        if (id >= maximo)
          return ids;
        desde = id + 1;
      }
      return ids;
    } catch (const Error &) {
      if (saltos)
        *saltos = true;
    }
    if (desde == kMenor)
      desde = 0; // rowids the engine gives start at 1
    bool seguir = false;
    // How far a jump may go without passing the last rowid; the jump stops
    // doubling before it would pass it (or the largest number there is).
    qint64 margen = 0;
    if (desde <= maximo && __builtin_sub_overflow(maximo, desde, &margen))
      margen = std::numeric_limits<qint64>::max();
    for (qint64 salto = 1; salto <= margen; salto *= 2) {
      try {
        const QVariant v = c.escalar(
            QStringLiteral("SELECT rowid FROM main.%1 WHERE rowid >= ? ORDER BY rowid LIMIT 1")
                .arg(t),
            {desde + salto});
        if (v.isNull())
          return ids;
        desde = v.toLongLong();
        seguir = true;
        break;
      } catch (const Error &) {
      }
      if (salto > margen / 2)
        break;
    }
    if (!seguir)
      return ids;
  }
}

// The rowids an index names, as far as it can be read: the rows of a damaged
// table page are still known there.
// True when the whole index was read.
bool rowidsDeIndice(Conexion &c, const QString &tabla, const QString &indice, QSet<qint64> &ids) {
  try {
    Consulta q = c.consulta(QStringLiteral("SELECT rowid FROM main.%1 INDEXED BY %2")
                                .arg(identificador(tabla), identificador(indice)));
    for (; !q.Eof(); q.MoveNext())
      ids.insert(q.campo(0).toLongLong());
    return true;
  } catch (const Error &) {
    return false;
  }
}

struct Objeto {
  QString tipo, nombre, tabla, sql;
  qint64 raiz = 0;
};

// The schema rows that can be read, in file order.
QList<Objeto> esquemaLegible(Conexion &c, QStringList &problemas) {
  QList<Objeto> objetos;
  for (qint64 id : rowidsLegibles(c, QStringLiteral("sqlite_master"))) {
    try {
      Consulta q = c.consulta(QStringLiteral("SELECT type, name, tbl_name, sql, rootpage FROM "
                                             "main.sqlite_master WHERE rowid = ?"),
                              {id});
      if (!q.Eof())
        objetos << Objeto{q.campo(0).toString(), q.campo(1).toString(), q.campo(2).toString(),
                          q.campo(3).toString(), q.campo(4).toLongLong()};
    } catch (const Error &e) {
      problemas << e.texto();
    }
  }
  return objetos;
}

// The statement that copies the rows of `origen` into the rebuilt `tabla`,
// each under its own rowid: `origen` is the table itself in the damaged file,
// or, `generica`, a table of generic columns c0, c1... of the search's
// connection.
QString copiaDesde(Conexion &c, const QString &tabla, const QString &origen, bool generica = true) {
  QStringList destino{QStringLiteral("rowid")}, desde{QStringLiteral("rowid")};
  int n = 0;
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext(), ++n) {
    // An INTEGER PRIMARY KEY is the rowid itself; its place in the row is empty.
    if (q.campo(5).toInt() == 1 &&
        q.campo(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
      continue;
    destino << identificador(q.campo(1).toString());
    desde << (generica ? QStringLiteral("c%1").arg(n) : destino.last());
  }
  return QStringLiteral("INSERT INTO nueva.%1 (%2) SELECT %3 FROM %4")
      .arg(identificador(tabla), destino.join(','), desde.join(','), origen);
}

// Copies one table into the new file: at once when it reads whole, else row
// by row, each row on its own so that a failed read does not stop the rest.
// Returns the rows known to exist that could not be copied, and whether
// that count is all there was: a scan that had to jump over a page, with no
// whole index to name the rows of that page, cannot know how many it missed.
struct Copia {
  int perdidas = 0;
  bool exacta = true;
  QSet<qint64> nombradas; // the rows known to exist, when some could not be copied
};
Copia copiarTabla(Conexion &c, const QString &tabla, const QStringList &indices) {
  // Under their own rowids: the rows found later on the pages are told from
  // those copied here by them.
  const QString copia = copiaDesde(c, tabla, QStringLiteral("main.") + identificador(tabla), false);
  try {
    c.Execute(copia);
    return {};
  } catch (const Error &) {
  }
  bool saltos = false, indiceEntero = false;
  const QList<qint64> lista = rowidsLegibles(c, tabla, &saltos);
  QSet<qint64> ids(lista.begin(), lista.end());
  for (const QString &i : indices)
    indiceEntero = rowidsDeIndice(c, tabla, i, ids) || indiceEntero;
  QList<qint64> orden(ids.begin(), ids.end());
  std::sort(orden.begin(), orden.end());
  int perdidas = 0;
  for (qint64 id : orden) {
    try {
      c.Execute(copia + QStringLiteral(" WHERE rowid = ?"), {id});
    } catch (const Error &) {
      ++perdidas;
    }
  }
  return {perdidas, !saltos || indiceEntero, ids};
}

// The rows of an incomplete table found on pages of their own; then what is
// still missing of those known to exist.
Copia completar(Conexion &c, const QString &tabla, Copia copia,
                const QList<recuperacion::Filas> &sueltas) {
  for (const recuperacion::Filas &f : sueltas) {
    const QString sql = copiaDesde(c, tabla, f.origen) + QStringLiteral(" WHERE rowid = ?");
    for (qint64 id : f.ids) {
      try {
        c.Execute(sql, {id});
      } catch (const Error &) {
      }
    }
  }
  QSet<qint64> copiadas;
  for (Consulta q =
           c.consulta(QStringLiteral("SELECT rowid FROM nueva.%1").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext())
    copiadas.insert(q.campo(0).toLongLong());
  const qsizetype nombradas = copia.nombradas.size();
  copia.perdidas = int(nombradas - copia.nombradas.intersect(copiadas).size());
  return copia;
}

// The rows of a lost table found again on its pages (see recuperacion.h).
Copia copiarHallada(Conexion &c, const QString &tabla, const recuperacion::Hallazgo &h) {
  const QString sql = copiaDesde(c, tabla, h.origen);
  try {
    c.Execute(sql);
    return {0, h.entera, {}};
  } catch (const Error &) {
  }
  bool saltos = false;
  Copia r;
  QList<qint64> ids;
  try {
    for (Consulta q = c.consulta(QStringLiteral("SELECT rowid FROM %1").arg(h.origen)); !q.Eof();
         q.MoveNext())
      ids << q.campo(0).toLongLong();
  } catch (const Error &) {
    saltos = true;
  }
  for (qint64 id : std::as_const(ids)) {
    try {
      c.Execute(sql + QStringLiteral(" WHERE rowid = ?"), {id});
    } catch (const Error &) {
      ++r.perdidas;
    }
  }
  r.exacta = !saltos && h.entera;
  return r;
}

// The automatic numbers go on from where they were, not from the highest row
// that survived: a number once given is never given again.
// `halladas` are the numbers read from the table's own page when the engine
// could not take its definition.
// `leer`: the file defines its table of numbers (a file without
// automatic numbers has none, and that is no damage).
void copiarSecuencias(Conexion &c, QStringList &problemas, QList<std::pair<QString, qint64>> seqs,
                      bool leer) {
  if (seqs.isEmpty() && leer) {
    try {
      Consulta q = c.consulta(QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"));
      for (; !q.Eof(); q.MoveNext())
        seqs << std::pair{q.campo(0).toString(), q.campo(1).toLongLong()};
    } catch (const Error &e) {
      problemas << e.texto();
    }
  }
  for (const auto &[nombre, seq] : seqs) {
    if (c.Execute(
            QStringLiteral("UPDATE nueva.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
            {seq, nombre}) == 0)
      c.Execute(QStringLiteral("INSERT INTO nueva.sqlite_sequence (name, seq) VALUES (?, ?)"),
                {nombre, seq});
  }
}

// The engine's answer to `sql` on the file opened alone, read-only, with its
// key; with `entero`, the quick check of every page, any line of it other
// than "ok" answered as damage.
int leerCon(const QString &ruta, const QByteArray &clave, bool entero = false) {
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    const QByteArray k = "x'" + clave + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    sqlite3_busy_timeout(db, 3000);
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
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
  return rc;
}

// A stored CREATE statement of a table, index or trigger, made to create the
// same object in the file being rebuilt (attached as "nueva").
QString enNueva(const QString &sql) {
  static const QRegularExpression kCrea(
      QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX|TRIGGER)\\s+"));
  QString crea = sql;
  return crea.replace(kCrea, QStringLiteral("CREATE \\1\\2 nueva."));
}

} // namespace

QString nombreTemporal(const QString &principal) {
  return principal.left(principal.size() - 1) + 'N';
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
    if (e.texto().contains(QString::fromUtf8(sqlite3_errstr(codigo))))
      return Error(codigo, e.texto());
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
    adjuntar(c, temporal, k.principal, "copia");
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
    try {
      c.escalar("SELECT sqlcipher_export('copia')");
    } catch (const Error &e) {
      throw conSuCodigo(e);
    }
    c.Execute(QStringLiteral("PRAGMA copia.user_version = %1").arg(version));
    paso(obs, "comprobando");
    QString ok = c.escalar("PRAGMA copia.integrity_check").toString();
    if (ok != "ok")
      throw ErrorMantenimiento(SQLITE_CORRUPT, ErrorMantenimiento::CompactadaIncorrecta, {ok},
                               QStringLiteral("La copia compactada no es correcta: %1").arg(ok));
    for (const QString &t : tablasDe(c, "main")) {
      qint64 a = c.escalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(identificador(t)))
                     .toLongLong();
      qint64 b = c.escalar(QStringLiteral("SELECT count(*) FROM copia.%1").arg(identificador(t)))
                     .toLongLong();
      if (a != b)
        throw ErrorMantenimiento(
            SQLITE_CORRUPT, ErrorMantenimiento::CompactadaIncompleta, {t},
            QStringLiteral("La copia compactada no tiene todas las filas de %1").arg(t));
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

Reparacion reparar(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                   const QList<Definicion> &esquema, const Aceptacion &aceptar) {
  const QString principal = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  Reparacion r;
  paso(obs, "comprobando");
  try {
    Consulta q = c.consulta("PRAGMA main.integrity_check");
    for (; !q.Eof(); q.MoveNext()) {
      QString linea = q.campo(0).toString();
      if (linea != "ok")
        r.problemas << linea;
    }
  } catch (const Error &e) {
    // The check itself stops at a page it cannot read: that is damage too.
    r.problemas << e.texto();
  }
  if (r.problemas.isEmpty()) {
    olvidarDano(principal);
    return r;
  }

  const QString nueva = principal + ".nueva";
  try {
    borrarConDiario(nueva);
    qint64 version = 0;
    QList<Objeto> objetos;
    try {
      version = c.escalar("PRAGMA main.user_version").toLongLong();
      objetos = esquemaLegible(c, r.problemas);
    } catch (const Error &e) {
      r.problemas << e.texto();
    }
    QStringList tablas;
    QHash<QString, QStringList> indices;
    QSet<qint64> raices;
    QSet<QString> legibles; // lower-case names of what the file still defines
    for (const Objeto &o : std::as_const(objetos)) {
      if (o.raiz > 0)
        raices.insert(o.raiz);
      legibles.insert(o.nombre.toLower());
      if (o.sql.isEmpty() || o.nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        continue;
      if (o.tipo == "table")
        tablas << o.nombre;
      else if (o.tipo == "index")
        indices[o.tabla.toLower()] << o.nombre;
    }
    // The program's own tables whose definition was on a damaged page.
    QStringList faltan;
    for (const Definicion &d : esquema)
      if (d.tipo == QLatin1String("table") && !legibles.contains(d.nombre.toLower()))
        faltan << d.nombre;
    if (tablas.isEmpty() && faltan.isEmpty())
      throw ErrorMantenimiento(SQLITE_CORRUPT, ErrorMantenimiento::NadaLegible, {principal},
                               QStringLiteral("No se ha podido leer nada de %1").arg(principal));
    auto conocida = [&](const QString &nombre) -> const Definicion * {
      for (const Definicion &d : esquema)
        if (d.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
          return &d;
      return nullptr;
    };
    auto derivada = [&](const QString &nombre) {
      const Definicion *d = conocida(nombre);
      return d && d->derivada;
    };
    auto perder = [&](const QString &tabla, const Copia &copia) {
      if (derivada(tabla))
        return;
      r.filasPerdidas += copia.perdidas;
      if (copia.perdidas > 0 || !copia.exacta)
        r.perdidasPorTabla[tabla] = copia.exacta ? copia.perdidas : Reparacion::kFilasSinContar;
    };
    adjuntar(c, nueva, k.principal, "nueva");
    // The new file is synced once, whole, before it takes the old one's name.
    c.Execute("PRAGMA nueva.synchronous = OFF");
    paso(obs, "reconstruyendo");
    QSet<QString> creadas;
    QHash<QString, qint64> directas;
    QList<std::pair<QString, qint64>> secuencias;
    QHash<QString, QString> propias; // definitions of tables the program does not know
    QMap<QString, Copia> incompletas;
    // Tables first, then what can be rebuilt from them.
    for (const Objeto &o : std::as_const(objetos)) {
      if (o.tipo != "table" || !tablas.contains(o.nombre))
        continue;
      const QString crea = enNueva(o.sql);
      try {
        c.Execute(crea);
      } catch (const Error &e) {
        // A definition cut short by a damaged page: the program's own, when
        // it has one, and the rows looked for as for a lost definition.
        r.problemas << e.texto();
        if (conocida(o.nombre)) {
          faltan << conocida(o.nombre)->nombre;
          if (o.raiz > 0)
            directas.insert(faltan.last(), o.raiz);
        } else {
          r.tablasPerdidas << o.nombre;
        }
        continue;
      }
      // A definition that reads, of a table the engine did not take (its
      // schema stopped at a damaged definition before it): read from its
      // root page under its own definition.
      bool tomada = true;
      try {
        c.consulta(
            QStringLiteral("SELECT rowid FROM main.%1 LIMIT 0").arg(identificador(o.nombre)));
      } catch (const Error &) {
        tomada = false;
      }
      if (!tomada && o.raiz > 0) {
        c.Execute(QStringLiteral("DROP TABLE nueva.%1").arg(identificador(o.nombre)));
        faltan << (conocida(o.nombre) ? conocida(o.nombre)->nombre : o.nombre);
        directas.insert(faltan.last(), o.raiz);
        if (!conocida(o.nombre))
          propias.insert(o.nombre, o.sql);
        continue;
      }
      creadas.insert(o.nombre.toLower());
      const Copia copia = copiarTabla(c, o.nombre, indices.value(o.nombre.toLower()));
      // A table whose root or an inner page does not read: its other rows
      // are looked for on the pages, as those of a lost definition.
      if (copia.perdidas > 0 || !copia.exacta)
        incompletas.insert(o.nombre, copia);
      else
        perder(o.nombre, copia);
      ++r.tablasCopiadas;
    }
    if (!faltan.isEmpty() || !incompletas.isEmpty()) {
      for (const QString &t : std::as_const(faltan)) {
        const QString crea = enNueva(conocida(t) ? conocida(t)->sql : propias.value(t));
        c.Execute(crea);
        creadas.insert(t.toLower());
      }
      // In the order of the definitions, which is the order of their pages.
      auto posicion = [&](const QString &t) {
        for (int i = 0; i < esquema.size(); ++i)
          if (esquema[i].nombre.compare(t, Qt::CaseInsensitive) == 0)
            return i;
        return int(esquema.size());
      };
      std::stable_sort(faltan.begin(), faltan.end(), [&](const QString &x, const QString &y) {
        return posicion(x) < posicion(y);
      });
      paso(obs, "buscando");
      const QString copia = principal + ".busqueda";
      try {
        c.escalar(QStringLiteral("SELECT count(*) FROM main.sqlite_sequence"));
      } catch (const Error &) {
        for (const Objeto &o : std::as_const(objetos))
          if (o.nombre == QLatin1String("sqlite_sequence") && o.raiz > 0)
            directas.insert(o.nombre, o.raiz);
      }
      QStringList leidas = tablas;
      leidas << QStringLiteral("sqlite_master");
      Conexion busqueda;
      QHash<QString, QSet<qint64>> copiadas;
      for (auto it = incompletas.cbegin(); it != incompletas.cend(); ++it) {
        QSet<qint64> &ids = copiadas[it.key()];
        for (Consulta q = c.consulta(
                 QStringLiteral("SELECT rowid FROM nueva.%1").arg(identificador(it.key())));
             !q.Eof(); q.MoveNext())
          ids.insert(q.campo(0).toLongLong());
      }
      try {
        QHash<QString, QList<recuperacion::Filas>> sueltas;
        const QHash<QString, recuperacion::Hallazgo> halladas =
            recuperacion::buscar(busqueda, principal, usuarios, k, nueva, faltan, directas, raices,
                                 leidas, copia, r.problemas, copiadas, &sueltas);
        for (auto it = incompletas.cbegin(); it != incompletas.cend(); ++it)
          perder(it.key(), completar(busqueda, it.key(), it.value(), sueltas.value(it.key())));
        incompletas.clear();
        for (const QString &t : std::as_const(faltan)) {
          if (!halladas.contains(t)) {
            // Made again whole from the others, it stays empty until then.
            if (!derivada(t))
              r.tablasPerdidas << t;
            continue;
          }
          perder(t, copiarHallada(busqueda, t, halladas.value(t)));
          r.tablasRecuperadas << t;
          ++r.tablasCopiadas;
        }
        if (halladas.contains(QStringLiteral("sqlite_sequence"))) {
          try {
            for (const QVariantList &f :
                 busqueda
                     .consulta(QStringLiteral("SELECT c0, c1 FROM %1")
                                   .arg(halladas.value(QStringLiteral("sqlite_sequence")).origen))
                     .todas())
              secuencias << std::pair{f.value(0).toString(), f.value(1).toLongLong()};
          } catch (const Error &e) {
            r.problemas << e.texto();
          }
        }
      } catch (const Error &) {
        recuperacion::terminar(busqueda, copia);
        throw;
      }
      recuperacion::terminar(busqueda, copia);
    }
    // The program's own indexes whose definition was lost are made again.
    QList<Objeto> porCrear = objetos;
    for (const Definicion &d : esquema)
      if (d.tipo == QLatin1String("index") && !d.sql.isEmpty() &&
          !legibles.contains(d.nombre.toLower()))
        porCrear << Objeto{d.tipo, d.nombre, d.tabla, d.sql};
    for (const Objeto &o : std::as_const(porCrear)) {
      if (o.tipo != "index" || o.sql.isEmpty())
        continue;
      if (!creadas.contains(o.tabla.toLower())) {
        // An index of a table whose definition was on a lost page.
        if (!r.tablasPerdidas.contains(o.tabla, Qt::CaseInsensitive) && !derivada(o.tabla))
          r.tablasPerdidas << o.tabla;
        continue;
      }
      const QString crea = enNueva(o.sql);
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
    // Triggers last, once the rows are in: the file's own, then the
    // program's own that the file lost.
    QSet<QString> disparadores;
    QList<Objeto> triggers;
    for (const Objeto &o : std::as_const(objetos))
      if (o.tipo == QLatin1String("trigger") && !o.sql.isEmpty())
        triggers << o;
    for (const Definicion &d : esquema)
      if (d.tipo == QLatin1String("trigger") && !legibles.contains(d.nombre.toLower()))
        triggers << Objeto{d.tipo, d.nombre, d.tabla, d.sql};
    for (const Objeto &o : std::as_const(triggers)) {
      if (disparadores.contains(o.nombre.toLower()) || !creadas.contains(o.tabla.toLower()))
        continue;
      const QString crea = enNueva(o.sql);
      try {
        c.Execute(crea);
        disparadores.insert(o.nombre.toLower());
      } catch (const Error &e) {
        const Definicion *d = conocida(o.nombre);
        if (!d || d->sql == o.sql) {
          r.problemas << e.texto();
          continue;
        }
        // A definition cut short: the program's own.
        c.Execute(enNueva(d->sql));
        disparadores.insert(o.nombre.toLower());
      }
    }
    copiarSecuencias(c, r.problemas, secuencias,
                     std::any_of(objetos.cbegin(), objetos.cend(), [](const Objeto &o) {
                       return o.nombre == QLatin1String("sqlite_sequence");
                     }));
    // A rebuilt file without a table's rows would have the program go on as
    // if the table had been empty: the damaged file stays as it is.
    QStringList sinRecuperar;
    for (const QString &t : std::as_const(r.tablasPerdidas))
      if (conocida(t))
        sinRecuperar << t;
    if (!sinRecuperar.isEmpty())
      throw ErrorMantenimiento(
          SQLITE_CORRUPT, ErrorMantenimiento::TablasSinRecuperar,
          {principal, sinRecuperar.join(QStringLiteral(", "))},
          QStringLiteral("No se han podido recuperar las tablas %1 de %2; no se ha cambiado")
              .arg(sinRecuperar.join(QStringLiteral(", ")), principal));
    c.Execute(QStringLiteral("PRAGMA nueva.user_version = %1").arg(version));
    c.Execute("DETACH DATABASE nueva");
    c.cerrar();
    sincronizar(nueva);
    if (aceptar)
      aceptar(nueva);
    paso(obs, "sustituyendo");
    r.archivoDanado =
        principal + ".danada-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // A hard link keeps the damaged file beside the new one without a moment
    // in which the library has no main file. Where the file system has no
    // links, a copy, synced before the new file takes the name.
    const QByteArray de = QFile::encodeName(principal), a = QFile::encodeName(r.archivoDanado);
    const int enlazado =
        enlazar ? enlazar(de.constData(), a.constData()) : ::link(de.constData(), a.constData());
    if (enlazado != 0) {
      paso(obs, "copiando");
      if (!QFile::copy(principal, r.archivoDanado))
        throw ErrorMantenimiento(
            SQLITE_IOERR, ErrorMantenimiento::CopiaNoGuardada, {r.archivoDanado},
            QStringLiteral("No se puede guardar la copia dañada %1").arg(r.archivoDanado));
      sincronizar(r.archivoDanado);
    }
    renombrar(nueva, principal);
    r.reconstruida = true;
    olvidarDano(principal);
    reabrir(c, principal, usuarios, k);
  } catch (const Error &) {
    c.cerrar();
    borrarConDiario(nueva);
    intentarReabrir(c, principal, usuarios, k);
    throw;
  }
  return r;
}

namespace {

EstadoArchivo estadoDe(int rc) {
  // The first page decrypted with the key, so the key is right: a page that
  // fails after it is damage (the cipher reports a page it cannot decrypt as
  // a plain error). A first page that does not decrypt cannot be told from a
  // wrong key, and nothing of such a file can be read anyway.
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

EstadoArchivo examinar(const QString &principal, const QByteArray &clavePrincipal) {
  return estadoDe(leerCon(principal, clavePrincipal));
}

EstadoArchivo examinarEntero(const QString &archivo, const QByteArray &clave) {
  const EstadoArchivo e = examinar(archivo, clave);
  if (e != EstadoArchivo::SinDano)
    return e;
  // Past the first page, a page that does not decrypt is damage too.
  const int rc = leerCon(archivo, clave, true);
  return (rc & 0xff) == SQLITE_NOTADB ? EstadoArchivo::Danado : estadoDe(rc);
}

bool usuariosDanados(const QString &usuarios, const QByteArray &clave) {
  if (examinar(usuarios, clave) == EstadoArchivo::Danado)
    return true;
  Conexion c;
  try {
    c.abrir(usuarios, clave, sinUsuarios(), claveAleatoria());
    for (Consulta q = c.consulta(QStringLiteral("PRAGMA main.quick_check")); !q.Eof(); q.MoveNext())
      if (q.campo(0).toString() != QLatin1String("ok"))
        return true;
  } catch (const Error &e) {
    // The cipher reports a page it cannot decrypt as a plain error.
    const int codigo = e.codigo() & 0xff;
    return c.abierta() && (codigo == SQLITE_CORRUPT || codigo == SQLITE_ERROR);
  }
  return false;
}

// A code past 16 bits is none of the engine's.
bool diceDano(const Error &e) {
  return (e.codigo() & 0xff) == SQLITE_CORRUPT && e.codigo() <= 0xffff;
}

bool vieneDeDano(const Error &e, const QString &archivo, const QByteArray &clave) {
  switch (e.codigo() & 0xff) {
  case SQLITE_CORRUPT:
    return diceDano(e);
  case SQLITE_ERROR:
  case SQLITE_NOTADB:
  case SQLITE_IOERR:
    return e.codigo() <= 0xffff && examinarEntero(archivo, clave) == EstadoArchivo::Danado;
  default:
    return false;
  }
}

void borrarSuperdiariosSueltos(const QString &principal, const QString &usuarios) {
  const QFileInfo p(principal);
  const QStringList sueltos = p.dir().entryList({p.fileName() + QStringLiteral("-mj*")},
                                                QDir::Files | QDir::Hidden | QDir::System);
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
