#pragma once
// What a rule returns to the window that asked for it: done (with, at times,
// a notice: "the file was written in ..."), refused (a message number, the
// values it names and the text to show), or failed (the engine's text,
// everything rolled back). The rules never show a box: the window shows the
// text (mostrar in app/frontera.h). An empty text means there is nothing left
// to say: the failure was already said by the report's own preview, or the
// rule had nothing to do.
#include <QString>
#include <QStringList>
#include <functional>

struct Resultado {
  enum class Fin { Hecho, Rehusado, Fallo };
  Fin fin = Fin::Hecho;
  int mensaje = 0;     // the refusal's message number (0 when done or failed)
  QString texto;       // what the window shows: the refusal's text or the engine's text
  QStringList partes;  // the values the refusal's message names, in order
  QString titulo;      // the box's title when the rule names one; empty: the window's
  bool alerta = false; // a notice of a rule done that warns (damage found and mended)
  // What is left to do once the text has been shown, its box closed: a
  // record of what the text says stays until then, so that a stop before it
  // leaves the text to be said later.
  std::function<void()> trasDecir;

  bool hecho() const { return fin == Fin::Hecho; }
  bool rehusado() const { return fin == Fin::Rehusado; }
  bool fallo() const { return fin == Fin::Fallo; }

  static Resultado ok() { return {}; }
  static Resultado aviso(const QString &t) { return {Fin::Hecho, 0, t, {}, {}, false, {}}; }
  static Resultado advertir(const QString &t) { return {Fin::Hecho, 0, t, {}, {}, true, {}}; }
  static Resultado rehusar(int n, const QString &t, const QStringList &partes = {}) {
    return {Fin::Rehusado, n, t, partes, {}, false, {}};
  }
  static Resultado fallar(const QString &t, const QString &titulo = {}) {
    return {Fin::Fallo, 0, t, {}, titulo, false, {}};
  }
};

// How a rule that goes on after something worth telling (an export written
// before its report runs) hands it to its window at that moment: the window
// shows it at once. An empty function tells nobody.
using Decir = std::function<void(const Resultado &)>;
