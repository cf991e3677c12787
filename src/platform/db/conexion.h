#pragma once
// The connection to the library's data: the main database with the users
// database attached (schema "usuarios"), so that one transaction covers both
// files. Typed text reaches SQL only as bound parameters.
#include "platform/db/error.h"
#include "platform/db/espera.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Consulta;

// The users file of a connection that needs none: an empty one in memory.
inline QString sinUsuarios() {
  return QStringLiteral(":memory:");
}

// A database key as the installation file keeps it: 64 hexadecimal digits
// used as the raw cipher key (no passphrase derivation).
QByteArray claveAleatoria();

class Conexion {
public:
  Conexion();
  ~Conexion();
  Conexion(const Conexion &) = delete;
  Conexion &operator=(const Conexion &) = delete;

  // Opens (creating when missing) both files; a wrong key or a file that is not
  // a database of ours raises Error. Reopening closes what was open first.
  // ParaReparar takes a main file whose schema is partly unreadable as it is,
  // with what can be read of it: only to rebuild it (db::reparar).
  enum class Apertura { Normal, ParaReparar };
  void abrir(const QString &principal, const QByteArray &clavePrincipal, const QString &usuarios,
             const QByteArray &claveUsuarios, Apertura modo = Apertura::Normal);
  void cerrar();
  bool abierta() const { return db_ != nullptr; }
  // Whether either file was opened read-only: a file, or its folder, without
  // the right to write, or on a write-protected share. A closed connection
  // writes nothing either.
  bool soloLectura() const;

  // How long a statement waits for a lock another connection holds before
  // it fails as SQLITE_BUSY (said as a file in use). A search of another desk
  // holds its read lock for as long as it reads, and a save must wait it out
  // even on a slow computer: the wait is many times the longest search seen.
  // It holds for every later opening too; tests shorten it to see the
  // refusal without waiting it out.
  static constexpr int kEsperaMs = db::kEsperaMs;
  void fijarEspera(int ms) { espera_.como().ms = ms; }
  int espera() const { return espera_.como().ms; }
  // A wait longer than this is shown (fijarAviso), so that a window that
  // does not answer for seconds is never taken for a program that hangs.
  static constexpr int kAvisoMs = db::kAvisoMs;
  // How a wait is shown; it holds for every later opening too. Without one a
  // statement waits in silence.
  void fijarAviso(AbrirAviso abrir) { espera_.como().aviso = std::move(abrir); }
  // Both, for a check that reads a file alone (db::examinar) and should
  // wait as this connection does.
  const ComoEsperar &comoEsperar() const { return espera_.como(); }
  // Tables of this connection alone, made empty at every ordinary opening
  // (not at one to repair): each statement creates a TEMP table or an index
  // on one. A TEMP table hides the file's table of the same name from every
  // statement that names it without a schema, so what one desk writes there
  // no other desk sees or changes, and writing it locks no file. It holds
  // for every later opening too.
  void fijarPropias(QStringList sentencias) { propias_ = std::move(sentencias); }
  // Whether a statement of this connection is waiting with its notice open.
  // The engine cannot take another statement of the same connection then:
  // one that comes (from a timer while the notice lets events run) fails as
  // the file in use, and nothing that was begun may be rolled back meanwhile.
  bool esperando() const { return espera_.avisando(); }
  QString rutaPrincipal() const { return rutaPrincipal_; }
  QString rutaUsuarios() const { return rutaUsuarios_; }

  // Runs one statement; returns the rows it changed.
  int Execute(const QString &sql, const QVariantList &parametros = {});
  // Runs `insercion`, a statement with one parameter, once for each of
  // `filas`, prepared once; as Execute for the rest.
  void insertarFilas(const QString &insercion, const std::vector<qint64> &filas);
  // A result set of its own (see Consulta).
  Consulta consulta(const QString &sql, const QVariantList &parametros = {});
  // The first column of the first row, or a null value.
  QVariant escalar(const QString &sql, const QVariantList &parametros = {});
  // The first row, or every row, of a statement prepared once per connection
  // (as escalar's): a record card reads a few rows this way each time it is
  // shown, and preparing them cost more than reading them.
  std::optional<QVariantList> primeraFila(const QString &sql, const QVariantList &parametros = {});
  QList<QVariantList> filas(const QString &sql, const QVariantList &parametros = {});
  qint64 ultimoRowid() const;

