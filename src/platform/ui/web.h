#pragma once
// Web pages open in the system's browser, and only web pages: an address that
// is not http or https (a file, a program) is never handed to the desktop.
#include <QString>
#include <functional>

class QUrl;

namespace ui {

// The address as a web page, or an invalid QUrl when it is not one.
QUrl direccionWeb(const QString &direccion);
// False when the address was refused or the browser could not be started.
bool abrirWeb(const QString &direccion);
// Tests take the place of the browser; {} gives the system's back.
void fijarNavegador(std::function<bool(const QUrl &)> f);

} // namespace ui
