#include "platform/db/conexion.h"
#include "platform/db/apertura.h"
#include "platform/db/consulta.h"
#include "platform/db/interno.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/reinicio.h"
#include "platform/db/texto_sql.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <new>
#include <sqlite3.h>
#include <sys/random.h>

namespace db {

namespace {

int colacion(void *, int na, const void *a, int nb, const void *b) {
  return compararIdioma(std::string_view(static_cast<const char *>(a), size_t(na)),
                        std::string_view(static_cast<const char *>(b), size_t(nb)));
}

// X LIKE Y [ESCAPE Z] reaches us as like(Y, X [, Z]). A search calls it for
// every document with one pattern: the pattern is read on the first row and
// kept with the statement while its value stays the same.
void likeSinGuardar(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return; // NULL, as the built-in LIKE gives
  auto p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
  const std::string_view patron(p ? p : "", size_t(sqlite3_value_bytes(argv[0])));
  auto t = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
  const std::string_view texto(t ? t : "", size_t(sqlite3_value_bytes(argv[1])));
  char32_t esc = 0;
  if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
    QString e = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])));
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    esc = e.at(0).unicode();
  }
  auto *leido = static_cast<PatronLike *>(sqlite3_get_auxdata(ctx, 0));
  if (!leido || !leido->es(patron, esc)) {
    leido = new PatronLike(patron, esc);
    sqlite3_set_auxdata(ctx, 0, leido, [](void *x) { delete static_cast<PatronLike *>(x); });
    // The engine may have let it go at once (and deleted it).
    leido = static_cast<PatronLike *>(sqlite3_get_auxdata(ctx, 0));
    if (!leido) {
      sqlite3_result_int(ctx, coincideLike(patron, texto, esc) ? 1 : 0);
      return;
    }
  }
  sqlite3_result_int(ctx, leido->coincide(texto) ? 1 : 0);
}

// No exception may cross the engine's C code: memory running out while a
// pattern or a long text is read fails the statement as the engine's own
// allocations do.
void funcionLike(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  try {
    likeSinGuardar(ctx, argc, argv);
  } catch (const std::bad_alloc &) {
    sqlite3_result_error_nomem(ctx);
  }
}

// plegado(x): the text as the collation's first level sees it. Indexes on it
// let a case- and accent-blind prefix search seek instead of scanning.
void funcionPlegado(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return;
  auto t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
  try {
    const QByteArray r =
        plegado(QString::fromUtf8(t ? t : "", sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
  } catch (const std::bad_alloc &) {
    sqlite3_result_error_nomem(ctx); // as in like()
  }
}

// Connections opened to rebuild a file: the damage they meet is expected.
QSet<sqlite3 *> &paraReparar() {
  static QSet<sqlite3 *> s;
  return s;
}

// The engine met a damaged page while the program worked: the main file is
// marked, so that the next start checks it whole and offers its repair.
void senalarSiDano(sqlite3 *db, int rc) {
  if (!db || (rc & 0xff) != SQLITE_CORRUPT || paraReparar().contains(db))
    return;
  const char *archivo = sqlite3_db_filename(db, "main");
  if (archivo && *archivo)
    senalarDano(QFile::decodeName(archivo));
}

// A page the cipher refuses reaches the engine as zeros, and every later
// read of the statement fails with the cipher's plain error code, which the
// engine gives with no words but its own for that code: a statement's own
// failures (no such table, a function's error) name what failed. A read
// that met damage, said as damage.
int codigoDe(sqlite3 *db, int rc, const char *texto) {
  if (rc == SQLITE_ERROR && db && sqlite3_extended_errcode(db) == SQLITE_ERROR && texto &&
      std::strcmp(texto, sqlite3_errstr(SQLITE_ERROR)) == 0)
    return SQLITE_CORRUPT;
  return rc;
}

void ejecutarSimple(sqlite3 *db, const char *sql) {
  char *err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    rc = codigoDe(db, rc, err);
    QString t = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    senalarSiDano(db, rc);
    throw Error(rc, t);
  }
}

void comprobarLegible(sqlite3 *db, const char *esquema, const QString &ruta) {
  QByteArray sql = QByteArray("SELECT count(*) FROM ") + esquema + ".sqlite_master";
  char *err = nullptr;
  int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
  sqlite3_free(err);
  // Another program holding the file past the busy timeout is not a wrong key.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
    throw enUso(rc, ruta);
  if (rc != SQLITE_OK)
    throw ErrorApertura(rc,
                        QStringLiteral("No se puede abrir %1: la clave no es la suya o el archivo "
                                       "no es una base de datos")
                            .arg(ruta),
                        ruta);
}

// A file cut short (an interrupted copy, a partial backup) opened, and a
// long text whose last pages were gone came back cut without a word: the
// engine reads what is past the end as zeros. It is damage, said before
// anything is read.
void comprobarCompleto(sqlite3 *db, const char *esquema, const QString &ruta) {
  if (interno::cortado(db, esquema))
    throw ErrorApertura(SQLITE_CORRUPT,
                        QStringLiteral("%1 está dañada: le faltan páginas").arg(ruta), ruta);
}

} // namespace

