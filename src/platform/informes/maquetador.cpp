#include "platform/informes/maquetador.h"
#include "platform/db/texto_sql.h"
#include "platform/informes/barras.h"
#include "platform/informes/cifras.h"
#include "platform/informes/error.h"
#include "platform/informes/medidas.h"
#include "platform/informes/palabras.h"
#include "platform/informes/pintor.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace informes {

namespace {

constexpr double kRellenoCelda = 2.0; // mm between the columns of a row
constexpr double kSeparacion = 2;     // mm between the page header or footer and the body

struct Renglon {
  double alto = 0;
  QList<ElementoPagina> elementos; // y from the top of the line
};

int alineacionQt(Alineacion a) {
  switch (a) {
  case Alineacion::Centro:
    return Qt::AlignHCenter;
  case Alineacion::Derecha:
    return Qt::AlignRight;
  default:
    return Qt::AlignLeft;
  }
}

ElementoPagina texto(const QRectF &caja, const QString &s, int alineacion, const Fuente &f) {
  ElementoPagina e;
  e.tipo = ElementoPagina::Tipo::Texto;
  e.caja = caja;
  e.texto = s;
  e.alineacion = alineacion;
  e.fuente = f;
  return e;
}

// A group: a run of rows with one key, and the groups inside it.
struct Tramo {
  int desde, hasta, numero;
};

} // namespace

struct Maquetador::Impl {
  // What a band's texts are computed from.
  struct Ctx {
    int fila = -1; // the row; -1: none selected
    int pagina = 1, paginas = 1;
    int desde = 0, hasta = 0; // the rows that {#cuenta} and {#suma} count
    int numero = 0;           // {#fila}
  };

  const Plantilla &p;
  ConsultaInforme &q;
  Medidas medidas;
  QHash<const Pieza *, int> columna;
  QHash<const Pieza *, QString> fijo;
  QHash<const Elemento *, int> condicion;
  QList<int> columnaGrupo;
  int columnaPrimeraPagina = -1;
  qint64 desfase = 0;

  Documento doc;
  // Pages of a list, as they fill.
  double arriba = 0, abajo = 0, y = 0;
  bool vacia = true;
  QList<int> primeraFila, ultimaFila;
  // A label or card being fitted into its box: the size its letters and
  // spaces are printed at, the optional lines left out, the lines a long text
  // is cut to, and what the last layout found (lines of each text, a CDU
  // part wider than its line).
  double escala = 1;
  bool ajustando = false;
  QSet<const Elemento *> omitidos;
  QHash<const Elemento *, int> tope, lineasDe;
  bool desborde = false;
  // Laid out page by page: each page goes to `salida` once complete and only
  // the page being filled is kept.
  const Salida *salida = nullptr;
  int entregadas = 0;    // pages handed to salida
  bool contando = false; // only the number of pages is wanted: nothing is placed
  int total = 0;         // pages of the report, for {#paginas}, once known
  // The cells of the detail rows that the counting pass found to fit whole on
  // one line, by row and column: the pass that places them takes the text as
  // it is instead of measuring it again. Each holds the text's hash with its
  // lowest bit set (0: not known), so that a text that were not the same
  // again is measured.
  std::vector<uint> enteras;
  int filaDetalle = -1; // the detail row fila() is laying out; -1: another row
  int anterior = -1;    // the row a page header shows when its page has no row

  Impl(const Plantilla &pl, ConsultaInforme &qq) : p(pl), q(qq) {
    auto banda = [&](const QList<Elemento> &b) {
      for (const Elemento &e : b) {
        for (const Contenido &c : e.celdas)
          registrar(c, e.linea);
        if (e.condicion)
          condicion.insert(&e, q.expresion(e.condicion, e.textoCondicion, e.linea, true));
      }
    };
    for (const auto *b : {&p.encabezado, &p.pie, &p.inicio, &p.final_, &p.detalleElementos})
      banda(*b);
    for (const Columna &c : p.columnasLista) {
      registrar(c.titulo, c.linea);
      registrar(c.contenido, c.linea);
    }
    for (const Grupo &g : p.grupos) {
      banda(g.cabecera);
      banda(g.pie);
      const int c = q.expresion(g.campo, g.textoCampo, 0);
      columnaGrupo.append(c);
      q.agruparPor(c);
    }
    if (p.primeraPagina)
      columnaPrimeraPagina =
          q.expresion(p.primeraPagina, QStringLiteral("primera pagina"), p.lineaPrimeraPagina);
  }

