/*
 * Structure checks over the source tree, done on text rather than on a parsed program. They list
 * files, find paths that clash once case is folded, read includes and layers, and scan sources for
 * Qt entry points, engine error texts, window uses, process-wide variables, direct engine calls
 * and SQL in literals. Most scanners first pass the source through sinComentarios, which blanks
 * comments (and literals, unless told not to) in place, keeping each newline and the length. A
 * position found in the blanked text therefore gives the same line and slice in the original, and
 * findings are reported as line number, colon, original line. alias gathers the names a file gives
 * to exceptions, the engine's errors and std::function, and manejadoresSinBorde and textosDelMotor
 * read through it.
 */
#include "arbol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace estructura {

namespace {

// Depth-first walk that appends each file's path relative to base, with folders joined by '/'. The
// skip of '.' and build folders applies at the top level only, since carpeta is empty only there.
void recorrer(const QDir &base, const QString &carpeta, QStringList &r) {
  const QDir d(base.filePath(carpeta));
  for (const QFileInfo &i :
       d.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString rel =
        carpeta.isEmpty() ? i.fileName() : carpeta + QLatin1Char('/') + i.fileName();
    if (!i.isDir()) {
      r << rel;
      continue;
    }
    // Git's own folder and the build folders are not the tree.
    if (carpeta.isEmpty() && (i.fileName().startsWith(QLatin1Char('.')) ||
                              i.fileName().startsWith(QStringLiteral("build"))))
      continue;
    // Links to folders are neither listed nor walked, which keeps a link loop from recursing
    // forever.
    if (!i.isSymLink())
      recorrer(base, rel, r);
  }
}

} // namespace

QStringList archivos(const QString &raiz) {
  QStringList r;
  recorrer(QDir(raiz), QString(), r);
  // Sorted once over the whole tree, so callers get one stable order.
  r.sort();
  return r;
}

// Each group is returned sorted, one list per clashing key, in key order. A path repeated with the
// same spelling adds nothing, since the set holds it once.
QList<QStringList> colisiones(const QStringList &rutas) {
  // Every folder on the way counts: "src/Main/a.cpp" and "src/main/b.cpp" put
  // two folders in one place.
  QMap<QString, QSet<QString>> porClave;
  for (const QString &ruta : rutas) {
    // SkipEmptyParts makes "a//b" and a trailing slash give the same prefixes as "a/b".
    const QStringList partes = ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 1; i <= partes.size(); ++i) {
      const QString tramo = partes.mid(0, i).join(QLatin1Char('/'));
      porClave[tramo.toCaseFolded()].insert(tramo);
    }
  }
  QList<QStringList> r;
  for (const QSet<QString> &grupo : porClave)
    if (grupo.size() > 1) {
      QStringList g(grupo.begin(), grupo.end());
      g.sort();
      r << g;
    }
  return r;
}

namespace {

// A CMake text without its # comments (no # inside the arguments we read).
QString sinComentariosCMake(const QString &texto) {
  // Removes from each # to the end of its line; the newline stays.
  static const QRegularExpression nota(QStringLiteral("#[^\\n]*"));
  QString r = texto;
  return r.remove(nota);
}

} // namespace

QStringList capas() {
  // The layers come from NORVI_CAPAS, a '|'-separated list built into the program;
  // inclusionesHaciaArriba reads their order as low to high.
  return QString::fromUtf8(NORVI_CAPAS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The longest listed layer that is a folder prefix of the path wins, so a nested layer beats its
// parent; with "platform" and "platform/db", "platform/db/tabla.h" gives "platform/db". No match
// gives an empty string.
QString capaDe(const QStringList &capas, const QString &rutaEnSrc) {
  QString mejor;
  for (const QString &c : capas)
    if (rutaEnSrc.startsWith(c + QLatin1Char('/')) && c.size() > mejor.size())
      mejor = c;
  return mejor;
}

// Each #include target, quoted or angled, in text order. MultilineOption makes ^ match at each
// line start, so only directives opening a line count. The text is not blanked first.
QStringList inclusiones(const QString &texto) {
  static const QRegularExpression inc(
      QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"\n]+)"|<([^>\n]+)>))re"),
      QRegularExpression::MultilineOption);
  QStringList r;
  for (auto it = inc.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    // capturedStart(1) is -1 when the angled alternative matched, so the second capture is taken.
    r << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
  }
  return r;
}

