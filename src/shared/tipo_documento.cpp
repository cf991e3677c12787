/*
 * Maps a document's numeric TIPO to its short code. CodigoTipoDocumento reads TIPO from the
 * current LIBROS row and overwrites the caller's string only when that value has a code.
 */
#include "shared/tipo_documento.h"
#include "app/cursores.h"
#include "app/nucleo.h"
#include "platform/db/tabla.h"

QString codigoTipo(const QVariant &tipo) {
  if (tipo.isNull() || !tipo.isValid())
    return {};
  bool ok = false;
  // A value that does not convert, such as a non-numeric text, gives no code instead of being read
  // as 0 ("L").
  const qint64 t = tipo.toLongLong(&ok);
  if (!ok)
    return {};
  switch (t) {
  case 0:
    return QStringLiteral("L");
  case 10:
    return QStringLiteral("C");
  case 20:
    return QStringLiteral("MC");
  case 21:
    return QStringLiteral("MP");
  case 30:
    return QStringLiteral("D");
  case 31:
    return QStringLiteral("CA");
  case 32:
    return QStringLiteral("NE");
  case 40:
    return QStringLiteral("M");
  case 1:
    return QStringLiteral("PP");
  case 2:
    return QStringLiteral("OT");
  default:
    return {};
  }
}

void CodigoTipoDocumento(Nucleo &app, QString &t) {
  db::Tabla &l = app.tablas().LIBROS;
  // With no current row, t is left untouched.
  if (!l.hayActual())
    return;
  const QString c = codigoTipo(l.campo("TIPO"));
  if (!c.isEmpty())
    t = c;
}
