#include "app/textos_error.h"
#include "app/nucleo.h"
#include "platform/db/apertura.h"

#include <QDir>
#include <cerrno>
#include <sqlite3.h>

namespace textos_error {

QString escritura(const Nucleo &app, const QString &ruta, const QString &causa, int codigo) {
  const QString r = QDir::toNativeSeparators(ruta);
  switch (codigo) {
  case ENOSPC:
  case EDQUOT:
    return app.TextoMensaje(1050).arg(r);
  case EACCES:
  case EPERM:
  case EROFS:
    return app.TextoMensaje(1051).arg(r);
  case 0:
    return app.TextoMensaje(1052).arg(r);
  default:
    return app.TextoMensaje(669).arg(r) + QLatin1Char('\n') + causa;
  }
}

QString motor(const Nucleo &app, const std::exception &e) {
  const auto *d = dynamic_cast<const db::Error *>(&e);
  if (!d)
    return QString::fromUtf8(e.what());
  int n = 0;
  switch (d->codigo() & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    n = 1053;
    break;
  case SQLITE_FULL:
    n = 1054;
    break;
  case SQLITE_READONLY:
    n = 1055;
    break;
  case SQLITE_IOERR:
    n = 1056;
    break;
  case SQLITE_CORRUPT:
    n = 1057;
    break;
  case SQLITE_NOTADB:
    n = 1058;
    break;
  case SQLITE_CANTOPEN:
    n = 1059;
    break;
  default:
    return db::textoDe(e);
  }
  // Our own codes for cursor misuse are outside the engine's range.
  if (d->codigo() > 0xffff)
    return db::textoDe(e);
  const QString texto = app.TextoMensaje(n);
  const auto *a = dynamic_cast<const db::ErrorApertura *>(d);
  if (!a || a->archivo().isEmpty())
    return texto;
  return app.TextoMensaje(1060).arg(QDir::toNativeSeparators(a->archivo())) + QLatin1Char(' ') +
         texto;
}

} // namespace textos_error
