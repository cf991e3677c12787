// A window's hold, as its one member object: given back whatever way the
// window closes, and only when it does.
#include "platform/ui/registro.h"
#include "platform/ui/retencion.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window of a road: it holds the main window while it is open, and may
// refuse to close (a question its user answered No).
class Ventana : public QDialog {
public:
  explicit Ventana(ui::RegistroVentanas &r) : retencion(r, this) {
    setAttribute(Qt::WA_DeleteOnClose);
    retencion.tomar("Principal");
  }
  bool rehusar = false;
  ui::Retencion retencion;

protected:
  void closeEvent(QCloseEvent *e) override {
    if (rehusar)
      e->ignore();
    else
      QDialog::closeEvent(e);
  }
};

} // namespace

TEST(Retencion, SeDevuelveCualquieraQueSeaElCierreYSoloAlCerrar) {
  const std::pair<const char *, std::function<void(Ventana *)>> cierres[] = {
      {"close()", [](Ventana *v) { v->close(); }},
      {"Esc", [](Ventana *v) { QTest::keyClick(v, Qt::Key_Escape); }},
      {"reject()", [](Ventana *v) { v->reject(); }},
      {"accept()", [](Ventana *v) { v->accept(); }},
      {"done()", [](Ventana *v) { v->done(7); }},
      {"destruida", [](Ventana *v) { delete v; }},
  };
  for (const auto &[como, cerrar] : cierres) {
    SCOPED_TRACE(como);
    ui::RegistroVentanas r;
    auto *principal = new QWidget;
    r.anotar("Principal", principal);
    QPointer<Ventana> v = new Ventana(r);
    v->show();
    v->retencion.tomar("Principal"); // twice is once
    EXPECT_FALSE(principal->isEnabled());

    v->rehusar = true;
    v->close();
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(principal->isEnabled()) << "a close refused keeps the hold";
    v->rehusar = false;

    cerrar(v);
    EXPECT_TRUE(principal->isEnabled());
    EXPECT_FALSE(r.retenida("Principal"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete v.data();
    r.cerrarTodas();
  }
}

// Another holder of the same window keeps it held: a window gives back only
// its own hold.
TEST(Retencion, SoloDevuelveLoQueTomo) {
  ui::RegistroVentanas r;
  auto *principal = new QWidget;
  r.anotar("Principal", principal);
  QObject otro;
  r.retener("Principal", &otro);
  auto *v = new Ventana(r);
  v->show();
  v->retencion.tomar("VerFicha");
  v->retencion.soltar("VerFicha");
  v->retencion.soltar("VerFicha");
  EXPECT_TRUE(v->retencion.retiene("Principal"));
  EXPECT_FALSE(v->retencion.retiene("VerFicha"));
  v->close();
  EXPECT_FALSE(principal->isEnabled());
  EXPECT_TRUE(r.retiene(&otro, "Principal"));
  r.soltar("Principal", &otro);
  EXPECT_TRUE(principal->isEnabled());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  r.cerrarTodas();
}
