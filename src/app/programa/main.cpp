// norvi32 [--carpeta DIR]: DIR is the program folder (by default the folder of
// the executable), where the databases and settings files live.
#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/frontera.h"
#include "main/bloqueo.h"
#include "main/ventanas.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char **argv) {
  AplicacionQt qapp(argc, argv);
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
  // Held for the whole run, before the databases are opened: a copy that
  // compacts or repairs waits for no one and is waited for by a new start.
  auto bloqueo = QDir(app.carpeta()).exists() ? std::make_unique<BloqueoBase>(app.carpeta())
                                              : std::unique_ptr<BloqueoBase>();
  Arranque arranque;
  arranque.idiomaNuevo = idiomaDelSistema();
  arranque.mostrarPrincipal = [&bloqueo](Aplicacion &a) {
    mostrarPrincipal(a, std::move(bloqueo));
  };
  arranque.soloEsta = [&bloqueo]() -> std::shared_ptr<void> {
    if (!bloqueo)
      return std::make_shared<bool>(true);
    auto solo = std::make_shared<BloqueoBase::Exclusivo>(*bloqueo);
    return solo->obtenido() ? solo : nullptr;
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
