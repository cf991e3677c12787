// Esc closes a window from whichever control has the focus.
#include "main/sesion_prueba.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The controls Tab reaches, by name (the window is made again for each).
QStringList enfocables(QWidget *w) {
  QStringList l;
  // findChildren searches the whole tree, so nested controls count too; unnamed ones and Qt's
  // internal "qt_" children are skipped because each control is found again by name in a new
  // window.
  for (QWidget *c : w->findChildren<QWidget *>())
    if (c->isVisibleTo(w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) &&
        !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
      l << c->objectName();
  l.removeDuplicates();
  return l;
}

TEST(Escape, CierraLaVentanaDesdeCualquierControl) {
  const prueba::PorMenu ventanas[] = {
      {"mSocios", 3, "Datos"},         {"mEstad", 4, "Datos"},       {"mManten", 16, "modisoci"},
      {"mImpr", 3, "ImprimirCarnets"}, {"mAyud", 0, "VentanaAyuda"}, {"mAyud", 5, "Informacion"},
  };
  prueba::Sesion s;
  for (const prueba::PorMenu &a : ventanas) {
    SCOPED_TRACE(std::string(a.ventana) + " " + a.menu + std::to_string(a.indice));
    QWidget *w = prueba::abrirPorMenu(s, a);
    ASSERT_TRUE(w);
    const QStringList controles = enfocables(w);
    // A window with no reachable control would otherwise pass, because the inner loop would never
    // run.
    EXPECT_FALSE(controles.isEmpty());
    for (const QString &nombre : controles) {
      // The member editor's number box keeps Esc for itself.
      if (QLatin1String(a.ventana) == QLatin1String("modisoci") && nombre == "Text(0)")
        continue;
      SCOPED_TRACE(nombre.toStdString());
      // The window is opened again for each control, because Esc has closed the previous one; the
      // QPointer becomes null if Esc deleted it.
      QPointer<QWidget> v = prueba::abrirPorMenu(s, a);
      ASSERT_TRUE(v);
      QWidget *c = v->findChild<QWidget *>(nombre);
      ASSERT_TRUE(c);
      c->setFocus(Qt::TabFocusReason);
      QTest::keyClick(c, Qt::Key_Escape);
      // Runs pending deleteLater calls, so a window closed by deletion is already null when
      // checked.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(v.isNull() || !v->isVisible());
      // Closing counts only if the registry also stops listing the window as open.
      EXPECT_FALSE(s.app().ventanas().abierta(QString::fromUtf8(a.ventana)));
    }
  }
}

} // namespace
