/*
 * A test base for the authority windows. preparar builds a temporary installation in the chosen
 * idioma, registers factories for CineGene and CambiarReferencias, and notes a plain widget as
 * Principal. abrir and abrirCambio set the context in the application state, open the window
 * through the registry and keep it in ventana or cambio. buscar, columna, fila and pulsarFila all
 * work on the last CineGene kept in ventana, so abrir must be called first. Each call to preparar
 * replaces the previous installation held in t.
 */
#pragma once
// A test installation with the two authority windows registered and a
// stand-in main window, as the program has them.
#include "ayuda.h"

#include "authority/CambiarReferencias.h"
#include "authority/CineGene.h"
#include "support/capturas.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

class VentanaAutoridad : public ::testing::Test {
protected:
  void preparar(int idioma = 1, bool demo = false) {
    OpcionesApp o;
    o.idioma = idioma;
    o.demo = demo;
    t = std::make_unique<AppTemporal>(o);
    Aplicacion &a = t->app();
    // The factories capture the Aplicacion by reference, so they stay valid only while t holds
    // that installation.
    a.ventanas().registrar("CineGene", [&a] { return new CineGene(a); });
    a.ventanas().registrar("CambiarReferencias", [&a] { return new CambiarReferencias(a); });
    principal = new QWidget;
    a.ventanas().anotar("Principal", principal);
  }

  // Opens the window as the main menu does (or, with an edit in modoIntro, as
  // the catalogue editor does).
  CineGene *abrir(const char *contexto, Edicion modoIntro = Edicion::Ninguna) {
    // Calling abrir with no installation first builds the default one: idioma 1, no demo data.
    if (!t)
      preparar();
    app().estado.ModoIntro = modoIntro;
    app().estado.Contexto = contextoDe(QLatin1String(contexto));
    auto *w = app().ventanas().ventana<CineGene>("CineGene");
    w->show();
    ventana = w;
    return w;
  }

  // Opens the replacement window as CineGene's buttons do.
  CambiarReferencias *abrirCambio(const char *contexto) {
    if (!t)
      preparar();
    app().estado.Contexto = contextoDe(QLatin1String(contexto));
    auto *w = app().ventanas().ventana<CambiarReferencias>("CambiarReferencias");
    w->show();
    cambio = w;
    return w;
  }

  static QStringList items(QComboBox *c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
      r << c->itemText(i);
    return r;
  }

  Aplicacion &app() { return t->app(); }
  QString msg(int n) { return app().TextoMensaje(n); }

  // This uses isHidden rather than isVisible, so a widget that was not hidden explicitly counts as
  // seen even when its window is not on screen.
  bool visto(QWidget *w) { return !w->isHidden(); }

  void buscar(const QString &texto) {
    // The box is cleared before typing, so the search started by Return uses only the given text.
    // An empty text searches with nothing typed.
    ventana->Text1->clear();
    teclear(ventana->Text1, texto);
    QTest::keyClick(ventana->Text1, Qt::Key_Return);
  }

  QStringList columna(int col = 0) {
    QStringList r;
    for (int i = 0; i < ventana->Flex->rowCount(); ++i)
      r << ventana->Flex->item(i, col)->text();
    return r;
  }

  // Returns -1 when the name is not in the first column.
  int fila(const QString &nombre) { return columna().indexOf(nombre); }

  void pulsarFila(int f) {
    QTableWidget *g = ventana->Flex;
    const QRect r = g->visualRect(g->model()->index(f, 0));
    // The click lands 20 pixels into the viewport, at the vertical centre of row f's first cell.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(20, r.center().y()));
  }

  // Lets a window closed with close() be destroyed.
  static void asentar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  static void capturar(QWidget *w, const QString &nombre) { prueba::capturar(w, nombre); }

  std::unique_ptr<AppTemporal> t;
  Cuadros cuadros;
  QWidget *principal = nullptr;
  // QPointer becomes null when the window is destroyed, so tests can check with isNull whether a
  // window survived.
  QPointer<CineGene> ventana;
  QPointer<CambiarReferencias> cambio;
};

} // namespace prueba