// For each file with a layer, reports "file: include" for every include whose layer comes later in
// the list. An include with no layer gets "" from capaDe and -1 from indexOf, which is never above
// the file's own index.
QStringList inclusionesHaciaArriba(const QStringList &capas,
                                   const QMap<QString, QStringList> &incluidos) {
  QStringList r;
  for (auto it = incluidos.begin(); it != incluidos.end(); ++it) {
    const int propia = capas.indexOf(capaDe(capas, it.key()));
    if (propia < 0)
      continue;
    for (const QString &inc : it.value()) {
      // A name without a listed folder is the file's own neighbour or a
      // generated header.
      const int otra = capas.indexOf(capaDe(capas, inc));
      if (otra > propia)
        r << it.key() + QStringLiteral(": ") + inc;
    }
  }
  return r;
}

namespace {

int linea(const QString &texto, qsizetype pos) {
  return int(texto.left(pos).count(QLatin1Char('\n'))) + 1;
}

// The text from an opening parenthesis to its match, both included.
QString hastaCerrar(const QString &texto, qsizetype abre) {
  // Counts depth from abre; with no match, the rest of the text is returned. Callers pass blanked
  // text, so parentheses inside literals or comments do not count.
  int nivel = 0;
  for (qsizetype i = abre; i < texto.size(); ++i) {
    if (texto[i] == QLatin1Char('('))
      ++nivel;
    else if (texto[i] == QLatin1Char(')') && --nivel == 0)
      return texto.mid(abre, i - abre + 1);
  }
  return texto.mid(abre);
}

// Comments and string literals blanked, so that neither hides nor invents a
// call; with `textos`, comments alone.
QString sinComentarios(const QString &texto, bool textos = false) {
  QString r = texto;
  // One pass with one state. Each blanked character becomes a space and newlines stay, so length
  // and line numbers match the source. A literal's quotes stay and only its contents are blanked.
  enum { Codigo, Linea, Bloque, Cadena, Caracter } estado = Codigo;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const QChar c = r[i], sig = i + 1 < r.size() ? r[i + 1] : QChar();
    switch (estado) {
    case Codigo:
      if (c == QLatin1Char('/') && sig == QLatin1Char('/'))
        estado = Linea;
      else if (c == QLatin1Char('/') && sig == QLatin1Char('*'))
        estado = Bloque;
      else if (c == QLatin1Char('"') && i > 0 && r[i - 1] == QLatin1Char('R')) {
        // A raw string runs to )delimiter" whatever it holds.
        const qsizetype abre = r.indexOf(QLatin1Char('('), i);
        // The delimiter is whatever lies between the quote and the first '('; for example,
        // R"re(...)re" closes at )re".
        const QString cierre = QLatin1Char(')') + r.mid(i + 1, abre - i - 1) + QLatin1Char('"');
        const qsizetype fin = abre < 0 ? -1 : r.indexOf(cierre, abre);
        // hasta is the closing quote itself, which stays, as do the R and the opening quote.
        // Without a closing delimiter the rest of the text counts as the literal.
        const qsizetype hasta = fin < 0 ? r.size() : fin + cierre.size() - 1;
        // With textos set, the raw literal is skipped without blanking.
        for (qsizetype k = i + 1; k < hasta && !textos; ++k)
          if (r[k] != QLatin1Char('\n'))
            r[k] = QLatin1Char(' ');
        i = hasta;
        continue;
      } else if (c == QLatin1Char('"'))
        estado = Cadena;
      else if (c == QLatin1Char('\''))
        estado = Caracter;
      else
        continue;
      if (estado == Linea || estado == Bloque)
        r[i] = QLatin1Char(' ');
      continue;
    case Linea:
      if (c == QLatin1Char('\n'))
        estado = Codigo;
      else
        r[i] = QLatin1Char(' ');
      continue;
    case Bloque:
      if (c == QLatin1Char('*') && sig == QLatin1Char('/')) {
        r[i] = r[i + 1] = QLatin1Char(' ');
        ++i;
        estado = Codigo;
      } else if (c != QLatin1Char('\n')) {
        r[i] = QLatin1Char(' ');
      }
      continue;
    case Cadena:
    case Caracter:
      // A backslash and the character it escapes are blanked and stepped over together, so \" does
      // not end the literal. Before a newline, the newline stays and the literal goes on.
      if (c == QLatin1Char('\\')) {
        if (!textos)
          r[i] = QLatin1Char(' ');
        if (i + 1 < r.size() && r[i + 1] != QLatin1Char('\n') && !textos)
          r[i + 1] = QLatin1Char(' ');
        if (i + 1 < r.size() && r[i + 1] != QLatin1Char('\n'))
          ++i;
      } else if (c == QLatin1Char(estado == Cadena ? '"' : '\'')) {
        estado = Codigo;
      } else if (c != QLatin1Char('\n') && !textos) {
        r[i] = QLatin1Char(' ');
      }
      continue;
    }
  }
  return r;
}

