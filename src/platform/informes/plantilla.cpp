/*
 * Turns the text of a report template into a Plantilla and checks it line by line. Lector reads
 * one line at a time: blank and '#' lines are skipped, a bracketed line switches the current
 * section, and `banda_` then points at the element list of p_ that later element lines fill; any
 * other line is a key = value pair, sent to the handler of the current section. Numbers are
 * checked against the Rango limits, and formula errors are thrown again as Error with the line.
 * After the last line, terminar() fills in defaults that depend on the whole file and checks rules
 * that span sections. cargarPlantilla reads a file as UTF-8 and hands it to the same reader.
 */
#include "platform/informes/plantilla.h"
#include "platform/informes/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace informes {

namespace {

// Keys and section names are read without regard to case, accents or the
// number of blanks: "Tamaño", "tamano" and "TAMANO" are one key.
QString normal(const QString &s) {
  // Decomposition splits an accented letter into its base letter and a non-spacing mark, so
  // dropping the marks turns "Tamaño" into "tamano".
  QString d = s.normalized(QString::NormalizationForm_D);
  QString out;
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing)
      out += c.toLower();
  // simplified() trims the ends and collapses every run of blanks into one space, so "pie   de
  // grupo" matches "pie de grupo".
  return out.simplified();
}

// The first `sep` outside quotes, braces and parentheses, or -1.
qsizetype buscarFuera(const QString &s, QChar sep, qsizetype desde = 0) {
  // Braces and parentheses are counted only as depths and are never matched against each other. A
  // stray closer is clamped at zero so the depth cannot go negative. For "f(a,b),c" with ',' the
  // first comma is at depth 1, so the result is 6.
  int llaves = 0, parentesis = 0;
  QChar comilla;
  for (qsizetype i = desde; i < s.size(); ++i) {
    const QChar c = s[i];
    // Inside a quote only the same quote character ends it, and there is no escape, so every other
    // character, sep included, is skipped.
    if (!comilla.isNull()) {
      if (c == comilla)
        comilla = QChar();
      continue;
    }
    // A quote opens only at brace depth 0, so inside "{...}" an apostrophe is an ordinary
    // character. An open parenthesis does not stop a quote from opening.
    if (llaves == 0 && (c == '\'' || c == '"'))
      comilla = c;
    else if (c == '{')
      ++llaves;
    else if (c == '}')
      llaves = std::max(0, llaves - 1);
    else if (c == '(')
      ++parentesis;
    else if (c == ')')
      parentesis = std::max(0, parentesis - 1);
    else if (c == sep && llaves == 0 && parentesis == 0)
      return i;
  }
  return -1;
}

// Splits at each top-level sep and leaves the parts untrimmed. There is always at least one part:
// "" gives [""], and "a|b|" gives ["a", "b", ""].
QStringList partirFuera(const QString &s, QChar sep) {
  QStringList partes;
  qsizetype desde = 0;
  for (;;) {
    const qsizetype i = buscarFuera(s, sep, desde);
    if (i < 0) {
      partes << s.mid(desde);
      return partes;
    }
    partes << s.mid(desde, i - desde);
    desde = i + 1;
  }
}

// What each number of a template may be. Outside these a page is nonsense (a
// letter a metre high, a label a millionth of a millimetre wide) or a count
// no longer fits its type, so such a number is refused with its line.
struct Rango {
  // Both limits are inclusive, because numero() refuses only values below minimo or above maximo.
  double minimo, maximo;
};
constexpr Rango kMedida{0, 2000};   // mm: positions, widths, heights, spaces
constexpr Rango kPapel{20, 2000};   // mm: each side of the paper
constexpr Rango kMargen{0, 500};    // mm: page margins, label margin and spacing
constexpr Rango kEtiqueta{1, 2000}; // mm: each side of a label or card
constexpr Rango kLetra{4, 200};     // points
constexpr Rango kGrosor{0, 20};     // mm: a line's thickness
constexpr Rango kPeso{0.001, 1000}; // a column's share of the width
constexpr Rango kRejilla{0, 1000};  // labels across or down a sheet (0: as many as fit)
// With kDesfaseMaximo at 1,000,000 a literal "primera pagina" may lie between -1,000,000 and
// 1,000,000.
constexpr Rango kPrimeraPagina{-double(kDesfaseMaximo), double(kDesfaseMaximo)};
// Checked by terminar() on the printed paper: on A4 portrait (210 mm wide), left and right margins
// of 100 and 100 leave 10 mm and pass, while 101 and 100 leave 9 mm and are refused.
constexpr double kHuecoMinimo = 10; // mm the margins leave on the paper, each way

