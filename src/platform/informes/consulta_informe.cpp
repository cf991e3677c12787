/*
 * Builds and runs one SELECT for a report template. The constructor reads the main database's
 * tables and their columns, checks every template table against them, and parses the formulas,
 * selection and sort fields given for the run. Callers then register the values they print through
 * campo, formula and expresion, each compiled once at once so a wrong name is reported with its
 * template line, and mark grouping columns with agruparPor. ejecutar compiles every registered
 * column again through the nested Resolutor, joins the tables, adds both selections, orders by
 * groups then sort fields, and keeps the rows or, when there are none, one row computed with every
 * field NULL.
 */
#include "platform/informes/consulta_informe.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"
#include "platform/informes/error.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace informes {

using db::identificador;

// Fields through the template's tables; formulas through the run's values and
// the template's definitions. `sinFilas` gives every field as NULL, for the
// values a page shows when nothing was selected.
class ConsultaInforme::Resolutor : public informes::Resolutor {
public:
  // Holds a reference to the query, so it must not outlive it; enCurso_ starts empty for each
  // resolver.
  Resolutor(const ConsultaInforme &q, bool sinFilas) : q_(q), sinFilas_(sinFilas) {}

  // The table is found by alias or unique real name, the field by its lowercased name among the
  // columns read from the database; the SQL uses the stored spelling, quoted, under the alias.
  Sql campo(const Nodo &n) override {
    const Tabla *t = q_.tabla(n.tabla);
    if (!t)
      throw ErrorFormula(n.posicion, {Motivo::TablaNoLeida, {n.tabla}});
    const QString real = t->columnas.value(n.campo.toLower());
    if (real.isEmpty())
      throw ErrorFormula(n.posicion, {Motivo::SinCampo, {t->real, n.campo}});
    // Checked after both lookups, so the NULL pass still rejects unknown tables and fields.
    if (sinFilas_)
      return Sql{QStringLiteral("NULL"), {}, {}};
    return Sql{identificador(t->alias) + '.' + identificador(real), {}, {}};
  }

  // A value given for the run wins over the template's definition and is bound as a constant;
  // otherwise the definition's tree is compiled in place with this same resolver.
  Sql formula(const Nodo &n) override {
    const QString clave = n.nombre.toLower();
    auto a = q_.asignadas_.constFind(clave);
    if (a != q_.asignadas_.constEnd())
      return Sql::valor(a.value());
    auto d = q_.definidas_.constFind(clave);
    if (d == q_.definidas_.constEnd())
      throw ErrorFormula(n.posicion, {Motivo::FormulaNoDefinida, {n.nombre}});
    // enCurso_ holds the formulas being expanded on the current path, so @a using @b using @a is a
    // cycle; the name is removed afterwards, so a formula used twice side by side is not taken for
    // one.
    if (enCurso_.contains(clave))
      throw ErrorFormula(n.posicion, {Motivo::FormulaRecursiva, {n.nombre}});
    enCurso_.insert(clave);
    Sql s = compilarValor(*d.value(), *this);
    enCurso_.remove(clave);
    // A non-constant expansion is parenthesised so it stays one operand wherever it is placed; a
    // constant keeps its constante, which startswith needs to write it as an escaped literal
    // pattern.
    if (!s.constante.isValid())
      s = Sql{'(' + s.texto + ')', s.valores, {}};
    return s;
  }

  // The run's date, so every use of today within one report agrees.
  QDate hoy() const override { return q_.pet_.hoy; }

private:
  const ConsultaInforme &q_;
  bool sinFilas_;
  QSet<QString> enCurso_;
};