  void registrar(const Contenido &c, int linea) {
    for (const Pieza &pz : c) {
      if (pz.tipo == Pieza::Tipo::Campo ||
          (pz.tipo == Pieza::Tipo::Especial && pz.texto == "suma")) {
        columna.insert(&pz, q.campo(pz.tabla, pz.campo, linea));
      } else if (pz.tipo == Pieza::Tipo::Formula) {
        const int c = q.formula(pz.texto, linea);
        if (c < 0)
          fijo.insert(&pz, textoValor(q.constante(pz.texto)));
        else
          columna.insert(&pz, c);
      }
    }
  }

  int filas() const { return int(q.filas().size()); }

  QVariant valor(int col, const Ctx &c) const {
    if (c.fila >= 0)
      return q.filas().valor(c.fila, col);
    return q.filaVacia().value(col);
  }

  QString resolver(const Contenido &contenido, const Ctx &c) const {
    QString s;
    // The text since the last separator, and the separator waiting for it.
    QString parte;
    const Pieza *separador = nullptr;
    auto cerrarParte = [&] {
      if (parte.trimmed().isEmpty()) {
        parte.clear();
        return;
      }
      if (separador && !s.isEmpty()) {
        QString sep = separador->texto;
        if (sep.startsWith(QLatin1Char('.')) && s.endsWith(QLatin1Char('.')))
          sep.remove(0, 1);
        s += sep;
      }
      s += parte;
      parte.clear();
    };
    for (const Pieza &pz : contenido) {
      if (pz.tipo == Pieza::Tipo::Separador) {
        cerrarParte();
        separador = &pz;
        continue;
      }
      parte += textoPieza(pz, c);
    }
    cerrarParte();
    return s;
  }

  QString textoPieza(const Pieza &pz, const Ctx &c) const {
    switch (pz.tipo) {
    case Pieza::Tipo::Literal:
    case Pieza::Tipo::Separador:
      return pz.texto;
    case Pieza::Tipo::Campo:
      return textoValor(valor(columna.value(&pz), c));
    case Pieza::Tipo::Formula: {
      auto f = fijo.constFind(&pz);
      return f != fijo.constEnd() ? f.value() : textoValor(valor(columna.value(&pz), c));
    }
    case Pieza::Tipo::Especial:
      return especial(pz, c);
    }
    return {};
  }

  QString especial(const Pieza &pz, const Ctx &c) const {
    const QString &n = pz.texto;
    if (n == "pagina")
      return QString::number(c.pagina + desfase);
    if (n == "paginas")
      return QString::number(c.paginas + desfase);
    if (n == "cuenta")
      return QString::number(c.hasta - c.desde);
    if (n == "fila")
      return QString::number(c.numero);
    if (n == "fecha")
      return textoValor(textoFecha(q.hoy()));
    if (n == "porcentaje") {
      const int total = filas();
      return textoValor(total ? 100.0 * (c.hasta - c.desde) / total : 0.0);
    }
    double suma = 0;
    const int col = columna.value(&pz);
    for (int i = c.desde; i < c.hasta; ++i)
      suma += q.filas().valor(i, col).toDouble();
    return textoValor(suma);
  }

  bool visible(const Elemento &e, const Ctx &c) const {
    if (!e.condicion)
      return true;
    const QVariant v = valor(condicion.value(&e), c);
    return !v.isNull() && v.toLongLong() != 0;
  }

  Fuente fuente(double tamano, bool negrita, bool cursiva) const {
    return Fuente{p.letra, (tamano > 0 ? tamano : p.tamanoLetra) * escala, negrita, cursiva};
  }

  double izquierda() const { return p.margenes.left(); }
  double anchoUtil() const { return doc.papel.width() - p.margenes.left() - p.margenes.right(); }

  // x and width of each column within [x0, x0 + ancho].
  QList<QPair<double, double>> columnas(double x0, double ancho, int n) const {
    QList<QPair<double, double>> out;
    double total = 0;
    for (int i = 0; i < n; ++i)
      total += i < p.columnasLista.size() ? p.columnasLista[i].peso : 1;
    double x = x0;
    for (int i = 0; i < n; ++i) {
      const double w = ancho * (i < p.columnasLista.size() ? p.columnasLista[i].peso : 1) / total;
      out.append({x, w});
      x += w;
    }
    return out;
  }

