#pragma once
// A window whose result grid the record card moves through (the
// consultation, the two-condition search): the card reaches it through this
// interface, never through its controls' names.
class QTableWidget;

namespace busqueda {

class ListaResultados {
public:
  virtual ~ListaResultados() = default;
  // The grid of the results: "P", type, title, author, number.
  virtual QTableWidget *rejillaResultados() const = 0;
  // The row choice, on the row the grid stands on.
  virtual void Flex_Click() = 0;
};

} // namespace busqueda
