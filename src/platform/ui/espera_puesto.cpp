#include "platform/ui/espera_puesto.h"
#include "platform/ui/manejadores.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

EsperaPuesto::EsperaPuesto(const QString &texto, const QString &boton, const QString &titulo)
    : cuadro_(std::make_unique<QDialog>()), ocultar_(std::make_unique<QTimer>()) {
  cuadro_->setObjectName(QString::fromLatin1(kNombre));
  cuadro_->setWindowTitle(titulo);
  cuadro_->setWindowModality(Qt::ApplicationModal);
  auto *capas = new QVBoxLayout(cuadro_.get());
  auto *etiqueta = new QLabel(texto, cuadro_.get());
  etiqueta->setObjectName(QStringLiteral("Texto"));
  etiqueta->setWordWrap(true);
  // Wide enough for a few lines of text rather than a narrow column.
  etiqueta->setMinimumWidth(etiqueta->fontMetrics().averageCharWidth() * 50);
  capas->addWidget(etiqueta);
  auto *dejar = new QPushButton(boton, cuadro_.get());
  dejar->setObjectName(QStringLiteral("DejarDeEsperar"));
  // Enter stops waiting as well as Esc: the box has nothing else to do.
  dejar->setDefault(true);
  capas->addWidget(dejar, 0, Qt::AlignHCenter);
  ui::conectar(dejar, &QPushButton::clicked, cuadro_.get(), [this] { parar(); });
  // Esc and the box's own close stop waiting too.
  ui::conectar(cuadro_.get(), &QDialog::rejected, cuadro_.get(), [this] { parar(); });
  ocultar_->setSingleShot(true);
  ocultar_->setInterval(0);
  ui::conectar(ocultar_.get(), &QTimer::timeout, cuadro_.get(), [this] { quitar(); });
}

EsperaPuesto::~EsperaPuesto() {
  quitar();
}

void EsperaPuesto::quitar() {
  cuadro_->hide();
  if (cursor_)
    QApplication::restoreOverrideCursor();
  cursor_ = false;
}

void EsperaPuesto::parar() {
  parado_ = true;
  if (bucle_)
    bucle_->quit();
}

bool EsperaPuesto::seguir(int ms) {
  ocultar_->stop();
  if (!cuadro_->isVisible() && !parado_) {
    cuadro_->show();
    // The hourglass of the work that waits would hide that the box answers.
    if (!cursor_ && qobject_cast<QApplication *>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      cursor_ = true;
    }
  }
  if (!parado_) {
    QEventLoop bucle;
    bucle_ = &bucle;
    QTimer::singleShot(ms, &bucle, ui::protegido([&bucle] { bucle.quit(); }));
    bucle.exec();
    bucle_ = nullptr;
  }
  ocultar_->start();
  return !parado_;
}

} // namespace ui