  Renglon fila(const QStringList &textos, const QList<int> &alineaciones, double x0, double ancho,
               const Fuente &f) {
    Renglon r;
    const double h = medidas.alto(f);
    const auto cols = columnas(x0, ancho, int(textos.size()));
    int maxLineas = 1;
    const qsizetype base = filaDetalle < 0 ? -1 : qsizetype(filaDetalle) * textos.size();
    if (base >= 0 && contando && enteras.empty())
      enteras.assign(size_t(filas()) * size_t(textos.size()), 0);
    for (int i = 0; i < textos.size(); ++i) {
      const double cx = cols[i].first + kRellenoCelda / 2, cw = cols[i].second - kRellenoCelda;
      uint *entera =
          base >= 0 && size_t(base + i) < enteras.size() ? &enteras[size_t(base + i)] : nullptr;
      const uint marca = entera ? (qHash(textos[i]) | 1u) : 0;
      const QStringList lineas = entera && !contando && *entera == marca
                                     ? QStringList{textos[i]}
                                     : medidas.partir(textos[i], f, cw);
      maxLineas = std::max(maxLineas, int(lineas.size()));
      if (contando) { // only the height counts
        if (entera && lineas.size() == 1 && lineas.first() == textos[i])
          *entera = marca;
        continue;
      }
      for (int l = 0; l < lineas.size(); ++l)
        if (!lineas[l].isEmpty())
          r.elementos.append(texto(QRectF(cx, l * h, cw, h), lineas[l], alineaciones.value(i), f));
    }
    r.alto = maxLineas * h + 0.4;
    return r;
  }

  QList<Renglon> banda(const QList<Elemento> &elementos, const Ctx &c, double x0, double ancho) {
    QList<Renglon> out;
    for (const Elemento &e : elementos) {
      if (!visible(e, c) || (ajustando && omitidos.contains(&e)))
        continue;
      const double ex = x0 + e.x;
      const double ew = e.ancho > 0 ? std::min(e.ancho, ancho - e.x) : ancho - e.x;
      const Fuente f = fuente(e.tamano, e.negrita, e.cursiva);
      QList<Renglon> propios;
      switch (e.tipo) {
      case Elemento::Tipo::Texto: {
        const double h = medidas.alto(f);
        const QString t = resolver(e.celdas.value(0), c);
        QStringList lineas =
            e.cdu ? medidas.partirCdu(t, f, ew, desborde) : medidas.partir(t, f, ew);
        if (ajustando) {
          lineasDe.insert(&e, int(lineas.size()));
          if (const int n = tope.value(&e); n > 0 && lineas.size() > n) {
            lineas = lineas.mid(0, n);
            lineas.last() = medidas.cortada(lineas.last(), f, ew);
          }
        }
        for (const QString &l : lineas) {
          Renglon r;
          r.alto = h;
          if (!l.isEmpty())
            r.elementos.append(texto(QRectF(ex, 0, ew, h), l, alineacionQt(e.alineacion), f));
          propios.append(r);
        }
        break;
      }
      case Elemento::Tipo::Fila: {
        QStringList textos;
        QList<int> al;
        for (int i = 0; i < e.celdas.size(); ++i) {
          textos << resolver(e.celdas[i], c);
          al << (i < p.columnasLista.size() ? alineacionQt(p.columnasLista[i].alineacion)
                                            : alineacionQt(e.alineacion));
        }
        propios.append(fila(textos, al, ex, ew, f));
        break;
      }
      case Elemento::Tipo::Raya: {
        Renglon r;
        r.alto = std::max(1.2, e.grosor + 1.0);
        ElementoPagina l;
        l.tipo = ElementoPagina::Tipo::Linea;
        l.caja = QRectF(QPointF(ex, r.alto / 2), QPointF(ex + ew, r.alto / 2));
        l.grosor = e.grosor;
        r.elementos.append(l);
        propios.append(r);
        break;
      }
      case Elemento::Tipo::Espacio:
        propios.append(Renglon{e.alto * escala, {}});
        break;
      case Elemento::Tipo::Barras:
        propios.append(barras(e, resolver(e.celdas.value(0), c), ex, ew, f));
        break;
      }
      if (e.junto && !out.isEmpty() && !propios.isEmpty()) {
        Renglon &ultimo = out.last();
        ultimo.alto = std::max(ultimo.alto, propios.first().alto);
        ultimo.elementos += propios.takeFirst().elementos;
      }
      out += propios;
    }
    return out;
  }

