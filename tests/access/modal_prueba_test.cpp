// The answer helper for modal windows: an answer that leaves its window open
// must not hang the test in the window's loop.
#include "access/usuarios_prueba.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The window the tests open: rejecting it does nothing, as some windows of
// the program do, so only a real close or hide ends its loop.
class Terca : public QDialog {
public:
  void reject() override {}
};

TEST(AlAbrirModal, UnaRespuestaQueDejaLaVentanaAbiertaLaCierraYFallaLaPrueba) {
  EXPECT_NONFATAL_FAILURE(
      {
        QDialog d;
        d.setObjectName("Olvidada");
        // As an assertion that fails before the answer clicks anything.
        prueba::alAbrirModal([](QWidget *) {}, 200);
        d.exec();
      },
      "Olvidada was left open");
  EXPECT_NONFATAL_FAILURE(
      {
        Terca d;
        prueba::alAbrirModal([](QWidget *) {}, 200);
        d.exec();
      },
      "was left open");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AlAbrirModal, UnaRespuestaQueCierraLaVentanaNoFalla) {
  QDialog d;
  auto *b = new QPushButton(&d);
  QObject::connect(b, &QPushButton::clicked, &d, &QDialog::accept);
  QWidget *vista = nullptr;
  prueba::alAbrirModal([&](QWidget *m) {
    vista = m;
    b->click();
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted);
  EXPECT_EQ(vista, &d);
  // The helper has ended: a later modal is not answered by it.
  QDialog otra;
  QTimer::singleShot(300, &otra, &QDialog::reject);
  EXPECT_EQ(otra.exec(), QDialog::Rejected);
}

} // namespace