// ASCII only: "LIBROS_2" and "_x" pass, while "2x" and "año" are refused.
bool nombreValido(const QString &n) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(n).hasMatch();
}

// Holds the template being built together with the parse state; one Lector reads one text, through
// leer() only.
class Lector {
public:
  Lector(const QString &archivo) { p_.archivo = archivo; }

  Plantilla leer(const QString &texto) {
    // Splitting on '\n' and then chopping a trailing '\r' lets files with either line ending read
    // the same. linea_ is 1-based and is the line every error reports.
    const QStringList lineas = texto.split('\n');
    for (int i = 0; i < lineas.size(); ++i) {
      linea_ = i + 1;
      QString l = lineas[i];
      if (l.endsWith('\r'))
        l.chop(1);
      const QString t = l.trimmed();
      if (t.isEmpty() || t.startsWith('#'))
        continue;
      if (t.startsWith('[') && t.endsWith(']'))
        seccion(normal(t.mid(1, t.size() - 2)));
      else
        contenido(t);
    }
    // Runs only after every line, so defaults and checks can see keys from any section in any
    // order.
    terminar();
    return p_;
  }

private:
  enum class Seccion { Ninguna, Informe, Pagina, Formulas, Etiqueta, Banda, Columnas, Grupo };

  [[noreturn]] void error(Motivo m) const { errorEn(linea_, std::move(m)); }
  // Takes an explicit line so that paper problems found at the end can point to the line that last
  // set the paper.
  [[noreturn]] void errorEn(int linea, Motivo m) const {
    throw Error(Error::PlantillaMal, p_.archivo,
                Detalle{{Motivo::EnLinea, {QString::number(linea)}}, std::move(m)});
  }
  // In one step: a formula's text may hold "%1", which a later arg() would fill.
  [[noreturn]] void errorFormula(const QString &formula, const ErrorFormula &e) const {
    // The formula error's position is 0-based and is shown 1-based as a character number.
    throw Error(Error::FormulaMal, p_.archivo,
                Detalle{{Motivo::EnLineaFormula, {QString::number(linea_), formula}},
                        e.motivo(),
                        {Motivo::Caracter, {QString::number(e.posicion() + 1)}}});
  }
  PNodo formula(const QString &texto) const {
    try {
      // Any ErrorFormula becomes an Error carrying the line and the formula text. errorFormula
      // never returns, so the catch path never falls through.
      return analizar(texto);
    } catch (const ErrorFormula &e) {
      errorFormula(texto, e);
    }
  }
  Contenido contenidoDe(const QString &texto) const {
    try {
      return analizarContenido(texto);
    } catch (const ErrorFormula &e) {
      errorFormula(texto, e);
    }
  }

  void seccion(const QString &n) {
    // Cleared first, so that after [informe], [pagina], [formulas], [etiqueta] or [columnas] no
    // element lines are taken until a band section names a list again.
    banda_ = nullptr;
    if (n == "informe")
      s_ = Seccion::Informe;
    else if (n == "pagina")
      s_ = Seccion::Pagina;
    else if (n == "formulas")
      s_ = Seccion::Formulas;
    else if (n == "etiqueta" || n == "ficha")
      s_ = Seccion::Etiqueta;
    else if (n == "columnas")
      s_ = Seccion::Columnas;
    else if (n == "grupo") {
      s_ = Seccion::Grupo;
      // Every [grupo] adds a new group, and its header band takes the elements that follow.
      // saltoDicho_ grows with it, so the two lists stay parallel index by index.
      p_.grupos.append(Grupo{});
      saltoDicho_.append(false);
      banda_ = &p_.grupos.last().cabecera;
    } else if (n == "pie de grupo") {
      // [pie de grupo] always fills the footer of the most recent group, so it needs a [grupo]
      // before it.
      if (p_.grupos.isEmpty())
        error({Motivo::PieSinGrupo, {}});
      s_ = Seccion::Banda;
      banda_ = &p_.grupos.last().pie;
    } else {
      s_ = Seccion::Banda;
      // A band section written twice keeps appending to the same list rather than replacing it.
      if (n == "encabezado")
        banda_ = &p_.encabezado;
      else if (n == "pie")
        banda_ = &p_.pie;
      else if (n == "inicio")
        banda_ = &p_.inicio;
      else if (n == "final")
        banda_ = &p_.final_;
      else if (n == "detalle")
        banda_ = &p_.detalleElementos;
      else
        error({Motivo::SeccionDesconocida, {n}});
    }
  }

