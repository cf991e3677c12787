#pragma once
// What a save of the loan desk or the member editor returns to its window:
// done, refused (a message number and the text to show), or failed (the
// engine's text, everything rolled back).
#include <QString>

namespace socios {

struct Resultado {
  enum class Fin { Hecho, Rehusado, Fallo };
  Fin fin = Fin::Hecho;
  int mensaje = 0; // the refusal's message number (0 when done or failed)
  QString texto;   // what the window shows: the refusal's text or the engine's text

  bool hecho() const { return fin == Fin::Hecho; }
  bool rehusado() const { return fin == Fin::Rehusado; }
  bool fallo() const { return fin == Fin::Fallo; }

  static Resultado ok() { return {}; }
  static Resultado rehusar(int n, const QString &t) { return {Fin::Rehusado, n, t}; }
  static Resultado fallar(const QString &t) { return {Fin::Fallo, 0, t}; }
};

} // namespace socios
