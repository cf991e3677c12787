#pragma once
// Answers the first-start window of a Main run: a polling timer, armed before
// Main, fills its boxes and presses a button once the window is up (modal, so
// Main waits in its loop meanwhile). Gives up after five seconds, closing
// whatever modal window is open so that no test hangs.
#include "app/PrimeraInstalacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace prueba {

// The timer is returned so that a test that expects no window can stop it.
inline QPointer<QTimer> alAbrirPrimeraInstalacion(std::function<void(PrimeraInstalacion *)> f) {
  auto *t = new QTimer;
  auto reloj = std::make_shared<QElapsedTimer>();
  reloj->start();
  QObject::connect(t, &QTimer::timeout, [t, reloj, f] {
    auto *w = qobject_cast<PrimeraInstalacion *>(QApplication::activeModalWidget());
    if (w && w->isVisible()) {
      t->stop();
      f(w);
    } else if (reloj->elapsed() > 5000) {
      t->stop();
      if (QWidget *m = QApplication::activeModalWidget())
        m->close();
    } else {
      return;
    }
    t->deleteLater();
  });
  t->start(10);
  return t;
}

// The boxes filled as given, then Aceptar.
inline void instalarCon(const QString &centro, const QString &contrasena, const QString &clave) {
  alAbrirPrimeraInstalacion([=](PrimeraInstalacion *w) {
    w->TCentro->setText(centro);
    w->TContrasena->setText(contrasena);
    w->TContrasena2->setText(contrasena);
    w->TClave->setText(clave);
    w->TClave2->setText(clave);
    w->BtnAceptar->click();
  });
}

} // namespace prueba