  static bool esElemento(const QString &palabra) {
    static const QStringList e{"texto", "fila", "raya", "espacio", "barras", "columna"};
    return e.contains(palabra);
  }

  void contenido(const QString &t) {
    // The first word ends at the first blank, '=' or ':', so "texto: {A.B}" and "texto=..." both
    // give "texto".
    const QString primera = normal(t.section(QRegularExpression(QStringLiteral("[\\s=:]")), 0, 0));
    if (s_ == Seccion::Ninguna)
      error({Motivo::FaltaSeccion, {}});
    // In [formulas] a line such as "fila = ..." is an assignment, not an element. [columnas]
    // accepts only "columna" lines, and "columna" is refused in every other section.
    if (esElemento(primera) && s_ != Seccion::Formulas) {
      if (s_ == Seccion::Columnas) {
        if (primera != "columna")
          error({Motivo::SoloColumnas, {}});
        columna(t);
        return;
      }
      if (!banda_ || primera == "columna")
        error({Motivo::NoVaAqui, {primera}});
      banda_->append(elemento(t));
      return;
    }
    // The key is everything before the first '=', so the value may hold more '=' signs.
    const qsizetype igual = t.indexOf('=');
    if (igual < 0)
      error({Motivo::NoSeEntiende, {t}});
    const QString clave = normal(t.left(igual));
    const QString valor = t.mid(igual + 1).trimmed();
    switch (s_) {
    case Seccion::Informe:
      informe(clave, valor);
      break;
    case Seccion::Pagina:
      pagina(clave, valor);
      break;
    case Seccion::Formulas: {
      // Unlike other keys, a formula name keeps its case and blanks as written, apart from
      // trimming, and must then pass nombreValido.
      const QString nombre = t.left(igual).trimmed();
      if (!nombreValido(nombre))
        error({Motivo::NombreAsignacion, {nombre}});
      p_.formulas.append({nombre, formula(valor)});
      break;
    }
    case Seccion::Etiqueta:
      etiqueta(clave, valor);
      break;
    case Seccion::Grupo:
      grupo(clave, valor);
      break;
    // Band and column sections accept no key = value lines.
    default:
      error({Motivo::NoVaAqui, {clave}});
    }
  }

