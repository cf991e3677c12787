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
  const int cabe = b->width() - kMargen;
  if (ancho(f, texto) <= cabe || !texto.contains(QLatin1Char(' '))) {
    b->setFont(f);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setText(texto);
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
  while (ancho(f, mejor) > cabe && f.pointSizeF() > kPuntosMinimos)
    f.setPointSizeF(f.pointSizeF() - 0.25);
  b->setFont(f);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setText(mejor);
  b->setToolTip(texto);
}

} // namespace autoridad