// Whether a text (comments and strings blanked) holds a functor: a member
// function (&Clase::metodo) or a lambda. A lambda is a bracket, with its
// nested brackets ([t = Text[1]]), that a parameter list, a body or one of the
// words a lambda may take there follows; an index (Text[1]) is followed by
// none of them.
bool tieneFunctor(const QString &texto) {
  // A pointer to member, &Name::name, counts as a functor at once.
  static const QRegularExpression miembro(QStringLiteral(R"re(&\s*[A-Za-z_]\w*::\w+)re"));
  if (texto.contains(miembro))
    return true;
  static const QRegularExpression tras(
      QStringLiteral(R"re(\A\s*(\(|\{|mutable\b|constexpr\b|consteval\b|noexcept\b))re"));
  // For each '[', finds its matching ']' by depth, then asks whether '(', '{' or a lambda word
  // follows. In "[t = Text[1]] { }" the outer bracket closes after "]]" and '{' follows, so it is
  // a functor; in "Text[1] + 2" a '+' follows, so it is not.
  for (qsizetype abre = texto.indexOf(QLatin1Char('[')); abre >= 0;
       abre = texto.indexOf(QLatin1Char('['), abre + 1)) {
    int nivel = 0;
    qsizetype cierra = -1;
    for (qsizetype i = abre; i < texto.size() && cierra < 0; ++i) {
      if (texto[i] == QLatin1Char('['))
        ++nivel;
      else if (texto[i] == QLatin1Char(']') && --nivel == 0)
        cierra = i;
    }
    if (cierra >= 0 && texto.mid(cierra + 1).contains(tras))
      return true;
  }
  return false;
}

// The names of the variables a text (comments and strings blanked) gives a
// functor outside ui::protegido: `auto f = [this] { ... };`,
// `std::function<void()> g{&V::cerrar};`. Handed to Qt later by name, they are
// as much a functor as the lambda written in the call.
// An alternative of a pattern for each name, qualified or not.
QString nombresEnPatron(const QStringList &nombres) {
  // Each name may carry namespace qualifiers, and the lookbehind stops a match inside a longer
  // name; for "Accion" it matches "Accion" and "ui::Accion" but not "MiAccion".
  QStringList r;
  for (const QString &n : nombres)
    r << QStringLiteral(R"re((?<![\w:])(?:\w+::)*%1\b)re").arg(QRegularExpression::escape(n));
  return r.join(QLatin1Char('|'));
}

// Matches auto, a std::function<...> or one of the given alias names, then the variable and the
// start of its initialiser: '=', '{' or '('.
QStringList functoresGuardados(const QString &texto, const QStringList &funciones) {
  const QString otros = nombresEnPatron(funciones);
  const QRegularExpression variable(
      QStringLiteral(R"re((?:\bauto\b|\bstd::function\s*<[^;{}]*>%1)\s*(?:const\s*)?&{0,2}\s*)re"
                     R"re((\w+)\s*(=|\{|\())re")
          .arg(otros.isEmpty() ? QString() : QLatin1Char('|') + otros));
  QStringList r;
  for (auto it = variable.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    // The initialiser, to the end of its statement.
    qsizetype fin = m.capturedEnd();
    // After '=' the depth starts at 0; after '{' or '(' that opening is already consumed, so it
    // starts at 1. The scan stops at the first ';' at depth 0, so "auto f = [this] { g(); };" ends
    // at the last ';', not at the one in the body.
    for (int nivel = m.captured(2) == QStringLiteral("=") ? 0 : 1;
         fin < texto.size() && !(nivel == 0 && texto[fin] == QLatin1Char(';')); ++fin) {
      const QChar c = texto[fin];
      if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
        ++nivel;
      else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
        --nivel;
    }
    const QString valor = texto.mid(m.capturedEnd(), fin - m.capturedEnd()).trimmed();
    // A value that starts with ui::protegido( is left out.
    if (tieneFunctor(valor) && !valor.startsWith(QStringLiteral("ui::protegido(")))
      r << m.captured(1);
  }
  return r;
}

} // namespace

