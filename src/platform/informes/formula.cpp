/*
 * Parses the report formula language into trees of Nodo. A lexer cuts the text into numbers,
 * quoted texts, {TABLA.CAMPO} fields, {@name} formulas, lower-cased words and symbols. A
 * recursive-descent parser then builds nodes by precedence, from or, and, not, comparisons, sums
 * and products down to unary minus and primaries. Every error is an ErrorFormula with the
 * character position where it was found and a Motivo. Nesting is bounded twice: a depth counter
 * for each re-entry into the grammar, and each node's measured height. The free functions parse
 * whole formulas, run assignments and sort fields, shifting error positions so they count from the
 * start of the caller's text.
 */
#include "platform/informes/formula.h"

#include <QHash>
#include <vector>

namespace informes {

namespace {

// One token; posicion is the index of its first character after any spaces, and every error raised
// at this token reports it.
struct Token {
  enum class Tipo { Fin, Numero, Texto, Campo, Formula, Palabra, Simbolo };
  Tipo tipo = Tipo::Fin;
  QString texto; // the symbol, the word (lower case), the text's value
  QString tabla, campo;
  // A qint64 when the digits fit, otherwise a double.
  QVariant numero;
  int posicion = 0;
};

// Only letters and '_' may start a name; digits may follow (esNombre).
bool esLetra(QChar c) {
  return c.isLetter() || c == '_';
}
bool esNombre(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

// Functions by lower-case name: the fixed number of arguments; Today takes
// none and may be written without parentheses.
const QHash<QString, int> &funciones() {
  // currentdate is an alias: palabra() stores it as today.
  static const QHash<QString, int> f{{"date", 3},  {"today", 0}, {"currentdate", 0}, {"year", 1},
                                     {"month", 1}, {"day", 1},   {"length", 1},      {"edad", 1}};
  return f;
}

class Lexico {
public:
  explicit Lexico(const QString &s) : s_(s) {}

  // Skips spaces, then chooses the token by its first character; at the end it gives a Fin token
  // whose position is the text's length.
  Token siguiente() {
    while (i_ < s_.size() && s_[i_].isSpace())
      ++i_;
    Token t;
    t.posicion = int(i_);
    if (i_ >= s_.size())
      return t;
    const QChar c = s_[i_];
    if (c == '\'' || c == '"')
      return texto(t, c);
    // ".5" starts a number, but a lone '.' does not and ends at the invalid character error below.
    if (c.isDigit() || (c == '.' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit()))
      return numero(t);
    if (c == '{')
      return llave(t);
    if (esLetra(c)) {
      qsizetype j = i_;
      while (j < s_.size() && esNombre(s_[j]))
        ++j;
      t.tipo = Token::Tipo::Palabra;
      t.texto = s_.mid(i_, j - i_).toLower();
      i_ = j;
      return t;
    }
    // Two-character operators are tried first, so "<=" is not read as '<' then '='.
    static const QStringList dobles{"<>", "<=", ">="};
    for (const QString &d : dobles)
      if (s_.mid(i_, 2) == d) {
        t.tipo = Token::Tipo::Simbolo;
        t.texto = d;
        i_ += 2;
        return t;
      }
    if (QStringLiteral("=<>()[],+-*/&").contains(c)) {
      t.tipo = Token::Tipo::Simbolo;
      t.texto = c;
      ++i_;
      return t;
    }
    throw ErrorFormula(t.posicion, {Motivo::CaracterNoValido, {QString(c)}});
  }

private:
  // Text in either kind of quote; the same quote written twice stands for one, so 'it''s' gives
  // it's. With no closing quote, the error points at the opening one.
  Token texto(Token &t, QChar comilla) {
    QString v;
    qsizetype j = i_ + 1;
    for (;;) {
      if (j >= s_.size())
        throw ErrorFormula(t.posicion, {Motivo::TextoSinCerrar, {QString(comilla)}});
      if (s_[j] == comilla) {
        if (j + 1 < s_.size() && s_[j + 1] == comilla) {
          v += comilla;
          j += 2;
          continue;
        }
        break;
      }
      v += s_[j++];
    }
    i_ = j + 1;
    t.tipo = Token::Tipo::Texto;
    t.texto = v;
    return t;
  }

  // A dot belongs to the number only when a digit follows it, so "1." gives 1 and leaves the dot.
  // Whole numbers too long for qint64 become doubles, e.g. twenty 9s give about 1e20.
  Token numero(Token &t) {
    qsizetype j = i_;
    while (j < s_.size() && s_[j].isDigit())
      ++j;
    bool real = false;
    if (j < s_.size() && s_[j] == '.' && j + 1 < s_.size() && s_[j + 1].isDigit()) {
      real = true;
      ++j;
      while (j < s_.size() && s_[j].isDigit())
        ++j;
    }
    const QString n = s_.mid(i_, j - i_);
    bool ok = false;
    t.tipo = Token::Tipo::Numero;
    if (real) {
      t.numero = n.toDouble(&ok);
    } else {
      qint64 v = n.toLongLong(&ok);
      t.numero = ok ? QVariant(v) : QVariant(n.toDouble(&ok));
    }
    if (!ok)
      throw ErrorFormula(t.posicion, {Motivo::NumeroNoValido, {n}});
    i_ = j;
    return t;
  }

  // {TABLA.CAMPO} or {@nombre}
  Token llave(Token &t) {
    // The first '}' after the brace closes it. Everything between is checked as @name or as
    // TABLA.CAMPO.
    const qsizetype cierre = s_.indexOf('}', i_);
    if (cierre < 0)
      throw ErrorFormula(t.posicion, {Motivo::FaltaLlave, {}});
    const QString dentro = s_.mid(i_ + 1, cierre - i_ - 1);
    auto nombreValido = [](const QString &n) {
      if (n.isEmpty() || !esLetra(n[0]))
        return false;
      for (QChar c : n)
        if (!esNombre(c))
          return false;
      return true;
    };
    if (dentro.startsWith('@')) {
      const QString n = dentro.mid(1);
      if (!nombreValido(n))
        throw ErrorFormula(t.posicion, {Motivo::NombreNoValido, {dentro}});
      t.tipo = Token::Tipo::Formula;
      t.texto = n;
    } else {
      // Only the first dot splits. A second dot lands in the field part and fails nombreValido,
      // and a text with no dot is refused by punto < 0.
      const qsizetype punto = dentro.indexOf('.');
      const QString tabla = dentro.left(punto), campo = dentro.mid(punto + 1);
      if (punto < 0 || !nombreValido(tabla) || !nombreValido(campo))
        throw ErrorFormula(t.posicion, {Motivo::CampoMalEscrito, {dentro}});
      t.tipo = Token::Tipo::Campo;
      t.tabla = tabla;
      t.campo = campo;
    }
    i_ = cierre + 1;
    return t;
  }

  // A reference: the string passed to the constructor must outlive the lexer.
  const QString &s_;
  qsizetype i_ = 0;
};

PNodo nuevo(Nodo::Tipo tipo, int posicion) {
  auto n = std::make_shared<Nodo>();
  n->tipo = tipo;
  n->posicion = posicion;
  return n;
}

class Analizador {
public:
  // Reads the first token at once, so t_ always holds the current token, not yet consumed.
  explicit Analizador(const QString &s) : lex_(s) { avanzar(); }

  // The whole text must be one expression; a token left over, like the 2 in "1 2", throws Sobra at
  // its position.
  PNodo todo() {
    PNodo n = o();
    if (t_.tipo != Token::Tipo::Fin)
      error({Motivo::Sobra, {descripcion(t_)}});
    return n;
  }

private:
  void avanzar() { t_ = lex_.siguiente(); }
  bool esPalabra(const char *p) const {
    return t_.tipo == Token::Tipo::Palabra && t_.texto == QLatin1String(p);
  }
  bool esSimbolo(const char *p) const {
    return t_.tipo == Token::Tipo::Simbolo && t_.texto == QLatin1String(p);
  }
  [[noreturn]] void error(Motivo m) const { throw ErrorFormula(t_.posicion, std::move(m)); }
  // What was found instead, or the formula's end, said by its own kind.
  [[noreturn]] void esperaba(Motivo::Clase hay, Motivo::Clase alFinal, QStringList valores) const {
    if (t_.tipo == Token::Tipo::Fin)
      error({alFinal, valores});
    valores << descripcion(t_);
    error({hay, valores});
  }
  // The token as written: texts quoted again by literal(), numbers in digits, fields and formulas
  // in braces, and words (lower case) and symbols as their text.
  static QString descripcion(const Token &t) {
    switch (t.tipo) {
    case Token::Tipo::Texto:
      return literal(t.texto);
    case Token::Tipo::Numero:
      return t.numero.toString();
    case Token::Tipo::Campo:
      return QStringLiteral("{%1.%2}").arg(t.tabla, t.campo);
    case Token::Tipo::Formula:
      return QStringLiteral("{@%1}").arg(t.texto);
    default:
      return t.texto;
    }
  }
  void esperar(const char *simbolo) {
    if (!esSimbolo(simbolo))
      esperaba(Motivo::SeEsperaba, Motivo::SeEsperabaAlFinal, {QLatin1String(simbolo)});
    avanzar();
  }

  [[noreturn]] static void demasiadoHondo(int posicion) {
    throw ErrorFormula(posicion, {Motivo::AnidaDemasiado, {QString::number(kProfundidadMaxima)}});
  }
  // The node's height from its children's; a chain of operators (1+1+1...)
  // is built by a loop, so its height is checked here rather than by the
  // recursion guard.
  static PNodo medir(PNodo n) {
    // A node stands one level above its tallest child, so a chain of n operators grows n levels
    // even though no recursion happens.
    int h = 0;
    for (const PNodo &c : std::as_const(n->hijos))
      h = std::max(h, c->altura);
    n->altura = h + 1;
    if (n->altura > kProfundidadMaxima)
      demasiadoHondo(n->posicion);
    return n;
  }
  // Each way back into the grammar (parentheses, arguments, not, minus)
  // goes one level down.
  class Nivel {
  public:
    // Counts one level on entry and throws past kProfundidadMaxima at the current token. The
    // destructor takes the level back on every return and on any throw after construction.
    explicit Nivel(Analizador &a) : a_(a) {
      if (++a_.profundidad_ > kProfundidadMaxima)
        demasiadoHondo(a_.t_.posicion);
    }
    ~Nivel() { --a_.profundidad_; }
    Nivel(const Nivel &) = delete;
    Nivel &operator=(const Nivel &) = delete;

  private:
    Analizador &a_;
  };

  PNodo binario(const QString &op, PNodo a, PNodo b, int pos) {
    auto n = nuevo(Nodo::Tipo::Binario, pos);
    n->op = op;
    n->hijos = {std::move(a), std::move(b)};
    return medir(n);
  }

  // Lowest precedence. Each loop builds to the left, so "a or b or c" is (a or b) or c. The Nivel
  // is here because parentheses and function arguments come back through o().
  PNodo o() {
    const Nivel nivel(*this);
    PNodo a = y();
    while (esPalabra("or")) {
      const int p = t_.posicion;
      avanzar();
      a = binario("or", a, y(), p);
    }
    return a;
  }
  PNodo y() {
    PNodo a = no();
    while (esPalabra("and")) {
      const int p = t_.posicion;
      avanzar();
      a = binario("and", a, no(), p);
    }
    return a;
  }
  // not binds looser than a comparison, so "not a = b" is not (a = b); each further not nests one
  // level deeper.
  PNodo no() {
    if (esPalabra("not")) {
      auto n = nuevo(Nodo::Tipo::Unario, t_.posicion);
      n->op = "not";
      avanzar();
      const Nivel nivel(*this);
      n->hijos = {no()};
      return medir(n);
    }
    return comparacion();
  }
  // At most one comparison: in "1 < 2 < 3" the "< 3" is left for the caller to reject. The node's
  // position is the operator's.
  PNodo comparacion() {
    PNodo a = suma();
    const int p = t_.posicion;
    static const QStringList ops{"=", "<>", "<", "<=", ">", ">="};
    if (t_.tipo == Token::Tipo::Simbolo && ops.contains(t_.texto)) {
      const QString op = t_.texto;
      avanzar();
      return binario(op, a, suma(), p);
    }
    if (esPalabra("startswith") || esPalabra("like")) {
      const QString op = t_.texto;
      avanzar();
      return binario(op, a, suma(), p);
    }
    // "in [a, b, ...]" gives EnLista with the tested value first; "in x to y" gives EnRango with
    // the value, the start and the end.
    if (esPalabra("in")) {
      avanzar();
      if (esSimbolo("[")) {
        avanzar();
        auto n = nuevo(Nodo::Tipo::EnLista, p);
        n->hijos = {a};
        // An empty list is refused here, before suma() would report a missing value.
        if (esSimbolo("]"))
          error({Motivo::ListaVacia, {}});
        n->hijos.append(suma());
        while (esSimbolo(",")) {
          avanzar();
          n->hijos.append(suma());
        }
        esperar("]");
        return medir(n);
      }
      auto n = nuevo(Nodo::Tipo::EnRango, p);
      PNodo desde = suma();
      if (!esPalabra("to"))
        esperaba(Motivo::FaltaTo, Motivo::FaltaToAlFinal, {});
      avanzar();
      n->hijos = {a, desde, suma()};
      return medir(n);
    }
    return a;
  }
  PNodo suma() {
    PNodo a = producto();
    // & shares the precedence of + and -.
    while (esSimbolo("+") || esSimbolo("-") || esSimbolo("&")) {
      const QString op = t_.texto;
      const int p = t_.posicion;
      avanzar();
      a = binario(op, a, producto(), p);
    }
    return a;
  }
  PNodo producto() {
    PNodo a = unario();
    while (esSimbolo("*") || esSimbolo("/")) {
      const QString op = t_.texto;
      const int p = t_.posicion;
      avanzar();
      a = binario(op, a, unario(), p);
    }
    return a;
  }
  // A minus in front of a number is folded into it: -5 becomes the Numero -5 at the minus's
  // position, while -{T.C} stays a Unario. "--5" folds twice, back to 5.
  PNodo unario() {
    if (esSimbolo("-")) {
      const int p = t_.posicion;
      avanzar();
      const Nivel nivel(*this);
      PNodo x = unario();
      if (x->tipo == Nodo::Tipo::Numero) { // -5 is a number, not an operation
        x->valor = x->valor.typeId() == QMetaType::Double ? QVariant(-x->valor.toDouble())
                                                          : QVariant(-x->valor.toLongLong());
        x->posicion = p;
        return x;
      }
      auto n = nuevo(Nodo::Tipo::Unario, p);
      n->op = "-";
      n->hijos = {x};
      return medir(n);
    }
    return primario();
  }
  // A parenthesis gives the inner tree itself, with no node of its own. Any other token that
  // cannot start a value throws FaltaValor, or FaltaValorAlFinal at the end.
  PNodo primario() {
    const Token t = t_;
    switch (t.tipo) {
    case Token::Tipo::Numero: {
      avanzar();
      auto n = nuevo(Nodo::Tipo::Numero, t.posicion);
      n->valor = t.numero;
      return n;
    }
    case Token::Tipo::Texto: {
      avanzar();
      auto n = nuevo(Nodo::Tipo::Texto, t.posicion);
      n->valor = t.texto;
      return n;
    }
    case Token::Tipo::Campo: {
      avanzar();
      auto n = nuevo(Nodo::Tipo::Campo, t.posicion);
      n->tabla = t.tabla;
      n->campo = t.campo;
      return n;
    }
    case Token::Tipo::Formula: {
      avanzar();
      auto n = nuevo(Nodo::Tipo::Formula, t.posicion);
      n->nombre = t.texto;
      return n;
    }
    case Token::Tipo::Palabra:
      return palabra();
    case Token::Tipo::Simbolo:
      if (t.texto == "(") {
        avanzar();
        PNodo n = o();
        esperar(")");
        return n;
      }
      break;
    case Token::Tipo::Fin:
      break;
    }
    esperaba(Motivo::FaltaValor, Motivo::FaltaValorAlFinal, {});
  }
  // true and false become Logico. Any other word must be a known function; operator words such as
  // "and" found where a value is expected throw PalabraDesconocida.
  PNodo palabra() {
    const Token t = t_;
    if (t.texto == "true" || t.texto == "false") {
      avanzar();
      auto n = nuevo(Nodo::Tipo::Logico, t.posicion);
      n->valor = t.texto == "true";
      return n;
    }
    auto f = funciones().constFind(t.texto);
    if (f == funciones().constEnd())
      error({Motivo::PalabraDesconocida, {t.texto}});
    avanzar();
    auto n = nuevo(Nodo::Tipo::Funcion, t.posicion);
    n->nombre = t.texto == "currentdate" ? QStringLiteral("today") : t.texto;
    // Parentheses are optional. Without them the argument count is zero, which only today and
    // currentdate accept.
    if (esSimbolo("(")) {
      avanzar();
      if (!esSimbolo(")")) {
        n->hijos.append(o());
        while (esSimbolo(",")) {
          avanzar();
          n->hijos.append(o());
        }
      }
      esperar(")");
    }
    // The count must match exactly: year() throws Argumentos with year, 1 and 0.
    if (n->hijos.size() != f.value())
      throw ErrorFormula(t.posicion,
                         {Motivo::Argumentos,
                          {t.texto, QString::number(f.value()), QString::number(n->hijos.size())}});
    return medir(n);
  }

  Lexico lex_;
  Token t_;
  int profundidad_ = 0;
};

} // namespace

Nodo::~Nodo() {
  // The default destructor would free a tree by recursion, one stack frame per
  // level. Children owned by this tree alone are taken out first, so every
  // node dies without children.
  std::vector<PNodo> pendientes;
  auto soltar = [&pendientes](QList<PNodo> &hijos) {
    for (PNodo &h : hijos)
      if (h && h.use_count() == 1)
        pendientes.push_back(std::move(h));
    hijos.clear();
  };
  soltar(hijos);
  // Each node popped here has lost its children before it dies at the end of the iteration, so no
  // destructor recurses.
  while (!pendientes.empty()) {
    PNodo n = std::move(pendientes.back());
    pendientes.pop_back();
    soltar(n->hijos);
  }
}

// True only for kinds that give a truth value by their form; Campo, Formula and Funcion nodes give
// false.
bool Nodo::esCondicion() const {
  if (tipo == Tipo::Logico || tipo == Tipo::EnLista || tipo == Tipo::EnRango)
    return true;
  if (tipo == Tipo::Unario)
    return op == "not";
  if (tipo == Tipo::Binario) {
    static const QStringList ops{"and", "or", "=",  "<>",         "<",
                                 "<=",  ">",  ">=", "startswith", "like"};
    return ops.contains(op);
  }
  return false;
}

// Blank or spaces-only text throws FormulaVacia at position 0 before parsing.
PNodo analizar(const QString &formula) {
  if (formula.trimmed().isEmpty())
    throw ErrorFormula(0, {Motivo::FormulaVacia, {}});
  return Analizador(formula).todo();
}

// Splits at the first '='. The trimmed name may hold only letters, digits and '_'. Errors in the
// value are shifted by the '=' index plus one, so in "n=x" the unknown word x is reported at 2,
// not 0.
Asignacion analizarAsignacion(const QString &texto) {
  const qsizetype igual = texto.indexOf('=');
  Asignacion a;
  a.nombre = texto.left(igual).trimmed();
  if (igual < 0 || a.nombre.isEmpty())
    throw ErrorFormula(0, {Motivo::FaltaAsignacion, {}});
  for (QChar c : a.nombre)
    if (!esNombre(c))
      throw ErrorFormula(0, {Motivo::NombreAsignacion, {a.nombre}});
  // The value is one literal: a text or a (signed) number, nothing else.
  const QString valor = texto.mid(igual + 1);
  PNodo n;
  try {
    n = analizar(valor);
  } catch (const ErrorFormula &e) {
    throw ErrorFormula(int(igual) + 1 + e.posicion(), e.motivo());
  }
  // Only a lone literal passes: -5 is one Numero after folding, but 1+2, a field or true throw
  // ValorAsignacion.
  if (n->tipo != Nodo::Tipo::Texto && n->tipo != Nodo::Tipo::Numero)
    throw ErrorFormula(int(igual) + 1 + n->posicion, {Motivo::ValorAsignacion, {a.nombre}});
  a.valor = n->valor;
  return a;
}

// The first character after trimming is the direction sign, and the rest must be exactly one
// field. Error positions are shifted by one for the sign.
CampoOrden analizarOrden(const QString &texto) {
  const QString s = texto.trimmed();
  CampoOrden o;
  if (s.isEmpty() || (s[0] != '+' && s[0] != '-'))
    throw ErrorFormula(0, {Motivo::OrdenSinSigno, {}});
  o.descendente = s[0] == '-';
  PNodo n;
  try {
    n = analizar(s.mid(1));
  } catch (const ErrorFormula &e) {
    throw ErrorFormula(e.posicion() + 1, e.motivo());
  }
  // "+{@x}" or "+{A.B} & {C.D}" parse, but they are not a single field, so they throw
  // OrdenSinCampo.
  if (n->tipo != Nodo::Tipo::Campo)
    throw ErrorFormula(1, {Motivo::OrdenSinCampo, {}});
  o.tabla = n->tabla;
  o.campo = n->campo;
  return o;
}

// Quotes a text so the lexer reads it back unchanged: it's becomes 'it''s'.
QString literal(const QString &valor) {
  QString s = valor;
  s.replace('\'', QStringLiteral("''"));
  return '\'' + s + '\'';
}

QString formulaTexto(const QString &nombre, const QString &valor) {
  return nombre + '=' + literal(valor);
}

// A negative number comes out with a leading '-', which analizarAsignacion accepts as one number
// literal.
QString formulaNumero(const QString &nombre, qint64 valor) {
  return nombre + '=' + QString::number(valor);
}

} // namespace informes
