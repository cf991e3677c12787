#pragma once
// The graphical buttons of the authority windows: a picture above a bold
// caption, in the fixed size the layout gives them.
#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

namespace autoridad {

QToolButton *botonGrafico(QWidget *padre, const QString &nombre, const QRect &lugar);

// Sets the caption; set the picture first. One that does not fit on one line
// under the picture is split at a blank into two lines, still under the
// picture, in a smaller type when even that is too big for the button, so no
// caption is ever cut and no picture lost.
void rotular(QToolButton *b, const QString &texto);

} // namespace autoridad
