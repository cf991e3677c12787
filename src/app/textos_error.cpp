#include "app/textos_error.h"
#include "app/ajustes.h"
#include "app/avisos_mantenimiento.h"
#include "app/nucleo.h"
#include "data/datos.h"
#include "platform/archivo/archivo.h"
#include "platform/db/apertura.h"
#include "platform/db/mantenimiento.h"

#include <QDir>
#include <cerrno>
#include <new>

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
  case EBUSY:
    return app.TextoMensaje(1204).arg(r);
  default:
    return app.TextoMensaje(669).arg(r) + QLatin1Char('\n') + causa;
  }
}

namespace {

// What is not the engine's: a file that could not be written names the file
// and says why in the interface language; the system's or the program's own
// text (in English or Spanish) is never shown as it stands.
QString otro(const Nucleo &app, const std::exception &e) {
  if (const auto *a = dynamic_cast<const archivo::Error *>(&e))
    return escritura(app, a->ruta(), a->causa(), a->codigo());
  if (const auto *w = dynamic_cast<const archivos::ErrorEscritura *>(&e))
    return escritura(app, w->ruta, w->causa, w->codigo);
  if (dynamic_cast<const std::bad_alloc *>(&e))
    return app.TextoMensaje(1152);
  return app.TextoMensaje(1153);
}

} // namespace

QString delMotor(const std::exception &e) {
  if (const auto *d = dynamic_cast<const db::Error *>(&e))
    return QStringLiteral("%1 %2").arg(d->codigo()).arg(d->texto());
  return QString::fromUtf8(e.what());
}

QString motor(const Nucleo &app, const std::exception &e) {
  const auto *d = dynamic_cast<const db::Error *>(&e);
  if (!d)
    return otro(app, e);
  // Compaction and repair say what they could not do in words of their own.
  if (const auto *m = dynamic_cast<const db::ErrorMantenimiento *>(d))
    return textoError(app, *m);
  // Our own codes first: they are outside the engine's, but their low byte
  // is not.
  switch (d->codigo()) {
  case db::SinRegistroActual:
  case db::RegistroDesaparecido:
    // They name the table they speak of; without it, they are a fault of
    // the program like the codes below.
    if (d->partes().size() == 1)
      return app.TextoMensaje(d->codigo() == db::SinRegistroActual ? 1000 : 1001)
          .arg(d->partes().first());
    return app.TextoMensaje(1082).arg(d->codigo());
  case db::BaseCerrada:
    return app.TextoMensaje(1081);
  case datos::VersionPosterior:
    // It names the file and both versions; without them, a fault of the
    // program.
    if (d->partes().size() == 3)
      return app.TextoMensaje(1240).arg(QDir::toNativeSeparators(d->partes().at(0)),
                                        d->partes().at(1), d->partes().at(2));
    return app.TextoMensaje(1082).arg(d->codigo());
  case db::SinEdicion:
  case db::IndiceDesconocido:
  case db::CampoDesconocido:
  case db::TablaDesconocida:
    return app.TextoMensaje(1082).arg(d->codigo());
  default:
    break;
  }
  int n = 0;
  switch (d->tipo()) {
  case db::Error::Tipo::Ocupada:
    n = 1053;
    break;
  case db::Error::Tipo::Llena:
    n = 1054;
    break;
  case db::Error::Tipo::SoloLectura:
    n = 1055;
    break;
  case db::Error::Tipo::Disco:
    n = 1056;
    break;
  case db::Error::Tipo::Danada:
    n = 1057;
    break;
  case db::Error::Tipo::NoEsBase:
    n = 1058;
    break;
  case db::Error::Tipo::NoSeAbre:
    n = 1059;
    break;
  case db::Error::Tipo::Anulada:
    n = 1080;
    break;
  case db::Error::Tipo::EsquemaCambiado:
    n = 1086;
    break;
  case db::Error::Tipo::Otro:
  case db::Error::Tipo::Restriccion:
  case db::Error::Tipo::SentenciaHonda:
    return delMotor(e);
  }
  const QString texto = app.TextoMensaje(n);
  const auto *a = dynamic_cast<const db::ErrorApertura *>(d);
  if (!a || a->archivo().isEmpty())
    return texto;
  return app.TextoMensaje(1060).arg(QDir::toNativeSeparators(a->archivo())) + QLatin1Char(' ') +
         texto;
}

} // namespace textos_error