// Starts from the names the caller already knows and adds this file's. std::exception and
// std::runtime_error, brought in by a using of either name or of the whole namespace, join
// excepciones under their short names. Each using or typedef alias joins the list its target
// belongs to.
Alias alias(const QString &fuente, const Alias &conocidos) {
  const QString texto = sinComentarios(fuente);
  static const QRegularExpression usando(QStringLiteral(
      R"re(\busing\s+(\w+)\s*=\s*(?:const\s+)?((?:\w+::)*\w+(?:\s*<[^;]*>)?)\s*;)re"));
  static const QRegularExpression tipoDef(
      QStringLiteral(R"re(\btypedef\s+(?:const\s+)?((?:\w+::)*\w+(?:\s*<[^;]*>)?)\s+(\w+)\s*;)re"));
  static const QRegularExpression traido(
      QStringLiteral(R"re(\busing\s+std::(exception|runtime_error)\s*;)re"));
  static const QRegularExpression todoStd(QStringLiteral(R"re(\busing\s+namespace\s+std\s*;)re"));
  static const QRegularExpression excepcion(
      QStringLiteral(R"re(^(?:::)?std::(?:exception|runtime_error)$)re"));
  static const QRegularExpression error(QStringLiteral(R"re(^(?:::)?db::Error\w*$)re"));
  static const QRegularExpression funcion(QStringLiteral(R"re(^(?:::)?std::function\s*<)re"));
  Alias a = conocidos;
  for (auto it = traido.globalMatch(texto); it.hasNext();)
    a.excepciones << it.next().captured(1);
  if (texto.contains(todoStd))
    a.excepciones << QStringLiteral("exception") << QStringLiteral("runtime_error");
  QList<QPair<QString, QString>> pares; // the new name, the type it names
  for (auto it = usando.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    pares.append({m.captured(1), m.captured(2)});
  }
  for (auto it = tipoDef.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    pares.append({m.captured(2), m.captured(1)});
  }
  // A name of a name is one too, in whatever order they come.
  for (bool cambio = true; cambio;) {
    cambio = false;
    for (const auto &[nombre, tipo] : std::as_const(pares)) {
      // Only the last part of a qualified target is compared with the known names, so ns::A counts
      // as A.
      const QString corto = tipo.section(QStringLiteral("::"), -1);
      // The first match wins, in this order: exceptions, then the engine's errors (db::Error and
      // names that extend it), then std::function.
      QStringList *lista = tipo.contains(excepcion) || a.excepciones.contains(corto)
                               ? &a.excepciones
                           : tipo.contains(error) || a.errores.contains(corto)     ? &a.errores
                           : tipo.contains(funcion) || a.funciones.contains(corto) ? &a.funciones
                                                                                   : nullptr;
      if (lista && !lista->contains(nombre)) {
        *lista << nombre;
        cambio = true;
      }
    }
  }
  return a;
}

