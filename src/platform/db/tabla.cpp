/*
 * Gives a cursor over one table, one row at a time, in the order of an index chosen by name or of
 * the rowid when none is set. Each move runs one query of the shape "SELECT rowid, * … ORDER BY …
 * LIMIT 1" that starts from the key and rowid of the row it stood on. The row it stands on is read
 * again whenever the connection's version has moved, and is dropped if it was deleted or replaced.
 * AddNew or Edit fills a buffer that setCampo writes into and Update saves. Writes and deletes
 * name the row by its rowid together with identity columns.
 */
#include "platform/db/tabla.h"
#include "platform/db/conexion.h"
#include "platform/db/reinicio.h"
#include "platform/db/texto_sql.h"

#include <sqlite3.h>

namespace db {

namespace {

// Where a schema lists its tables: the engine names the connection's own
// list apart.
QString maestra(const QString &esquema) {
  // The temp schema's list is named without a prefix; any other schema gets one, so "main" gives
  // "main.sqlite_master".
  return esquema == QLatin1String("temp") ? QStringLiteral("sqlite_temp_master")
                                          : esquema + QStringLiteral(".sqlite_master");
}

} // namespace

// Looks in the temp schema first, then main, then usuarios, and keeps the first table whose name
// matches without regard to case. A temp table therefore hides a main table of the same name, and
// tabla_ takes the name as it is stored.
Tabla::Tabla(Conexion &c, const QString &tabla) : c_(c) {
  for (const char *esq : {"temp", "main", "usuarios"}) {
    QVariant n = c_.escalar(QStringLiteral("SELECT name FROM %1 WHERE type='table' "
                                           "AND name = ?1 COLLATE NOCASE")
                                .arg(maestra(QLatin1String(esq))),
                            {tabla});
    if (!n.isNull()) {
      tabla_ = n.toString();
      esquema_ = QLatin1String(esq);
      break;
    }
  }
  if (tabla_.isEmpty())
    throw Error(TablaDesconocida, QStringLiteral("No se encuentra la tabla %1").arg(tabla));
  // Called before any row is read, so that later values of c_.borrado for this table can be
  // compared against the one anotar keeps.
  c_.vigilarBorrados(esquema_, tabla_);
  sqlite3_stmt *st =
      c_.preparada(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema_, identificador(tabla_)));
  // In table_info, column 1 is the name, column 2 the declared type and column 5 the place in the
  // primary key, which is zero when the column is not part of it. claveEntera holds the type of
  // the last key column found, and it is only used when there is exactly one.
  int columnasClave = 0;
  bool claveEntera = false;
  {
    Reinicio p{st};
    while (sqlite3_step(st) == SQLITE_ROW) {
      columnas_ << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
      if (sqlite3_column_int(st, 5) != 0) {
        ++columnasClave;
        claveEntera = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)))
                          .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
      }
    }
  }
  // An INTEGER PRIMARY KEY AUTOINCREMENT is the rowid and is never given twice.
  if (columnasClave == 1 && claveEntera)
    rowidPropio_ = c_.escalar(QStringLiteral("SELECT sql FROM %1 WHERE type='table' "
                                             "AND name = ?1")
                                  .arg(maestra(esquema_)),
                              {tabla_})
                       .toString()
                       .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
  // Without an AUTOINCREMENT rowid, a rowid may be given again after a delete, so a row is also
  // named by the columns of its narrowest unique index. Indexes with an expression column (ordinal
  // -1) are skipped, and on a tie in size the first listed is kept. For example, with unique
  // indexes (a, b) and (c), (c) is chosen.
  if (!rowidPropio_) {
    // The narrowest unique index is the row's key.
    QStringList unicos;
    {
      sqlite3_stmt *lista = c_.preparada(
          QStringLiteral("PRAGMA %1.index_list(%2)").arg(esquema_, identificador(tabla_)));
      Reinicio p{lista};
      while (sqlite3_step(lista) == SQLITE_ROW)
        if (sqlite3_column_int(lista, 2) != 0)
          unicos << QString::fromUtf8(
              reinterpret_cast<const char *>(sqlite3_column_text(lista, 1)));
    }
    for (const QString &u : std::as_const(unicos)) {
      QList<int> pos;
      sqlite3_stmt *info =
          c_.preparada(QStringLiteral("PRAGMA %1.index_info(%2)").arg(esquema_, identificador(u)));
      Reinicio p{info};
      while (sqlite3_step(info) == SQLITE_ROW)
        pos << ordinal(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 2))));
      if (!pos.isEmpty() && !pos.contains(-1) &&
          (posUnica_.isEmpty() || pos.size() < posUnica_.size()))
        posUnica_ = pos;
    }
  }
  // No index is set yet, so this stands on the row with the lowest rowid. An empty table leaves
  // bof_ and eof_ both true.
  MoveFirst();
}

