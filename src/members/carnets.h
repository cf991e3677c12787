#pragma once
// Member cards: the marking of a range of members in SOCIOS.CARN and the card
// runs (one member, or the marked ones) on the card template the library
// chose. No widgets.
#include <QString>

class Nucleo;

namespace carnets {

// Clears every mark and marks the members numbered from the value at the start
// of `desde` to that of `hasta`, both included ("abc" counts as 0), in one
// transaction. Returns how many were marked.
int marcar(Nucleo &app, const QString &desde, const QString &hasta);

// How a card run ended. NoSeAbre: the template could not be opened (for one
// member there is nothing to say: the editor offers its chooser). Any other
// failure, and NoSeAbre of the marked members' run, carries the engine's
// reason for the window to show.
enum class Fin { Hecho, NoSeAbre, Fallo, SinSocio };
struct Corrida {
  Fin fin = Fin::Hecho;
  QString texto; // the reason to show; empty when there is none to show
};

// The card of member nuso: its mark is cleared, then `plantilla` runs for it
// alone in the preview window. A member no longer on file, or (with `fila`,
// the row the editor loaded) another member given the number since, has no
// card run: SinSocio, with the text to show.
Corrida imprimirSocio(Nucleo &app, qint64 nuso, const QString &plantilla, qint64 fila = 0);

// The cards of the marked members; the marks stay.
Corrida imprimirMarcados(Nucleo &app, const QString &plantilla);

} // namespace carnets