// Reports three kinds of place. The first is every connect( call. The second is every singleShot,
// addAction, invokeMethod or callOnTimeout whose arguments hold a functor or a stored functor
// variable, unless they contain ui::protegido(. The third is every listed handler override whose
// body neither starts with ui::atender( nor is empty.
QStringList manejadoresSinBorde(const QString &fuente, const Alias &deFuera) {
  const QString texto = sinComentarios(fuente);
  QStringList r;
  // Reports the line that holds pos, cut from the original source so that literals and comments
  // show as written.
  auto senalar = [&](qsizetype pos) {
    const qsizetype ini = texto.lastIndexOf(QLatin1Char('\n'), pos) + 1;
    const qsizetype fin = texto.indexOf(QLatin1Char('\n'), pos);
    r << QStringLiteral("%1: %2")
             .arg(linea(texto, pos))
             .arg(fuente.mid(ini, fin < 0 ? -1 : fin - ini).trimmed());
  };

  static const QRegularExpression conexion(QStringLiteral(R"re(\bconnect\s*\()re"));
  for (auto it = conexion.globalMatch(texto); it.hasNext();)
    senalar(it.next().capturedStart());

  static const QRegularExpression conFunctor(
      QStringLiteral(R"re(\b(singleShot|addAction|invokeMethod|callOnTimeout)\s*\()re"));
  QStringList guardados = functoresGuardados(texto, alias(fuente, deFuera).funciones);
  // Each stored name becomes a whole-word pattern; with none, the pattern (?!) never matches.
  for (QString &g : guardados)
    g = QStringLiteral("\\b%1\\b").arg(g);
  const QRegularExpression guardado(guardados.isEmpty() ? QStringLiteral("(?!)")
                                                        : guardados.join(QLatin1Char('|')));
  for (auto it = conFunctor.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    // capturedEnd() - 1 is the '(' the pattern ended on, so args runs from it to its match.
    const QString args = hastaCerrar(texto, m.capturedEnd() - 1);
    if ((tieneFunctor(args) || args.contains(guardado)) &&
        !args.contains(QStringLiteral("ui::protegido(")))
      senalar(m.capturedStart());
  }

  // The handlers Qt calls from inside its own event processing.
  static const QRegularExpression manejador(QStringLiteral(
      R"re(\b(?:void|bool)\s+(?:\w+::)?(keyPressEvent|keyReleaseEvent|mousePressEvent|)re"
      R"re(mouseReleaseEvent|mouseDoubleClickEvent|mouseMoveEvent|wheelEvent|closeEvent|)re"
      R"re(showEvent|hideEvent|resizeEvent|moveEvent|paintEvent|focusInEvent|focusOutEvent|)re"
      R"re(changeEvent|timerEvent|contextMenuEvent|enterEvent|leaveEvent|dragEnterEvent|)re"
      R"re(dragMoveEvent|dropEvent|inputMethodEvent|eventFilter|event|accept|reject|done)re"
      R"re()\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?(?:final\s*)?\{)re"));
  // A body that opens with '}' or with ui::atender(, returned or not, passes; \A anchors the test
  // at the body's first character after spaces.
  static const QRegularExpression cuerpo(
      QStringLiteral(R"re(\A\s*(?:\}|(?:return\s+)?ui::atender\s*\())re"));
  for (auto it = manejador.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    if (!texto.mid(m.capturedEnd()).contains(cuerpo))
      senalar(m.capturedStart(1));
  }
  return r;
}

// Names each class whose bases include a Qt window type (QWidget, QDialog, QMainWindow, QFrame,
// QLabel, Q...Widget, Q...Area) or a class already in ventanas. Each base has its access word and
// qualifiers stripped before the test, and a class without bases never matches.
QStringList clasesDeVentana(const QString &cabecera, const QStringList &ventanas) {
  static const QRegularExpression clase(
      QStringLiteral(R"re(\bclass\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)re"));
  static const QRegularExpression deQt(
      QStringLiteral(R"re(^Q(Widget|Dialog|MainWindow|Frame|\w+Widget|\w+Area|Label)$)re"));
  const QString texto = sinComentarios(cabecera);
  QStringList r;
  for (auto it = clase.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    for (QString base : m.captured(2).split(QLatin1Char(','))) {
      base = base.trimmed();
      base.remove(QRegularExpression(QStringLiteral(R"re(^(public|protected|private)\s+)re")));
      base = base.section(QStringLiteral("::"), -1).trimmed();
      if (base.contains(deQt) || ventanas.contains(base)) {
        r << m.captured(1);
        break;
      }
    }
  }
  return r;
}

// Each pass hands every header the window classes found so far, and it ends after a pass that adds
// none. It therefore takes at most one pass more than there are window classes. The result is the
// sorted header paths, each listed once.
QStringList cabecerasDeVentana(const QMap<QString, QString> &cabeceras) {
  // A window class may derive from another of the tree: go on until no header
  // adds one.
  QStringList clases, r;
  for (bool mas = true; mas;) {
    mas = false;
    for (auto it = cabeceras.begin(); it != cabeceras.end(); ++it)
      for (const QString &c : clasesDeVentana(it.value(), clases))
        if (!clases.contains(c)) {
          clases << c;
          if (!r.contains(it.key()))
            r << it.key();
          mas = true;
        }
  }
  r.sort();
  return r;
}

