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

// Looks the user up in USUARIOS through the shared cursor (index Usuario:
// letter case does not count in the name) and checks the password (letter
// case counts): a stored hash against the typed text, a plain value as
// text; a password with no value matches nothing. The cursor is
// left on the row found.
Comprobacion comprobarUsuario(Nucleo &app, const QString &nombre, const QString &clave);

// After a right password: ClaveAceptada, UsuarioActual, EsColegio by the
// stored name ("IES" "S", "BIBLIOTECA" and "USUARIO" "N", in memory only), and
// a password stored as a plain value replaced by its hash. The cursor stays on the
// user's row.
void iniciarSesion(Nucleo &app, const QString &nombre, const QString &clave);

// A new password for the user, stored as its hash, in one transaction. Throws
// db::Error.
void guardarContrasena(Nucleo &app, const QString &usuario, const QString &nueva);

// The access key typed in Clave against ClaveAcceso: surrounding blanks do not
// count; a hash or, in a file written before hashing existed, the plain key
// padded to 10 characters.
bool claveAccesoCorrecta(const Ajustes &a, const QString &tecleada);

} // namespace acceso
