/*
 * Checks that an address is an http or https page with a host before anything opens it. The
 * system's desktop opens it, unless fijarNavegador has installed a function that takes its place.
 */
#include "platform/ui/web.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

namespace {
std::function<bool(const QUrl &)> &navegador() {
  static std::function<bool(const QUrl &)> n;
  return n;
}
} // namespace

void fijarNavegador(std::function<bool(const QUrl &)> f) {
  navegador() = std::move(f);
}

QUrl direccionWeb(const QString &direccion) {
  // StrictMode refuses a malformed address instead of repairing it. An address without a host,
  // such as a bare path, is refused even when it parses.
  const QUrl u(direccion.trimmed(), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty())
    return {};
  if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https"))
    return {};
  return u;
}

bool abrirWeb(const QString &direccion) {
  const QUrl u = direccionWeb(direccion);
  if (!u.isValid())
    return false;
  if (navegador())
    return navegador()(u);
  return QDesktopServices::openUrl(u);
}

} // namespace ui