  Renglon barras(const Elemento &e, const QString &valor, double ex, double ew, const Fuente &f) {
    Renglon r;
    const double h = medidas.alto(f);
    const Simbolo s = codificar(e.simbologia, valor.trimmed());
    r.alto = e.alto + (e.textoBarras || !s.valido() ? h : 0);
    if (!s.valido()) {
      // A value the symbology cannot hold is printed as text, so the label is
      // not silently empty.
      r.elementos.append(texto(QRectF(ex, 0, ew, h), valor, alineacionQt(e.alineacion), f));
      return r;
    }
    // About a third of a millimetre per module unless a width is given.
    const double natural = s.tamano.width() * 0.33;
    const double w = e.ancho > 0 ? std::min(e.ancho, ew) : std::min(natural, ew);
    double bx = ex;
    if (e.alineacion == Alineacion::Centro)
      bx = ex + (ew - w) / 2;
    else if (e.alineacion == Alineacion::Derecha)
      bx = ex + ew - w;
    ElementoPagina b;
    b.tipo = ElementoPagina::Tipo::Barras;
    b.caja = QRectF(bx, 0, w, e.alto);
    b.barras = s.barras;
    b.simbolo = s.tamano;
    b.texto = valor.trimmed();
    r.elementos.append(b);
    if (e.textoBarras)
      r.elementos.append(texto(QRectF(bx, e.alto, w, h), valor.trimmed(), Qt::AlignHCenter, f));
    return r;
  }

  Renglon cabeceraColumnas(const Ctx &c) {
    QStringList titulos;
    QList<int> al;
    for (const Columna &col : p.columnasLista) {
      titulos << resolver(col.titulo, c);
      al << alineacionQt(col.alineacion);
    }
    Renglon r = fila(titulos, al, izquierda(), anchoUtil(), fuente(0, true, false));
    ElementoPagina l;
    l.tipo = ElementoPagina::Tipo::Linea;
    l.caja = QRectF(QPointF(izquierda(), r.alto), QPointF(izquierda() + anchoUtil(), r.alto));
    l.grosor = 0.3;
    r.elementos.append(l);
    r.alto += 1.0;
    return r;
  }

  static double alto(const QList<Renglon> &rs) {
    double h = 0;
    for (const Renglon &r : rs)
      h += r.alto;
    return h;
  }

  // ---- lists and letters ----

  void nuevaPagina() {
    if (salida && !doc.paginas.isEmpty()) {
      completar(doc.paginas.last(), entregadas);
      entregar();
    }
    doc.paginas.append(Pagina{});
    primeraFila.append(-1);
    ultimaFila.append(-1);
    y = arriba;
    vacia = true;
    if (p.cabeceraColumnas == Plantilla::CabeceraColumnas::Pagina && !p.columnasLista.isEmpty())
      poner(cabeceraColumnas(ctx(-1)), -1, false);
  }

  void poner(Renglon r, int fila, bool cuerpo = true) {
    if (cuerpo && !vacia && y + r.alto > abajo + 1e-6)
      nuevaPagina();
    if (!contando) {
      QList<ElementoPagina> &pagina = doc.paginas.last().elementos;
      for (ElementoPagina &e : r.elementos) {
        e.caja.translate(0, y);
        pagina.append(std::move(e));
      }
    }
    y += r.alto;
    if (cuerpo)
      vacia = false;
    if (fila >= 0) {
      if (primeraFila.last() < 0)
        primeraFila.last() = fila;
      ultimaFila.last() = fila;
    }
  }
  void poner(QList<Renglon> rs, int fila) {
    for (Renglon &r : rs)
      poner(std::move(r), fila);
  }

  Ctx ctx(int fila, int desde = 0, int hasta = -1, int numero = 0) const {
    Ctx c;
    c.fila = fila;
    c.desde = desde;
    c.hasta = hasta < 0 ? filas() : hasta;
    c.numero = numero;
    return c;
  }

  bool mismaClave(int col, int a, int b) const {
    const Filas &f = q.filas();
    const std::optional<std::string_view> u = f.texto(a, col), v = f.texto(b, col);
    if (u && v)
      return db::compararIdioma(*u, *v) == 0;
    const QVariant x = f.valor(a, col), y2 = f.valor(b, col);
    if (x.isNull() || y2.isNull())
      return x.isNull() && y2.isNull();
    return x == y2;
  }

