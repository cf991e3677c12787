#pragma once
// A long-lived cursor on one table, in the manner the windows expect: set an
// index, seek, test NoMatch, move, read and write fields by name or by ordinal
// position. Nothing loads the table: every move is one indexed query keyed on
// the current row's index values and rowid.
//
// The engine gives a deleted row's rowid to the next row added when it was the
// highest, so a rowid alone is no identity. A cursor knows of every deletion
// made through its connection (Conexion::borrado), so a row that took its
// row's rowid there is never its row, even in a table with no unique key
// (RESERVAS, ARCHPRES). Against another program's deletions it also remembers
// the key of its row (the table's unique index, or else the current index)
// and takes a row with the same rowid and another key for its own row
// deleted.
#include "platform/db/error.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace db {

class Conexion;

class Tabla {
public:
  // The table is looked up without regard to case where a statement that
  // names it without a schema finds it: among the connection's own tables
  // (Conexion::fijarPropias), then in the main database, then in the users
  // database. The cursor starts on the first row.
  Tabla(Conexion &c, const QString &tabla);

  QString nombre() const { return tabla_; }
  QString esquema() const { return esquema_; }

  // "" (or no call) is the table's natural order.
  void setIndex(const QString &indice);
  QString Index() const { return indice_; }
  QStringList columnasIndice() const { return colsIndice_; }

  // op is "=", "<", "<=", ">" or ">="; claves may hold fewer values than the
  // index has columns. "<" and "<=" find the last row that satisfies them.
  void Seek(const QString &op, const QVariantList &claves);
  void Seek(const QString &op, const QVariant &clave) { Seek(op, QVariantList{clave}); }
  bool NoMatch() const { return noMatch_; }

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool hayActual() const {
    refrescar();
    return actual_;
  }

  // After Update of a new row the cursor stands on that row; after Delete it
  // stands nowhere until the next move, which goes on from the deleted row.
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  bool editando() const { return modo_ != Modo::Ninguno; }

  QVariant campo(const QString &nombre) const;
  QVariant campo(int ordinal) const;
  void setCampo(const QString &nombre, const QVariant &valor);
  void setCampo(int ordinal, const QVariant &valor);
  int numCampos() const { return columnas_.size(); }
  QStringList nombresCampos() const { return columnas_; }
  int ordinal(const QString &nombre) const; // -1 when absent

  qint64 RecordCount() const;
  // A bookmark: the row's rowid, valid until the row is deleted.
  qint64 marcador() const;
  void irAMarcador(qint64 rowid);
  qint64 LastModified() const { return ultimoModificado_; }

private:
  enum class Modo { Ninguno, Nuevo, Editar };

  QString ident() const;
  QString ordenSql(bool desc) const;
  bool cargarPorRowid(qint64 rowid, QVariantList &fila) const;
  QVariantList valores(const QList<int> &posiciones, const QVariantList &fila) const;
  const QList<int> &posIdentidad() const;
  bool mismaFila(const QVariantList &fila) const;
  // Stands on `rowid` as the row now there.
  void anotar(qint64 rowid);
  bool borradaAqui() const;
  QString condicionIdentidad(QVariantList &ps) const;
  bool cargarPrimera(const QString &sql, const QVariantList &ps);
  void situar(bool hay);
  void recolocar();
  // The table's indexes, by name in lower case, as the schema now is.
  struct IndiceLeido {
    QStringList columnas;
    QList<int> posiciones; // ordinal of each column
    bool unico = false;
  };
  const IndiceLeido *buscarIndice(const QString &indice, bool releer);
  void leerIndices();
  void refrescar() const;
  void requiereFila() const;
  bool mover(bool adelante);

  Conexion &c_;
  QString tabla_, esquema_, indice_;
  QStringList columnas_, colsIndice_;
  QList<int> posIndice_; // ordinal of each index column
  // The statement of each kind of Seek (comparison, number of keys) on the
  // index's columns: a card seeks the same way on each table every time.
  QHash<int, QString> seeks_;
  bool indiceUnico_ = false;
  // Read once per schema (Conexion::esquema()): a card sets an index on each
  // table it looks a code up in, and asking the engine each time cost more
  // than the lookups.
  QHash<QString, IndiceLeido> indices_;
  quint64 esquemaLeido_ = 0;
  // The columns that tell one row from another when the rowid may be reused:
  // the table's unique index; empty when there is none (the current index's
  // columns stand in) or when the rowid is itself a key never given twice.
  QList<int> posUnica_;
  bool rowidPropio_ = false;

  mutable bool actual_ = false; // a row is current
  bool bof_ = false, eof_ = false;
  bool tieneClave_ = false; // clave_/rowid_ locate a place to move from
  bool noMatch_ = false;
  mutable qint64 rowid_ = 0;
  quint64 borrado_ = 0; // the connection's number of the last deletion of rowid_
  mutable QVariantList fila_;
  mutable quint64 version_ = 0;
  QVariantList clave_;     // index values of the row we stand on (or stood on)
  QVariantList identidad_; // values at posIdentidad() of that row
  qint64 ultimoModificado_ = 0;

  Modo modo_ = Modo::Ninguno;
  QVariantList buffer_;
  QList<bool> tocado_;
};

} // namespace db
