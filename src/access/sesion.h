#pragma once
// What the login, the password change and the access-key prompt decide and
// write, apart from their windows.
#include <QString>
#include <functional>

class Nucleo;
struct Ajustes;

namespace acceso {

// Texts of the interface language, for the message boxes by number
// (ui::Textos).
std::function<QString(int)> textos(Nucleo &app);

enum class Comprobacion { NoExiste, ClaveErronea, Correcta };

// The stored user name a typed one stands for: the row the index finds for
// it, else the first in name order whose name differs from it only in blanks
// or letter case ("Ana" reaches a row stored as "Ana "); empty when none.
QString usuarioGuardado(Nucleo &app, const QString &nombre);
// Whether two user names differ only in blanks (around them, or runs of
// them), letter case or characters nobody sees (zero-width, direction
// marks: texto::paraComparar): the user list would show them alike.
bool mismoUsuario(const QString &a, const QString &b);

// Looks the user up in USUARIOS through the shared cursor (usuarioGuardado:
// neither letter case nor surrounding blanks count in the name) and checks the password (letter
// case counts): a stored hash against the typed text, a plain value as
// text; a password with no value matches nothing. The cursor is
// left on the row found.
Comprobacion comprobarUsuario(Nucleo &app, const QString &nombre, const QString &clave);

// After a right password: ClaveAceptada, UsuarioActual (the name as typed,
// or as stored when it differs from it in blanks), EsColegio by the
// stored name ("IES" "S", "BIBLIOTECA" and "USUARIO" "N", in memory only), and
// a password stored as a plain value replaced by its hash. The cursor stays on the
// user's row.
void iniciarSesion(Nucleo &app, const QString &nombre, const QString &clave);

// A new password for the user, stored as its hash, in one transaction. Throws
// db::Error.
void guardarContrasena(Nucleo &app, const QString &usuario, const QString &nueva);

// The access key typed in Clave against ClaveAcceso, both in the one form of
// the key (contrasena::claveAcceso): a hash or, in a file written before
// hashing existed, the plain key padded to 10 characters.
bool claveAccesoCorrecta(const Ajustes &a, const QString &tecleada);

} // namespace acceso
