#pragma once
// Barcodes through libzint: the bars of a symbol as rectangles in the symbol's
// own units, drawn later by the painter at any size.
#include <QList>
#include <QRectF>
#include <QString>

namespace informes {

struct Simbolo {
  QList<QRectF> barras;
  QSizeF tamano;
  QString error; // zint's text when the value cannot be encoded
  bool valido() const { return error.isEmpty() && !barras.isEmpty(); }
};

// simbologia: "code39" or "code128". Code 39 has no small letters, so the
// value is written in capitals first.
Simbolo codificar(const QString &simbologia, const QString &valor);

} // namespace informes
