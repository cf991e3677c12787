/*
 * Holds the static tables of the menus and toolbar, each built once on first use and returned by
 * reference. arreglosMenu describes each item array. cabecerasMenu points each menu-bar header
 * into it by index. The toolbar buttons carry picture numbers that map onto imagenesBarra.
 */
#include "main/menus.h"

namespace principal {

// An override in mensajes wins; otherwise the caption is base plus the index. For example, mHerr
// item 12 gives 711, and item 2 gives 981 + 2 = 983.
int Arreglo::mensaje(int indice) const {
  for (const auto &m : mensajes)
    if (m.first == indice)
      return m.second;
  return base + indice;
}

const QList<Arreglo> &arreglosMenu() {
  // In mListados, item 11 opens array 7 (MnuCDUCDU) and item 13 opens array 8 (mSocios). In
  // mManten, item 21 opens array 9 (mImpr).
  static const QList<Arreglo> a{
      {"mGestión", 0, 8, {2, 5, 7}, 900, {}, {}},
      {"mListados", 0, 13, {2, 4, 10, 12}, 909, {}, {{11, 7}, {13, 8}}},
      {"mManten", 0, 21, {2, 4, 6, 10, 15, 18, 20}, 931, {}, {{21, 9}}},
      {"mEstad", 0, 8, {3, 6}, 965, {}, {}},
      {"mCorres", 1, 7, {3}, 973, {}, {}},
      // Item 11 is a separator whose caption is never set; item 12 is the
      // e-mail item, added after the others.
      {"mHerr", 0, 12, {1, 3, 6, 8, 11}, 981, {{11, 0}, {12, 711}}, {}},
      {"mAyud", 0, 5, {2, 4}, 992, {}, {}},
      {"MnuCDUCDU", 1, 2, {}, 924, {}, {}},
      {"mSocios", 0, 3, {}, 927, {}, {}},
      {"mImpr", 0, 6, {}, 954, {}, {}},
  };
  return a;
}

const QList<Cabecera> &cabecerasMenu() {
  // Each header's third value indexes one of the first seven arrays above, in the same order.
  static const QList<Cabecera> c{
      {"mnuGestión", 50, 0},     {"mnuListados", 51, 1},        {"mnuMantenimiento", 52, 2},
      {"mnuEstadistica", 53, 3}, {"mnuCorrespondencia", 54, 4}, {"mnuHerramientas", 55, 5},
      {"mnuAyuda", 56, 6},
  };
  return c;
}

// Looks up an array by exact name and returns nullptr for an unknown one. The pointer stays valid
// because the list is static.
const Arreglo *arregloMenu(const QString &nombre) {
  for (const Arreglo &a : arreglosMenu())
    if (a.nombre == nombre)
      return &a;
  return nullptr;
}

const QList<Boton> &botonesBarra() {
  // Picture n uses imagenesBarra()[n - 1]; for example, Prestar's picture 3 is resource icon 134.
  static const QList<Boton> b{
      {"Consulta", 438, false, 1, false},   {"Renovar", 439, false, 2, true},
      {"Prestar", 440, false, 3, false},    {"AltasL", 441, false, 4, true},
      {"ModificarL", 297, true, 11, false}, {"AltasS", 442, false, 5, true},
      {"ModificarS", 369, true, 10, false}, {"LibrosS", 192, true, 9, false},
      {"Fichas", 443, false, 6, true},      {"Impresora", 444, false, 7, false},
      {"Ayuda", 445, false, 8, false},
  };
  return b;
}

const QList<int> &imagenesBarra() {
  static const QList<int> i{132, 133, 134, 131, 135, 136, 137, 130, 138, 139, 140};
  return i;
}

} // namespace principal
