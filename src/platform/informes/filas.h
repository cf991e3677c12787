#pragma once
// The rows of a report, packed: a list holds every row until it is laid out
// (its groups, totals and number of pages need them all), and a row held as a
// list of variants takes three to four times the bytes of its values. Here
// each value is its storage class, then its whole number, its real or its
// bytes as the engine gave them (a text in UTF-8), row after row in blocks;
// a value is made a variant again when asked for, the same variant the
// statement would have given.
#include "platform/db/consulta.h"

#include <QVariant>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace informes {

class Filas {
public:
  // Rows of `columnas` values (at least one).
  explicit Filas(int columnas = 1);

  // The statement's current row, its first columnas() fields.
  void anadir(const db::Consulta &q);

  qsizetype size() const { return qsizetype(filas_.size()); }
  bool isEmpty() const { return filas_.empty(); }

  // As db::Consulta::campo gives it: a whole number, a real, a string, a
  // byte array, or a null variant.
  QVariant valor(qsizetype fila, int columna) const;
  QVariantList fila(qsizetype fila) const;
  // A text's bytes as stored; nothing for any other class.
  std::optional<std::string_view> texto(qsizetype fila, int columna) const;

private:
  const char *buscar(qsizetype fila, int columna) const;
  char *reservar(size_t bytes);

  int columnas_;
  std::vector<std::unique_ptr<char[]>> bloques_;
  size_t usados_ = 0, capacidad_ = 0;       // of the last block
  std::vector<const char *> filas_;         // where each row starts
  std::vector<db::Consulta::Clase> clases_; // of the row being added
};

} // namespace informes