  QList<Tramo> tramos(int nivel, int desde, int hasta) const {
    QList<Tramo> out;
    const int col = columnaGrupo[nivel];
    for (int i = desde; i < hasta;) {
      int j = i + 1;
      while (j < hasta && mismaClave(col, i, j))
        ++j;
      out.append({i, j, 0});
      i = j;
    }
    if (const int o = p.grupos[nivel].ordenCuenta)
      std::stable_sort(out.begin(), out.end(), [o](const Tramo &a, const Tramo &b) {
        return o > 0 ? (a.hasta - a.desde) < (b.hasta - b.desde)
                     : (a.hasta - a.desde) > (b.hasta - b.desde);
      });
    for (int i = 0; i < out.size(); ++i)
      out[i].numero = i + 1;
    return out;
  }

  QList<Renglon> detalle(int i, int desde, int hasta) {
    QList<Renglon> rs;
    const Ctx c = ctx(i, desde, hasta, i - desde + 1);
    if (!p.columnasLista.isEmpty()) {
      QStringList textos;
      QList<int> al;
      for (const Columna &col : p.columnasLista) {
        textos << resolver(col.contenido, c);
        al << alineacionQt(col.alineacion);
      }
      filaDetalle = i;
      rs.append(fila(textos, al, izquierda(), anchoUtil(), fuente(0, false, false)));
      filaDetalle = -1;
    }
    rs += banda(p.detalleElementos, c, izquierda(), anchoUtil());
    return rs;
  }

  void grupo(int nivel, const Tramo &t) {
    const Grupo &g = p.grupos[nivel];
    const bool ultimo = nivel == p.grupos.size() - 1;
    QList<Renglon> cabecera =
        banda(g.cabecera, ctx(t.desde, t.desde, t.hasta, t.numero), izquierda(), anchoUtil());
    if (g.salto && !vacia)
      nuevaPagina();
    // A heading is not left alone at the foot of a page.
    double junto = alto(cabecera);
    const bool columnasAqui = ultimo && p.cabeceraColumnas == Plantilla::CabeceraColumnas::Grupo &&
                              !p.columnasLista.isEmpty();
    if (columnasAqui)
      junto += cabeceraColumnas(ctx(t.desde)).alto;
    if (ultimo && p.detalle)
      junto += alto(detalle(t.desde, t.desde, t.hasta));
    if (!vacia && y + junto > abajo)
      nuevaPagina();
    poner(std::move(cabecera), t.desde);
    if (!ultimo) {
      for (const Tramo &s : tramos(nivel + 1, t.desde, t.hasta))
        grupo(nivel + 1, s);
    } else {
      if (columnasAqui)
        poner(cabeceraColumnas(ctx(t.desde)), t.desde);
      if (p.detalle)
        for (int i = t.desde; i < t.hasta; ++i)
          poner(detalle(i, t.desde, t.hasta), i);
    }
    poner(banda(g.pie, ctx(t.hasta - 1, t.desde, t.hasta, t.numero), izquierda(), anchoUtil()),
          t.hasta - 1);
  }

  void lista() {
    const int n = filas();
    anterior = n ? 0 : -1;
    const Ctx primera = ctx(n ? 0 : -1);
    const double altoEnc = alto(banda(p.encabezado, primera, izquierda(), anchoUtil()));
    const double altoPie = alto(banda(p.pie, primera, izquierda(), anchoUtil()));
    arriba = p.margenes.top() + (altoEnc > 0 ? altoEnc + kSeparacion : 0);
    abajo = doc.papel.height() - p.margenes.bottom() - (altoPie > 0 ? altoPie + kSeparacion : 0);
    nuevaPagina();

    poner(banda(p.inicio, primera, izquierda(), anchoUtil()), n ? 0 : -1);
    if (!p.grupos.isEmpty()) {
      for (const Tramo &t : tramos(0, 0, n))
        grupo(0, t);
    } else if (p.detalle) {
      for (int i = 0; i < n; ++i)
        poner(detalle(i, 0, n), i);
    }
    poner(banda(p.final_, ctx(n ? n - 1 : -1), izquierda(), anchoUtil()), n ? n - 1 : -1);

    if (salida) {
      completar(doc.paginas.last(), entregadas);
      entregar();
      return;
    }
    // Page headers and footers last, when the number of pages is known.
    total = doc.numPaginas();
    for (int i = 0; i < total; ++i)
      completar(doc.paginas[i], i);
  }

