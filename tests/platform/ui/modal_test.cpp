// A window closed from outside while a box of its own is open (a system
// shutdown closes every window): the box ends first, the code after it runs
// in a window still there, and the window closes afterwards.
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"
#include "support/modal_prueba.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window that deletes itself on closing, like the program's windows, and
// notes what it saw after its box returned.
class Ventana : public QDialog {
public:
  Ventana() { setAttribute(Qt::WA_DeleteOnClose); }
  QString despues;
  int cierres = 0;

protected:
  void closeEvent(QCloseEvent *e) override {
    ui::atender([&] {
      ++cierres;
      QDialog::closeEvent(e);
    });
  }
};

TEST(Modal, CerrarLaVentanaConSuCuadroAbiertoAcabaElCuadroPrimero) {
  const struct Caso {
    const char *nombre;
    std::function<QString(QWidget *)> cuadro; // shows the box, says what it returned
  } casos[] = {
      {"mensaje",
       [](QWidget *w) {
         return ui::mensaje(w, "¿Seguro?", "Prueba", ui::Icono::Pregunta, ui::Botones::SiNo) ==
                        ui::Respuesta::Si
                    ? QStringLiteral("sí")
                    : QStringLiteral("no");
       }},
      {"texto",
       [](QWidget *w) {
         QString v = "inicial";
         return ui::pedirTexto(w, "Prueba", "Clave", v, true) ? v : QStringLiteral("cancelado");
       }},
      {"archivo",
       [](QWidget *w) {
         QString a;
         return ui::pedirArchivo(w, "Prueba", "Todo|*", QDir::tempPath(), a)
                    ? a
                    : QStringLiteral("cancelado");
       }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_FALSE(ui::hayContestador());
    QPointer<Ventana> v = new Ventana;
    v->show();
    bool cerrada = true;
    prueba::conModal(
        [&] {
          // In a box of the window, as a button's handler would.
          const QString r = c.cuadro(v);
          EXPECT_TRUE(v) << "the window went while its handler still ran";
          if (v)
            v->despues = r;
        },
        [&](QWidget *cuadro) {
          cerrada = v->close();
          EXPECT_FALSE(cuadro->isVisible());
        });
    EXPECT_FALSE(cerrada);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->despues == "no" || v->despues == "cancelado") << v->despues.toStdString();
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v);
  }
}

} // namespace
