#pragma once
// The short code of a document type, as the result grids, the record card and
// the lists show it.
#include <QString>
#include <QVariant>

class Nucleo;

// The short code of a document type ("L", "PP", ...), empty for another value.
QString codigoTipo(const QVariant &tipo);
// Writes the code of the current LIBROS row's type into t; a type without a
// code leaves t as it was.
void CodigoTipoDocumento(Nucleo &app, QString &t);