ConsultaInforme::ConsultaInforme(db::Conexion &c, const Plantilla &p, const Peticion &pet)
    : c_(c), p_(p), pet_(pet) {
  // Only the main database: the users file is no report's business. A
  // table of the connection's own that hides one of the file's (the report
  // work table) is the one the query reads, as it names tables without a
  // schema: its columns are read there.
  QHash<QString, QString> reales;
  // Names keyed lowercase so template names match regardless of case, keeping the stored spelling
  // for the SQL; SQLite's own sqlite_ tables are left out.
  for (db::Consulta q = c_.consulta(
           QStringLiteral("SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view') "
                          "AND substr(name, 1, 7) <> 'sqlite_'"));
       !q.Eof(); q.MoveNext()) {
    const QString n = q.campo(0).toString();
    reales.insert(n.toLower(), n);
  }
  QSet<QString> propias;
  for (db::Consulta q = c_.consulta(
           QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type IN ('table', 'view')"));
       !q.Eof(); q.MoveNext())
    propias.insert(q.campo(0).toString().toLower());
  // tablas_ follows the template's order exactly, since ejecutar pairs tablas_[i] with
  // p_.tablas[i]; a table absent from main rejects the template, naming its line.
  for (const TablaPlantilla &t : p_.tablas) {
    const QString real = reales.value(t.nombre.toLower());
    if (real.isEmpty())
      throw Error(Error::PlantillaMal, p_.archivo,
                  Detalle{{Motivo::EnLinea, {QString::number(t.linea)}},
                          {Motivo::NoExisteTabla, {t.nombre}}});
    Tabla tt{real, t.alias, {}};
    const QLatin1String esquema(propias.contains(real.toLower()) ? "temp" : "main");
    for (db::Consulta q = c_.consulta(
             QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, identificador(real)));
         !q.Eof(); q.MoveNext()) {
      const QString col = q.campo(1).toString();
      tt.columnas.insert(col.toLower(), col);
    }
    tablas_.append(tt);
  }

  // Keyed lowercase so {@Total} and {@total} reach the same definition.
  for (const auto &[nombre, nodo] : p_.formulas)
    definidas_.insert(nombre.toLower(), nodo);
  // Blank entries are skipped; a later assignment to the same name replaces an earlier one.
  // errorFormula always throws, so the first bad formula ends construction.
  for (int i = 0; i < pet_.formulas.size(); ++i) {
    const QString &f = pet_.formulas[i];
    if (f.trimmed().isEmpty())
      continue;
    try {
      const Asignacion a = analizarAsignacion(f);
      asignadas_.insert(a.nombre.toLower(), a.valor);
    } catch (const ErrorFormula &e) {
      errorFormula({Motivo::EnFormulaDada, {QString::number(i), f}}, e);
    }
  }
  // Parsed now so a syntax error surfaces before any column is registered; it is compiled only in
  // ejecutar.
  if (!pet_.seleccion.trimmed().isEmpty()) {
    try {
      seleccion_ = analizar(pet_.seleccion);
    } catch (const ErrorFormula &e) {
      errorFormula({Motivo::EnSeleccion, {pet_.seleccion}}, e);
    }
  }
  for (int i = 0; i < pet_.orden.size(); ++i) {
    const QString &o = pet_.orden[i];
    if (o.trimmed().isEmpty())
      continue;
    try {
      orden_.append(analizarOrden(o));
    } catch (const ErrorFormula &e) {
      errorFormula({Motivo::EnOrdenDado, {QString::number(i), o}}, e);
    }
  }
  // Run sort fields replace the template's order as a whole; the template's applies only when none
  // remain after skipping blanks.
  if (orden_.isEmpty())
    orden_ = p_.orden;
}

ConsultaInforme::~ConsultaInforme() = default;

// Always throws; the character is reported 1-based, so posicion 0 is character 1.
void ConsultaInforme::errorFormula(const Motivo &donde, const ErrorFormula &e) const {
  throw Error(Error::FormulaMal, p_.archivo,
              Detalle{donde, e.motivo(), {Motivo::Caracter, {QString::number(e.posicion() + 1)}}});
}

// Alias first; otherwise the real name, but only when exactly one template table reads it: with
// LIBROS read under two aliases, {LIBROS.X} is ambiguous and gives nullptr.
const ConsultaInforme::Tabla *ConsultaInforme::tabla(const QString &nombre) const {
  for (const Tabla &t : tablas_)
    if (t.alias.compare(nombre, Qt::CaseInsensitive) == 0)
      return &t;
  // A table read under another name is still found by its own name, when it
  // is read once.
  const Tabla *unica = nullptr;
  for (const Tabla &t : tablas_)
    if (t.real.compare(nombre, Qt::CaseInsensitive) == 0) {
      if (unica)
        return nullptr;
      unica = &t;
    }
  return unica;
}

Sql ConsultaInforme::compilar(const Registrada &c, informes::Resolutor &r) {
  return c.condicion ? compilarCondicion(*c.nodo, r) : compilarValor(*c.nodo, r);
}

// Keys deduplicate: the same field, formula or expression text asked for again returns the first
// column's index instead of adding one.
int ConsultaInforme::registrar(const PNodo &n, const QString &clave, const QString &texto,
                               int linea, bool condicion) {
  auto it = porClave_.constFind(clave);
  if (it != porClave_.constEnd())
    return it.value();
  // Compiled now, so that a wrong name is reported with its template line.
  try {
    Resolutor r(*this, false);
    // The compiled result is dropped; ejecutar compiles each column again.
    compilar({n, texto, linea, condicion}, r);
  } catch (const ErrorFormula &e) {
    throw Error(Error::FormulaMal, p_.archivo,
                Detalle{{Motivo::EnLineaTexto, {QString::number(linea), texto}}, e.motivo()});
  }
  // The index is also the column's position in the SELECT and in each row of filas_.
  columnas_.append({n, texto, linea, condicion});
  porClave_.insert(clave, int(columnas_.size()) - 1);
  return int(columnas_.size()) - 1;
}