// Maps a file to its window's header by folder and stem, where the stem ends at the first dot.
// "ui/ficha.h", "ui/ficha.cpp" and "ui/ficha_datos.cpp" all give "ui/ficha.h"; the cut at '_'
// applies to .cpp files only.
bool esDeVentana(const QStringList &deVentana, const QString &ruta) {
  const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/')) + 1;
  QString nombre = ruta.mid(barra).section(QLatin1Char('.'), 0, 0);
  if (ruta.endsWith(QStringLiteral(".cpp")))
    nombre = nombre.section(QLatin1Char('_'), 0, 0);
  return deVentana.contains(ruta.left(barra) + nombre + QStringLiteral(".h"));
}

// Finds where text from the engine is read. That means each db::textoDe( call, each texto( or
// what( on a caught exception or parameter of the engine's error types, and each what( on a
// standard exception. The latter two count only within the block that follows the declaration.
QStringList textosDelMotor(const QString &fuente, const Alias &deFuera) {
  const QString texto = sinComentarios(fuente);
  const Alias a = alias(fuente, deFuera);
  QList<qsizetype> lugares;
  static const QRegularExpression directo(QStringLiteral(R"re(\bdb::textoDe\s*\()re"));
  for (auto it = directo.globalMatch(texto); it.hasNext();)
    lugares << it.next().capturedStart();
  // A bare Error is the engine's where the file takes db's names.
  static const QRegularExpression usaDb(
      QStringLiteral(R"re(\busing\s+(?:db::Error\w*|namespace\s+db)\s*;|\bnamespace\s+db\b)re"));
  // With db's names in scope a bare Error counts, but the lookbehind keeps out names such as
  // MiError and other::Error.
  QString error = texto.contains(usaDb) ? QStringLiteral(R"re((?:\bdb::|(?<![\w:]))Error\w*)re")
                                        : QStringLiteral(R"re(\bdb::Error\w*)re");
  if (!a.errores.isEmpty())
    error += QLatin1Char('|') + nombresEnPatron(a.errores);
  QString estandar = QStringLiteral(R"re(\bstd::(?:exception|runtime_error))re");
  if (!a.excepciones.isEmpty())
    estandar += QLatin1Char('|') + nombresEnPatron(a.excepciones);
  // Anchored, so it tells whether the whole captured type is standard; any other match is the
  // engine's.
  const QRegularExpression delEstandar(QStringLiteral("^(?:%1)$").arg(estandar));
  // A caught exception or a parameter, by reference or by value: of the
  // engine's family (its texto() or what()), or a standard exception, which
  // may be one of them (its what()).
  const QRegularExpression declarado(QStringLiteral(R"re((?:\bconst\s+)?(%1|%2)\s*)re"
                                                    R"re((?:const\s*)?[&*]?\s*(\w+)\s*[,)])re")
                                         .arg(error, estandar));
  for (auto it = declarado.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    // The block that follows the catch or the parameter list; a declaration
    // has none.
    const qsizetype abre = texto.indexOf(QLatin1Char('{'), m.capturedEnd());
    // A ';' before the next '{' marks a declaration with no body, which is skipped.
    if (abre < 0 || texto.indexOf(QLatin1Char(';'), m.capturedEnd()) < abre)
      continue;
    qsizetype fin = abre + 1;
    // Brace depth from just inside abre; fin ends one past the matching '}', or at the end of the
    // text.
    for (int nivel = 1; fin < texto.size() && nivel > 0; ++fin)
      nivel += texto[fin] == QLatin1Char('{') ? 1 : texto[fin] == QLatin1Char('}') ? -1 : 0;
    const bool delMotor = !m.captured(1).contains(delEstandar);
    // The variable's name, then '.' or '->', then the method, inside that block; for catch (const
    // db::Error &e) it finds e.texto( and e.what(.
    const QRegularExpression uso(
        QStringLiteral(R"re(\b%1\s*(?:\.|->)\s*(%2)\s*\()re")
            .arg(m.captured(2), delMotor ? QStringLiteral("texto|what") : QStringLiteral("what")));
    for (auto u = uso.globalMatch(texto.mid(abre, fin - abre)); u.hasNext();)
      lugares << abre + u.next().capturedStart();
  }
  // Sorted, so finds on one line sit together and the line check reports each line once.
  std::sort(lugares.begin(), lugares.end());
  QStringList r;
  int ultima = 0;
  for (const qsizetype pos : lugares) {
    const int n = linea(texto, pos);
    if (n == ultima)
      continue;
    ultima = n;
    const qsizetype ini = texto.lastIndexOf(QLatin1Char('\n'), pos) + 1;
    const qsizetype fin = texto.indexOf(QLatin1Char('\n'), pos);
    r << QStringLiteral("%1: %2").arg(n).arg(fuente.mid(ini, fin < 0 ? -1 : fin - ini).trimmed());
  }
  return r;
}