QString Tabla::ident() const {
  return esquema_ + '.' + identificador(tabla_);
}

// Case-insensitive; gives -1 for a name that is not a column, which is also what an index's
// expression column maps to.
int Tabla::ordinal(const QString &nombre) const {
  for (int i = 0; i < columnas_.size(); ++i)
    if (columnas_[i].compare(nombre, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// The row is refreshed first so that recolocar takes the new index's key from values that are
// current. An empty name drops the index, and moves then follow the rowid alone.
void Tabla::setIndex(const QString &indice) {
  refrescar();
  if (indice.isEmpty()) {
    indice_.clear();
    indiceUnico_ = false;
    colsIndice_.clear();
    seeks_.clear();
    posIndice_.clear();
    recolocar();
    return;
  }
  // Index names are unique per database file, so an index that another table
  // also names is stored as TABLE_Name. A name not among those known may be
  // an index this connection has just made: they are read again once.
  const IndiceLeido *i = buscarIndice(indice, false);
  if (!i)
    i = buscarIndice(indice, true);
  if (!i)
    throw Error(IndiceDesconocido,
                QStringLiteral("La tabla %1 no tiene el índice %2").arg(tabla_, indice));
  indice_ = indice;
  indiceUnico_ = i->unico;
  // The SQL cached in seeks_ spells out the index's column names, so it is only kept while those
  // columns stay the same.
  if (colsIndice_ != i->columnas)
    seeks_.clear();
  colsIndice_ = i->columnas;
  posIndice_ = i->posiciones;
  recolocar();
}

// The indexes are read again whenever the connection's value for this schema differs from the one
// they were read under, or when releer asks for it. Each name is looked up first as given and then
// as TABLE_name, both in lower case.
const Tabla::IndiceLeido *Tabla::buscarIndice(const QString &indice, bool releer) {
  const quint64 esquema = c_.esquema(esquema_);
  if (releer || esquema != esquemaLeido_) {
    esquemaLeido_ = 0; // none, should the reading fail half way
    leerIndices();
    esquemaLeido_ = esquema;
  }
  for (const QString &n : {indice, QString(tabla_ + QLatin1Char('_') + indice)}) {
    const auto i = indices_.constFind(n.toLower());
    if (i != indices_.constEnd())
      return &i.value();
  }
  return nullptr;
}

// The whole index list is gathered before any index_info statement runs, and each entry keeps both
// the column names and their ordinals, with -1 for an expression.
void Tabla::leerIndices() {
  indices_.clear();
  QList<QPair<QString, bool>> lista;
  {
    sqlite3_stmt *st = c_.preparada(
        QStringLiteral("PRAGMA %1.index_list(%2)").arg(esquema_, identificador(tabla_)));
    Reinicio p{st};
    while (sqlite3_step(st) == SQLITE_ROW)
      lista.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                    sqlite3_column_int(st, 2) != 0});
  }
  for (const auto &[nombre, unico] : std::as_const(lista)) {
    IndiceLeido &i = indices_[nombre.toLower()];
    i.unico = unico;
    sqlite3_stmt *st = c_.preparada(
        QStringLiteral("PRAGMA %1.index_info(%2)").arg(esquema_, identificador(nombre)));
    Reinicio p{st};
    while (sqlite3_step(st) == SQLITE_ROW) {
      // An expression's column has no name and no ordinal (-1).
      const QString col =
          QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
      i.columnas << col;
      i.posiciones << ordinal(col);
    }
  }
}

// The place to move on from, under the index now set: the current row, or the
// one deleted last, which fila_ still holds.
void Tabla::recolocar() {
  // After a Seek that found nothing there is no key to move from, and clave_ keeps its earlier
  // value.
  if (!tieneClave_)
    return;
  clave_ = valores(posIndice_, fila_);
  identidad_ = valores(posIdentidad(), fila_);
}

// A position past the row's end, or -1, gives a null QVariant, because value() returns a default
// instead of failing.
QVariantList Tabla::valores(const QList<int> &posiciones, const QVariantList &fila) const {
  QVariantList v;
  for (int i : posiciones)
    v << fila.value(i);
  return v;
}

// An AUTOINCREMENT rowid is never given twice, so the rowid alone names the row. Otherwise the
// narrowest unique index is used, or failing that the columns of the index now set.
const QList<int> &Tabla::posIdentidad() const {
  static const QList<int> ninguna;
  if (rowidPropio_)
    return ninguna;
  return posUnica_.isEmpty() ? posIndice_ : posUnica_;
}

// Whether a row read again by our rowid is still the row we stood on.
bool Tabla::mismaFila(const QVariantList &fila) const {
  const QList<int> &pos = posIdentidad();
  for (int k = 0; k < pos.size(); ++k) {
    // Two strings are equal when compararIdioma sets them equal. Any other pair is equal when both
    // are null, or when neither is null and they compare equal.
    const QVariant &a = identidad_.value(k), &b = fila.value(pos[k]);
    bool igual;
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
      igual = compararIdioma(a.toString().toUtf8().toStdString(),
                             b.toString().toUtf8().toStdString()) == 0;
    else
      igual = a.isNull() == b.isNull() && (a.isNull() || a == b);
    if (!igual)
      return false;
  }
  return true;
}

void Tabla::anotar(qint64 rowid) {
  rowid_ = rowid;
  borrado_ = c_.borrado(esquema_, tabla_, rowid);
}

// Whether the row we stood on was deleted through this connection, whatever
// row now has its rowid.
bool Tabla::borradaAqui() const {
  return c_.borrado(esquema_, tabla_, rowid_) != borrado_;
}

// "rowid = ? AND key IS ?..." for a write to the row we stand on, so that a
// row that took its rowid is never written instead of it.
QString Tabla::condicionIdentidad(QVariantList &ps) const {
  // For rowid 7 and a unique column "codigo", this gives "rowid = ? AND codigo IS ?" with
  // parameters [7, the codigo read]. IS lets a null value match a null value.
  QStringList cond{QStringLiteral("rowid = ?")};
  ps << rowid_;
  const QList<int> &pos = posIdentidad();
  for (int k = 0; k < pos.size(); ++k) {
    cond << identificador(columnas_[pos[k]]) + QStringLiteral(" IS ?");
    ps << identidad_.value(k);
  }
  return cond.join(QLatin1String(" AND "));
}

// rowid comes last as a tie-break, in the same direction as the index columns, so no two rows tie.
// For index (a, b) going down, this gives "a DESC, b DESC, rowid DESC" with each name quoted.
QString Tabla::ordenSql(bool desc) const {
  QStringList partes;
  for (const QString &col : colsIndice_)
    partes << identificador(col) + (desc ? " DESC" : "");
  partes << QStringLiteral("rowid") + (desc ? " DESC" : "");
  return partes.join(", ");
}

// fila is only replaced when the row is found. If the step returns neither a row nor done, lanzar
// is called.
bool Tabla::cargarPorRowid(qint64 rowid, QVariantList &fila) const {
  sqlite3_stmt *st = c_.preparada(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(ident()));
  Reinicio p{st};
  sqlite3_bind_int64(st, 1, rowid);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    fila.clear();
    for (int i = 0; i < columnas_.size(); ++i)
      fila << columna(st, i);
    return true;
  }
  if (rc != SQLITE_DONE)
    lanzar(c_.nativa(), rc);
  return false;
}

