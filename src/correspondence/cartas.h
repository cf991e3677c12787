#pragma once
// The claim-letter models (MODELOS) and the claims: what the model editor,
// the claims window and the course window do to the data, without widgets.
// The windows show the messages these return by number.
#include "app/resultado.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Nucleo;

namespace cartas {

// A stored text as the letters, mails and the model editor take it: a null
// field is a null string.
QString texto(const QVariant &v);

// What the model editor's boxes hold when the user saves.
struct Modelo {
  QString numero; // the number box's text; its whole leading number counts
  QString resumen, fecha, tipo, par1, par2, firma;
};

enum class Guardado {
  Hecho,
  NumeroNoValido, // 872
  SinResumen,     // 327 (entry only)
  NumeroEnUso,    // 328/329 (entry only); `propuesto` holds the next free number
  Error,          // 777 + the engine's text; nothing was stored
};

struct ResultadoGuardar {
  Guardado estado = Guardado::Hecho;
  qint64 numero = 0;    // the number saved
  qint64 propuesto = 0; // NumeroEnUso: the highest number + 1
  QString error;        // Error: the engine's text
};

// The number a box's text stands for: the whole part of the number it begins
// with (0 when it begins with none).
qint64 numeroModelo(const QString &texto);
// "C" only for the exact text of the type box's second entry, else "D".
QString tipoDe(const Nucleo &app, const QString &textoTipo);
// The number the entry form proposes: the highest in use + 1, 1 for none.
qint64 numeroPropuesto(Nucleo &app);

// Saves a model in one transaction. Entry (`entrada`): adds it under its
// number. Modify: rewrites the current row of the MODELOS cursor, keeping its
// number. A refused or failed save writes nothing and leaves no transaction.
ResultadoGuardar guardarModelo(Nucleo &app, const Modelo &m, bool entrada);

// Moves the MODELOS cursor to the previous or next model in number order;
// false (the cursor back on the model it was on) when there is none.
bool moverModelo(Nucleo &app, bool siguiente);

// Puts the MODELOS cursor on model `numero`; false when there is none.
bool irAModelo(Nucleo &app, qint64 numero);

// Deletes the current model and puts the cursor on the next one in number
// order, or on the new last one when the deleted model was the last. False
// when no model is left. Throws db::Error when the engine refuses.
bool borrarModelo(Nucleo &app);

// The claim of the clicked model (ModeloActual) for the current Proposito
// (one of the four claim purposes): empties ESTPREST and adds one row per loan due
// before `fecha` in one transaction, then runs the letters. When the fill
// fails nothing of it stays, no letter runs and the result fails with
// message 776 and the engine's text. Done when the letters ran; a failed run
// of the letters was said by the report itself.
Resultado reclamar(Nucleo &app, const QDate &fecha);

// "Name Surnames" of the member, as the claims window's caption names
// them; empty for a member that does not exist.
QString nombreSocio(Nucleo &app, qint64 nuso);

// Whether anything is on loan under the course key (the whole text).
bool hayPrestamosCurso(Nucleo &app, const QString &clave);

} // namespace cartas