// Lines that use ui::mensaje(, QMessageBox or QWidget outside comments and literals, once per
// line. Matches arrive in text order, so comparing with the last line is enough.
QStringList usosDeVentanas(const QString &fuente) {
  const QString texto = sinComentarios(fuente);
  static const QRegularExpression uso(
      QStringLiteral(R"re(\bui::mensaje\s*\(|\bQMessageBox\b|\bQWidget\b)re"));
  QStringList r;
  int ultima = 0;
  for (auto it = uso.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    const int n = linea(texto, m.capturedStart());
    if (n == ultima)
      continue;
    ultima = n;
    const qsizetype ini = texto.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
    const qsizetype fin = texto.indexOf(QLatin1Char('\n'), m.capturedStart());
    r << QStringLiteral("%1: %2").arg(n).arg(fuente.mid(ini, fin < 0 ? -1 : fin - ini).trimmed());
  }
  return r;
}

// Lists variables that live for the whole process: an indented static that is neither const nor
// constexpr, or a declaration that starts a line unindented. The keyword lookahead keeps out
// const, constexpr, using, class and the like.
QStringList valoresDelProceso(const QString &fuente) {
  static const QRegularExpression plantilla(QStringLiteral("<[^<>;{}]*>"));
  static const QRegularExpression estatica(
      QStringLiteral(
          R"re(^[ \t]+static\s+(?!const\b|constexpr\b)[\w:\s\*&]+?[\s\*&]\w+\s*(=|\{|;))re"),
      QRegularExpression::MultilineOption);
  static const QRegularExpression deNamespace(
      QStringLiteral(
          R"re(^(?:(?:static|thread_local|inline)[ \t]+)*)re"
          R"re((?!(?:static|thread_local|inline|const|constexpr|using|namespace|return|)re"
          R"re(template|class|struct|enum|typedef|extern|union|friend)\b))re"
          R"re([\w:\*&][\w:\* \t&]*?[ \t]\*?\w+[ \t]*(=|\{|;))re"),
      QRegularExpression::MultilineOption);
  // Template arguments hold no declaration; without them a type reads as words.
  // Each is replaced by as many spaces, so that lines and places stay.
  QString texto = sinComentarios(fuente);
  // Each pass replaces the innermost <...> pairs and the loop repeats until none is left. For
  // std::map<int, std::vector<int>>, vector's <int> is cleared first and map's arguments in the
  // next pass.
  for (bool cambio = true; cambio;) {
    cambio = false;
    for (auto it = plantilla.globalMatch(texto); it.hasNext();) {
      const auto m = it.next();
      texto.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), ' '));
      cambio = true;
    }
  }
  // Keyed by position, so the results come out in text order.
  QMap<qsizetype, QString> halladas;
  for (const QRegularExpression *re : {&estatica, &deNamespace})
    for (auto it = re->globalMatch(texto); it.hasNext();) {
      const qsizetype pos = it.next().capturedStart();
      // Both patterns start at a line's start, so pos begins the line and the whole line is shown.
      const qsizetype fin = fuente.indexOf(QLatin1Char('\n'), pos);
      halladas[pos] = QStringLiteral("%1: %2")
                          .arg(linea(texto, pos))
                          .arg(fuente.mid(pos, fin < 0 ? -1 : fin - pos).trimmed());
    }
  return halladas.values();
}

