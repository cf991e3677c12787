#pragma once
// The menu rights of a user: one yes/no value of the user's USUARIOS row per
// menu header, menu item and separator of the main window, read by ordinal
// position. The login shows and hides the main window's menus and toolbar
// buttons by them; every command checks them again when it runs, so a
// forbidden command never runs, whatever reached it.
#include "data/datos.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class Nucleo;
namespace db {
class Tabla;
}

namespace acceso {

// The given names of the main window's menus, as its objects are named:
// headers, item arrays (items are "mGestión(3)") and toolbar buttons (by key).
inline const QStringList &cabeceras() {
  static const QStringList c{"mnuGestión",     "mnuListados",        "mnuMantenimiento",
                             "mnuEstadistica", "mnuCorrespondencia", "mnuHerramientas",
                             "mnuAyuda"};
  return c;
}
inline const QStringList &arreglos() {
  static const QStringList a{"mGestión", "mListados", "mManten", "mEstad",
                             "mCorres",  "mHerr",     "mAyud"};
  return a;
}
inline QString nombreItem(const QString &arreglo, int indice) {
  return QStringLiteral("%1(%2)").arg(arreglo).arg(indice);
}
// The submenus, each shown with its parent item and without rights of its own.
struct Submenu {
  const char *arreglo;
  const char *padre;
  int indicePadre;
};
inline constexpr Submenu kSubmenus[] = {
    {"MnuCDUCDU", "mListados", 11}, {"mSocios", "mListados", 13}, {"mImpr", "mManten", 21}};

class Perfil {
public:
  QString usuario;

  // The value at ordinal position p, read as yes/no (no value reads no).
  bool valor(int p) const { return p >= 0 && p < int(v_.size()) && v_[size_t(p)]; }
  void fijar(int p, bool si) {
    if (p >= 0 && p < int(v_.size()))
      v_[size_t(p)] = si;
  }
  bool mMant19() const { return valor(datos::derechos::MMant19); }
  bool CampoPrestar() const { return valor(datos::derechos::CampoPrestar); }

  // The current row of a USUARIOS cursor.
  static Perfil deFila(const db::Tabla &usuarios);

private:
  std::array<bool, datos::derechos::NumColumnas> v_{};
};

// The position of the right of a header (0-6) or of an item; -1 for none.
int posicionCabecera(int cabecera);
int posicionItem(const QString &arreglo, int indice);
// The position that shows a toolbar button; -1 for "Fichas", which follows
// the field mMant19, and for an unknown key.
int posicionBoton(const QString &clave);
// The keys of the toolbar buttons that follow a right.
const QStringList &botones();

// Showing the rights on the main window. Steps in the login's order: each
// header, then its items when the header is shown (the items of a hidden
// header are left as they are), with the toolbar buttons in between.
struct Visibilidad {
  enum Tipo { Cabecera, Item, Boton } tipo;
  QString nombre;
  bool visible;
};
// The login window applies them to the main window's objects by name.
QList<Visibilidad> visibilidad(const Perfil &p);

// What a command needs to run. From the menu: its header's right and its
// item's (for a submenu item, its parent item's); from a toolbar button: the
// button's right ("Fichas": mMant19), whatever its header.
bool permiteItem(const Perfil &p, const QString &arreglo, int indice);
bool permiteBoton(const Perfil &p, const QString &clave);

// The signed-in user's profile, read afresh from the users table (so a moved
// cursor never lends another user's rights); nullopt when nobody has signed in
// or the row is gone.
std::optional<Perfil> perfilActual(Nucleo &app);
// The checks a window makes before it runs a command; false when nobody has
// signed in.
bool puede(Nucleo &app, const QString &arreglo, int indice);
bool puedeBoton(Nucleo &app, const QString &clave);
bool puedePrestar(Nucleo &app); // CampoPrestar: lend and reserve from the record card

} // namespace acceso
