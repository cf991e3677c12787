/*
 * Turns a user's USUARIOS row into menu and toolbar rights. Perfil holds one yes/no per column by
 * ordinal position. kBotones, kRangos and kSubmenus tie menu arrays and button keys to those
 * positions. visibilidad lists the steps the login applies to the main window. permiteItem and
 * permiteBoton decide whether a command may run, and the puede functions query the signed-in
 * user's row again on every call.
 */
#include "access/derechos.h"
#include "app/nucleo.h"
#include "platform/db/consulta.h"

namespace acceso {

namespace {

using namespace datos::derechos;

struct Boton {
  const char *clave;
  int posicion; // -1: the field mMant19
  int cabecera; // the header after whose items the login sets it
};
// In the login's order.
constexpr Boton kBotones[] = {
    {"Consulta", 0, 0},    {"Renovar", 4, 0},    {"Prestar", 3, 0},     {"LibrosS", 15, 1},
    {"Fichas", -1, 2},     {"AltasL", 23, 2},    {"ModificarL", 24, 2}, {"AltasS", 39, 2},
    {"ModificarS", 40, 2}, {"Impresora", 63, 5}, {"Ayuda", 72, 6},
};

// Index range of each item array, by header number.
struct Rango {
  int primero, ultimo;
};
// Inclusive index ranges: header 0 covers items 0–8 (nine items). Header 4 starts at 1, so
// visibilidad never touches item 0 of that array.
constexpr Rango kRangos[NumCabeceras] = {{0, 8}, {0, 13}, {0, 21}, {0, 8}, {1, 7}, {0, 12}, {0, 5}};

// Exact name match; nullptr for any array that has rights of its own.
const Submenu *submenu(const QString &arreglo) {
  for (const Submenu &s : kSubmenus)
    if (arreglo == QLatin1String(s.arreglo))
      return &s;
  return nullptr;
}

bool valorBoton(const Perfil &p, const Boton &b) {
  // "Fichas" carries -1 and so follows the mMant19 field.
  return b.posicion < 0 ? p.mMant19() : p.valor(b.posicion);
}

} // namespace

Perfil Perfil::deFila(const db::Tabla &usuarios) {
  Perfil p;
  p.usuario = usuarios.campo(QStringLiteral("Usuario")).toString();
  // Columns beyond NumColumnas are ignored. Columns the row lacks stay no, since v_ starts all
  // false.
  const int n = std::min(usuarios.numCampos(), NumColumnas);
  for (int i = 0; i < n; ++i)
    p.fijar(i, db::esSi(usuarios.campo(i)));
  return p;
}

int posicionCabecera(int cabecera) {
  // Header c sits at Cabeceras + c: header 2 is Cabeceras + 2. Out of range gives -1, which valor
  // reads as no.
  return cabecera >= 0 && cabecera < NumCabeceras ? Cabeceras + cabecera : -1;
}

int posicionItem(const QString &arreglo, int indice) {
  const int c = int(arreglos().indexOf(arreglo));
  return c < 0 ? -1 : posicion(c, indice);
}

int posicionBoton(const QString &clave) {
  for (const Boton &b : kBotones)
    if (clave == QLatin1String(b.clave))
      return b.posicion;
  return -1;
}

const QStringList &botones() {
  // Built once, on the first call, in kBotones order.
  static const QStringList l = [] {
    QStringList r;
    for (const Boton &b : kBotones)
      r << QString::fromLatin1(b.clave);
    return r;
  }();
  return l;
}

QList<Visibilidad> visibilidad(const Perfil &p) {
  QList<Visibilidad> r;
  for (int c = 0; c < NumCabeceras; ++c) {
    // The buttons of a hidden header are still listed, each with its own right.
    const bool cab = p.valor(posicionCabecera(c));
    r.append({Visibilidad::Cabecera, cabeceras()[c], cab});
    if (cab)
      for (int i = kRangos[c].primero; i <= kRangos[c].ultimo; ++i)
        r.append({Visibilidad::Item, nombreItem(arreglos()[c], i), p.valor(posicion(c, i))});
    for (const Boton &b : kBotones)
      if (b.cabecera == c)
        r.append({Visibilidad::Boton, QString::fromLatin1(b.clave), valorBoton(p, b)});
  }
  return r;
}

bool permiteItem(const Perfil &p, const QString &arreglo, int indice) {
  // A submenu item is judged as its parent: any "mImpr" item needs mManten item 21 and the mManten
  // header.
  if (const Submenu *s = submenu(arreglo))
    return permiteItem(p, QString::fromUtf8(s->padre), s->indicePadre);
  const int c = int(arreglos().indexOf(arreglo));
  const int pos = posicionItem(arreglo, indice);
  return c >= 0 && pos >= 0 && p.valor(posicionCabecera(c)) && p.valor(pos);
}

bool permiteBoton(const Perfil &p, const QString &clave) {
  for (const Boton &b : kBotones)
    if (clave == QLatin1String(b.clave))
      return valorBoton(p, b);
  return false;
}

std::optional<Perfil> perfilActual(Nucleo &app) {
  const QString u = app.estado.UsuarioActual;
  // No signed-in user or a closed connection gives nullopt without a query.
  if (u.isEmpty() || !app.conexion().abierta())
    return std::nullopt;
  db::Consulta q = app.conexion().consulta(
      QStringLiteral("SELECT * FROM usuarios.USUARIOS WHERE Usuario = ?"), {u});
  // No row for that name, for example deleted since sign-in, gives nullopt.
  if (q.Eof())
    return std::nullopt;
  Perfil p;
  p.usuario = q.campo(QStringLiteral("Usuario")).toString();
  const int n = std::min(q.numCampos(), NumColumnas);
  for (int i = 0; i < n; ++i)
    p.fijar(i, db::esSi(q.campo(i)));
  return p;
}

bool puede(Nucleo &app, const QString &arreglo, int indice) {
  const auto p = perfilActual(app);
  return p && permiteItem(*p, arreglo, indice);
}

bool puedeBoton(Nucleo &app, const QString &clave) {
  const auto p = perfilActual(app);
  return p && permiteBoton(*p, clave);
}

bool puedePrestar(Nucleo &app) {
  const auto p = perfilActual(app);
  return p && p->CampoPrestar();
}

} // namespace acceso
