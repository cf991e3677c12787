#pragma once
// What datos.rpt holds of a text: one line of Windows-1252 without double
// quotes, since it quotes its texts without escaping and ends its line with
// CR LF. A box of a setting refuses whatever else is typed or pasted whole,
// and the refused characters go to `rechazados`, so nothing is stored other
// than as typed. The access-key box writes letters a to z in capitals as
// well (ui::Mayusculas).
#include <QValidator>
#include <functional>

class QWidget;

namespace ui {

class TextoDeAjustes : public QValidator {
public:
  enum class Letras { Tecleadas, Clave };
  TextoDeAjustes(QObject *padre, std::function<void(const QString &)> rechazados,
                 Letras letras = Letras::Tecleadas);
  State validate(QString &s, int &) const override;

private:
  std::function<void(const QString &)> rechazados_;
  Letras letras_;
};

// The function a TextoDeAjustes of `ventana` calls: once the box has finished
// the refused change, says message 703's first part with the refused
// characters (`texto` gives it in the interface language) and puts the focus
// back; one refusal at a time.
std::function<void(const QString &)> avisarRechazo(QWidget *ventana,
                                                   std::function<QString(const QString &)> texto,
                                                   std::function<QString()> titulo);

} // namespace ui
