#pragma once
// What the window Informacion shows: how many records the library's tables
// hold, and how many documents are marked for printing.
#include <QList>
#include <QPair>
#include <QString>

class Nucleo;

namespace principal {

// Documents marked for printing (LIBROS.FICH yes).
qint64 contarMarcados(Nucleo &app);
// The rows of the window: caption message and count, in the window's order.
QList<QPair<int, qint64>> recuentos(Nucleo &app);

// "SQLCipher x (SQLite y)" of the open connection, for the about box; empty
// when the connection is closed or the versions cannot be read.
QString versionesMotor(Nucleo &app);

} // namespace principal