void Tabla::situar(bool hay) {
  actual_ = hay;
  if (hay) {
    tieneClave_ = true;
    recolocar();
  }
}

// Runs a query that yields "rowid, *" of one row and stands on that row.
bool Tabla::cargarPrimera(const QString &sql, const QVariantList &ps) {
  // Column 0 of the result is the rowid, and the table's fields follow it from column 1. version_
  // records the connection version the row was read under.
  sqlite3_stmt *st = c_.preparada(sql);
  bool hay = false;
  {
    Reinicio p{st};
    enlazar(c_.nativa(), st, ps);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      anotar(sqlite3_column_int64(st, 0));
      fila_.clear();
      for (int i = 0; i < columnas_.size(); ++i)
        fila_ << columna(st, i + 1);
      version_ = c_.version();
      hay = true;
    } else if (rc != SQLITE_DONE) {
      lanzar(c_.nativa(), rc);
    }
  }
  situar(hay);
  return hay;
}

// Runs only when the row may be stale. The row is kept if it was not deleted through this
// connection, still exists under its rowid, and has the same identity columns. Otherwise there is
// no current row, and fila_ keeps the old values for the next move.
void Tabla::refrescar() const {
  if (!actual_ || version_ == c_.version())
    return;
  QVariantList fila;
  if (!borradaAqui() && cargarPorRowid(rowid_, fila) && mismaFila(fila)) {
    fila_ = fila;
    version_ = c_.version();
  } else {
    actual_ = false; // deleted behind our back; fila_ keeps it to move on from
  }
}

