/*
 * Converts between pixels and twips and places a window on its screen. The screen's full width in
 * twips decides between centring the window and putting it at the top-left corner.
 */
#include "platform/ui/colocacion.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

int twips(int pixeles, qreal ppp) {
  // Rounds half up: 800 px at 96 dpi is 800 × 1440 / 96 = 12000 twips.
  return ppp > 0 ? int(pixeles * 1440.0 / ppp + 0.5) : 0;
}

QPoint posicion(const QRect &zona, const QSize &ventana, int anchoTwips) {
  if (anchoTwips < kTwipsPantallaAncha)
    return zona.topLeft();
  return QPoint(zona.x() + (zona.width() - ventana.width()) / 2,
                zona.y() + (zona.height() - ventana.height()) / 2);
}

void colocar(QWidget *w) {
  QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s)
    return;
  const QSize t = w->size().isEmpty() ? w->sizeHint() : w->size();
  w->move(
      posicion(s->availableGeometry(), t, twips(s->geometry().width(), s->logicalDotsPerInchX())));
}

} // namespace ui
