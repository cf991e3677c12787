#pragma once
// A formula tree as an SQL expression whose values are all bound parameters.
// Table and field names come from the resolver, which knows the tables a
// template reads; nothing of a formula's text reaches the statement as text.
#include "platform/informes/formula.h"

#include <QDate>

namespace informes {

struct Sql {
  QString texto;
  QVariantList valores;
  // Set when the fragment is one bound constant (a literal, a run's formula
  // value): some operators write a constant differently.
  QVariant constante;

  Sql &operator<<(const Sql &otro) {
    texto += otro.texto;
    valores += otro.valores;
    return *this;
  }
  Sql &operator<<(const QString &s) {
    texto += s;
    return *this;
  }
  static Sql valor(const QVariant &v) { return Sql{QStringLiteral("?"), {v}, v}; }
};

class Resolutor {
public:
  virtual ~Resolutor() = default;
  // {TABLA.CAMPO} and {@nombre}; both throw ErrorFormula for a name they do not know.
  virtual Sql campo(const Nodo &n) = 0;
  virtual Sql formula(const Nodo &n) = 0;
  virtual QDate hoy() const = 0;
};

// As a condition: a value on its own (a yes/no field) is true when not 0.
Sql compilarCondicion(const Nodo &n, Resolutor &r);
// As a value: a condition gives 1 or 0; true and false give -1 and 0, as a
// yes/no field holds them.
Sql compilarValor(const Nodo &n, Resolutor &r);

// Dates are stored as "yyyy-mm-dd".
inline QString textoFecha(const QDate &d) {
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace informes
