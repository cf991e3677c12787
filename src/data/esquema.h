#pragma once
// The statements of each schema version, as that version was released: a
// later change is a new version with its own statements, never an edit here.
#include <QStringList>

namespace datos::esquema {

// Version 1: every table and index of the main database.
QStringList principalV1();
// Version 1: the users table, in the schema "usuarios".
QStringList usuariosV1();

// The column names of USUARIOS in ordinal order (version 1).
QStringList columnasUsuariosV1();

} // namespace datos::esquema
