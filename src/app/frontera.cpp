#include "app/frontera.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "platform/ui/controles.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"

#include <QPointer>
#include <QThreadPool>
#include <QWidget>

AplicacionQt::AplicacionQt(int &argc, char **argv) : QApplication(argc, argv) {
  esperar(); // no text is laid out before
  ui::fijarFrontera([this](std::exception_ptr e) { tratar(e); });
  ui::instalarEstilo();
  // Qt splits a large fill among threads of the shared pool, starting one per
  // core the first time: the main window's first paint started eight, which
  // took longer than the paint. The program's windows are forms, whose fills
  // one helper does in time; nothing else of the program uses the pool.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
}

AplicacionQt::~AplicacionQt() {
  ui::fijarFrontera({});
}

void AplicacionQt::atender(Aplicacion *app) {
  apps_.append(app);
}

void AplicacionQt::dejar(Aplicacion *app) {
  apps_.removeAll(app);
}

bool AplicacionQt::notify(QObject *receptor, QEvent *evento) {
  try {
    if (evento->type() == QEvent::Polish)
      ui::reglasDeControl(receptor);
    return QApplication::notify(receptor, evento);
  } catch (...) {
    tratar(std::current_exception());
  }
  return true; // dealt with: nobody else should act on it half-done
}

void AplicacionQt::tratar(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception &x) {
    informar(textoDe(x));
  } catch (...) {
    informar({});
  }
}

// Every kind of failure through the texts it is given in the interface
// language; before there is an application, only the engine's own.
QString AplicacionQt::textoDe(const std::exception &e) const {
  Aplicacion *app = apps_.isEmpty() ? nullptr : apps_.last();
  if (app)
    return textos_error::motor(*app, e);
  const auto *d = dynamic_cast<const db::Error *>(&e);
  return d ? textos_error::delMotor(*d) : QString();
}

void AplicacionQt::informar(const QString &texto) {
  Aplicacion *app = apps_.isEmpty() ? nullptr : apps_.last();
  // Whatever the handler had begun is undone: nothing half-written stays.
  // Not while a statement waits for another desk (a timer ran meanwhile and
  // failed): what that statement's work began is its own to undo.
  if (app && app->conexion().abierta() && !app->conexion().esperando()) {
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

void mostrar(QWidget *padre, const Resultado &r, const QString &titulo, ui::Icono icono) {
  if (!r.texto.isEmpty())
    ui::mensaje(padre, r.texto, r.titulo.isEmpty() ? titulo : r.titulo,
                r.hecho()      ? (r.alerta ? ui::Icono::Exclamacion : ui::Icono::Informacion)
                : r.rehusado() ? ui::Icono::Exclamacion
                               : icono);
  if (r.trasDecir)
    r.trasDecir();
}

Decir decirEn(QWidget *padre, const QString &titulo, ui::Icono icono) {
  QPointer<QWidget> p(padre);
  return [p, padre, titulo, icono](const Resultado &r) {
    mostrar(padre && !p ? nullptr : p.data(), r, titulo, icono);
  };
}