QByteArray claveAleatoria() {
  unsigned char b[32];
  size_t hecho = 0;
  while (hecho < sizeof b) {
    ssize_t n = getrandom(b + hecho, sizeof b - hecho, 0);
    if (n < 0)
      throw Error(SQLITE_ERROR, QStringLiteral("No hay fuente de números aleatorios"));
    hecho += size_t(n);
  }
  return QByteArray(reinterpret_cast<char *>(b), sizeof b).toHex();
}

[[noreturn]] void lanzar(sqlite3 *db, int rc, const QString &contexto) {
  if (db)
    rc = codigoDe(db, rc, sqlite3_errmsg(db));
  QString t = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (!contexto.isEmpty())
    t = contexto + ": " + t;
  senalarSiDano(db, rc);
  throw Error(rc, t);
}

void enlazar(sqlite3 *db, sqlite3_stmt *st, const QVariantList &ps) {
  if (ps.size() > sqlite3_bind_parameter_count(st))
    throw Error(SQLITE_RANGE, QStringLiteral("Demasiados parámetros para la sentencia"));
  for (int i = 0; i < ps.size(); ++i) {
    const QVariant &v = ps[i];
    int rc;
    int pos = i + 1;
    if (v.isNull() || !v.isValid()) {
      rc = sqlite3_bind_null(st, pos);
    } else {
      switch (v.typeId()) {
      case QMetaType::Bool:
        rc = sqlite3_bind_int(st, pos, v.toBool() ? -1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
        rc = sqlite3_bind_int64(st, pos, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(st, pos, v.toDouble());
        break;
      case QMetaType::QDate: {
        QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
        rc = sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case QMetaType::QDateTime: {
        QByteArray t = v.toDateTime().date().toString(Qt::ISODate).toUtf8();
        rc = sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(st, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      }
      }
    }
    if (rc != SQLITE_OK)
      lanzar(db, rc);
  }
}

QVariant columna(sqlite3_stmt *st, int i) {
  switch (sqlite3_column_type(st, i)) {
  case SQLITE_INTEGER:
    return QVariant(qlonglong(sqlite3_column_int64(st, i)));
  case SQLITE_FLOAT:
    return QVariant(sqlite3_column_double(st, i));
  case SQLITE_TEXT:
    return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                      sqlite3_column_bytes(st, i)));
  case SQLITE_BLOB:
    return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                               sqlite3_column_bytes(st, i)));
  default:
    return QVariant();
  }
}

QDate fecha(const QVariant &v) {
  if (v.typeId() == QMetaType::QDate)
    return v.toDate();
  QString s = v.toString();
  if (s.size() >= 10)
    return QDate::fromString(s.left(10), Qt::ISODate);
  return {};
}

Conexion::Conexion() = default;
Conexion::~Conexion() {
  cerrar();
}

namespace {

bool conDiario(const QString &archivo) {
  return QFileInfo(archivo + QStringLiteral("-journal")).size() > 0;
}

} // namespace