int ConsultaInforme::campo(const QString &t, const QString &c, int linea) {
  auto n = std::make_shared<Nodo>();
  n->tipo = Nodo::Tipo::Campo;
  n->tabla = t;
  n->campo = c;
  const Tabla *tt = tabla(t);
  // Keyed by the resolved alias, so a field asked for by real name and by alias shares one column;
  // with an unknown table the key is empty, and the compile in registrar throws before anything is
  // stored.
  const QString clave = tt ? QStringLiteral("c:%1.%2").arg(tt->alias, c).toLower() : QString();
  return registrar(n, clave, QStringLiteral("{%1.%2}").arg(t, c), linea);
}

// -1 means no column: formulas assigned for the run, and template formulas defined as a bare text
// or number, have a fixed value read through constante().
int ConsultaInforme::formula(const QString &nombre, int linea) {
  const QString clave = nombre.toLower();
  if (asignadas_.contains(clave))
    return -1;
  auto d = definidas_.constFind(clave);
  if (d != definidas_.constEnd() &&
      (d.value()->tipo == Nodo::Tipo::Texto || d.value()->tipo == Nodo::Tipo::Numero))
    return -1;
  auto n = std::make_shared<Nodo>();
  n->tipo = Nodo::Tipo::Formula;
  n->nombre = nombre;
  return registrar(n, QStringLiteral("f:") + clave, QStringLiteral("{@%1}").arg(nombre), linea);
}

// Run value first, as in Resolutor::formula; for a template definition this is the node's valor,
// which is set only for literals.
QVariant ConsultaInforme::constante(const QString &nombre) const {
  const QString clave = nombre.toLower();
  auto a = asignadas_.constFind(clave);
  if (a != asignadas_.constEnd())
    return a.value();
  auto d = definidas_.constFind(clave);
  if (d != definidas_.constEnd())
    return d.value()->valor;
  return {};
}

int ConsultaInforme::expresion(const PNodo &n, const QString &texto, int linea, bool condicion) {
  // The prefix keeps one text apart as condition and as value, since each compiles differently.
  return registrar(n, (condicion ? QStringLiteral("si:") : QStringLiteral("e:")) + texto, texto,
                   linea, condicion);
}

// columna must be an index registrar returned: ejecutar indexes the compiled columns with it, and
// groups order the rows ahead of the sort fields.
void ConsultaInforme::agruparPor(int columna) {
  grupos_.append(columna);
}

