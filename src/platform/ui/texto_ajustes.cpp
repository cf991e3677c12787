/*
 * Validates settings text one character at a time. It refuses double quotes, CR, LF and anything
 * Windows-1252 cannot encode, and reports the refused characters through a callback. avisarRechazo
 * builds such a callback, which queues one warning at a time and then restores the focus.
 */
#include "platform/ui/texto_ajustes.h"
#include "platform/texto/cp1252.h"
#include "platform/texto/mayusculas.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace ui {

TextoDeAjustes::TextoDeAjustes(QObject *padre, std::function<void(const QString &)> rechazados,
                               Letras letras)
    : QValidator(padre), rechazados_(std::move(rechazados)), letras_(letras) {}

QValidator::State TextoDeAjustes::validate(QString &s, int &) const {
  QString malos;
  // Works on code points, so a character outside the BMP is checked as a single character, not as
  // two surrogate halves.
  for (const uint c : s.toUcs4()) {
    const QString letra = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    // Each refused character is listed once, in the order it first appears; for example, pasting
    // a"b"c gives a list holding one double quote.
    if ((c == '"' || c == '\r' || c == '\n' || !texto::representableEnCp1252(letra)) &&
        !malos.contains(letra))
      malos += letra;
  }
  if (malos.isEmpty()) {
    // Capitals are applied only to accepted text; a refused change leaves s as it was and is
    // rejected whole.
    if (letras_ == Letras::Clave)
      s = texto::mayusculasAZ(s);
    return Acceptable;
  }
  if (rechazados_)
    rechazados_(malos);
  return Invalid;
}

std::function<void(const QString &)> avisarRechazo(QWidget *ventana,
                                                   std::function<QString(const QString &)> texto,
                                                   std::function<QString()> titulo) {
  // The flag is shared by every call of the returned function, so refusals that arrive while a
  // warning is pending are dropped.
  auto pendiente = std::make_shared<bool>(false);
  QPointer<QWidget> v(ventana);
  return [v, pendiente, texto, titulo](const QString &malos) {
    if (*pendiente || !v)
      return;
    *pendiente = true;
    // Queued, so the message appears only after validate has returned and the box has refused the
    // change.
    QMetaObject::invokeMethod(v, ui::protegido([v, pendiente, texto, titulo, malos] {
                                // The focused box is read before the message takes the focus, so
                                // the focus can be given back to it afterwards.
                                QWidget *caja = v->focusWidget();
                                ui::mensaje(v, texto(malos), titulo(), ui::Icono::Exclamacion);
                                *pendiente = false;
                                if (caja)
                                  caja->setFocus(Qt::OtherFocusReason);
                              }),
                              Qt::QueuedConnection);
  };
}

} // namespace ui
