#include "app/VentanaMantenimiento.h"
#include "app/nucleo.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Message 1146: the window's title, the steps, the table line.
enum Parte { Titulo, Comprobando, Exportando, Reconstruyendo, Buscando, Tabla };
constexpr int kMensaje = 1146;

} // namespace

VentanaMantenimiento::VentanaMantenimiento(Nucleo &app, QWidget *padre)
    : QWidget(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("VentanaMantenimiento"));
  LblPaso = new QLabel(this);
  LblPaso->setObjectName(QStringLiteral("LblPaso"));
  LblTabla = new QLabel(this);
  LblTabla->setObjectName(QStringLiteral("LblTabla"));
  BarraAvance = new QProgressBar(this);
  BarraAvance->setObjectName(QStringLiteral("BarraAvance"));
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(LblPaso);
  todo->addWidget(LblTabla);
  todo->addWidget(BarraAvance);
  setMinimumWidth(420);
  setWindowTitle(app_.TextoParte(kMensaje, Titulo));
}

void VentanaMantenimiento::mostrar(const db::Avance &a) {
  static const QHash<QString, int> pasos{{QStringLiteral("comprobando"), Comprobando},
                                         {QStringLiteral("exportando"), Exportando},
                                         {QStringLiteral("reconstruyendo"), Reconstruyendo},
                                         {QStringLiteral("buscando"), Buscando}};
  const QString paso = app_.TextoParte(kMensaje, pasos.value(a.paso, Comprobando));
  const QString tabla =
      a.tabla.isEmpty()
          ? QString()
          : app_.TextoParte(kMensaje, Tabla).arg(a.tabla).arg(a.hecho + 1).arg(a.total);
  const bool cambia = paso != LblPaso->text() || tabla != LblTabla->text();
  // Painting takes its time too: a few times a second is enough.
  if (!cambia && pintada_.isValid() && pintada_.elapsed() < 100)
    return;
  LblPaso->setText(paso);
  LblTabla->setText(tabla);
  if (a.total > 0) {
    BarraAvance->setRange(0, a.total);
    BarraAvance->setValue(a.hecho);
  } else {
    BarraAvance->setRange(0, 0); // busy, without a share to show
  }
  if (!isVisible())
    show();
  pintada_.start();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void VentanaMantenimiento::empezar() {
  LblPaso->setText(app_.TextoParte(kMensaje, Titulo));
  BarraAvance->setRange(0, 0);
  show();
  // The first step (the engine's check of the whole file) runs for seconds
  // without a pause in which a window could paint: the window system must
  // have the window on the screen before it, or it stays blank until the
  // step ends. It comes in a moment; a window system that never says so is
  // not waited for longer.
  QElapsedTimer espera;
  espera.start();
  while (windowHandle() && !windowHandle()->isExposed() && espera.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
  repaint();
  pintada_.start();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

AvanceVisible::AvanceVisible(Nucleo &app)
    : ventana_(app), seguir_([this](const db::Avance &a) { ventana_.mostrar(a); }) {
  ventana_.empezar();
}
