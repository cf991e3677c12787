#include "platform/informes/pintor.h"
#include "platform/archivo/archivo.h"
#include "platform/informes/cifras.h"
#include "platform/informes/error.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <optional>

// The report engine paints with QtGui alone, so it runs where no widget can:
// the preview window and the printers live in platform/vista. The build links
// this library with QtCore and QtGui alone (norvi_reglas_sin_widgets), and
// tests/estructura fails when a widget library is linked to it.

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

// Whether a text needs the paragraph layout of the rectangle form of
// drawText: a tab, a line break, or a right-to-left script. One pass over the
// text; the direction is asked for only when a sign of those scripts (all at
// U+0590 and above) is there.
bool necesitaParrafo(const QString &t) {
  bool alto = false;
  for (const QChar c : t) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == QChar::LineSeparator)
      return true;
    alto = alto || u >= 0x0590;
  }
  return alto && t.isRightToLeft();
}

// One line of text in its box, vertically centred, placed on its baseline here
// as the rectangle form of drawText would place it. The rectangle form lays the
// text out as a paragraph first, which was most of the time a long list spends
// in the PDF writer. A text that needs that layout (a tab, a line break, a
// justified line) still goes through it.
void pintarTexto(QPainter &p, const QFontMetricsF &m, const AnchoCifras &cifras, const QRectF &r,
                 int alineacion, const QString &t) {
  const int flags = alineacion | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  if ((alineacion & Qt::AlignJustify) || necesitaParrafo(t)) {
    p.drawText(r, flags, t);
    return;
  }
  double x = r.left();
  if (alineacion & (Qt::AlignRight | Qt::AlignHCenter)) {
    const std::optional<double> cifra = cifras.ancho(t);
    const double ancho = cifra ? *cifra : m.horizontalAdvance(t);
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
  const AnchoCifras *cifras = nullptr;
  for (const ElementoPagina &e : pagina.elementos) {
    const QRectF r(e.caja.left() * k, e.caja.top() * k, e.caja.width() * k, e.caja.height() * k);
    switch (e.tipo) {
    case ElementoPagina::Tipo::Texto:
      p.setPen(Qt::black);
      if (!actual || !(*actual == e.fuente)) {
        p.setFont(fuenteQt(e.fuente));
        actual = e.fuente;
        medidas.emplace(p.font(), p.device());
        cifras = &AnchoCifras::de(e.fuente, p.device());
      }
      pintarTexto(p, *medidas, *cifras, r, e.alineacion, e.texto);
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

namespace {

// What the PDF writer writes goes through the program's one verified write
// of a file: a temporary file beside the target, renamed only once it is
// synced and reads back whole. The writer hands over a few bytes at a time;
// they are gathered and written a page (or kTrozo bytes) at a time, as a
// file's own buffer would. The writer ignores a failed write, so the first
// failure is kept here and said when the page or the file ends; nothing may
// be thrown through the writer's own frames.
class Salida : public QIODevice {
public:
  explicit Salida(archivo::Escritor &e) : escritor_(e) {}
  // Writes what was gathered; throws the write's failure, if there was one.
  void comprobar() {
    vaciar();
    if (error_)
      throw *error_;
  }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *datos, qint64 n) override {
    if (error_)
      return -1;
    pendiente_.append(datos, n);
    if (pendiente_.size() >= kTrozo)
      vaciar();
    return error_ ? -1 : n;
  }

private:
  static constexpr qsizetype kTrozo = 256 * 1024;
  void vaciar() {
    if (error_ || pendiente_.isEmpty())
      return;
    try {
      escritor_.escribir(pendiente_);
    } catch (const archivo::Error &e) {
      error_ = e;
    } catch (const std::exception &) {
      error_.emplace(escritor_.ruta(), archivo::Paso::Escribir, EIO,
                     QStringLiteral("no se puede escribir el informe"));
    }
    pendiente_.resize(0); // keeps its room for the next page
  }
  archivo::Escritor &escritor_;
  QByteArray pendiente_;
  std::optional<archivo::Error> error_;
};

} // namespace

struct Pdf::Impl {
  QString ruta, titulo;
  QSizeF papel;
  // Destroyed in reverse order: the painter and the writer before the file,
  // whose temporary copy goes with it unless the file was finished.
  std::optional<archivo::Escritor> archivo;
  std::optional<Salida> salida;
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
  Salida &s = d.salida.emplace(d.archivo.emplace(d.ruta));
  s.open(QIODevice::WriteOnly);
  QPdfWriter &w = d.escritor.emplace(&s);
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
  // A long list on a full disk stops at the page that found it full.
  d.salida->comprobar();
}

void Pdf::terminar() {
  Impl &d = *d_;
  if (!d.escritor)
    abrir();
  const bool acabado = d.pintor.end();
  d.salida->comprobar();
  if (!acabado)
    throw Error(Error::Archivo, d.titulo,
                QStringLiteral("no se puede dibujar en el destino del informe"));
  d.salida->close();
  d.archivo->terminar();
}

void guardarPdf(const Documento &d, const QString &ruta) {
  Pdf pdf(ruta, d.titulo, d.papel);
  for (const Pagina &p : d.paginas)
    pdf.pagina(p);
  pdf.terminar();
}

} // namespace informes
