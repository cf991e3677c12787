// norvi32 [--carpeta DIR]: DIR is the program folder (by default the folder of
// the executable), where the databases and settings files live.
#include "app/aplicacion.h"
#include "app/arranque.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Norvi32");
  QApplication::setApplicationVersion(NORVI_VERSION);
  QCommandLineParser opciones;
  opciones.addHelpOption();
  opciones.addVersionOption();
  QCommandLineOption carpeta("carpeta", "Carpeta del programa (bases de datos y configuración).",
                             "DIR", QCoreApplication::applicationDirPath());
  opciones.addOption(carpeta);
  opciones.process(qapp);

  Aplicacion app(opciones.value(carpeta));
  Arranque arranque;
  arranque.idiomaNuevo = idiomaDelSistema();
  arranque.mostrarPrincipal = [](Aplicacion &a) {
    auto *w = new QMainWindow;
    w->setObjectName("Principal");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle("Norvi32 - " + a.ajustes.NombreCentro);
    w->setCentralWidget(new QLabel(a.TextoMensaje(997), w));
    w->resize(640, 400);
    w->show();
  };
  switch (Main(app, arranque)) {
  case FinArranque::Seguir:
    return qapp.exec();
  case FinArranque::Terminar:
    return 0;
  case FinArranque::Error:
    return 1;
  }
  return 1;
}