void ConsultaInforme::ejecutar() {
  Resolutor r(*this, false);
  Sql s{QStringLiteral("SELECT "), {}, {}};
  QList<Sql> compiladas;
  for (const Registrada &c : columnas_)
    compiladas.append(compilar(c, r));
  // A SELECT needs at least one expression; with no columns it selects 1 and filas_ has zero
  // columns.
  if (compiladas.isEmpty())
    s << QStringLiteral("1");
  for (int i = 0; i < compiladas.size(); ++i)
    s << (i ? QStringLiteral(", ") : QString()) << compiladas[i];

  s << QStringLiteral(" FROM ");
  // The first table opens FROM; each later one joins on its template condition, as a LEFT JOIN
  // when izquierda is set.
  for (int i = 0; i < p_.tablas.size(); ++i) {
    const TablaPlantilla &t = p_.tablas[i];
    const QString tabla =
        identificador(tablas_[i].real) + QStringLiteral(" AS ") + identificador(t.alias);
    if (i == 0) {
      s << tabla;
      continue;
    }
    s << (t.izquierda ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" JOIN ")) << tabla
      << QStringLiteral(" ON ");
    try {
      s << compilarCondicion(*t.union_, r);
    } catch (const ErrorFormula &e) {
      throw Error(
          Error::FormulaMal, p_.archivo,
          Detalle{{Motivo::EnLineaTexto, {QString::number(t.linea), t.textoUnion}}, e.motivo()});
    }
  }

  // Template and run selections both apply, joined with AND.
  QList<Sql> condiciones;
  if (p_.seleccion) {
    try {
      condiciones.append(compilarCondicion(*p_.seleccion, r));
    } catch (const ErrorFormula &e) {
      throw Error(Error::FormulaMal, p_.archivo,
                  Detalle{{Motivo::EnSeleccionPlantilla, {p_.textoSeleccion}}, e.motivo()});
    }
  }
  if (seleccion_) {
    try {
      condiciones.append(compilarCondicion(*seleccion_, r));
    } catch (const ErrorFormula &e) {
      errorFormula({Motivo::EnSeleccion, {pet_.seleccion}}, e);
    }
  }
  for (int i = 0; i < condiciones.size(); ++i)
    s << (i ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) << condiciones[i];

  QList<Sql> orden;
  for (int g : grupos_)
    orden.append(compiladas[g]);
  // Sort fields resolve through the same resolver, so an unknown name throws and is reported with
  // its +/- spelling.
  for (const CampoOrden &o : std::as_const(orden_)) {
    Nodo n;
    n.tipo = Nodo::Tipo::Campo;
    n.tabla = o.tabla;
    n.campo = o.campo;
    try {
      Sql x = r.campo(n);
      x << (o.descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
      orden.append(x);
    } catch (const ErrorFormula &e) {
      errorFormula(
          {Motivo::EnOrden,
           {QStringLiteral("%1{%2.%3}").arg(o.descendente ? '-' : '+').arg(o.tabla, o.campo)}},
          e);
    }
  }
  for (int i = 0; i < orden.size(); ++i)
    s << (i ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) << orden[i];
  // Text and bound values are kept together, the values in the order their ? appear.
  sql_ = s.texto;
  valores_ = s.valores;

  try {
    // Replaced before reading, so a second ejecutar does not add to old rows.
    filas_ = Filas(int(compiladas.size()));
    for (db::Consulta q = c_.consulta(s.texto, s.valores); !q.Eof(); q.MoveNext())
      filas_.anadir(q);
    vacia_.clear();
    // With no rows the same columns are evaluated once with every field NULL, so constants, run
    // values and NULL-tolerant formulas such as edad still give what a page shows; vacia_ holds
    // one value per column, or invalid values if that select returns no row.
    if (filas_.isEmpty() && !compiladas.isEmpty()) {
      Resolutor nulos(*this, true);
      Sql v{QStringLiteral("SELECT "), {}, {}};
      for (int i = 0; i < columnas_.size(); ++i)
        v << (i ? QStringLiteral(", ") : QString()) << compilar(columnas_[i], nulos);
      db::Consulta q = c_.consulta(v.texto, v.valores);
      for (int i = 0; i < columnas_.size(); ++i)
        vacia_.append(q.Eof() ? QVariant() : q.campo(i));
    }
  } catch (const db::Error &e) {
    // The engine reads a statement with a stack of its own, shallower than
    // the formulas' limit: a formula nested deeper than it can read is the
    // formula's fault, not the data's.
    if (e.tipo() == db::Error::Tipo::SentenciaHonda)
      throw Error(Error::FormulaMal, p_.archivo, Detalle{{Motivo::AnidaParaLaBase, {}}});
    // Any other refusal of the engine goes on as it is: the layer that
    // knows the interface language says it.
    throw;
  }
}

// Formats a value as a report prints it: empty for null, whole numbers without decimals, others
// with two decimals and a comma, booleans as -1 or 0 like a yes/no field.
QString textoValor(const QVariant &v) {
  if (v.isNull() || !v.isValid())
    return {};
  switch (v.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::ULongLong:
    return QString::number(v.toLongLong());
  case QMetaType::Double: {
    const double d = v.toDouble();
    // Whole doubles below 1e15 print as integers, keeping the qint64 conversion exact: 3.0 gives
    // "3", while 2.5 gives "2,50".
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
      return QString::number(qint64(d));
    return QString::number(d, 'f', 2).replace('.', ',');
  }
  case QMetaType::Bool:
    return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
  default:
    break;
  }
  const QString s = v.toString();
  // "yyyy-mm-dd", read sign by sign: a list prints a date on every row.
  auto cifra = [&s](qsizetype i) { return s[i] >= u'0' && s[i] <= u'9'; };
  auto numero = [&s](qsizetype i) {
    return (s[i].unicode() - u'0') * 10 + (s[i + 1].unicode() - u'0');
  };
  // For example "2024-03-07" gives "7/3/2024": day and month lose their leading zero, the year is
  // kept as written.
  if (s.size() == 10 && s[4] == u'-' && s[7] == u'-' && cifra(0) && cifra(1) && cifra(2) &&
      cifra(3) && cifra(5) && cifra(6) && cifra(8) && cifra(9))
    return QString::number(numero(8)) + QLatin1Char('/') + QString::number(numero(5)) +
           QLatin1Char('/') + s.left(4);
  return s;
}

} // namespace informes
