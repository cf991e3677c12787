#include "platform/informes/compilador.h"

namespace informes {

namespace {

// The largest SQL text one template formula may expand to. A formula that uses
// another one twice doubles its text at each level; a report's formulas stay
// far below this.
constexpr qsizetype kTamanoMaximo = 50'000;

// How deep the compiler is: the tree's depth plus that of the template
// formulas it expands.
thread_local int profundidad = 0;

class Nivel {
public:
  explicit Nivel(const Nodo &n) {
    if (++profundidad > kProfundidadMaxima) {
      --profundidad;
      throw ErrorFormula(n.posicion,
                         {Motivo::AnidaConFormulas, {QString::number(kProfundidadMaxima)}});
    }
  }
  ~Nivel() { --profundidad; }
  Nivel(const Nivel &) = delete;
  Nivel &operator=(const Nivel &) = delete;
};

Sql envolver(const QString &antes, const Sql &x, const QString &despues) {
  Sql s{antes, {}, {}};
  s << x << despues;
  return s;
}

// A date's year, month or day as a number (NULL stays NULL).
Sql parteFecha(const Sql &x, int desde, int largo) {
  return envolver(QStringLiteral("CAST(substr("), x,
                  QStringLiteral(", %1, %2) AS INTEGER)").arg(desde).arg(largo));
}

// The escape character of the LIKE patterns written here.
constexpr QChar kEscape = '\\';

QString escaparPatron(const QString &s) {
  QString out;
  for (QChar c : s) {
    if (c == '*' || c == '?' || c == '#' || c == '[' || c == kEscape)
      out += kEscape;
    out += c;
  }
  return out;
}

Sql funcion(const Nodo &n, Resolutor &r) {
  const QString &f = n.nombre;
  if (f == "today")
    return Sql::valor(textoFecha(r.hoy()));
  if (f == "date") {
    bool constantes = true;
    for (const PNodo &h : n.hijos)
      constantes = constantes && h->tipo == Nodo::Tipo::Numero;
    if (constantes) {
      const QDate d(int(n.hijos[0]->valor.toLongLong()), int(n.hijos[1]->valor.toLongLong()),
                    int(n.hijos[2]->valor.toLongLong()));
      if (!d.isValid())
        throw ErrorFormula(n.posicion, {Motivo::NoEsFecha,
                                        {n.hijos[0]->valor.toString(), n.hijos[1]->valor.toString(),
                                         n.hijos[2]->valor.toString()}});
      return Sql::valor(textoFecha(d));
    }
    Sql s{QStringLiteral("printf('%04d-%02d-%02d', "), {}, {}};
    s << compilarValor(*n.hijos[0], r) << QStringLiteral(", ") << compilarValor(*n.hijos[1], r)
      << QStringLiteral(", ") << compilarValor(*n.hijos[2], r) << QStringLiteral(")");
    return s;
  }
  const Sql x = n.hijos.isEmpty() ? Sql{} : compilarValor(*n.hijos[0], r);
  if (f == "year")
    return parteFecha(x, 1, 4);
  if (f == "month")
    return parteFecha(x, 6, 2);
  if (f == "day")
    return parteFecha(x, 9, 2);
  if (f == "length")
    return envolver(QStringLiteral("length(COALESCE("), x, QStringLiteral(", ''))"));
  if (f == "edad") {
    // Whole years from the date to today; 0 without a date. Both dates as
    // numbers yyyymmdd: the years are the difference divided by 10000,
    // rounded down (the offset keeps the division of a date after today
    // rounding down too). The date is written once: copied into each place
    // that reads it, Edad(Edad(...)) would grow manifold at each level.
    const qint64 hoy = r.hoy().year() * 10000LL + r.hoy().month() * 100 + r.hoy().day();
    Sql s{QStringLiteral("COALESCE(("), {}, {}};
    s << Sql::valor(hoy + 100'000'000) << QStringLiteral(" - CAST(NULLIF(replace(") << x
      << QStringLiteral(", '-', ''), '') AS INTEGER)) / 10000 - 10000, 0)");
    return s;
  }
  throw ErrorFormula(n.posicion, {Motivo::FuncionDesconocida, {f}});
}

Sql binario(const Nodo &n, Resolutor &r) {
  const QString &op = n.op;
  if (op == "and" || op == "or") {
    Sql s{QStringLiteral("("), {}, {}};
    s << compilarCondicion(*n.hijos[0], r)
      << (op == "and" ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
      << compilarCondicion(*n.hijos[1], r) << QStringLiteral(")");
    return s;
  }
  const Sql a = compilarValor(*n.hijos[0], r);
  const Sql b = compilarValor(*n.hijos[1], r);
  Sql s{QStringLiteral("("), {}, {}};
  if (op == "startswith") {
    if (b.constante.isValid()) {
      s << a << QStringLiteral(" LIKE ") << Sql::valor(escaparPatron(b.constante.toString()) + '*')
        << QStringLiteral(" ESCAPE '\\')");
    } else {
      // The same pattern, escaped by the statement; the prefix is written
      // once, or startswith inside startswith would double at each level.
      s << a << QStringLiteral(" LIKE replace(replace(replace(replace(replace(") << b
        << QStringLiteral(", '\\', '\\\\'), '*', '\\*'), '?', '\\?'), '#', '\\#'), '[', "
                          "'\\[') || '*' ESCAPE '\\')");
    }
    return s;
  }
  if (op == "like") {
    s << a << QStringLiteral(" LIKE ") << b << QStringLiteral(")");
    return s;
  }
  if (op == "&") {
    s << QStringLiteral("COALESCE(") << a << QStringLiteral(", '') || COALESCE(") << b
      << QStringLiteral(", ''))");
    return s;
  }
  if (op == "/") {
    s << QStringLiteral("CAST(") << a << QStringLiteral(" AS REAL) / ") << b << QStringLiteral(")");
    return s;
  }
  static const QStringList ops{"=", "<>", "<", "<=", ">", ">=", "+", "-", "*"};
  if (!ops.contains(op))
    throw ErrorFormula(n.posicion, {Motivo::OperadorDesconocido, {op}});
  s << a << ' ' + op + ' ' << b << QStringLiteral(")");
  return s;
}

} // namespace

Sql compilarValor(const Nodo &n, Resolutor &r) {
  const Nivel nivel(n);
  switch (n.tipo) {
  case Nodo::Tipo::Numero:
  case Nodo::Tipo::Texto:
    return Sql::valor(n.valor);
  case Nodo::Tipo::Logico:
    // What a yes/no field holds, so that {LIBROS.FICH} = true finds the marked rows.
    return Sql{n.valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0"), {}, {}};
  case Nodo::Tipo::Campo:
    return r.campo(n);
  case Nodo::Tipo::Formula: {
    Sql s = r.formula(n);
    if (s.texto.size() > kTamanoMaximo)
      throw ErrorFormula(n.posicion,
                         {Motivo::FormulaLarga, {n.nombre, QString::number(kTamanoMaximo)}});
    return s;
  }
  case Nodo::Tipo::Funcion:
    return funcion(n, r);
  case Nodo::Tipo::Unario:
    if (n.op == "not")
      return envolver(QStringLiteral("(NOT "), compilarCondicion(*n.hijos[0], r),
                      QStringLiteral(")"));
    // The blank keeps two signs apart: "--" would begin a comment.
    return envolver(QStringLiteral("(- "), compilarValor(*n.hijos[0], r), QStringLiteral(")"));
  case Nodo::Tipo::Binario:
    return binario(n, r);
  case Nodo::Tipo::EnLista: {
    Sql s{QStringLiteral("("), {}, {}};
    s << compilarValor(*n.hijos[0], r) << QStringLiteral(" IN (");
    for (int i = 1; i < n.hijos.size(); ++i) {
      if (i > 1)
        s << QStringLiteral(", ");
      s << compilarValor(*n.hijos[i], r);
    }
    s << QStringLiteral("))");
    return s;
  }
  case Nodo::Tipo::EnRango: {
    Sql s{QStringLiteral("("), {}, {}};
    s << compilarValor(*n.hijos[0], r) << QStringLiteral(" BETWEEN ")
      << compilarValor(*n.hijos[1], r) << QStringLiteral(" AND ") << compilarValor(*n.hijos[2], r)
      << QStringLiteral(")");
    return s;
  }
  }
  throw ErrorFormula(n.posicion, {Motivo::ExpresionDesconocida, {}});
}

Sql compilarCondicion(const Nodo &n, Resolutor &r) {
  if (n.esCondicion())
    return compilarValor(n, r);
  return envolver(QStringLiteral("(COALESCE("), compilarValor(n, r), QStringLiteral(", 0) <> 0)"));
}

} // namespace informes
