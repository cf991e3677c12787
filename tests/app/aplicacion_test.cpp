#include "app/aplicacion.h"
#include "support/carpeta_temporal.h"

#include <QApplication>
#include <gtest/gtest.h>

// The main window's close shows the hourglass and never takes it away: the end
// of the run must, or the pointer stays a watch over whatever runs next.
TEST(Aplicacion, ElRelojQueQuedaSeVaConLaAplicacion) {
  prueba::CarpetaTemporal carpeta;
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    Aplicacion app(carpeta.ruta());
    app.MostrarEspera();
    app.MostrarEspera();
    app.QuitarEspera();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    app.QuitarEspera();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    app.QuitarEspera(); // one too many takes nothing of anybody else's
    {
      ui::Espera otra;
      app.QuitarEspera();
      EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    app.MostrarEspera();
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
