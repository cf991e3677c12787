/*
 * Queues a mouse press and release on a button, then compacts or repairs the library, and checks
 * that the queued click does not run while the maintenance is under way. The click handler counts
 * clicks and counts the times the databases were closed when it ran. The maintenance observer
 * records the click count at its first progress report. That count must be zero, which also proves
 * the observer was called. processEvents then lets the queued click run with the databases open
 * again.
 */
#include "support/app_temporal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

// The cursors were dropped before the wait's pending events ran, so a click
// queued just before ran against no cursors, or started a second maintenance
// inside the first.
TEST(Espera, UnClicPendienteNoCorreMientrasSeCompactaOSeRepara) {
  for (bool reparar : {false, true}) {
    SCOPED_TRACE(reparar);
    prueba::AppTemporal t;
    QPushButton b(QStringLiteral("Compactar"));
    b.resize(100, 30);
    b.show();
    int clics = 0, sinCursores = 0;
    QObject::connect(&b, &QPushButton::clicked, [&] {
      ++clics;
      sinCursores += !t->basesAbiertas();
    });
    const QPointF centro(50, 15);
    // The events are posted rather than sent, so the click waits in the queue for whatever event
    // loop runs next.
    QCoreApplication::postEvent(&b, new QMouseEvent(QEvent::MouseButtonPress, centro,
                                                    b.mapToGlobal(centro), Qt::LeftButton,
                                                    Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&b, new QMouseEvent(QEvent::MouseButtonRelease, centro,
                                                    b.mapToGlobal(centro), Qt::LeftButton,
                                                    Qt::NoButton, Qt::NoModifier));
    int durante = -1;
    const db::Observador obs = [&](const char *) {
      if (durante < 0)
        durante = clics;
    };
    if (reparar)
      t->RepararBiblioteca(obs);
    else
      t->CompactarBiblioteca(obs);
    EXPECT_EQ(durante, 0);
    EXPECT_EQ(sinCursores, 0);
    EXPECT_TRUE(t->basesAbiertas());
    QApplication::processEvents();
    EXPECT_EQ(sinCursores, 0);
  }
}