void Conexion::abrir(const QString &principal, const QByteArray &clavePrincipal,
                     const QString &usuarios, const QByteArray &claveUsuarios, Apertura modo) {
  // A stop in the middle of a write leaves a journal beside the file, which
  // the first read plays back. The cipher has taken the file's salt from its
  // first page before that: a first page the stop left torn, and the journal
  // gives back whole, reads as no database of this installation to this
  // connection only. Opened again, the file is read as it now is.
  const bool diario = conDiario(principal) || conDiario(usuarios);
  try {
    abrirUnaVez(principal, clavePrincipal, usuarios, claveUsuarios, modo);
  } catch (const Error &e) {
    if (!diario || (e.codigo() & 0xff) != SQLITE_NOTADB)
      throw;
    abrirUnaVez(principal, clavePrincipal, usuarios, claveUsuarios, modo);
  }
}

void Conexion::abrirUnaVez(const QString &principal, const QByteArray &clavePrincipal,
                           const QString &usuarios, const QByteArray &claveUsuarios,
                           Apertura modo) {
  cerrar();
  sqlite3 *db = nullptr;
  QByteArray ruta = QFile::encodeName(principal);
  int rc = sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           interno::sinCeros());
  if (rc != SQLITE_OK) {
    QString t = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    throw Error(rc, QStringLiteral("No se puede abrir %1: %2").arg(principal, t));
  }
  try {
    QByteArray k = "x'" + clavePrincipal + "'";
    sqlite3_key(db, k.constData(), int(k.size()));
    // Before the first read: the check below waits for a lock as every other
    // statement does, with its notice.
    espera_.atar(db);
    // Refuse to run on a library without the cipher: the data would be left
    // readable by anyone.
    sqlite3_stmt *st = nullptr;
    QString cifra;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      cifra = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (cifra.isEmpty())
      throw Error(SQLITE_MISUSE, QStringLiteral("El motor de base de datos no cifra los datos"));
    // A page the cipher refuses fails its own read as damage, not only the
    // reads after it.
    interno::comprobarFirmas(db, "main", clavePrincipal);
    if (modo == Apertura::Normal) {
      comprobarLegible(db, "main", principal);
      comprobarCompleto(db, "main", principal);
    } else {
      paraReparar().insert(db);
      // The schema counts as loaded with whatever rows of it could be read.
      ejecutarSimple(db, "PRAGMA writable_schema = ON");
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // The engine's 2 MB default holds 2,000 encrypted pages, less than a tenth
    // of a large catalogue's indexes: every search decrypted them again. The
    // cache only grows as pages are read.
    ejecutarSimple(db, "PRAGMA main.cache_size = -65536");
    sqlite3_create_collation(db, kColacion, SQLITE_UTF8, nullptr, colacion);
    const int fl = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, fl, nullptr, funcionLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, fl, nullptr, funcionLike, nullptr, nullptr);
    // Indexes use it: it must exist before any statement touches LIBROS.
    sqlite3_create_function(db, "plegado", 1, fl, nullptr, funcionPlegado, nullptr, nullptr);
    // The key is bound, never spliced into the statement.
    sqlite3_stmt *at = nullptr;
    rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS usuarios KEY ?2", -1, &at, nullptr);
    if (rc != SQLITE_OK)
      lanzar(db, rc);
    QByteArray ru = QFile::encodeName(usuarios);
    QByteArray ku = "x'" + claveUsuarios + "'";
    sqlite3_bind_text(at, 1, ru.constData(), int(ru.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(at, 2, ku.constData(), int(ku.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(at);
    sqlite3_finalize(at);
    // The engine reads the attached file's first page here: a damaged or
    // foreign users file fails now, and is said with its name.
    if (rc != SQLITE_DONE)
      throw ErrorApertura(rc,
                          QStringLiteral("No se puede abrir %1: %2")
                              .arg(usuarios, QString::fromUtf8(sqlite3_errmsg(db))),
                          usuarios);
    interno::comprobarFirmas(db, "usuarios", claveUsuarios);
    comprobarLegible(db, "usuarios", usuarios);
    if (modo == Apertura::Normal)
      comprobarCompleto(db, "usuarios", usuarios);
    // After the collation and functions, which their columns may name; a
    // file opened to be repaired may not read its own schema whole, and
    // the engine reads every schema before it creates a table.
    if (modo == Apertura::Normal)
      for (const QString &s : std::as_const(propias_))
        ejecutarSimple(db, s.toUtf8().constData());
  } catch (...) {
    acabarEspera();
    paraReparar().remove(db);
    sqlite3_close_v2(db);
    throw;
  }
  acabarEspera();
  db_ = db;
  rutaPrincipal_ = principal;
  rutaUsuarios_ = usuarios;
  nivel_ = 0;
  terminada_ = false;
  ++version_;
  for (Visto &v : visto_)
    v.valido = false;
  lectura_ = false;
  borrados_.clear();
  diario_.clear();
  marcas_.clear();
  sqlite3_update_hook(db_, &Conexion::alCambiar, this);
}

void Conexion::comprobarLibre() const {
  if (espera_.avisando())
    throw Error(SQLITE_BUSY, QStringLiteral("La base de datos está esperando a otro puesto"));
}

quint64 Conexion::esquema(const QString &archivo) {
  if (!db_)
    throw Error(BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  const int i = archivo.compare(QLatin1String("usuarios"), Qt::CaseInsensitive) == 0 ? 1
                : archivo.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0   ? 2
                                                                                     : 0;
  Visto &v = visto_[i];
  const bool dentro = !sqlite3_get_autocommit(db_);
  if (v.valido && v.dentro && dentro && v.transaccion == transacciones_ && v.version == version_)
    return v.esquema;
  static const QString kPregunta[] = {QStringLiteral("PRAGMA main.schema_version"),
                                      QStringLiteral("PRAGMA usuarios.schema_version"),
                                      QStringLiteral("PRAGMA temp.schema_version")};
  const int numero = escalar(kPregunta[i]).toInt();
  if (!v.valido || numero != v.numero)
    v.esquema = ++esquemas_;
  v.valido = true;
  v.dentro = dentro;
  v.numero = numero;
  v.transaccion = transacciones_;
  v.version = version_;
  return v.esquema;
}

void Conexion::empezarLectura() {
  if (!db_)
    throw Error(BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  comprobarTransaccion();
  if (!sqlite3_get_autocommit(db_))
    return; // the open transaction is the snapshot
  ejecutarSimple(db_, "SAVEPOINT lectura");
  ++transacciones_;
  lectura_ = true;
}

void Conexion::terminarLectura() {
  if (!lectura_ || !db_)
    return;
  lectura_ = false;
  ++transacciones_;
  // Nothing was written to keep or undo; the engine may have ended it already.
  if (!sqlite3_get_autocommit(db_))
    sqlite3_exec(db_, "RELEASE lectura", nullptr, nullptr, nullptr);
}

bool Conexion::sinTransaccion() const {
  return db_ && nivel_ == 0 && sqlite3_get_autocommit(db_) != 0;
}

void Conexion::alCambiar(void *yo, int op, const char *esquema, const char *tabla,
                         long long rowid) {
  if (op != SQLITE_DELETE)
    return;
  auto *c = static_cast<Conexion *>(yo);
  const QByteArray t = QByteArray(esquema) + '.' + tabla;
  if (!c->vigiladas_.contains(t))
    return;
  quint64 &n = c->borrados_[t][rowid];
  c->diario_.append({t, rowid, n});
  n = ++c->ultimoBorrado_;
}

void Conexion::deshacerBorrados(qsizetype desde) {
  for (qsizetype i = diario_.size() - 1; i >= desde && i >= 0; --i) {
    const Borrado &b = diario_[i];
    if (b.antes == 0)
      borrados_[b.tabla].remove(b.rowid);
    else
      borrados_[b.tabla][b.rowid] = b.antes;
  }
  if (desde < diario_.size())
    diario_.resize(std::max<qsizetype>(desde, 0));
}

void Conexion::vigilarBorrados(const QString &esquema, const QString &tabla) {
  vigiladas_.insert((esquema + '.' + tabla).toUtf8());
}

quint64 Conexion::borrado(const QString &esquema, const QString &tabla, qint64 rowid) const {
  const auto t = borrados_.constFind((esquema + '.' + tabla).toUtf8());
  return t == borrados_.constEnd() ? 0 : t->value(rowid, 0);
}

void Conexion::cerrarSentencias() {
  for (sqlite3_stmt *st : std::as_const(cache_))
    sqlite3_finalize(st);
  cache_.clear();
}

bool Conexion::soloLectura() const {
  return !db_ || sqlite3_db_readonly(db_, "main") != 0 || sqlite3_db_readonly(db_, "usuarios") != 0;
}

void Conexion::cerrar() {
  acabarEspera();
  if (!db_)
    return;
  cerrarSentencias();
  if (nivel_ > 0 && !sqlite3_get_autocommit(db_))
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  nivel_ = 0;
  terminada_ = false;
  borrados_.clear();
  diario_.clear();
  marcas_.clear();
  paraReparar().remove(db_);
  // close_v2 waits for result sets still held by callers to be finalized.
  sqlite3_close_v2(db_);
  db_ = nullptr;
  ++version_;
}

sqlite3_stmt *Conexion::preparada(const QString &sql) {
  if (!db_)
    throw Error(BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  comprobarLibre();
  acabarEspera();
  auto it = cache_.constFind(sql);
  if (it != cache_.constEnd())
    return it.value();
  sqlite3_stmt *st = nullptr;
  QByteArray u = sql.toUtf8();
  int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &st, nullptr);
  if (rc != SQLITE_OK)
    lanzar(db_, rc);
  cache_.insert(sql, st);
  return st;
}

void Conexion::comprobarTransaccion() {
  if (nivel_ > 0 && !terminada_ && sqlite3_get_autocommit(db_)) {
    terminada_ = true;
    ++version_; // what the cursors read inside it is gone
  }
  if (terminada_)
    throw Error(SQLITE_ABORT,
                QStringLiteral("El motor de base de datos ha deshecho la transacción; no se ha "
                               "guardado ningún cambio"));
}

int Conexion::Execute(const QString &sql, const QVariantList &ps) {
  comprobarTransaccion();
  sqlite3_stmt *st = preparada(sql);
  Reinicio r{st};
  enlazar(db_, st, ps);
  const qsizetype diario = diario_.size();
  const bool fuera = sqlite3_get_autocommit(db_) != 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  acabarEspera();
  ++version_;
  if (fuera || sqlite3_get_autocommit(db_))
    ++transacciones_; // it may have begun or ended one
  if (rc != SQLITE_DONE)
    fallido(rc, diario);
  if (nivel_ == 0)
    diario_.clear(); // written for good
  comprobarTransaccion();
  return sqlite3_changes(db_);
}

void Conexion::insertarFilas(const QString &insercion, const std::vector<qint64> &filas) {
  comprobarTransaccion();
  sqlite3_stmt *st = preparada(insercion);
  Reinicio r{st};
  const qsizetype diario = diario_.size();
  for (const qint64 f : filas) {
    sqlite3_bind_int64(st, 1, f);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
      ++version_;
      fallido(rc, diario);
    }
  }
  ++version_;
  if (nivel_ == 0)
    diario_.clear();
  comprobarTransaccion();
}

void Conexion::fallido(int rc, qsizetype diario) {
  // The failed statement is undone; when the engine ended the transaction,
  // all of it is.
  if (nivel_ > 0 && sqlite3_get_autocommit(db_)) {
    terminada_ = true; // the engine's own text says why
    deshacerBorrados(marcas_.value(0, diario));
  } else {
    deshacerBorrados(diario);
  }
  lanzar(db_, rc);
}

Consulta Conexion::consulta(const QString &sql, const QVariantList &ps) {
  comprobarLibre();
  Consulta q(db_, sql, ps);
  acabarEspera(); // the first row is read: the lock was had
  return q;
}

QVariant Conexion::escalar(const QString &sql, const QVariantList &ps) {
  comprobarTransaccion();
  sqlite3_stmt *st = preparada(sql);
  Reinicio r{st};
  enlazar(db_, st, ps);
  int rc = sqlite3_step(st);
  acabarEspera();
  if (rc == SQLITE_ROW)
    return columna(st, 0);
  if (rc != SQLITE_DONE)
    lanzar(db_, rc);
  return {};
}

QList<QVariantList> Conexion::leerFilas(const QString &sql, const QVariantList &ps, int maximo) {
  comprobarTransaccion();
  sqlite3_stmt *st = preparada(sql);
  Reinicio r{st};
  enlazar(db_, st, ps);
  QList<QVariantList> v;
  const int n = sqlite3_column_count(st);
  int rc = SQLITE_DONE;
  while (maximo < 0 || v.size() < maximo) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
      break;
    QVariantList fila;
    fila.reserve(n);
    for (int i = 0; i < n; ++i)
      fila << columna(st, i);
    v << std::move(fila);
  }
  acabarEspera();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    lanzar(db_, rc);
  return v;
}

std::optional<QVariantList> Conexion::primeraFila(const QString &sql, const QVariantList &ps) {
  QList<QVariantList> v = leerFilas(sql, ps, 1);
  if (v.isEmpty())
    return std::nullopt;
  return std::move(v.first());
}

QList<QVariantList> Conexion::filas(const QString &sql, const QVariantList &ps) {
  return leerFilas(sql, ps, -1);
}

qint64 Conexion::ultimoRowid() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void Conexion::BeginTrans(Alcance alcance) {
  if (!db_)
    throw Error(BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  comprobarLibre();
  comprobarTransaccion();
  if (nivel_ == 0) {
    // IMMEDIATE takes the files' write locks before the first read: a
    // transaction that had read first could not wait for another desk's
    // lock once it came to write (the engine refuses what could deadlock).
    ejecutarSimple(db_, alcance == Alcance::Propias ? "BEGIN" : "BEGIN IMMEDIATE");
    acabarEspera();
    ++transacciones_;
    diario_.clear();
    marcas_.clear();
  } else {
    ejecutarSimple(db_, QByteArray("SAVEPOINT n" + QByteArray::number(nivel_)).constData());
  }
  marcas_.append(diario_.size());
  ++nivel_;
}

void Conexion::CommitTrans() {
  if (nivel_ == 0)
    throw Error(SQLITE_MISUSE, QStringLiteral("No hay ninguna transacción abierta"));
  comprobarLibre();
  comprobarTransaccion();
  if (nivel_ == 1) {
    ++transacciones_;
    try {
      ejecutarSimple(db_, "COMMIT");
      acabarEspera();
    } catch (const Error &) {
      // Rolled back by the engine (a full disk): what the failed commit left.
      if (sqlite3_get_autocommit(db_))
        borrarSuperdiariosSueltos(rutaPrincipal_, rutaUsuarios_);
      throw;
    }
    diario_.clear();
  } else {
    ejecutarSimple(db_, QByteArray("RELEASE n" + QByteArray::number(nivel_ - 1)).constData());
  }
  if (!marcas_.isEmpty())
    marcas_.removeLast();
  --nivel_;
}

void Conexion::Rollback() {
  if (nivel_ == 0 || !db_)
    return;
  comprobarLibre();
  ++version_;
  ++transacciones_;
  if (!terminada_ && sqlite3_get_autocommit(db_))
    terminada_ = true;
  // What this level deleted is back (all of it, when the engine ended the
  // transaction).
  deshacerBorrados(terminada_ ? marcas_.value(0, 0) : marcas_.value(nivel_ - 1, 0));
  if (!marcas_.isEmpty())
    marcas_.removeLast();
  if (terminada_) {
    // Nothing of it is left to undo; the savepoints went with it.
    if (--nivel_ == 0)
      terminada_ = false;
    return;
  }
  if (nivel_ == 1) {
    --nivel_;
    // The engine may already have rolled back on its own (a full disk).
    if (!sqlite3_get_autocommit(db_))
      ejecutarSimple(db_, "ROLLBACK");
    return;
  }
  QByteArray n = QByteArray::number(nivel_ - 1);
  --nivel_;
  ejecutarSimple(db_, QByteArray("ROLLBACK TO n" + n + "; RELEASE n" + n).constData());
}

} // namespace db