void Tabla::requiereFila() const {
  refrescar();
  if (!actual_)
    throw Error(SinRegistroActual, QStringLiteral("No hay registro actual en %1").arg(tabla_),
                {tabla_});
}

void Tabla::MoveFirst() {
  modo_ = Modo::Ninguno;
  noMatch_ = false;
  bool hay = cargarPrimera(
      QStringLiteral("SELECT rowid, * FROM %1 ORDER BY %2 LIMIT 1").arg(ident(), ordenSql(false)),
      {});
  bof_ = eof_ = !hay;
}

void Tabla::MoveLast() {
  modo_ = Modo::Ninguno;
  noMatch_ = false;
  bool hay = cargarPrimera(
      QStringLiteral("SELECT rowid, * FROM %1 ORDER BY %2 LIMIT 1").arg(ident(), ordenSql(true)),
      {});
  bof_ = eof_ = !hay;
}

// The next row in index order after (clave_, rowid_): first among rows with
// the same index values, then with a greater last column, and so on outwards,
// so each attempt is one range on the index.
bool Tabla::mover(bool adelante) {
  // With index (a, b), key (1, 'x') and rowid 10, moving forward tries "a = 1 AND b = 'x' AND
  // rowid > 10", then "a = 1 AND b > 'x'", then "a > 1". Each attempt is ordered by the index and
  // stops at its first row.
  const int n = colsIndice_.size();
  const QString mayor = adelante ? ">" : "<";
  const QString orden = ordenSql(!adelante);
  // Under a unique index no other row shares non-empty key values, so the
  // first attempt (same values, next rowid) would only cost a query.
  bool saltarPrimero = indiceUnico_ && n > 0;
  for (const QVariant &v : clave_)
    saltarPrimero = saltarPrimero && !v.isNull();
  for (int nivel = saltarPrimero ? n - 1 : n; nivel >= 0; --nivel) {
    QStringList cond;
    QVariantList ps;
    for (int i = 0; i < nivel; ++i) {
      if (clave_.value(i).isNull()) {
        cond << identificador(colsIndice_[i]) + " IS NULL";
      } else {
        cond << identificador(colsIndice_[i]) + " = ?";
        ps << clave_[i];
      }
    }
    QStringList intentos;
    QList<QVariantList> params;
    if (nivel == n) {
      intentos << QStringLiteral("rowid %1 ?").arg(mayor);
      params << (ps + QVariantList{rowid_});
    } else {
      const QVariant &v = clave_.value(nivel);
      const QString col = identificador(colsIndice_[nivel]);
      // Empty values sort first.
      if (v.isNull()) {
        // Nulls sort below every value. Forward from a null, the next rows are any non-null ones;
        // backward from a null, there is nothing lower at this level.
        if (adelante) {
          intentos << col + " IS NOT NULL";
          params << ps;
        }
      } else if (adelante) {
        intentos << col + " > ?";
        params << (ps + QVariantList{v});
      } else {
        // Going backward, rows below v come before the nulls, which lie lower still, so they are
        // tried in that order.
        intentos << col + " < ?" << col + " IS NULL";
        params << (ps + QVariantList{v}) << ps;
      }
    }
    for (int k = 0; k < intentos.size(); ++k) {
      QStringList todo = cond;
      todo << intentos[k];
      QString sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                        .arg(ident(), todo.join(" AND "), orden);
      if (cargarPrimera(sql, params[k]))
        return true;
    }
  }
  return false;
}

// At the end with no row, this fails; before the start, or after a Seek that found nothing, it
// goes to the first row. After a Delete, actual_ is false but tieneClave_ stays true, so the move
// goes on from the deleted row's key.
void Tabla::MoveNext() {
  modo_ = Modo::Ninguno;
  noMatch_ = false;
  if (eof_ && !actual_)
    throw Error(SinRegistroActual, QStringLiteral("No hay registro actual en %1").arg(tabla_),
                {tabla_});
  if (bof_ && !actual_) {
    MoveFirst();
    return;
  }
  if (!tieneClave_) {
    MoveFirst();
    return;
  }
  bool hay = mover(true);
  bof_ = false;
  // When nothing follows, the cursor ends up at eof with no row, but clave_ and rowid_ are kept,
  // so MovePrevious goes on from there.
  eof_ = !hay;
  if (!hay)
    actual_ = false;
}

