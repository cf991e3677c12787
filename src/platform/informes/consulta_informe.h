#pragma once
// The rows a report prints: one SELECT over the tables the template reads,
// with the template's and the run's selection, groups and sort fields, every
// value bound. The layout registers the values it prints first (fields,
// formulas, conditions, group keys), then the query runs once.
#include "platform/informes/compilador.h"
#include "platform/informes/filas.h"
#include "platform/informes/plantilla.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace db {
class Conexion;
}

namespace informes {

// What a report run gives.
struct Peticion {
  QString plantilla;    // the template file, with its folder
  QString titulo;       // the preview window's title
  QString seleccion;    // selection formula; empty for none
  QStringList formulas; // "name='text'" or "name=number"; empty entries are skipped
  QStringList orden;    // "+{TABLA.CAMPO}" / "-{TABLA.CAMPO}"; empty entries are skipped
  QDate hoy;            // the day of Today and of {#fecha}
};

class ConsultaInforme {
public:
  // Throws Error (FormulaMal for the run's formulas, PlantillaMal for a
  // table or field that does not exist), and the engine's db::Error as it is.
  ConsultaInforme(db::Conexion &c, const Plantilla &p, const Peticion &pet);
  ~ConsultaInforme();

  // Registration, before ejecutar(); each returns the value's column.
  int campo(const QString &tabla, const QString &campo, int linea);
  // A formula's column, or -1 when its value is the same for every row
  // (constante() then gives it).
  int formula(const QString &nombre, int linea);
  QVariant constante(const QString &nombre) const;
  // An expression of the template; a condition gives 1 or 0.
  int expresion(const PNodo &n, const QString &texto, int linea, bool condicion = false);
  // Group keys lead the order, in template order.
  void agruparPor(int columna);

  void ejecutar();
  const Filas &filas() const { return filas_; }
  // The values a page header shows when no row was selected: fields are empty,
  // formulas and conditions have their values.
  const QVariantList &filaVacia() const { return vacia_; }
  QDate hoy() const { return pet_.hoy; }
  QString sql() const { return sql_; }
  // The values bound to sql(), in order.
  const QVariantList &valores() const { return valores_; }

private:
  class Resolutor;
  friend class Resolutor;
  struct Tabla {
    QString real, alias;
    QHash<QString, QString> columnas; // lower case -> real name
  };
  int registrar(const PNodo &n, const QString &clave, const QString &texto, int linea,
                bool condicion = false);
  // Where the formula was (its text among the values), then why and at which character.
  [[noreturn]] void errorFormula(const Motivo &donde, const ErrorFormula &e) const;
  const Tabla *tabla(const QString &nombre) const;

  db::Conexion &c_;
  const Plantilla &p_;
  Peticion pet_;
  QList<Tabla> tablas_;
  QHash<QString, QVariant> asignadas_; // run formulas, lower-case name
  QHash<QString, PNodo> definidas_;    // template formulas, lower-case name
  PNodo seleccion_;
  QList<CampoOrden> orden_;

  struct Registrada {
    PNodo nodo;
    QString texto;
    int linea;
    bool condicion;
  };
  static Sql compilar(const Registrada &c, informes::Resolutor &r);
  QList<Registrada> columnas_;
  QHash<QString, int> porClave_;
  QList<int> grupos_;

  Filas filas_;
  QVariantList vacia_;
  QString sql_;
  QVariantList valores_;
};

// Texts of values as reports print them: dates "d/m/yyyy", whole numbers in
// digits, other numbers with two decimals and a decimal comma.
QString textoValor(const QVariant &v);

} // namespace informes
