#include "app/textos_error.h"
#include "app/aplicacion.h"

#include <QDir>
#include <cerrno>

namespace textos_error {

QString escritura(const Aplicacion &app, const QString &ruta, const QString &causa, int codigo) {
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

} // namespace textos_error
