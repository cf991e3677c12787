#pragma once
// A real modal window of Qt (a message box, the print dialog) under test:
// `abrir` opens it and waits in it; `mirar` gets it once it shows and must
// close it. One still open after five seconds is closed and the test fails,
// so a broken flow never hangs the run.
#include "platform/ui/cuadros.h"
#include "support/capturas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace prueba {

inline void conModal(const std::function<void()> &abrir,
                     const std::function<void(QWidget *)> &mirar) {
  bool visto = false;
  QElapsedTimer reloj;
  reloj.start();
  QTimer t;
  t.setInterval(10);
  QObject::connect(&t, &QTimer::timeout, [&] {
    QWidget *m = QApplication::activeModalWidget();
    if (m && m->isVisible()) {
      t.stop();
      visto = true;
      QPointer<QWidget> abierta(m);
      mirar(m);
      if (abierta && abierta->isVisible())
        abierta->close();
    } else if (reloj.elapsed() > 5000) {
      t.stop();
    }
  });
  t.start();
  abrir();
  t.stop();
  if (QWidget *m = QApplication::activeModalWidget())
    m->close();
  EXPECT_TRUE(visto) << "no se abrió ninguna ventana modal";
}

// A button's text as read, without its mnemonic mark.
inline QString leido(const QAbstractButton *b) {
  return b ? b->text().remove(QLatin1Char('&')) : QStringLiteral("(sin botón)");
}

// What the standard buttons of a box read.
struct Leidos {
  QString si, no, aceptar, cancelar;
};

// The buttons of a real box of ui::mensaje, read while it is open.
inline Leidos botonesDeUnCuadro(const QString &captura) {
  Leidos l;
  conModal(
      [] {
        ui::mensaje(nullptr, QStringLiteral("¿Continuar?"), QStringLiteral("Norvi32"),
                    ui::Icono::Pregunta, ui::Botones::SiNoCancelar);
      },
      [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        l.si = leido(box->button(QMessageBox::Yes));
        l.no = leido(box->button(QMessageBox::No));
        l.cancelar = leido(box->button(QMessageBox::Cancel));
        capturar(box, captura);
        box->reject();
      });
  conModal([] { ui::mensaje(nullptr, QStringLiteral("Hecho."), QStringLiteral("Norvi32")); },
           [&](QWidget *w) {
             auto *box = qobject_cast<QMessageBox *>(w);
             ASSERT_NE(box, nullptr);
             l.aceptar = leido(box->button(QMessageBox::Ok));
             box->accept();
           });
  return l;
}

} // namespace prueba
