/*
 * Builds the borderless start-up window: a fixed white panel with the word "Versión" and the
 * build's version string centred, placed in the middle of the primary screen.
 */
#include "app/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *padre) : QWidget(padre, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  // 6000 x 3105 twips at 15 twips a pixel.
  setFixedSize(400, 207);
  // Needed for the palette's white Window colour to be painted behind the labels.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  auto *etiqueta = new QLabel(QString::fromUtf8("Versión"), this);
  etiqueta->setObjectName("lblVersionTitulo");
  lblversion = new QLabel(QStringLiteral(NORVI_VERSION), this);
  lblversion->setObjectName("lblversion");
  auto *fila = new QHBoxLayout;
  fila->addStretch();
  fila->addWidget(etiqueta);
  fila->addWidget(lblversion);
  fila->addStretch();
  auto *l = new QVBoxLayout(this);
  l->addStretch();
  l->addLayout(fila);
  l->addStretch();
  // Without a primary screen the window keeps its default position.
  if (QScreen *s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}