void Tabla::MovePrevious() {
  modo_ = Modo::Ninguno;
  noMatch_ = false;
  if (bof_ && !actual_)
    throw Error(SinRegistroActual, QStringLiteral("No hay registro actual en %1").arg(tabla_),
                {tabla_});
  if (eof_ && !actual_) {
    MoveLast();
    return;
  }
  if (!tieneClave_) {
    MoveLast();
    return;
  }
  bool hay = mover(false);
  eof_ = false;
  bof_ = !hay;
  if (!hay)
    actual_ = false;
}

// The keys match the leading columns of the index, from one key up to all of them. The cached SQL
// is stored under the operator's place times 64 plus the key count, so ">=" with two keys is
// stored under 258.
void Tabla::Seek(const QString &op, const QVariantList &claves) {
  if (colsIndice_.isEmpty())
    throw Error(IndiceDesconocido, QStringLiteral("Seek en %1 sin índice establecido").arg(tabla_));
  if (claves.isEmpty() || claves.size() > colsIndice_.size())
    throw Error(SQLITE_RANGE, QStringLiteral("Número de claves incorrecto para %1").arg(indice_));
  static const QStringList ops{"=", "<", "<=", ">", ">="};
  if (!ops.contains(op))
    throw Error(SQLITE_MISUSE, QStringLiteral("Comparación no válida: %1").arg(op));
  modo_ = Modo::Ninguno;
  const int m = claves.size();
  QString &sql = seeks_[ops.indexOf(op) * 64 + m];
  if (sql.isEmpty()) {
    QStringList cols, marcas;
    for (int i = 0; i < m; ++i) {
      cols << identificador(colsIndice_[i]);
      marcas << "?";
    }
    // With several keys, "<" and ">" compare row values, which weigh the columns in order. The "<"
    // forms sort in descending order, so the nearest row below the keys comes first.
    QString izq = m == 1 ? cols[0] : '(' + cols.join(", ") + ')';
    QString der = m == 1 ? QStringLiteral("?") : '(' + marcas.join(", ") + ')';
    QString cond;
    // "=" uses one equality per column. A null key matches no row, because "= NULL" is never true.
    if (op == "=") {
      QStringList eq;
      for (const QString &c : cols)
        eq << c + " = ?";
      cond = eq.join(" AND ");
    } else {
      cond = izq + ' ' + op + ' ' + der;
    }
    sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
              .arg(ident(), cond, ordenSql(op.startsWith('<')));
  }
  bool hay = cargarPrimera(sql, claves);
  noMatch_ = !hay;
  bof_ = eof_ = false;
  // A Seek that finds nothing clears tieneClave_, so a later MoveNext starts again from the first
  // row.
  if (!hay) {
    actual_ = false;
    tieneClave_ = false;
  }
}

// While AddNew or Edit is in progress, this reads the buffer and not the stored row.
QVariant Tabla::campo(int i) const {
  if (i < 0 || i >= columnas_.size())
    throw Error(CampoDesconocido,
                QStringLiteral("La tabla %1 no tiene el campo %2").arg(tabla_).arg(i));
  if (modo_ != Modo::Ninguno)
    return buffer_.value(i);
  requiereFila();
  return fila_.value(i);
}

QVariant Tabla::campo(const QString &nombre) const {
  int i = ordinal(nombre);
  if (i < 0)
    throw Error(CampoDesconocido,
                QStringLiteral("La tabla %1 no tiene el campo %2").arg(tabla_, nombre));
  return campo(i);
}

// Only columns marked in tocado_ go into the INSERT or UPDATE. Columns left untouched keep their
// defaults on insert and their stored values on edit.
void Tabla::setCampo(int i, const QVariant &v) {
  if (modo_ == Modo::Ninguno)
    throw Error(SinEdicion, QStringLiteral("Falta AddNew o Edit en %1").arg(tabla_));
  if (i < 0 || i >= columnas_.size())
    throw Error(CampoDesconocido,
                QStringLiteral("La tabla %1 no tiene el campo %2").arg(tabla_).arg(i));
  buffer_[i] = v;
  tocado_[i] = true;
}

