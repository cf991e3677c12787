#include "authority/botones.h"

#include <QFontMetrics>
#include <QToolButton>

namespace autoridad {

namespace {

constexpr qreal kPuntos = 8.25, kPuntosMinimos = 6.0;
constexpr int kMargen = 8;

int ancho(const QFont &f, const QString &t) {
  QString limpio = t;
  limpio.remove(QLatin1Char('&'));
  int w = 0;
  for (const QString &linea : limpio.split(QLatin1Char('\n')))
    w = qMax(w, QFontMetrics(f).horizontalAdvance(linea));
  return w;
}

} // namespace

QToolButton *botonGrafico(QWidget *padre, const QString &nombre, const QRect &lugar) {
  auto *b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setGeometry(lugar);
  b->setIconSize(QSize(16, 16));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QFont f = b->font();
  f.setPointSizeF(kPuntos);
  f.setBold(true);
  b->setFont(f);
  return b;
}

void rotular(QToolButton *b, const QString &texto) {
  QFont f = b->font();
  f.setPointSizeF(kPuntos);
  // Whether the caption fits the button as the style measures it.
  auto entra = [b] {
    const QSize s = b->sizeHint();
    return s.width() <= b->width() && s.height() <= b->height();
  };
  auto achicar = [&] {
    b->setFont(f);
    while (!entra() && f.pointSizeF() > kPuntosMinimos) {
      f.setPointSizeF(f.pointSizeF() - 0.25);
      b->setFont(f);
    }
  };
  b->setToolTip(QString());
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  if (ancho(f, texto) <= b->width() - kMargen || !texto.contains(QLatin1Char(' '))) {
    // One word too long for the button takes a smaller type.
    b->setText(texto);
    achicar();
    return;
  }
  // The blank that leaves the narrower pair of lines.
  QString mejor;
  for (qsizetype i = texto.indexOf(QLatin1Char(' ')); i >= 0;
       i = texto.indexOf(QLatin1Char(' '), i + 1)) {
    const QString dos = texto.left(i) + QLatin1Char('\n') + texto.mid(i + 1);
    if (mejor.isEmpty() || ancho(f, dos) < ancho(f, mejor))
      mejor = dos;
  }
  // The picture stays above the two lines; the type gets smaller until the
  // caption fits.
  if (b->icon().isNull())
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setText(mejor);
  b->setToolTip(texto);
  achicar();
}

} // namespace autoridad
