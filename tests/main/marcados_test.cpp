// The report of the marked documents, reached as a user reaches it: the menu
// item and the "Ver" button of the marked-documents window, both through the
// program's own registration.
#include "app/fcrystal.h"
#include "main/sesion_prueba.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

enum class Camino { Menu, BotonVer };

} // namespace

TEST(ImprimirMarcados, SinRegistrarElMenuYElBotonVerNoHacianNada) {
  for (Camino camino : {Camino::Menu, Camino::BotonVer}) {
    SCOPED_TRACE(camino == Camino::Menu ? "mImpr(6)" : "InfoMarc SSCommand1");
    prueba::Sesion s;
    s.t.copiarDelPrograma("Fichados.rpt");
    // The sample data marks two documents.
    ASSERT_EQ(s.app().conexion().escalar("SELECT count(*) FROM LIBROS WHERE FICH = -1").toInt(), 2);
    if (camino == Camino::Menu) {
      s.p->item("mImpr", 6)->trigger();
    } else {
      s.p->item("mImpr", 5)->trigger();
      QWidget *info = s.app().ventanas().abierta("InfoMarc");
      ASSERT_NE(info, nullptr);
      auto *ver = info->findChild<QPushButton *>("SSCommand1");
      ASSERT_TRUE(ver && ver->isVisible());
      ver->click();
    }
    EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.textosVistos().join(" | ").toStdString();
    const QList<informes::VistaPrevia *> vistas = fcrystal(s.app()).vistas();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas[0]->isVisible());
    EXPECT_EQ(vistas[0]->windowTitle(), s.app().TextoMensaje(201));
    const QString texto = vistas[0]->documento().texto();
    EXPECT_TRUE(texto.contains("Don Quijote de la Mancha")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Atlas de geografía de España")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Platero y yo")) << "no está marcado";
    for (informes::VistaPrevia *v : vistas)
      v->close();
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