  // Transactions over both files. Nested calls are savepoints, so a procedure
  // that opens its own transaction can be called from one that already has.
  //
  // The engine may end a transaction by itself (a full disk, an interrupt, a
  // conflict that rolls back): from then on every statement and commit in it
  // raises Error, so that nothing is written outside it one statement at a
  // time, until each level opened has been rolled back.
  //
  // Propias: a transaction that writes only this connection's own tables
  // (fijarPropias). It takes no write lock on the files: another desk in the
  // middle of a save does not hold it up, and it holds a save's commit up
  // only while it reads; what it reads of them is one snapshot. A write to
  // a file inside it may fail as the file in use.
  enum class Alcance { Archivos, Propias };
  void BeginTrans(Alcance alcance = Alcance::Archivos);
  void CommitTrans();
  void Rollback();
  int nivelTransaccion() const { return nivel_; }
  // Whether no transaction at all is open: neither of these levels nor one
  // begun by a statement (BEGIN, SAVEPOINT).
  bool sinTransaccion() const;

  // Counts every write made through this connection; cursors use it to know
  // that the row they hold may have changed.
  quint64 version() const { return version_; }
  void tocar() { ++version_; }

  // A number that stays while the schema of one file ("main" or "usuarios",
  // or "temp": this connection's own tables) stays: what a cursor read of a
  // table's indexes holds until it changes.
  // The file's schema number is asked for once per transaction of this
  // connection's (in which no other desk can change it) and after each
  // write; outside a transaction, at every call.
  quint64 esquema(const QString &archivo);

  // Runs what follows in one read snapshot, until terminarLectura(): a
  // deferred transaction that writes nothing, or nothing when a transaction
  // is open already. Another desk may read meanwhile and waits to commit.
  // Lectura does both.
  void empezarLectura();
  void terminarLectura();

  // Rows deleted through this connection from the tables cursors stand on.
  // The engine gives a deleted row's rowid to the next row added when it was
  // the highest, and a table without a unique key has nothing else that
  // tells the newcomer from the row deleted: a cursor keeps the number of the
  // last deletion of its rowid (0: none) and takes a change of it for its row
  // deleted. A deletion that is rolled back gets its old number back. Rows
  // that a DELETE without WHERE clears all at once are not counted (the
  // engine empties the table without visiting them).
  void vigilarBorrados(const QString &esquema, const QString &tabla);
  quint64 borrado(const QString &esquema, const QString &tabla, qint64 rowid) const;

  // For the layers that must talk to the engine directly (compaction, report
  // engine). The statement comes from a cache and must be reset by the caller.
  sqlite3 *nativa() const { return db_; }
  sqlite3_stmt *preparada(const QString &sql);

private:
  friend class UnaSolaEspera;
  void abrirUnaVez(const QString &principal, const QByteArray &clavePrincipal,
                   const QString &usuarios, const QByteArray &claveUsuarios, Apertura modo);
  // Closes the notice of a wait that is over; never from inside the notice,
  // which is still running then.
  void acabarEspera() { espera_.acabar(); }
  // Refuses a statement while another one waits with its notice open.
  void comprobarLibre() const;
  void cerrarSentencias();
  // After statement failed with `rc`: its deletions (those after entry
  // `diario` of the journal) undone, or the whole transaction's when the
  // engine ended it; raises the engine's error.
  [[noreturn]] void fallido(int rc, qsizetype diario);
  // Raises Error when a transaction of ours is open but the engine has ended it.
  void comprobarTransaccion();
  // Up to `maximo` rows (all when negative) of a cached statement.
  QList<QVariantList> leerFilas(const QString &sql, const QVariantList &ps, int maximo);

