#pragma once
// The claim-letter models (MODELOS) and the claims: what the model editor,
// the claims window and the course window do to the data, without widgets.
// The windows show the messages these return by number.
#include "app/resultado.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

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
  OtroPuesto,     // modify only: `mensaje` 1230 (the model is gone) or 1231 (another
                  // model has its number now), or 0 (the librarian said No to 1203)
  Error,          // 777 + the engine's text; nothing was stored
};

struct ResultadoGuardar {
  Guardado estado = Guardado::Hecho;
  qint64 numero = 0;    // the number saved
  qint64 propuesto = 0; // NumeroEnUso: the highest number + 1
  QString error;        // Error: the engine's text
  int mensaje = 0;      // OtroPuesto: the refusal's message
  QString texto;        // OtroPuesto: its text
  // The model held what another desk saved since the editor loaded it: the
  // editor shows it again as it now is.
  bool mezclado = false;
};

// The number a box's text stands for: the whole part of the number it begins
// with (0 when it begins with none).
qint64 numeroModelo(const QString &texto);
// "C" only for the exact text of the type box's second entry, else "D".
QString tipoDe(const Nucleo &app, const QString &textoTipo);
// The number the entry form proposes: the highest in use + 1, 1 for none.
qint64 numeroPropuesto(Nucleo &app);

// What the modify-mode editor loaded: the model's row (its IdMODE, never
// given to another model, so a model deleted and another added under its
// number are two rows), its fields as stored, and what the boxes made of
// them. Saves and deletions act on that row alone.
struct Cargado {
  qint64 fila = 0;      // rowid; 0 for none
  qint64 numero = 0;    // NUMO
  QStringList guardado; // RESU TIPO PAR1 PAR2 FIRM FECH as stored
  Modelo mostrado;      // the boxes as filled
  bool vacio() const { return fila == 0; }
};
// The model the MODELOS cursor stands on, shown as `mostrado`; empty when
// the cursor stands on none.
Cargado leerCargado(Nucleo &app, const Modelo &mostrado);

using Confirmar = std::function<bool(const QString &pregunta)>;

// Saves a model in one transaction. Entry (`entrada`): adds it under its
// number, refused when a model has it by then (one another desk added while
// this one waited for the write included). Modify: writes over the model
// `cargado` holds only the fields whose boxes changed since it was loaded,
// so what another desk saved in the others stays; a field changed at both
// desks to different values is written only when `confirmar` says Yes to
// 1203, asked before the write begins. A model deleted at another desk, or
// deleted and replaced by another under its number, is refused (1230,
// 1231). A refused or failed save writes nothing and leaves no transaction.
ResultadoGuardar guardarModelo(Nucleo &app, const Modelo &m, bool entrada,
                               const Cargado &cargado = {}, const Confirmar &confirmar = {});

// Moves the MODELOS cursor from model `desde` to the previous or next model
// in number order; false (the cursor back on `desde`, when it is still on
// file) when there is none.
bool moverModelo(Nucleo &app, qint64 desde, bool siguiente);

// Puts the MODELOS cursor on model `numero`; false when there is none.
bool irAModelo(Nucleo &app, qint64 numero);
// The same for the model a list showed as row `fila` (its IdMODE) under
// `numero`: false when that row is gone, whatever model has the number now
// (a model added under a freed number is another row).
bool irAModeloListado(Nucleo &app, qint64 fila, qint64 numero);

// Deletes the model `cargado` holds, in one transaction, and puts the cursor
// on the next one in number order, or on the new last one when the deleted
// model was the last (`quedan` false when no model is left). Refused, with
// nothing deleted: 1232 the model is gone, 1233 another model has its number
// now, 1201 another desk changed it since it was loaded (the cursor then
// stands on it as it now is, for the editor to show). A failure is the
// engine's text.
struct Borrado {
  Resultado resultado;
  bool quedan = true;
};
Borrado borrarModelo(Nucleo &app, const Cargado &cargado);

// A model as a claim mails and prints it, its fields as stored: read once,
// when the librarian clicks it, so that the mails and the letters of one
// claim carry the one text, whatever another desk saves or deletes meanwhile.
struct ModeloCarta {
  QVariant tipo, par1, par2, firma, fecha; // TIPO PAR1 PAR2 FIRM FECH
};
struct Eleccion {
  Resultado resultado;
  ModeloCarta modelo;
};
// The model the claims list showed as row `fila` (its IdMODE) under
// `numero`, as it is now. Refused with 1255 when that row is gone, whatever
// model has the number now (a model added under a freed number is another
// row); failed with 776 and the engine's text when it cannot be read.
Eleccion modeloReclamado(Nucleo &app, qint64 fila, qint64 numero);

// The claim of `modelo` for the current Proposito (one of the four claim
// purposes): empties ESTPREST and adds one row per loan due before `fecha`
// in one transaction, then runs the letters. When the fill fails nothing of
// it stays, no letter runs and the result fails with message 776 and the
// engine's text. Done when the letters ran; a failed run of the letters was
// said by the report itself.
Resultado reclamar(Nucleo &app, const QDate &fecha, const ModeloCarta &modelo);

// "Name Surnames" of the member, as the claims window's caption names
// them; empty for a member that does not exist.
QString nombreSocio(Nucleo &app, qint64 nuso);

// Whether anything is on loan under the course key (the whole text).
bool hayPrestamosCurso(Nucleo &app, const QString &clave);

} // namespace cartas
