#include "app/frontera.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "platform/ui/cuadros.h"

#include <QWidget>
#include <exception>

AplicacionQt::AplicacionQt(int &argc, char **argv) : QApplication(argc, argv) {}

void AplicacionQt::atender(Aplicacion *app) {
  apps_.append(app);
}

void AplicacionQt::dejar(Aplicacion *app) {
  apps_.removeAll(app);
}

bool AplicacionQt::notify(QObject *receptor, QEvent *evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const db::Error &e) {
    informar(apps_.isEmpty() ? e.texto() : textos_error::motor(*apps_.last(), e));
  } catch (const std::exception &e) {
    informar(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    informar({});
  }
  return true; // dealt with: nobody else should act on it half-done
}

void AplicacionQt::informar(const QString &texto) {
  Aplicacion *app = apps_.isEmpty() ? nullptr : apps_.last();
  // Whatever the handler had begun is undone: nothing half-written stays.
  if (app && app->conexion().abierta()) {
    db::Conexion &c = app->conexion();
    // Each call closes one level even when the engine refuses its statement.
    while (c.nivelTransaccion() > 0) {
      try {
        c.Rollback();
      } catch (...) {
      }
    }
  }
  // A failure while the message is up (a paint, a timer) is not shown twice.
  if (informando_)
    return;
  informando_ = true;
  struct Fin {
    bool &b;
    ~Fin() { b = false; }
  } fin{informando_};
  // Before the start has loaded the table into the application, its own copy
  // speaks Spanish.
  QString cabecera = app ? app->TextoMensaje(kMensajeError) : QString();
  if (cabecera.isEmpty())
    cabecera = Mensajes::integrada().texto(1, kMensajeError);
  QWidget *padre = activeModalWidget() ? activeModalWidget() : activeWindow();
  ui::mensaje(padre, texto.isEmpty() ? cabecera : cabecera + QLatin1Char('\n') + texto,
              QString::fromLatin1(ui::kTituloPrograma), ui::Icono::Critico);
}
