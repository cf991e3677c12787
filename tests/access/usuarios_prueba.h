#pragma once
// Users for the tests of access control: rows of USUARIOS with exactly the
// rights given, and an answer for a modal window that opens later.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "data/esquema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

// Every menu right (positions 0-77, 95-101, 112, 113).
inline QSet<int> todosLosDerechos() {
  QSet<int> s;
  for (int p = 0; p < datos::derechos::NumColumnas; ++p)
    if (datos::derechos::esDerecho(p))
      s.insert(p);
  return s;
}

// A row with the rights at `derechos` granted and every other yes/no field no
// (mMant19 and CampoPrestar as given); `clave` is stored exactly as given (a
// plain text of an older row, a hash, or null).
inline void agregarUsuario(Aplicacion &app, const QString &nombre, const QVariant &clave,
                           const QSet<int> &derechos, bool mMant19 = false,
                           const QDate &repara = QDate(2030, 1, 1), bool campoPrestar = false) {
  using namespace datos::derechos;
  const QStringList cols = datos::esquema::columnasUsuariosV1();
  QStringList marcas;
  QVariantList valores;
  for (int p = 0; p < NumColumnas; ++p) {
    marcas << QStringLiteral("?");
    if (p == Usuario)
      valores << nombre;
    else if (p == datos::derechos::Clave)
      valores << clave;
    else if (p == Repara)
      valores << (repara.isValid() ? QVariant(repara) : QVariant());
    else if (p == MMant19)
      valores << (mMant19 ? -1 : 0);
    else if (p == CampoPrestar)
      valores << (campoPrestar ? -1 : 0);
    else
      valores << (derechos.contains(p) ? -1 : 0);
  }
  app.conexion().Execute(QStringLiteral("INSERT INTO usuarios.USUARIOS (%1) VALUES (%2)")
                             .arg(cols.join(", "), marcas.join(", ")),
                         valores);
}

// Arms a timer that, once a modal window is open, hands it to `f`. An answer
// that leaves its window open (a failed assertion returns from `f` early) has
// the window closed after `esperaMs` and fails the test, so the test goes on
// instead of hanging in the window's loop. A modal that never opens within
// `esperaMs` disarms the timer.
inline void alAbrirModal(std::function<void(QWidget *)> f, int esperaMs = 5000) {
  auto *t = new QTimer;
  auto reloj = std::make_shared<QElapsedTimer>();
  auto atendida = std::make_shared<QPointer<QWidget>>();
  auto respondida = std::make_shared<bool>(false);
  auto enCurso = std::make_shared<bool>(false); // ticks of loops run inside `f` wait
  reloj->start();
  auto terminar = [t] {
    t->stop();
    t->deleteLater();
  };
  QObject::connect(t, &QTimer::timeout, [=] {
    if (*enCurso)
      return;
    if (!*respondida) {
      QWidget *m = QApplication::activeModalWidget();
      if (m && m->isVisible()) {
        *respondida = true;
        *atendida = m;
        *enCurso = true;
        f(m);
        *enCurso = false;
        reloj->restart();
      } else if (reloj->elapsed() > esperaMs) {
        terminar();
      }
      return;
    }
    QWidget *m = atendida->data();
    if (!m || !m->isVisible()) {
      terminar();
    } else if (reloj->elapsed() > esperaMs) {
      terminar();
      const QString nombre = m->objectName().isEmpty()
                                 ? QString::fromLatin1(m->metaObject()->className())
                                 : m->objectName();
      m->close();
      if (m->isVisible())
        m->hide(); // a window that refuses to close still ends its loop
      ADD_FAILURE() << "the modal window " << nombre.toStdString()
                    << " was left open by its answer and has been closed";
    }
  });
  t->start(10);
}

} // namespace prueba
