#include "access/derechos.h"
#include "access/usuarios_prueba.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

namespace {

using acceso::Perfil;
using acceso::Visibilidad;

Perfil perfil(const QSet<int> &si, bool mMant19 = false) {
  Perfil p;
  for (int x : si)
    p.fijar(x, true);
  // This is set after the loop, so the argument decides MMant19 even when si also holds that
  // position.
  p.fijar(datos::derechos::MMant19, mMant19);
  return p;
}

QSet<int> todosMenos(std::initializer_list<int> no) {
  QSet<int> s = prueba::todosLosDerechos();
  for (int x : no)
    s.remove(x);
  return s;
}

// name -> visible, for the elements the login sets.
QHash<QString, bool> plano(const Perfil &p) {
  QHash<QString, bool> h;
  // insert replaces an earlier entry of the same name, and the hash keeps no order, which is why
  // the order test reads visibilidad directly.
  for (const Visibilidad &v : acceso::visibilidad(p))
    h.insert(v.nombre, v.visible);
  return h;
}

TEST(Derechos, ElOrdenDeLaEntradaRecorreCabeceraItemsYBotones) {
  QStringList nombres;
  for (const Visibilidad &v : acceso::visibilidad(perfil(prueba::todosLosDerechos(), true)))
    nombres << v.nombre;
  QStringList esperado{"mnuGestión"};
  for (int i = 0; i <= 8; ++i)
    esperado << QStringLiteral("mGestión(%1)").arg(i);
  esperado << "Consulta"
           << "Renovar"
           << "Prestar"
           << "mnuListados";
  for (int i = 0; i <= 13; ++i)
    esperado << QStringLiteral("mListados(%1)").arg(i);
  esperado << "LibrosS"
           << "mnuMantenimiento";
  for (int i = 0; i <= 21; ++i)
    esperado << QStringLiteral("mManten(%1)").arg(i);
  esperado << "Fichas"
           << "AltasL"
           << "ModificarL"
           << "AltasS"
           << "ModificarS"
           << "mnuEstadistica";
  for (int i = 0; i <= 8; ++i)
    esperado << QStringLiteral("mEstad(%1)").arg(i);
  esperado << "mnuCorrespondencia";
  // mCorres is the one list whose items start at 1.
  for (int i = 1; i <= 7; ++i)
    esperado << QStringLiteral("mCorres(%1)").arg(i);
  esperado << "mnuHerramientas";
  for (int i = 0; i <= 12; ++i)
    esperado << QStringLiteral("mHerr(%1)").arg(i);
  esperado << "Impresora"
           << "mnuAyuda";
  for (int i = 0; i <= 5; ++i)
    esperado << QStringLiteral("mAyud(%1)").arg(i);
  esperado << "Ayuda";
  EXPECT_EQ(nombres, esperado);
}

TEST(Derechos, CadaElementoSigueSuPosicion) {
  // One right taken away at a time: exactly its element goes.
  struct Caso {
    int posicion;
    const char *elemento;
  } casos[] = {{0, "mGestión(0)"},    {2, "mGestión(2)"}, {8, "mGestión(8)"},  {9, "mListados(0)"},
               {22, "mListados(13)"}, {23, "mManten(0)"}, {44, "mManten(21)"}, {45, "mEstad(0)"},
               {53, "mEstad(8)"},     {54, "mCorres(1)"}, {60, "mCorres(7)"},  {61, "mHerr(0)"},
               {71, "mHerr(10)"},     {112, "mHerr(11)"}, {113, "mHerr(12)"},  {72, "mAyud(0)"},
               {77, "mAyud(5)"}};
  // Positions map to lists in blocks: 0 to 8 mGestión, 9 to 22 mListados, 23 to 44 mManten, 45 to
  // 53 mEstad, 54 to 60 mCorres(1) to (7), 61 to 71 mHerr(0) to (10), and 72 to 77 mAyud.
  // mHerr(11) and (12) sit apart at 112 and 113.
  for (const Caso &c : casos) {
    const auto h = plano(perfil(todosMenos({c.posicion}), true));
    QStringList ocultos;
    for (auto it = h.begin(); it != h.end(); ++it)
      if (!it.value())
        ocultos << it.key();
    QStringList esperado{QString::fromUtf8(c.elemento)};
    // The toolbar button that shares the item's position goes with it.
    const QHash<int, QString> boton{{0, "Consulta"}, {72, "Ayuda"}, {23, "AltasL"}};
    if (boton.contains(c.posicion))
      esperado << boton[c.posicion];
    // The hash yields names in no set order, so both lists are sorted before they are compared.
    ocultos.sort();
    esperado.sort();
    EXPECT_EQ(ocultos, esperado) << c.posicion;
  }
}

TEST(Derechos, UnaCabeceraOcultaNoTocaSusItemsYSusBotonesSiguenSuDerecho) {
  // mnuListados hidden, position 15 (LibrosS) granted.
  auto h = plano(perfil(todosMenos({96}), true));
  // The default true makes a missing entry fail too, so the header must be listed and hidden.
  EXPECT_FALSE(h.value("mnuListados", true));
  // Items under a hidden header are left out of the hash altogether rather than listed as hidden.
  EXPECT_FALSE(h.contains("mListados(6)"));
  EXPECT_TRUE(h.value("LibrosS"));

  // mnuHerramientas hidden with 63 granted: the printer button shows; with
  // the header shown and 63 not granted, neither item nor button.
  h = plano(perfil(todosMenos({100}), true));
  EXPECT_FALSE(h.contains("mHerr(2)"));
  EXPECT_FALSE(h.contains("mHerr(11)"));
  EXPECT_FALSE(h.contains("mHerr(12)"));
  EXPECT_TRUE(h.value("Impresora"));
  h = plano(perfil(todosMenos({63}), true));
  // Position 63 is 61 plus 2, so withdrawing it hides mHerr(2) and the printer button with it.
  EXPECT_FALSE(h.value("mHerr(2)", true));
  EXPECT_FALSE(h.value("Impresora", true));
}

TEST(Derechos, FichasSigueSoloAlCampoMMant19) {
  using namespace datos::derechos;
  auto p = perfil(prueba::todosLosDerechos(), false);
  // Granting MIFT0 + 1 does not show Fichas while MMant19 is off. Below, with position 44
  // withdrawn and MIFT0 + 1 cleared, Fichas still shows because MMant19 is on.
  p.fijar(MIFT0 + 1, true);
  EXPECT_FALSE(plano(p).value("Fichas", true));
  EXPECT_FALSE(acceso::permiteBoton(p, "Fichas"));
  p = perfil(todosMenos({44}), true);
  p.fijar(MIFT0 + 1, false);
  EXPECT_TRUE(plano(p).value("Fichas"));
  EXPECT_TRUE(acceso::permiteBoton(p, "Fichas"));
}

TEST(Derechos, UnaOrdenNecesitaSuCabeceraYSuItemOSuBoton) {
  struct Caso {
    QSet<int> sin;
    const char *arreglo;
    int indice;
    bool puede;
  } casos[] = {
      {{}, "mHerr", 4, true},        {{65}, "mHerr", 4, false},
      {{100}, "mHerr", 4, false}, // its header is hidden
      {{}, "mCorres", 1, true},      {{54}, "mCorres", 1, false},
      {{}, "mCorres", 0, false},     // no such item
      {{20}, "MnuCDUCDU", 1, false}, // a submenu follows its parent item
      {{}, "MnuCDUCDU", 2, true},    {{22}, "mSocios", 3, false},
      {{97}, "mImpr", 1, false},     {{44}, "mImpr", 0, false},
      {{}, "mHerr", 12, true},       {{113}, "mHerr", 12, false},
      {{}, "mNoExiste", 0, false},
  };
  for (const Caso &c : casos) {
    // Each case starts from every right and removes only its own positions, so one case cannot
    // carry into the next.
    QSet<int> s = prueba::todosLosDerechos();
    for (int x : c.sin)
      s.remove(x);
    EXPECT_EQ(acceso::permiteItem(perfil(s, true), c.arreglo, c.indice), c.puede)
        << c.arreglo << "(" << c.indice << ")";
  }
  // Buttons: their own right, whatever the header.
  const Perfil p = perfil(todosMenos({100, 95, 4}), true);
  // With mnuHerramientas (100) withdrawn, Impresora is still allowed. Withdrawing 4 refuses
  // Renovar, and a name that is not a button is refused.
  EXPECT_TRUE(acceso::permiteBoton(p, "Impresora"));
  EXPECT_TRUE(acceso::permiteBoton(p, "Consulta"));
  EXPECT_FALSE(acceso::permiteBoton(p, "Renovar"));
  EXPECT_FALSE(acceso::permiteBoton(p, "Otro"));
}

TEST(Derechos, ElPerfilActualSeLeeDeLaFilaDelUsuarioFirmado) {
  prueba::AppTemporal t;
  Aplicacion &app = t.app();
  prueba::agregarUsuario(app, "Biblioteca", "x", {95, 0, 3}, true, {}, true);
  EXPECT_FALSE(acceso::perfilActual(app)); // nobody has signed in
  EXPECT_FALSE(acceso::puede(app, "mGestión", 0));

  // Biblioteca was given positions 95, 0 and 3, and this name differs from it only in letter case.
  // That is why mGestión(3) is allowed below and mGestión(4) is not.
  app.estado.UsuarioActual = "BIBLIOTECA";
  // The shared cursor standing elsewhere lends no rights.
  app.tablas().USUARIOS.MoveFirst();
  const auto p = acceso::perfilActual(app);
  ASSERT_TRUE(p);
  // The profile carries the stored spelling, not the one used to sign in.
  EXPECT_EQ(p->usuario, "Biblioteca");
  EXPECT_TRUE(acceso::puede(app, "mGestión", 3));
  EXPECT_FALSE(acceso::puede(app, "mGestión", 4));
  EXPECT_TRUE(acceso::puedeBoton(app, "Fichas"));
  EXPECT_TRUE(acceso::puedePrestar(app));

  // A signed-in name with no row grants nothing.
  app.estado.UsuarioActual = "Otro";
  EXPECT_FALSE(acceso::puede(app, "mGestión", 0));
}

} // namespace
