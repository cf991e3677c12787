#pragma once
// A read-only result set of one SQL statement, stepped forward, positioned on
// its first row when opened: EOF(), MoveNext(), fields by name or position.
#include "platform/db/error.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Consulta {
public:
  Consulta() = default;
  Consulta(sqlite3 *db, const QString &sql, const QVariantList &parametros);
  Consulta(Consulta &&) noexcept;
  Consulta &operator=(Consulta &&) noexcept;
  ~Consulta();

  // (EOF is a macro of <cstdio>, hence the spelling.)
  bool Eof() const { return eof_; }
  void MoveNext();
  QVariant campo(int i) const;
  QVariant campo(const QString &nombre) const;
  // A field as the engine holds it, for reading many rows without a QVariant
  // and a QString each: its storage class, its whole number, and its text in
  // UTF-8 (a blob's bytes), valid until MoveNext.
  enum class Clase { Entero = 1, Real, Texto, Blob, Nulo }; // the engine's numbering
  Clase clase(int i) const;
  qint64 entero(int i) const;
  double real(int i) const;
  std::string_view texto(int i) const;
  int numCampos() const { return nombres_.size(); }
  QStringList nombresCampos() const { return nombres_; }
  // Reads every remaining row.
  QList<QVariantList> todas();

private:
  void cerrar();
  void comprobar(int i) const;
  sqlite3 *db_ = nullptr;
  sqlite3_stmt *st_ = nullptr;
  bool eof_ = true;
  QStringList nombres_;
};

} // namespace db