  sqlite3 *db_ = nullptr;
  Esperador espera_;
  QString rutaPrincipal_, rutaUsuarios_;
  QStringList propias_;
  QHash<QString, sqlite3_stmt *> cache_;
  int nivel_ = 0;
  bool terminada_ = false; // the engine ended the open transaction by itself
  quint64 version_ = 0;
  // What esquema() last saw of each file: its schema number, whether inside
  // a transaction and which, after which write, and the number it gave.
  struct Visto {
    bool valido = false, dentro = false;
    int numero = 0;
    quint64 transaccion = 0, version = 0, esquema = 0;
  } visto_[3];                // main, usuarios, temp
  quint64 esquemas_ = 0;      // the last number esquema() gave
  quint64 transacciones_ = 0; // changes as transactions begin and end through this connection
  bool lectura_ = false;      // empezarLectura() began one

  static void alCambiar(void *yo, int op, const char *esquema, const char *tabla, long long rowid);
  // Puts back the numbers of deletions from entry `desde` of the journal on.
  void deshacerBorrados(qsizetype desde);
  struct Borrado {
    QByteArray tabla;
    qint64 rowid;
    quint64 antes;
  };
  QSet<QByteArray> vigiladas_;                         // "esquema.tabla"
  QHash<QByteArray, QHash<qint64, quint64>> borrados_; // by table, by rowid
  quint64 ultimoBorrado_ = 0;
  QList<Borrado> diario_;   // the deletions of what may still be rolled back
  QList<qsizetype> marcas_; // the journal's length as each open level began
};

// Binds values in order: null, bool (as -1/0), whole and real numbers, QDate
// (as "yyyy-mm-dd"), text and bytes.
void enlazar(sqlite3 *db, sqlite3_stmt *st, const QVariantList &parametros);
QVariant columna(sqlite3_stmt *st, int i);
[[noreturn]] void lanzar(sqlite3 *db, int rc, const QString &contexto = {});

// Reads a stored date ("yyyy-mm-dd", or a date value) into a QDate; invalid
// when empty.
QDate fecha(const QVariant &v);
// Yes/no fields hold -1 and 0.
inline int sino(bool b) {
  return b ? -1 : 0;
}
inline bool esSi(const QVariant &v) {
  return v.toLongLong() != 0;
}

// A read snapshot for as long as it lives (Conexion::empezarLectura).
class Lectura {
public:
  explicit Lectura(Conexion &c) : c_(c) { c_.empezarLectura(); }
  ~Lectura() { c_.terminarLectura(); }
  Lectura(const Lectura &) = delete;
  Lectura &operator=(const Lectura &) = delete;

private:
  Conexion &c_;
};

// A piece of work of several statements (a compaction and what follows it)
// for as long as it lives: once the user has stopped waiting for another
// desk inside it, any other lock it meets fails at once as the file in use,
// so that the user is asked once and told once. Nested ones count as one.
class UnaSolaEspera {
public:
  explicit UnaSolaEspera(Conexion &c) : c_(c) { c_.espera_.empezarTramo(); }
  ~UnaSolaEspera() { c_.espera_.terminarTramo(); }
  UnaSolaEspera(const UnaSolaEspera &) = delete;
  UnaSolaEspera &operator=(const UnaSolaEspera &) = delete;

private:
  Conexion &c_;
};

// RAII transaction: rolls back unless confirmar() was called.
class Transaccion {
public:
  explicit Transaccion(Conexion &c, Conexion::Alcance a = Conexion::Alcance::Archivos) : c_(c) {
    c_.BeginTrans(a);
  }
  ~Transaccion() {
    if (!hecho_) {
      try {
        c_.Rollback();
      } catch (...) {
      }
    }
  }
  void confirmar() {
    c_.CommitTrans();
    hecho_ = true;
  }

private:
  Conexion &c_;
  bool hecho_ = false;
};

} // namespace db
