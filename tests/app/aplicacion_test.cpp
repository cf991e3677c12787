#include "app/VentanaMantenimiento.h"
#include "app/aplicacion.h"
#include "support/app_temporal.h"
#include "support/carpeta_temporal.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every widget painted while it lives.
struct Pintadas : QObject {
  QSet<QObject *> pintadas;
  Pintadas() { qApp->installEventFilter(this); }
  ~Pintadas() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint)
      pintadas.insert(o);
    return false;
  }
};

} // namespace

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

// The repair's first step, the engine's check of the whole file, runs for
// seconds without a pause in which a window could paint: the maintenance
// window came up only when it ended, and until then the program answered
// nothing and showed nothing (4.6 to 5.8 s on a large library at the start).
TEST(Aplicacion, LaVentanaDelMantenimientoSeVeAntesDeSuPrimerPaso) {
  struct Caso {
    const char *nombre;
    const char *primerPaso; // said just before the first long step
    std::function<void(Aplicacion &, const db::Observador &)> hacer;
  } casos[] = {
      {"reparación", "comprobando",
       [](Aplicacion &a, const db::Observador &o) { a.RepararBiblioteca(o); }},
      {"compactación", "inicio",
       [](Aplicacion &a, const db::Observador &o) { a.CompactarBiblioteca(o); }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::AppTemporal t;
    Pintadas p;
    bool visto = false;
    c.hacer(t.app(), [&](const char *paso) {
      if (visto || qstrcmp(paso, c.primerPaso) != 0)
        return;
      visto = true;
      VentanaMantenimiento *w = nullptr;
      for (QWidget *x : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VentanaMantenimiento *>(x))
          w = v;
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(w->isVisible());
      EXPECT_TRUE(w->windowHandle() && w->windowHandle()->isExposed());
      EXPECT_TRUE(p.pintadas.contains(w));
      EXPECT_EQ(w->LblPaso->text(), t->TextoParte(1146, 0));
    });
    EXPECT_TRUE(visto);
  }
}