  double numero(const QString &v, Rango r) const {
    bool ok = false;
    // Refuses text that is not a number, infinities and NaN, and values outside r. The message
    // carries both limits and the raw text.
    const double d = v.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < r.minimo || d > r.maximo)
      error({Motivo::NumeroEntre, {QString::number(r.minimo), QString::number(r.maximo), v}});
    return d;
  }
  int entero(const QString &v, Rango r) const {
    const double d = numero(v, r);
    // "3.0" is accepted as 3, and "2.5" is refused. Every range used here ends at 1000 or less, so
    // the cast fits in an int.
    if (d != std::floor(d))
      error({Motivo::NumeroEntero, {v}});
    return int(d);
  }
  QList<double> numeros(const QString &v, Rango r) const {
    QList<double> out;
    // Commas and blanks both separate, so "10, 5 10 5" gives four numbers. An empty value gives an
    // empty list, which callers treat as a wrong count.
    for (const QString &x :
         v.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
      out << numero(x, r);
    return out;
  }
  bool siNo(const QString &v) const {
    // Through normal(), "Sí", "SI" and "si" all give true.
    const QString n = normal(v);
    if (n == "si")
      return true;
    if (n == "no")
      return false;
    error({Motivo::SiNo, {v}});
  }

  // Reads "NOMBRE" or "NOMBRE como ALIAS"; a join also carries ": condition" after its first
  // top-level colon. "LIBROS como L" gives name LIBROS and alias L. The line is stored with the
  // table for later messages.
  void tabla(const QString &v, bool union_, bool izquierda) {
    TablaPlantilla t;
    t.linea = linea_;
    t.izquierda = izquierda;
    QString nombre = v;
    if (union_) {
      const qsizetype dos = buscarFuera(v, ':');
      if (dos < 0)
        error({Motivo::UnirMal, {}});
      nombre = v.left(dos).trimmed();
      t.textoUnion = v.mid(dos + 1).trimmed();
      t.union_ = formula(t.textoUnion);
    }
    const QStringList partes =
        nombre.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (partes.size() == 3 && normal(partes[1]) == "como") {
      t.nombre = partes[0];
      t.alias = partes[2];
    } else if (partes.size() == 1) {
      t.nombre = t.alias = partes[0];
    } else {
      error({Motivo::TablaComo, {nombre}});
    }
    if (!nombreValido(t.nombre) || !nombreValido(t.alias))
      error({Motivo::NombreTabla, {nombre}});
    // Aliases are compared without regard to case, so "L" and "l" count as the same table.
    for (const TablaPlantilla &o : std::as_const(p_.tablas))
      if (o.alias.compare(t.alias, Qt::CaseInsensitive) == 0)
        error({Motivo::TablaDosVeces, {t.alias}});
    p_.tablas.append(t);
  }

  void informe(const QString &clave, const QString &v) {
    if (clave == "tipo") {
      const QString n = normal(v);
      if (n == "lista")
        p_.clase = Plantilla::Clase::Lista;
      else if (n == "carta")
        p_.clase = Plantilla::Clase::Carta;
      else if (n == "ficha")
        p_.clase = Plantilla::Clase::Ficha;
      else if (n == "etiquetas")
        p_.clase = Plantilla::Clase::Etiquetas;
      else
        error({Motivo::TipoDesconocido, {v}});
    } else if (clave == "titulo") {
      p_.titulo = v;
    } else if (clave == "tabla") {
      // Order matters: "tabla" must come first and only once, and every "unir" must come after it.
      if (!p_.tablas.isEmpty())
        error({Motivo::UnaTabla, {}});
      tabla(v, false, false);
    } else if (clave == "unir" || clave == "unir izquierda") {
      if (p_.tablas.isEmpty())
        error({Motivo::UnirDespues, {}});
      tabla(v, true, clave == "unir izquierda");
    } else if (clave == "seleccion") {
      p_.textoSeleccion = v;
      p_.seleccion = formula(v);
    } else if (clave == "orden") {
      // Split at top-level commas, so a comma inside parentheses or quotes stays within one order
      // term. The error shows the trimmed term.
      for (const QString &o : partirFuera(v, ','))
        try {
          p_.orden.append(analizarOrden(o));
        } catch (const ErrorFormula &e) {
          errorFormula(o.trimmed(), e);
        }
    } else if (clave == "primera pagina") {
      p_.primeraPagina = formula(v);
      p_.lineaPrimeraPagina = linea_;
      // A literal number is checked here: it must lie within the limits and must not be held as a
      // double, so "1.5" is refused. Other formulas are not checked here.
      if (p_.primeraPagina->tipo == Nodo::Tipo::Numero) {
        const double d = p_.primeraPagina->valor.toDouble();
        if (d < kPrimeraPagina.minimo || d > kPrimeraPagina.maximo ||
            p_.primeraPagina->valor.typeId() == QMetaType::Double)
          error({Motivo::PrimeraPagina,
                 {QString::number(kPrimeraPagina.minimo), QString::number(kPrimeraPagina.maximo)}});
      }
    } else if (clave == "cabecera de columnas") {
      const QString n = normal(v);
      if (n == "pagina")
        p_.cabeceraColumnas = Plantilla::CabeceraColumnas::Pagina;
      else if (n == "grupo")
        p_.cabeceraColumnas = Plantilla::CabeceraColumnas::Grupo;
      else if (n == "no")
        p_.cabeceraColumnas = Plantilla::CabeceraColumnas::Ninguna;
      else
        error({Motivo::CabeceraColumnas, {}});
      // Records an explicit choice, so terminar() leaves it alone for letters.
      cabeceraDicha_ = true;
    } else if (clave == "detalle") {
      p_.detalle = siNo(v);
    } else {
      error({Motivo::ClaveDesconocida, {clave, QStringLiteral("informe")}});
    }
  }

  void pagina(const QString &clave, const QString &v) {
    if (clave == "tamano") {
      const QString n = normal(v);
      static const QHash<QString, QSizeF> tamanos{
          {"a3", {297, 420}}, {"a4", {210, 297}},        {"a5", {148, 210}},
          {"a6", {105, 148}}, {"carta", {215.9, 279.4}}, {"oficio", {215.9, 355.6}}};
      if (tamanos.contains(n)) {
        p_.papel = tamanos.value(n);
      } else {
        // The value has already been normalized, so "100X150" splits as well as "100x150". The
        // paper is stored as written; the orientation swaps it only in papelImpreso().
        const QStringList wh = n.split('x');
        if (wh.size() != 2)
          error({Motivo::TamanoDesconocido, {v}});
        p_.papel = QSizeF(numero(wh[0], kPapel), numero(wh[1], kPapel));
      }
      lineaPapel_ = linea_;
    } else if (clave == "orientacion") {
      const QString n = normal(v);
      if (n != "vertical" && n != "horizontal")
        error({Motivo::Orientacion, {}});
      p_.horizontal = n == "horizontal";
      lineaPapel_ = linea_;
    } else if (clave == "margenes") {
      // The line is recorded before the count is checked. "10 20 30 40" gives top 10, right 20,
      // bottom 30 and left 40, while a single value sets all four sides.
      const QList<double> m = numeros(v, kMargen);
      lineaPapel_ = linea_;
      if (m.size() == 1)
        p_.margenes = QMarginsF(m[0], m[0], m[0], m[0]);
      else if (m.size() == 4) // top, right, bottom, left, as written
        p_.margenes = QMarginsF(m[3], m[0], m[1], m[2]);
      else
        error({Motivo::Margenes, {}});
    } else if (clave == "letra") {
      // Split at the last comma: "DejaVu Sans, 10" gives the font "DejaVu Sans" at 10 points.
      // Without a comma the whole value is the font and the size is left as it was. ", 10" is
      // refused because the name is empty.
      const qsizetype coma = v.lastIndexOf(',');
      if (coma < 0) {
        p_.letra = v;
      } else {
        p_.letra = v.left(coma).trimmed();
        bool ok = false;
        const double t = v.mid(coma + 1).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(t) || t < kLetra.minimo || t > kLetra.maximo)
          error({Motivo::LetraEntre,
                 {QString::number(kLetra.minimo), QString::number(kLetra.maximo)}});
        p_.tamanoLetra = t;
      }
      if (p_.letra.isEmpty())
        error({Motivo::Letra, {}});
    } else {
      error({Motivo::ClaveDesconocida, {clave, QStringLiteral("pagina")}});
    }
  }

  void etiqueta(const QString &clave, const QString &v) {
    if (clave == "ancho")
      p_.etiquetaAncho = numero(v, kEtiqueta);
    else if (clave == "alto")
      p_.etiquetaAlto = numero(v, kEtiqueta);
    else if (clave == "columnas")
      p_.columnas = entero(v, kRejilla);
    else if (clave == "filas")
      p_.filas = entero(v, kRejilla);
    else if (clave == "separacion") {
      // One value serves both directions; with two, the first is horizontal and the second
      // vertical.
      const QList<double> s = numeros(v, kMargen);
      if (s.isEmpty() || s.size() > 2)
        error({Motivo::Separacion, {}});
      p_.separacionH = s[0];
      p_.separacionV = s.size() == 2 ? s[1] : s[0];
    } else if (clave == "margen")
      p_.margenEtiqueta = numero(v, kMargen);
    else if (clave == "borde") {
      p_.borde = siNo(v);
      bordeDicho_ = true;
    } else
      error({Motivo::ClaveDesconocida, {clave, QStringLiteral("etiqueta")}});
  }

  void grupo(const QString &clave, const QString &v) {
    // grupo() is reached only in the Grupo section, which is set only after a group has been
    // appended, so last() always exists.
    Grupo &g = p_.grupos.last();
    if (clave == "campo") {
      g.textoCampo = v;
      g.campo = formula(v);
    } else if (clave == "salto") {
      g.salto = siNo(v);
      saltoDicho_.last() = true;
    } else if (clave == "orden") {
      const QString n = normal(v);
      if (n == "-cuenta")
        g.ordenCuenta = -1;
      else if (n == "+cuenta")
        g.ordenCuenta = 1;
      else if (n == "campo")
        g.ordenCuenta = 0;
      else
        error({Motivo::OrdenGrupo, {}});
    } else {
      error({Motivo::ClaveDesconocida, {clave, QStringLiteral("grupo")}});
    }
  }

  // kind [options] [si condition] [: content]
  Elemento elemento(const QString &t) {
    Elemento e;
    e.linea = linea_;
    // The head ends at the first top-level colon; the body is the trimmed rest. The words after
    // the kind are options until "si", and everything after "si" in the head is the condition.
    // numeroSuelto stays at -1 when no bare number is written.
    const qsizetype dos = buscarFuera(t, ':');
    const QString cabeza = dos < 0 ? t : t.left(dos);
    const QString cuerpo = dos < 0 ? QString() : t.mid(dos + 1).trimmed();
    static const QRegularExpression palabraRe(QStringLiteral("\\S+"));
    auto it = palabraRe.globalMatch(cabeza);
    const QString clase = normal(it.next().captured());
    double numeroSuelto = -1;
    while (it.hasNext()) {
      const auto m = it.next();
      const QString o = normal(m.captured());
      if (o == "si") {
        e.textoCondicion = cabeza.mid(m.capturedEnd()).trimmed();
        if (e.textoCondicion.isEmpty())
          error({Motivo::FaltaCondicion, {}});
        e.condicion = formula(e.textoCondicion);
        break;
      }
      opcion(e, o, numeroSuelto);
    }
    if (clase == "texto") {
      e.tipo = Elemento::Tipo::Texto;
      e.celdas = {contenidoDe(cuerpo)};
    } else if (clase == "fila") {
      e.tipo = Elemento::Tipo::Fila;
      for (const QString &c : partirFuera(cuerpo, '|'))
        e.celdas.append(contenidoDe(c.trimmed()));
    } else if (clase == "raya") {
      e.tipo = Elemento::Tipo::Raya;
    } else if (clase == "espacio") {
      e.tipo = Elemento::Tipo::Espacio;
      // The height of a space is chosen in this order: a bare number ("espacio 5" gives 5), then
      // "alto=", then 3 mm.
      e.alto = numeroSuelto >= 0 ? numeroSuelto : e.alto > 0 ? e.alto : 3;
    } else if (clase == "barras") {
      e.tipo = Elemento::Tipo::Barras;
      // A barcode defaults to code39 and a height of 10 mm, and it needs a body to encode.
      if (e.simbologia.isEmpty())
        e.simbologia = QStringLiteral("code39");
      if (e.alto <= 0)
        e.alto = 10;
      if (cuerpo.isEmpty())
        error({Motivo::BarrasSinValor, {}});
      e.celdas = {contenidoDe(cuerpo)};
    }
    // Only a space may take a bare number, so "raya 2" is refused.
    if (numeroSuelto >= 0 && e.tipo != Elemento::Tipo::Espacio)
      error({Motivo::SobraNumero, {QString::number(numeroSuelto)}});
    return e;
  }

  void opcion(Elemento &e, const QString &o, double &numeroSuelto) {
    // o has been normalized, so "Tamaño=12" arrives as "tamano=12". "igual > 0" means "=5" is not
    // read as a key = value option and ends as an unknown option.
    const qsizetype igual = o.indexOf('=');
    if (igual > 0) {
      const QString k = o.left(igual), v = o.mid(igual + 1);
      if (k == "tamano")
        e.tamano = numero(v, kLetra);
      else if (k == "x")
        e.x = numero(v, kMedida);
      else if (k == "ancho")
        e.ancho = numero(v, kMedida);
      else if (k == "alto")
        e.alto = numero(v, kMedida);
      else if (k == "grosor")
        e.grosor = numero(v, kGrosor);
      else
        error({Motivo::OpcionDesconocida, {o}});
      return;
    }
    if (o == "izquierda")
      e.alineacion = Alineacion::Izquierda;
    else if (o == "centro" || o == "centrado")
      e.alineacion = Alineacion::Centro;
    else if (o == "derecha")
      e.alineacion = Alineacion::Derecha;
    else if (o == "negrita")
      e.negrita = true;
    else if (o == "cursiva")
      e.cursiva = true;
    else if (o == "junto")
      e.junto = true;
    else if (o == "code39" || o == "code128")
      e.simbologia = o;
    else if (o == "sintexto")
      e.textoBarras = false;
    else if (o == "opcional")
      e.opcional = true;
    else if (o == "cdu")
      e.cdu = true;
    else if (bool ok = false; (o.toDouble(&ok), ok))
      numeroSuelto = numero(o, kMedida);
    else
      error({Motivo::OpcionDesconocida, {o}});
  }

  // After the word "columna", a number sets the weight (0.001 to 1000) and a word sets the
  // alignment. The text after the first top-level colon must split at top-level '|' into exactly a
  // title and a content: "columna 2 derecha : Precio | {L.PRECIO}".
  void columna(const QString &t) {
    // columna [peso] [alineación] : título | contenido
    const qsizetype dos = buscarFuera(t, ':');
    if (dos < 0)
      error({Motivo::ColumnaSeEscribe, {QStringLiteral("|")}});
    Columna c;
    c.linea = linea_;
    const QStringList cabeza =
        t.left(dos).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (int i = 1; i < cabeza.size(); ++i) {
      const QString o = normal(cabeza[i]);
      bool ok = false;
      o.toDouble(&ok);
      if (ok)
        c.peso = numero(o, kPeso);
      else if (o == "izquierda")
        c.alineacion = Alineacion::Izquierda;
      else if (o == "centro" || o == "centrado")
        c.alineacion = Alineacion::Centro;
      else if (o == "derecha")
        c.alineacion = Alineacion::Derecha;
      else
        error({Motivo::OpcionColumna, {cabeza[i]}});
    }
    const QStringList partes = partirFuera(t.mid(dos + 1), '|');
    if (partes.size() != 2)
      error({Motivo::ColumnaLleva, {QStringLiteral("|")}});
    c.titulo = contenidoDe(partes[0].trimmed());
    c.contenido = contenidoDe(partes[1].trimmed());
    p_.columnasLista.append(c);
  }

  void terminar() {
    // The checks run in a fixed order, so the first broken rule is the one reported. Groups are
    // numbered from 1 in the message.
    if (p_.tablas.isEmpty())
      throw Error(Error::PlantillaMal, p_.archivo, Detalle{{Motivo::FaltaTablaInforme, {}}});
    for (int i = 0; i < p_.grupos.size(); ++i)
      if (!p_.grupos[i].campo)
        throw Error(Error::PlantillaMal, p_.archivo,
                    Detalle{{Motivo::GrupoSinCampo, {QString::number(i + 1)}}});
    const bool cajas =
        p_.clase == Plantilla::Clase::Ficha || p_.clase == Plantilla::Clase::Etiquetas;
    // Cards get 125 × 75 mm and a border unless the template says otherwise. Labels get no size,
    // so the check below refuses labels without both sides.
    if (p_.clase == Plantilla::Clase::Ficha) {
      if (p_.etiquetaAncho <= 0)
        p_.etiquetaAncho = 125;
      if (p_.etiquetaAlto <= 0)
        p_.etiquetaAlto = 75;
      if (!bordeDicho_)
        p_.borde = true;
    }
    // Printed orientation is used, so A4 landscape is checked as 297 mm wide against the left and
    // right margins.
    const QSizeF papel = p_.papelImpreso();
    if (papel.width() - p_.margenes.left() - p_.margenes.right() < kHuecoMinimo ||
        papel.height() - p_.margenes.top() - p_.margenes.bottom() < kHuecoMinimo)
      errorEn(lineaPapel_, {Motivo::MargenesSinSitio, {}});
    if (cajas && (p_.etiquetaAncho <= 0 || p_.etiquetaAlto <= 0))
      throw Error(Error::PlantillaMal, p_.archivo, Detalle{{Motivo::EtiquetasSinTamano, {}}});
    if (cajas && !p_.grupos.isEmpty())
      throw Error(Error::PlantillaMal, p_.archivo, Detalle{{Motivo::FichasSinGrupo, {}}});
    // Letters repeat the column header per group unless told otherwise, and their first group
    // starts a new page unless "salto" was written for it.
    if (p_.clase == Plantilla::Clase::Carta) {
      if (!cabeceraDicha_)
        p_.cabeceraColumnas = Plantilla::CabeceraColumnas::Grupo;
      if (!p_.grupos.isEmpty() && !saltoDicho_.first())
        p_.grupos.first().salto = true;
    }
  }

  Plantilla p_;
  Seccion s_ = Seccion::Ninguna;
  // Points into one of p_'s element lists, or is null when the current section takes no elements.
  QList<Elemento> *banda_ = nullptr;
  QList<bool> saltoDicho_;
  bool cabeceraDicha_ = false, bordeDicho_ = false;
  int linea_ = 0;
  // Each "Dicho" flag records whether a key was written, so terminar() can tell a default from an
  // explicit "no".
  int lineaPapel_ = 0; // the last line that set the paper, its orientation or its margins
};

} // namespace