  // The page header and footer of page i, in page order: a page without a
  // row of its own shows the last row of the page before it.
  void completar(Pagina &pagina, int i) {
    const int f = primeraFila[i] >= 0 ? primeraFila[i] : anterior;
    const int u = ultimaFila[i] >= 0 ? ultimaFila[i] : f;
    anterior = u;
    if (contando)
      return;
    Ctx c = ctx(f);
    c.pagina = i + 1;
    c.paginas = total;
    double yy = p.margenes.top();
    for (Renglon &r : banda(p.encabezado, c, izquierda(), anchoUtil()))
      yy = colocarEn(pagina, std::move(r), yy);
    c.fila = u;
    QList<Renglon> pie = banda(p.pie, c, izquierda(), anchoUtil());
    yy = doc.papel.height() - p.margenes.bottom() - alto(pie);
    for (Renglon &r : pie)
      yy = colocarEn(pagina, std::move(r), yy);
  }

  static double colocarEn(Pagina &pagina, Renglon &&r, double yy) {
    for (ElementoPagina &e : r.elementos) {
      e.caja.translate(0, yy);
      pagina.elementos.append(std::move(e));
    }
    return yy + r.alto;
  }

  // The page being filled, handed over and forgotten.
  void entregar() {
    ++entregadas;
    Pagina pagina = std::move(doc.paginas.last());
    doc.paginas.clear();
    (*salida)(std::move(pagina));
  }

  // A list shows the number of its pages in its page header or footer.
  bool muestraTotal() const {
    for (const auto *b : {&p.encabezado, &p.pie})
      for (const Elemento &e : *b)
        for (const Contenido &c : e.celdas)
          for (const Pieza &pz : c)
            if (pz.tipo == Pieza::Tipo::Especial && pz.texto == QLatin1String("paginas"))
              return true;
    return false;
  }

  // ---- cards and labels ----

  void etiquetas() {
    const double w = p.etiquetaAncho, h = p.etiquetaAlto;
    const double areaW = doc.papel.width() - p.margenes.left() - p.margenes.right();
    const double areaH = doc.papel.height() - p.margenes.top() - p.margenes.bottom();
    const int cols = p.columnas > 0
                         ? p.columnas
                         : std::max(1, int((areaW + p.separacionH) / (w + p.separacionH)));
    const int fils =
        p.filas > 0 ? p.filas : std::max(1, int((areaH + p.separacionV) / (h + p.separacionV)));
    const int porHoja = cols * fils;
    const int n = filas();
    if (n == 0)
      doc.paginas.append(Pagina{});
    for (int i = 0; i < n; ++i) {
      const int k = i % porHoja;
      if (k == 0) {
        if (salida && !doc.paginas.isEmpty())
          entregar();
        doc.paginas.append(Pagina{});
      }
      const QRectF caja(p.margenes.left() + (k % cols) * (w + p.separacionH),
                        p.margenes.top() + (k / cols) * (h + p.separacionV), w, h);
      Pagina &pag = doc.paginas.last();
      if (p.borde) {
        ElementoPagina b;
        b.tipo = ElementoPagina::Tipo::Recuadro;
        b.caja = caja;
        b.grosor = 0.3;
        pag.elementos.append(b);
      }
      const double m = p.margenEtiqueta;
      double yy = caja.top() + m;
      for (const Renglon &r :
           ajustada(ctx(i, 0, n, i + 1), caja.left() + m, w - 2 * m, h - 2 * m)) {
        if (yy + r.alto > caja.bottom() - m + 1e-6)
          break; // never printed over the next box
        for (ElementoPagina e : r.elementos) {
          e.caja.translate(0, yy);
          pag.elementos.append(e);
        }
        yy += r.alto;
      }
    }
    if (salida)
      entregar();
  }

