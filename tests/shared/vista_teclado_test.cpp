// The preview of every report used from the keyboard: its actions had no
// keys, Tab stayed on the page and Escape did nothing, so saving, printing,
// paging and closing needed the mouse.
#include "app/fcrystal.h"
#include "ayuda.h"
#include "platform/ui/impresoras.h"
#include "platform/vista/vista_previa.h"
#include "shared/informes_comunes.h"
#include "support/app_temporal.h"
#include "support/capturas.h"
#include "support/cuadros_prueba.h"
#include "support/modal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A document of `n` pages, one line each.
informes::Documento paginas(int n) {
  informes::Documento d;
  d.titulo = QStringLiteral("Listado");
  for (int i = 1; i <= n; ++i) {
    informes::ElementoPagina e;
    e.caja = QRectF(20, 20, 100, 8);
    e.texto = QStringLiteral("Página %1").arg(i);
    e.fuente.familia = QStringLiteral("DejaVu Sans");
    d.paginas.append({{e}});
  }
  return d;
}

// The preview shown and active, as a report leaves it.
QPointer<informes::VistaPrevia> abierta(int n) {
  QPointer<informes::VistaPrevia> v = new informes::VistaPrevia(paginas(n), {});
  v->show();
  QApplication::setActiveWindow(v);
  QTest::qWait(20);
  return v;
}

void pulsar(QWidget *v, Qt::Key k, Qt::KeyboardModifiers m = {}) {
  QWidget *foco = QApplication::focusWidget();
  QTest::keyClick(foco ? foco : v, k, m);
  QTest::qWait(10);
}

} // namespace

TEST(VistaPreviaTeclado, LasPaginasYElZoomConSusTeclas) {
  QPointer<informes::VistaPrevia> v = abierta(4);
  EXPECT_EQ(v->paginaActual(), 1);
  const struct {
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    int pagina;
  } pasos[] = {
      {Qt::Key_PageDown, {}, 2},
      {Qt::Key_PageDown, {}, 3},
      {Qt::Key_PageUp, {}, 2},
      {Qt::Key_End, {}, 4},
      {Qt::Key_PageDown, {}, 4}, // the last page stays
      {Qt::Key_Home, {}, 1},
      {Qt::Key_PageUp, {}, 1},
      {Qt::Key_End, Qt::ControlModifier, 4},
      {Qt::Key_Home, Qt::ControlModifier, 1},
  };
  for (const auto &p : pasos) {
    SCOPED_TRACE(int(p.tecla));
    pulsar(v, p.tecla, p.mod);
    EXPECT_EQ(v->paginaActual(), p.pagina);
  }
  const qreal antes = v->vista()->zoomFactor();
  pulsar(v, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(v->vista()->zoomFactor(), antes);
  pulsar(v, Qt::Key_Minus, Qt::ControlModifier);
  pulsar(v, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_LT(v->vista()->zoomFactor(), antes);
  // Each key is said in its button's tooltip.
  EXPECT_TRUE(v->findChild<QAction *>("Siguiente")
                  ->toolTip()
                  .contains(QKeySequence(Qt::Key_PageDown).toString(QKeySequence::NativeText)))
      << v->findChild<QAction *>("Siguiente")->toolTip().toStdString();
  delete v.data();
}

// Escape, Ctrl+W and Ctrl+F4 close the preview, whatever has the focus.
TEST(VistaPreviaTeclado, EscapeYCtrlWCierran) {
  const struct {
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    bool enBoton;
  } casos[] = {{Qt::Key_Escape, {}, false},
               {Qt::Key_W, Qt::ControlModifier, false},
               {Qt::Key_F4, Qt::ControlModifier, false},
               {Qt::Key_Escape, {}, true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(int(c.tecla));
    QPointer<informes::VistaPrevia> v = abierta(2);
    if (c.enBoton)
      pulsar(v, Qt::Key_Tab);
    pulsar(v, c.tecla, c.mod);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull() || !v->isVisible());
    delete v.data();
  }
}

// Tab goes from the pages along the buttons, in the bar's order, and round.
TEST(VistaPreviaTeclado, TabRecorreLosBotones) {
  QPointer<informes::VistaPrevia> v = abierta(2);
  QWidget *paginas = QApplication::focusWidget();
  ASSERT_TRUE(paginas);
  EXPECT_TRUE(v->vista()->isAncestorOf(paginas) || paginas == v->vista());
  QStringList recorrido;
  for (int i = 0; i < 12; ++i) {
    pulsar(v, Qt::Key_Tab);
    auto *b = qobject_cast<QToolButton *>(QApplication::focusWidget());
    if (!b)
      break;
    recorrido << b->defaultAction()->objectName();
  }
  EXPECT_EQ(recorrido.join(' '), "Primera Anterior Siguiente Ultima Ampliar Reducir Ajustar "
                                 "Guardar Imprimir Cerrar");
  EXPECT_EQ(QApplication::focusWidget(), paginas);
  // Space on a button runs it.
  pulsar(v, Qt::Key_Tab);
  pulsar(v, Qt::Key_Tab);
  pulsar(v, Qt::Key_Tab);
  pulsar(v, Qt::Key_Space);
  EXPECT_EQ(v->paginaActual(), 2);
  delete v.data();
}

// Ctrl+S saves the report as a PDF and Ctrl+P opens the print dialog, on a
// report run as every report is.
TEST(VistaPreviaTeclado, CtrlSGuardaYCtrlPImprime) {
  prueba::AppTemporal a({1});
  prueba::CasaTemporal casa;
  prueba::CarpetaTemporal salida;
  a.copiarDelPrograma("Fichados.rpt");
  ui::fijarImpresorasPrueba(QStringList{"Láser"}, salida.ruta());
  ImprimirMarcados(a.app());
  QPointer<informes::VistaPrevia> v = fcrystal(a.app()).vistas().value(0);
  ASSERT_TRUE(v);
  QApplication::setActiveWindow(v);
  QTest::qWait(20);
  const QString pdf = salida.archivo("marcados.pdf");
  {
    prueba::Cuadros cuadros;
    cuadros.teclear(pdf);
    pulsar(v, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(cuadros.vistos.size(), 1);
    EXPECT_TRUE(cuadros.vistos[0].guardaArchivo);
  }
  EXPECT_TRUE(QFile::exists(pdf));

  bool dialogo = false;
  prueba::conModal([&] { pulsar(v, Qt::Key_P, Qt::ControlModifier); },
                   [&](QWidget *w) {
                     dialogo = qobject_cast<QPrintDialog *>(w) != nullptr;
                     w->close();
                   });
  EXPECT_TRUE(dialogo);
  prueba::capturar(v, QStringLiteral("VistaPrevia_teclado"));
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ui::fijarImpresorasPrueba(std::nullopt);
}