Contenido analizarContenido(const QString &texto) {
  // Plain characters gather into one Literal piece until a placeholder closes it. "Pág. {#pagina}
  // de {#paginas}" gives Literal "Pág. ", Especial pagina, Literal " de ", Especial paginas.
  Contenido c;
  QString literalActual;
  auto cerrarLiteral = [&] {
    if (!literalActual.isEmpty()) {
      c.append(Pieza{Pieza::Tipo::Literal, literalActual, {}, {}});
      literalActual.clear();
    }
  };
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar ch = texto[i];
    // Doubled braces give one literal brace. A lone '}' falls through and stays literal.
    if (ch == '{' && i + 1 < texto.size() && texto[i + 1] == '{') {
      literalActual += '{';
      ++i;
      continue;
    }
    if (ch == '}' && i + 1 < texto.size() && texto[i + 1] == '}') {
      literalActual += '}';
      ++i;
      continue;
    }
    if (ch != '{') {
      literalActual += ch;
      continue;
    }
    // Placeholders do not nest: a '{' runs to the next '}', and without one the error points at
    // the '{'.
    const qsizetype cierre = texto.indexOf('}', i);
    if (cierre < 0)
      throw ErrorFormula(int(i), {Motivo::FaltaLlave, {}});
    const QString dentro = texto.mid(i + 1, cierre - i - 1).trimmed();
    cerrarLiteral();
    Pieza p;
    if (i + 1 < cierre && texto[i + 1] == '?') {
      // The separator's blanks are its own: "{? / }".
      p.tipo = Pieza::Tipo::Separador;
      p.texto = texto.mid(i + 2, cierre - i - 2);
    } else if (dentro.startsWith('#')) {
      // The name after '#' is normalized. Only "suma" takes an argument, written TABLA.CAMPO with
      // both parts valid names; every other special must stand alone.
      const QStringList partes =
          dentro.mid(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
      static const QStringList especiales{"pagina", "paginas", "cuenta", "porcentaje",
                                          "fila",   "fecha",   "suma"};
      const QString nombre = partes.isEmpty() ? QString() : normal(partes[0]);
      if (!especiales.contains(nombre))
        throw ErrorFormula(int(i), {Motivo::EspecialDesconocido, {dentro}});
      p.tipo = Pieza::Tipo::Especial;
      p.texto = nombre;
      if (nombre == "suma") {
        const QStringList tc = partes.size() == 2 ? partes[1].split('.') : QStringList();
        if (tc.size() != 2 || !nombreValido(tc[0]) || !nombreValido(tc[1]))
          throw ErrorFormula(int(i), {Motivo::SumaMalEscrita, {}});
        p.tabla = tc[0];
        p.campo = tc[1];
      } else if (partes.size() != 1) {
        throw ErrorFormula(int(i), {Motivo::SobraTexto, {dentro}});
      }
    } else {
      // The braces are passed along with the inside. A Formula node gives its name, and any other
      // node is read as a table field.
      const PNodo n = analizar(texto.mid(i, cierre - i + 1));
      if (n->tipo == Nodo::Tipo::Formula) {
        p.tipo = Pieza::Tipo::Formula;
        p.texto = n->nombre;
      } else {
        p.tipo = Pieza::Tipo::Campo;
        p.tabla = n->tabla;
        p.campo = n->campo;
      }
    }
    c.append(p);
    // With the loop's ++i, reading resumes just after the '}'.
    i = cierre;
  }
  cerrarLiteral();
  return c;
}

Plantilla analizarPlantilla(const QString &texto, const QString &archivo) {
  // The file name given is only what errors and p_.archivo carry.
  return Lector(archivo).leer(texto);
}

Plantilla cargarPlantilla(const QString &ruta) {
  const QString nombre = QFileInfo(ruta).fileName();
  QFile f(ruta);
  // isFile() refuses a folder or a missing path before it is opened. Errors are labelled with the
  // file name, while the message shows the full path.
  if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly))
    throw Error(Error::NoSeAbre, nombre,
                QStringLiteral("no se puede abrir el archivo %1").arg(ruta));
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw Error(Error::NoSeAbre, nombre,
                QStringLiteral("no se puede leer el archivo %1").arg(ruta));
  // The bytes are decoded as UTF-8 before the text is parsed.
  return analizarPlantilla(QString::fromUtf8(bytes), nombre);
}

} // namespace informes