  // The contents of one label or card, laid out to fit `alto` mm: as the
  // template says when it fits; else every line a little smaller; else the
  // optional lines left out, the last first, each time at the largest size
  // that fits; else what must be printed smaller still; and at the smallest
  // size the longest texts cut, with an ellipsis, a line at a time. So the
  // number and the call number a template prints are never left out unseen.
  QList<Renglon> ajustada(const Ctx &c, double x0, double ancho, double alto) {
    constexpr int kLegible = 5, kMinima = 10; // steps of 5 %: 75 % and 50 %
    ajustando = true;
    omitidos.clear();
    tope.clear();
    QList<Renglon> rs;
    auto cabe = [&](int paso) {
      escala = 1 - 0.05 * paso;
      desborde = false;
      lineasDe.clear();
      rs = banda(p.detalleElementos, c, x0, ancho);
      return (!desborde || paso >= kMinima) && Impl::alto(rs) <= alto + 1e-6;
    };
    auto hasta = [&](int desde, int ultimo) {
      for (int paso = desde; paso <= ultimo; ++paso)
        if (cabe(paso))
          return true;
      return false;
    };
    bool hecho = hasta(0, kLegible);
    if (!hecho) {
      for (qsizetype i = p.detalleElementos.size() - 1; i >= 0 && !hecho; --i) {
        const Elemento &e = p.detalleElementos[i];
        if (e.opcional && visible(e, c)) {
          omitidos.insert(&e);
          hecho = hasta(0, kLegible);
        }
      }
    }
    if (!hecho)
      hecho = hasta(kLegible + 1, kMinima);
    while (!hecho) {
      const Elemento *largo = nullptr;
      int mas = 1;
      for (auto it = lineasDe.cbegin(); it != lineasDe.cend(); ++it) {
        const int n = tope.value(it.key(), it.value());
        if (n > mas && !it.key()->cdu) { // a class cut short would be another class
          mas = n;
          largo = it.key();
        }
      }
      if (!largo)
        break; // too many lines for the box even so: what fits is printed
      tope.insert(largo, mas - 1);
      hecho = cabe(kMinima);
    }
    ajustando = false;
    escala = 1;
    return rs;
  }

  void desfasePrimeraPagina();

  void empezar() {
    doc = Documento{};
    doc.papel = p.papelImpreso();
    primeraFila.clear();
    ultimaFila.clear();
    entregadas = 0;
    filaDetalle = -1;
  }
};

Maquetador::Maquetador(const Plantilla &p, ConsultaInforme &q) : d_(std::make_unique<Impl>(p, q)) {}
Maquetador::~Maquetador() = default;

Documento Maquetador::maquetar() {
  Impl &d = *d_;
  d.salida = nullptr;
  d.empezar();
  d.desfasePrimeraPagina();
  if (d.p.clase == Plantilla::Clase::Ficha || d.p.clase == Plantilla::Clase::Etiquetas)
    d.etiquetas();
  else
    d.lista();
  return d.doc;
}

int Maquetador::maquetar(const Salida &salida) {
  Impl &d = *d_;
  d.empezar();
  d.desfasePrimeraPagina();
  d.salida = &salida;
  if (d.p.clase == Plantilla::Clase::Ficha || d.p.clase == Plantilla::Clase::Etiquetas) {
    d.etiquetas();
  } else {
    if (d.muestraTotal()) {
      // The same layout once without placing anything, for the number of
      // pages the headers or footers show.
      const Salida nada = [](Pagina &&) {};
      d.salida = &nada;
      d.enteras = {};
      d.contando = true;
      d.lista();
      d.contando = false;
      d.total = d.entregadas;
      d.empezar();
      d.salida = &salida;
    }
    d.lista();
    d.enteras = {};
  }
  d.salida = nullptr;
  return d.entregadas;
}

void Maquetador::Impl::desfasePrimeraPagina() {
  Impl &d = *this;
  if (d.columnaPrimeraPagina >= 0) {
    const QVariant v = d.valor(d.columnaPrimeraPagina, d.ctx(d.filas() ? 0 : -1));
    // The value may come from the run ({@xcol8}): a page number is a few
    // digits, and a larger one would overflow when added to it.
    const double x = v.toDouble();
    if (!std::isfinite(x) || std::abs(x) > kDesfaseMaximo)
      throw Error(
          Error::PlantillaMal, d.p.archivo,
          Detalle{{Motivo::EnLinea, {QString::number(d.p.lineaPrimeraPagina)}},
                  {Motivo::PrimeraPaginaVale, {v.toString(), QString::number(kDesfaseMaximo)}}});
    d.desfase = qint64(x);
  }
}

} // namespace informes
