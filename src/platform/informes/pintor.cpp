#include "platform/informes/pintor.h"
#include "platform/informes/error.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

// The report engine paints with QtGui alone, so it runs where no widget can:
// the preview window and the printers live in platform/vista. The build stops
// here when a widget library reaches this library again.
#if __has_include(<QWidget>) || __has_include(<QPrinter>)
#error "norvi_informes must not link Qt Widgets or Qt PrintSupport"
#endif

namespace informes {

QFont fuenteQt(const Fuente &f) {
  QFont q(f.familia);
  q.setPointSizeF(f.puntos);
  q.setBold(f.negrita);
  q.setItalic(f.cursiva);
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

QPageLayout disposicion(const Documento &d) {
  const bool horizontal = d.papel.width() > d.papel.height();
  const QSizeF vertical = horizontal ? d.papel.transposed() : d.papel;
  return QPageLayout(QPageSize(vertical, QPageSize::Millimeter),
                     horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// One line of text in its box, vertically centred, placed on its baseline here
// as the rectangle form of drawText would place it. The rectangle form lays the
// text out as a paragraph first, which was most of the time a long list spends
// in the PDF writer. A text that needs that layout (a tab, a line break, a
// justified line) still goes through it.
void pintarTexto(QPainter &p, const QFontMetricsF &m, const QRectF &r, int alineacion,
                 const QString &t) {
  const int flags = alineacion | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  if ((alineacion & Qt::AlignJustify) || t.contains(QLatin1Char('\t')) ||
      t.contains(QLatin1Char('\n')) || t.contains(QChar::LineSeparator) || t.isRightToLeft()) {
    p.drawText(r, flags, t);
    return;
  }
  double x = r.left();
  if (alineacion & (Qt::AlignRight | Qt::AlignHCenter)) {
    const double ancho = m.horizontalAdvance(t);
    x = (alineacion & Qt::AlignRight) ? r.right() - ancho : r.left() + (r.width() - ancho) / 2;
  }
  const double y = r.top() + (r.height() - (m.ascent() + m.descent())) / 2 + m.ascent();
  p.drawText(QPointF(x, y), t);
}

} // namespace

void pintarPagina(QPainter &p, const Pagina &pagina, double k) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  std::optional<Fuente> actual; // a font is set only when it changes
  std::optional<QFontMetricsF> medidas;
  for (const ElementoPagina &e : pagina.elementos) {
    const QRectF r(e.caja.left() * k, e.caja.top() * k, e.caja.width() * k, e.caja.height() * k);
    switch (e.tipo) {
    case ElementoPagina::Tipo::Texto:
      p.setPen(Qt::black);
      if (!actual || !(*actual == e.fuente)) {
        p.setFont(fuenteQt(e.fuente));
        actual = e.fuente;
        medidas.emplace(p.font(), p.device());
      }
      pintarTexto(p, *medidas, r, e.alineacion, e.texto);
      break;
    case ElementoPagina::Tipo::Linea:
      p.setPen(QPen(Qt::black, std::max(1.0, e.grosor * k)));
      p.drawLine(r.topLeft(), r.bottomRight());
      break;
    case ElementoPagina::Tipo::Recuadro:
      p.setPen(QPen(Qt::black, std::max(1.0, e.grosor * k)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
      break;
    case ElementoPagina::Tipo::Barras: {
      if (e.simbolo.isEmpty())
        break;
      const double sx = r.width() / e.simbolo.width(), sy = r.height() / e.simbolo.height();
      for (const QRectF &b : e.barras)
        p.fillRect(QRectF(r.left() + b.left() * sx, r.top() + b.top() * sy, b.width() * sx,
                          b.height() * sy),
                   Qt::black);
      break;
    }
    }
  }
  p.restore();
}

void pintar(const Documento &d, QPagedPaintDevice &dispositivo, int desde, int hasta) {
  if (hasta < 0 || hasta >= d.numPaginas())
    hasta = d.numPaginas() - 1;
  QPainter p;
  if (!p.begin(&dispositivo))
    throw Error(Error::Archivo, d.titulo,
                QStringLiteral("no se puede dibujar en el destino del informe"));
  const double k = dispositivo.logicalDpiX() / 25.4;
  for (int i = std::max(0, desde); i <= hasta; ++i) {
    if (i > std::max(0, desde))
      dispositivo.newPage();
    pintarPagina(p, d.paginas[i], k);
  }
  p.end();
}

struct Pdf::Impl {
  QString ruta, titulo;
  QSizeF papel;
  std::optional<QPdfWriter> escritor;
  QPainter pintor;
  double k = 0;
};

Pdf::Pdf(const QString &ruta, const QString &titulo, QSizeF papel) : d_(std::make_unique<Impl>()) {
  d_->ruta = ruta;
  d_->titulo = titulo;
  d_->papel = papel;
}

Pdf::~Pdf() {
  if (d_->pintor.isActive())
    d_->pintor.end();
}

void Pdf::abrir() {
  Impl &d = *d_;
  QPdfWriter &w = d.escritor.emplace(d.ruta);
  w.setResolution(600);
  w.setTitle(d.titulo);
  w.setCreator(QStringLiteral("Norvi32"));
  Documento marco;
  marco.papel = d.papel;
  w.setPageLayout(disposicion(marco));
  if (!d.pintor.begin(&w))
    throw Error(Error::Archivo, d.titulo,
                QStringLiteral("no se puede dibujar en el destino del informe"));
  d.k = w.logicalDpiX() / 25.4;
}

void Pdf::pagina(const Pagina &p) {
  Impl &d = *d_;
  if (!d.escritor)
    abrir();
  else
    d.escritor->newPage();
  pintarPagina(d.pintor, p, d.k);
}

void Pdf::terminar() {
  if (!d_->escritor)
    abrir();
  d_->pintor.end();
}

void guardarPdf(const Documento &d, const QString &ruta) {
  Pdf pdf(ruta, d.titulo, d.papel);
  for (const Pagina &p : d.paginas)
    pdf.pagina(p);
  pdf.terminar();
}

} // namespace informes
