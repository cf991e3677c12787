#include "platform/informes/pintor.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The box around the dark pixels of an image.
QRect tinta(const QImage &img) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128)
        r |= QRect(x, y, 1, 1);
  return r;
}

QImage lienzo() {
  QImage img(1200, 160, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(11811); // 300 dpi, as a printer page
  img.setDotsPerMeterY(11811);
  return img;
}

} // namespace

// The painter places a line of text on its baseline itself; it must land where
// the rectangle form of drawText, which lays out a paragraph, puts it, for
// every alignment, font and blank at the end.
TEST(Pintor, CadaTextoCaeDondeLoPoneElRectangulo) {
  struct Caso {
    int alineacion;
    const char *texto;
    double puntos;
    bool negrita;
  } casos[] = {
      {Qt::AlignLeft, "Título del libro", 9, false},
      {Qt::AlignRight, "12345", 9, false},
      {Qt::AlignHCenter, "Biblioteca de l'Alba", 12, true},
      {Qt::AlignRight, "García Lorca   ", 8, false}, // trailing blanks keep their room
      {Qt::AlignHCenter, "Página 3 / 17", 7, false},
      {Qt::AlignLeft, "dos\tcolumnas", 9, false}, // a tab goes through the paragraph form
      {Qt::AlignRight, "una\nlínea", 9, false},   // and so do line breaks
      {Qt::AlignHCenter, "otra\u2028línea", 9, false},
  };
  for (const Caso &c : casos) {
    informes::ElementoPagina e;
    e.caja = QRectF(10, 2, 80, 8); // mm
    e.texto = QString::fromUtf8(c.texto);
    e.alineacion = c.alineacion;
    e.fuente = {QStringLiteral("DejaVu Sans"), c.puntos, c.negrita, false};
    informes::Pagina pagina;
    pagina.elementos << e;
    const double k = 300 / 25.4;

    QImage nuestro = lienzo();
    {
      QPainter p(&nuestro);
      informes::pintarPagina(p, pagina, k);
    }
    QImage referencia = lienzo();
    {
      QPainter p(&referencia);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setFont(informes::fuenteQt(e.fuente));
      p.drawText(
          QRectF(e.caja.left() * k, e.caja.top() * k, e.caja.width() * k, e.caja.height() * k),
          c.alineacion | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, e.texto);
    }
    const QRect a = tinta(nuestro), b = tinta(referencia);
    ASSERT_FALSE(b.isEmpty()) << c.texto;
    EXPECT_LE(std::abs(a.left() - b.left()), 1) << c.texto;
    EXPECT_LE(std::abs(a.right() - b.right()), 1) << c.texto;
    EXPECT_LE(std::abs(a.top() - b.top()), 1) << c.texto;
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1) << c.texto;
  }
}
