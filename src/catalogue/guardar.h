#pragma once
// The save of the catalogue editor: what the window holds, written as one
// document (its LIBROS row, its adaptation and its contents) in one
// transaction. In entry mode (ModoIntro Alta) it adds a new document, in
// modify mode it rewrites the row on which the shared LIBROS cursor stands and
// leaves the cursor there. Nothing here touches a widget: the editor passes
// its values and shows what comes back.
#include "app/resultado.h"
#include "catalogue/documentos.h"

#include <QString>
#include <array>
#include <functional>

class Nucleo;

namespace catalogo {

// The editor's values at the moment of the save.
struct Valores {
  int tipo = 0;                     // TipoActual
  int grupo = 0;                    // GeneroActivo
  std::array<QString, 27> texto;    // Text(0) ... Text(26)
  bool desiderata = false;          // ChDesi
  QString idioma, formato, publico; // names shown by the combos
  QString genero;                   // the text of Género(grupo)
  QString fotografia, sonido;
  QString adaptacionTitulo, adaptacionAutor; // frmAdaptacion's boxes
};

// What a save leaves for the window besides its result. Refusals write
// nothing: 813 (no title nor author), 0 with the focus on the CDU class (a
// centre that requires one), 0 with nothing to say (the librarian said No to
// the question), 110 (the number is in use: `numero` is the proposal, the
// result's title the box's), 687 (the number has a loan history), 155 (a
// stored document's date). A failure is the engine's text after 680's, with
// everything rolled back.
struct Guardado {
  Resultado resultado;
  // The row held what another desk saved since the editor loaded it: the
  // editor shows it again as it now is.
  bool mezclado = false;
  int foco = -1;      // the box Text(foco) to put the focus in
  qint64 numero = 0;  // the number written, or the proposal
  qint64 fila = 0;    // the LIBROS row written (a new document's, for its references)
  QString adaptacion; // what Text(7) shows after the save (modify mode)
};

// The registration number a new document's box holds: digits only (blanks
// around them aside), from 1 to 2147483647; anything else is 0, which the
// number check refuses.
qint64 numeroRegistro(const QString &texto);
// What the refusal of a new document's number says: a number past
// kMaximoRegistro is told so (message 1101), any other refused number is in
// use (messages 110 and 111).
QString textoRegistroRehusado(const Nucleo &app, const QString &texto);
int mensajeRegistroRehusado(const QString &texto);

// The contents text a save stores. The box shows the stored text with its
// line ends turned into its own; while it still shows what it was given
// (`mostrado`), the stored text goes back as it was (`guardado`, "\r\n" or
// whatever an older file holds); once edited, the box's text is stored with
// the file's own line ends, "\r\n".
QString contenidoAGuardar(const QString &guardado, const QString &mostrado, const QString &actual);

// The question asked before a new document is added; the editor answers it.
using Confirmar = std::function<bool(const QString &pregunta)>;

// What a modify-mode editor loaded: the row and its contents as they were,
// and what its boxes showed then.
struct Cargado {
  FilaCargada fila;
  QVariant contenido; // CONTMEMO as it was; null when the document had none
  Valores valores;
  bool vacio() const { return fila.vacia(); }
};
// The row the cursor stands on, with the boxes `v` show for it.
Cargado leerCargado(db::Conexion &c, db::Tabla &libros, const Valores &v);

// Without `cargado` every field is written from the boxes. With it (modify
// mode), only the fields whose boxes changed since the load are written, so
// what another desk saved meanwhile in the others stays; a field changed at
// both desks is written only when the librarian says Yes to 1203 (asked
// through `confirmar`, before the write begins); a lookup entry chosen in a
// combo that is no longer on file is refused (1202, the name in the text),
// never stored as 0; a document gone meanwhile (deleted, renumbered, its
// number given to a new one) is refused with 1110.
Guardado guardar(Nucleo &app, const Valores &v, const Confirmar &confirmar,
                 const Cargado *cargado = nullptr);

} // namespace catalogo
