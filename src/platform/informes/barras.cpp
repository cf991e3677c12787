/*
 * Encodes one value as a Code 39 or Code 128 symbol with libzint and returns the vector output's
 * rectangles and size in a Simbolo, or zint's error text when encoding fails; the zint symbol is
 * created and deleted within this one call.
 */
#include "platform/informes/barras.h"

#include <zint.h>

namespace informes {

Simbolo codificar(const QString &simbologia, const QString &valor) {
  Simbolo s;
  if (valor.isEmpty()) {
    s.error = QStringLiteral("sin valor");
    return s;
  }
  zint_symbol *z = ZBarcode_Create();
  if (!z) {
    s.error = QStringLiteral("sin memoria");
    return s;
  }
  // Any name other than "code128", including an empty or misspelled one, selects Code 39.
  const bool code39 = simbologia != QLatin1String("code128");
  z->symbology = code39 ? BARCODE_CODE39 : BARCODE_CODE128;
  z->output_options |= BARCODE_QUIET_ZONES;
  z->show_hrt = 0; // the layout prints the value in the report's own letter
  z->height = 50;
  const QByteArray datos = (code39 ? valor.toUpper() : valor).toUtf8();
  const int rc = ZBarcode_Encode_and_Buffer_Vector(
      z, reinterpret_cast<const unsigned char *>(datos.constData()), int(datos.size()), 0);
  // Return codes below ZINT_ERROR are warnings and still yield bars.
  if (rc >= ZINT_ERROR || !z->vector) {
    s.error = QString::fromUtf8(z->errtxt);
  } else {
    s.tamano = QSizeF(z->vector->width, z->vector->height);
    for (zint_vector_rect *r = z->vector->rectangles; r; r = r->next)
      s.barras.append(QRectF(r->x, r->y, r->width, r->height));
  }
  // Reached on both paths, after the rectangles or the error text have been copied out.
  ZBarcode_Delete(z);
  return s;
}

} // namespace informes
