#pragma once
// Where a window that places itself goes when it opens: centred on the screen
// when the screen is wide enough (12000 twips, 800 pixels at 96 dpi), at the
// top-left corner otherwise, so a small screen never cuts a window's left edge.
// And where a control goes inside its window: its box in twips.
#include <QAnyStringView>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ui {

inline constexpr int kTwipsPantallaAncha = 12000;

// A width in pixels at a resolution in dots per inch, in twips (1440 an inch).
int twips(int pixeles, qreal ppp);
// The windows' layouts are given in twips, 15 to the pixel at 96 dpi.
inline int px(int twips) {
  return (twips + 7) / 15;
}
inline QRect cajaTwips(int x, int y, int ancho, int alto) {
  return {px(x), px(y), px(ancho), px(alto)};
}
// Names a control (the name tests and the registry find it by) and places it
// within its parent: in pixels, or in twips.
template <typename T> T *control(T *w, QAnyStringView nombre, const QRect &caja) {
  w->setObjectName(nombre);
  w->setGeometry(caja);
  return w;
}
template <typename T> T *control(T *w, QAnyStringView nombre, int x, int y, int ancho, int alto) {
  return control(w, nombre, cajaTwips(x, y, ancho, alto));
}
// Where a window of size `ventana` goes on a screen whose free area is `zona`
// and whose whole width is `anchoTwips`.
QPoint posicion(const QRect &zona, const QSize &ventana, int anchoTwips);
// Moves w (already sized) by that rule on its screen.
void colocar(QWidget *w);

} // namespace ui