void Tabla::setCampo(const QString &nombre, const QVariant &v) {
  int i = ordinal(nombre);
  if (i < 0)
    throw Error(CampoDesconocido,
                QStringLiteral("La tabla %1 no tiene el campo %2").arg(tabla_, nombre));
  setCampo(i, v);
}

void Tabla::AddNew() {
  modo_ = Modo::Nuevo;
  buffer_ = QVariantList();
  for (int i = 0; i < columnas_.size(); ++i)
    buffer_ << QVariant();
  tocado_ = QList<bool>(columnas_.size(), false);
}

// The buffer starts from the row just refreshed, so a field that is not set keeps its current
// value.
void Tabla::Edit() {
  requiereFila();
  modo_ = Modo::Editar;
  buffer_ = fila_;
  tocado_ = QList<bool>(columnas_.size(), false);
}

void Tabla::CancelUpdate() {
  if (modo_ == Modo::Ninguno)
    throw Error(SinEdicion, QStringLiteral("Falta AddNew o Edit en %1").arg(tabla_));
  modo_ = Modo::Ninguno;
}

// A new row with no field set is inserted with DEFAULT VALUES. An edit that sets no field writes
// nothing and only reads the row again.
void Tabla::Update() {
  if (modo_ == Modo::Ninguno)
    throw Error(SinEdicion, QStringLiteral("Falta AddNew o Edit en %1").arg(tabla_));
  QStringList cols;
  QVariantList ps;
  for (int i = 0; i < columnas_.size(); ++i)
    if (tocado_[i]) {
      cols << identificador(columnas_[i]);
      ps << buffer_[i];
    }
  qint64 id;
  if (modo_ == Modo::Nuevo) {
    QString sql;
    if (cols.isEmpty()) {
      sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(ident());
    } else {
      QStringList marcas;
      for (int i = 0; i < cols.size(); ++i)
        marcas << "?";
      sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(ident(), cols.join(", "), marcas.join(", "));
    }
    c_.Execute(sql, ps);
    id = c_.ultimoRowid();
  } else {
    id = rowid_;
    if (!cols.isEmpty()) {
      QStringList sets;
      for (const QString &c : cols)
        sets << c + " = ?";
      QString donde = condicionIdentidad(ps);
      // If the row was deleted through this connection, or no row matches both its rowid and its
      // identity, the edit is dropped and the cursor is left without a row.
      if (borradaAqui() ||
          c_.Execute(
              QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(ident(), sets.join(", "), donde),
              ps) == 0) {
        modo_ = Modo::Ninguno;
        actual_ = false;
        throw Error(RegistroDesaparecido,
                    QStringLiteral("El registro ya no existe en %1").arg(tabla_), {tabla_});
      }
    }
  }
  modo_ = Modo::Ninguno;
  ultimoModificado_ = id;
  // The row is read back by rowid, so fila_ holds what was stored, including defaults. If it
  // cannot be read, the cursor has no current row.
  bool hay = cargarPorRowid(id, fila_);
  if (hay) {
    anotar(id);
    version_ = c_.version();
  }
  situar(hay);
  bof_ = eof_ = false;
}

// Any pending AddNew or Edit is dropped before the delete.
void Tabla::Delete() {
  if (modo_ != Modo::Ninguno)
    modo_ = Modo::Ninguno;
  requiereFila();
  QVariantList ps;
  QString donde = condicionIdentidad(ps);
  int borradas = c_.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(ident(), donde), ps);
  actual_ = false; // clave_, rowid_ and fila_ stay, so the next move goes on from here
  if (borradas == 0)
    throw Error(RegistroDesaparecido, QStringLiteral("El registro ya no existe en %1").arg(tabla_),
                {tabla_});
}

qint64 Tabla::RecordCount() const {
  return c_.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(ident())).toLongLong();
}

// The bookmark is the rowid, which requiereFila first checks is still the same row.
qint64 Tabla::marcador() const {
  requiereFila();
  return rowid_;
}

// The row is taken by rowid alone, without checking its identity columns. situar then takes the
// index key from the new row, so moves go on from there.
void Tabla::irAMarcador(qint64 rowid) {
  modo_ = Modo::Ninguno;
  if (!cargarPorRowid(rowid, fila_))
    throw Error(RegistroDesaparecido, QStringLiteral("El registro ya no existe en %1").arg(tabla_),
                {tabla_});
  anotar(rowid);
  version_ = c_.version();
  situar(true);
  bof_ = eof_ = false;
}

} // namespace db
