/*
 * Wraps one prepared SQLite statement as a forward-only result set. The constructor prepares,
 * binds and steps to the first row. MoveNext steps on and finalizes the statement as soon as the
 * rows run out or a step fails. The typed readers first check that a row is current and the index
 * is in range. A move hands the statement over and leaves the source closed at EOF, so only one
 * object finalizes it.
 */
#include "platform/db/consulta.h"
#include "platform/db/conexion.h"

#include <sqlite3.h>

namespace db {

Consulta::Consulta(sqlite3 *db, const QString &sql, const QVariantList &parametros) : db_(db) {
  if (!db)
    throw Error(BaseCerrada, QStringLiteral("La base de datos no está abierta"));
  QByteArray u = sql.toUtf8();
  int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st_, nullptr);
  if (rc != SQLITE_OK)
    lanzar(db, rc);
  // If binding fails, the statement is finalized here, because no destructor runs for an object
  // whose constructor throws.
  try {
    enlazar(db, st_, parametros);
  } catch (...) {
    sqlite3_finalize(st_);
    st_ = nullptr;
    throw;
  }
  // Names are read once, before any step; comprobar's range check and numCampos rely on them.
  for (int i = 0; i < sqlite3_column_count(st_); ++i)
    nombres_ << QString::fromUtf8(sqlite3_column_name(st_, i));
  eof_ = false;
  // An empty result leaves Eof() true right after construction.
  MoveNext();
}

Consulta::Consulta(Consulta &&o) noexcept
    : db_(o.db_), st_(o.st_), eof_(o.eof_), nombres_(std::move(o.nombres_)) {
  o.st_ = nullptr;
  o.eof_ = true;
}

Consulta &Consulta::operator=(Consulta &&o) noexcept {
  if (this != &o) {
    cerrar();
    db_ = o.db_;
    st_ = o.st_;
    eof_ = o.eof_;
    nombres_ = std::move(o.nombres_);
    o.st_ = nullptr;
    o.eof_ = true;
  }
  return *this;
}

Consulta::~Consulta() {
  cerrar();
}

void Consulta::cerrar() {
  if (st_)
    sqlite3_finalize(st_);
  st_ = nullptr;
  eof_ = true;
}

void Consulta::MoveNext() {
  if (!st_ || eof_) {
    eof_ = true;
    return;
  }
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW)
    return;
  // Finalizing at the end releases the read lock at once.
  sqlite3_finalize(st_);
  st_ = nullptr;
  eof_ = true;
  // The statement is already finalized and eof_ set before the error is raised, so a failed step
  // leaves the object closed.
  if (rc != SQLITE_DONE)
    lanzar(db_, rc);
}

void Consulta::comprobar(int i) const {
  if (eof_ || !st_)
    throw Error(SinRegistroActual, QStringLiteral("No hay registro actual"));
  if (i < 0 || i >= nombres_.size())
    throw Error(CampoDesconocido, QStringLiteral("No existe el campo %1").arg(i));
}

QVariant Consulta::campo(int i) const {
  comprobar(i);
  return columna(st_, i);
}

Consulta::Clase Consulta::clase(int i) const {
  static_assert(int(Clase::Entero) == SQLITE_INTEGER && int(Clase::Real) == SQLITE_FLOAT &&
                int(Clase::Texto) == SQLITE_TEXT && int(Clase::Blob) == SQLITE_BLOB &&
                int(Clase::Nulo) == SQLITE_NULL);
  comprobar(i);
  return Clase(sqlite3_column_type(st_, i));
}

qint64 Consulta::entero(int i) const {
  comprobar(i);
  return sqlite3_column_int64(st_, i);
}

double Consulta::real(int i) const {
  comprobar(i);
  return sqlite3_column_double(st_, i);
}

std::string_view Consulta::texto(int i) const {
  comprobar(i);
  const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st_, i));
  return t ? std::string_view(t, size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
}

QVariant Consulta::campo(const QString &nombre) const {
  // The lookup is linear and case-insensitive; when names repeat, the first column wins.
  for (int i = 0; i < nombres_.size(); ++i)
    if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0)
      return campo(i);
  throw Error(CampoDesconocido, QStringLiteral("No existe el campo %1").arg(nombre));
}

QList<QVariantList> Consulta::todas() {
  QList<QVariantList> filas;
  // Starts from the current row, so rows already passed by MoveNext are not returned.
  while (!eof_) {
    QVariantList f;
    for (int i = 0; i < nombres_.size(); ++i)
      f << columna(st_, i);
    filas << f;
    MoveNext();
  }
  return filas;
}

} // namespace db
