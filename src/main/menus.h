#pragma once
// The menu tree and toolbar of the main window: headers, item arrays with
// their index ranges, separators and submenus, the message that captions each
// item in the interface language, and the toolbar buttons by key.
#include <QList>
#include <QString>
#include <QStringList>

namespace principal {

struct Arreglo {
  QString nombre;      // "mGestión": items are "mGestión(3)"
  int primero, ultimo; // index range
  QList<int> separadores;
  // The caption of item i is message base + i, except where `mensajes` says
  // otherwise (0: the caption is not changed).
  int base;
  QList<QPair<int, int>> mensajes;
  // An item that opens a submenu: (item index, index of the submenu array).
  QList<QPair<int, int>> submenus;

  int mensaje(int indice) const;
  bool esSeparador(int indice) const { return separadores.contains(indice); }
};

struct Cabecera {
  QString nombre; // "mnuGestión"
  int mensaje;    // its caption
  int arreglo;    // index in arreglosMenu()
};

// The seven headers in menu-bar order; mnuDEMO (message 44) follows them.
const QList<Cabecera> &cabecerasMenu();
// Every item array: those of the headers first, then the submenus.
const QList<Arreglo> &arreglosMenu();
const Arreglo *arregloMenu(const QString &nombre);
inline constexpr int kMensajeDemo = 44;

struct Boton {
  QString clave;
  int mensaje;    // tooltip
  bool espaciado; // the tooltip is the message with a blank either side
  int imagen;     // picture number in ImageList1 (1-11)
  bool separadorAntes;
};
// In toolbar order.
const QList<Boton> &botonesBarra();
// Resource icon of each picture of ImageList1 (picture n = element n - 1).
const QList<int> &imagenesBarra();

} // namespace principal
