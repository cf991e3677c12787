#pragma once
// What the profile editor (Usuario) and the user list (VerUsuarios) decide and
// write, apart from their windows: the seven check lists of menu rights, the
// rights a save stores, and the save and deletion of a USUARIOS row, each in
// one transaction. Both leave the shared USUARIOS cursor on the signed-in
// user's row.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Nucleo;
namespace db {
class Tabla;
}

namespace perfiles {

// The item lists List1 to List7 (0-6): the items of mGestión, mListados,
// mManten, mEstad, mCorres, mHerr and mAyud; above each, its header's line.
inline constexpr int kListas = 7;
int numLineas(int lista);
// The USUARIOS position of a line of an item list.
int posicion(int lista, int linea);
// Line captions in the interface language: a menu caption without its first
// "&", a separator as a row of hyphens.
QStringList textosLista(const Nucleo &app, int lista);
QString textoCabecera(const Nucleo &app, int lista);

// A profile as the editor shows it.
struct Perfil {
  QString usuario;
  QString clave; // typed; empty keeps the stored one
  bool prestar = false;
  std::array<QList<bool>, kListas> items;
  std::array<bool, kListas> cabeceras{};
  // As read from the file (leer): the row, never given to another user, and
  // the password stored then. A user deleted at another desk and added again
  // under the same name is another row.
  qint64 fila = 0;
  QString claveGuardada;
};

// A new profile: every item and header granted but the two last lines of the
// tools list; no lend right.
Perfil nuevo();
// The current row of a USUARIOS cursor (no password typed).
Perfil leer(const db::Tabla &usuarios);

// Every position a save writes, with its value: the rights of the lines, each
// header's right from its items (whatever its own line shows), and the
// submenu fields that follow their parent item.
QList<QPair<int, bool>> derechos(const Perfil &p);

enum class Resultado {
  Hecho,
  NombreVacio,        // no name typed
  Existe,             // a new profile with a name in use (any letter case or blanks)
  ClaveVacia,         // a new profile without a password of its own
  ClaveAdministrador, // a new profile without the administrator's password
  NoExiste,           // the profile to change or delete is no longer there
  Reemplazado,        // the name is another user's now: the one loaded was deleted
  Cancelado,          // the question before writing over the other desk's change said no
  Administrador,      // the administrator's profile is never changed or deleted here
  Propio,             // the signed-in user's own profile is not deleted
  Error,              // the engine refused; `error` says why and nothing changed
};

struct Salida {
  Resultado r = Resultado::Hecho;
  QString error;
};

// The checks of a save that need no administrator's password: the name, and
// for a new profile that it is not in use, even with other blanks or letter
// case, and that it has a password (a profile saved without one would sign
// in with an empty box). A new profile's name is stored without the blanks
// around it.
Resultado comprobar(Nucleo &app, const Perfil &p, bool esNuevo);
// Saves a new profile (`claveAdministrador` must be the administrator's
// password) or changes the row of p.usuario.
//
// With `cargado` (a change: the profile as the editor read it) only the
// rights, the lend right and the password changed since are written, over
// the row as it is now, so what another desk saved meanwhile in the others
// stays; a header and the submenu fields follow their items as they end up.
// One changed at both desks to different values (a password typed at both)
// is written only when `confirmar` says yes to `pregunta`, asked before the
// write begins (no: Cancelado). The row loaded, gone: NoExiste; replaced by
// another user of the same name: Reemplazado; nothing written.
using Confirmar = std::function<bool()>;
Salida guardar(Nucleo &app, const Perfil &p, bool esNuevo, const QString &claveAdministrador = {},
               const Perfil *cargado = nullptr, const Confirmar &confirmar = {});
// Deletes the user of that name; with `fila` (the row the editor loaded),
// only while the name is still that row's (else Reemplazado).
Salida eliminar(Nucleo &app, const QString &usuario, qint64 fila = 0);

// The typed text against the stored password of "Administrador".
bool claveAdministradorCorrecta(Nucleo &app, const QString &tecleada);
// Every user's name in the order of the index Usuario.
QStringList usuarios(Nucleo &app);
// Puts the USUARIOS cursor back on the signed-in user (UsuarioActual).
void volverAlUsuarioActual(Nucleo &app);
// Puts the USUARIOS cursor on the profile of that name (letter case does not
// count), where the profile editor reads it. When there is none, the cursor
// goes back to the signed-in user and the answer is false.
bool situarEnPerfil(Nucleo &app, const QString &nombre);

inline const QString kAdministrador = QStringLiteral("Administrador");

} // namespace perfiles