// Lines that name any sqlite3_ identifier or call dlopen, dlsym or their variants, once per line;
// names inside literals count too.
QStringList llamadasAlMotor(const QString &fuente) {
  // The texts stay: a function looked up by its name is named in one.
  const QString texto = sinComentarios(fuente, true);
  static const QRegularExpression uso(
      QStringLiteral(R"re(\bsqlite3_\w*|\b(?:dlsym|dlvsym|dlopen|dlmopen)\s*\()re"));
  QStringList r;
  int ultima = 0;
  for (auto it = uso.globalMatch(texto); it.hasNext();) {
    const qsizetype pos = it.next().capturedStart();
    const int n = linea(texto, pos);
    if (n == ultima)
      continue;
    ultima = n;
    const qsizetype ini = texto.lastIndexOf(QLatin1Char('\n'), pos) + 1;
    const qsizetype fin = texto.indexOf(QLatin1Char('\n'), pos);
    r << QStringLiteral("%1: %2").arg(n).arg(fuente.mid(ini, fin < 0 ? -1 : fin - ini).trimmed());
  }
  return r;
}

QStringList sqlEnTexto(const QString &fuente) {
  static const QRegularExpression sql(
      QStringLiteral(R"re("\s*(SELECT|INSERT\s+INTO|UPDATE|DELETE\s+FROM|PRAGMA)\b)re"),
      QRegularExpression::CaseInsensitiveOption);
  // Comments blanked; the literals themselves stay, for they are the point.
  const QString sinNotas = [&] {
    QString r = fuente;
    static const QRegularExpression nota(QStringLiteral(R"re(//[^\n]*|/\*.*?\*/)re"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = nota.globalMatch(fuente); it.hasNext();) {
      const auto m = it.next();
      for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
        if (r[i] != QLatin1Char('\n'))
          r[i] = QLatin1Char(' ');
    }
    return r;
  }();
  QStringList r;
  for (auto it = sql.globalMatch(sinNotas); it.hasNext();) {
    const auto m = it.next();
    const qsizetype ini = sinNotas.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
    const qsizetype fin = sinNotas.indexOf(QLatin1Char('\n'), m.capturedStart());
    r << QStringLiteral("%1: %2")
             .arg(linea(sinNotas, m.capturedStart()))
             .arg(fuente.mid(ini, fin < 0 ? -1 : fin - ini).trimmed());
  }
  return r;
}

// Reads the first norvi_subsistema( call, with # comments removed. It returns the words after
// VENTANAS up to the next keyword; "norvi_subsistema(x VENTANAS a b DEPENDE c)" gives a and b. No
// call gives nullopt, and a call without VENTANAS gives an empty list. The arguments end at the
// first ')', so none may hold a parenthesis.
std::optional<QStringList> nombresDeVentana(const QString &cmake) {
  static const QRegularExpression llamada(
      QStringLiteral(R"re(\bnorvi_subsistema\s*\(([^)]*)\))re"));
  const auto m = llamada.match(sinComentariosCMake(cmake));
  if (!m.hasMatch())
    return std::nullopt;
  static const QRegularExpression blanco(QStringLiteral(R"re(\s+)re"));
  const QStringList palabras = m.captured(1).split(blanco, Qt::SkipEmptyParts);
  static const QStringList claves{QStringLiteral("REGLAS"), QStringLiteral("VENTANAS"),
                                  QStringLiteral("REGLAS_DEPENDE"), QStringLiteral("DEPENDE")};
  QStringList r;
  const qsizetype desde = palabras.indexOf(QStringLiteral("VENTANAS"));
  for (qsizetype i = desde + 1; desde >= 0 && i < palabras.size() && !claves.contains(palabras[i]);
       ++i)
    r << palabras[i];
  return r;
}

// A file belongs to a listed window by its stem before the first dot or, for a .cpp, by the part
// before the first '_'. With "ficha" listed, "ficha.h", "ficha.cpp" and "ficha_datos.cpp" match,
// but "ficha_datos.h" does not.
bool ventanaParaLaCompilacion(const QStringList &nombres, const QString &archivo) {
  const QString nombre = archivo.section(QLatin1Char('.'), 0, 0);
  return nombres.contains(nombre) || (archivo.endsWith(QStringLiteral(".cpp")) &&
                                      nombres.contains(nombre.section(QLatin1Char('_'), 0, 0)));
}

} // namespace estructura
