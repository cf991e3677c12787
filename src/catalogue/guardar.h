#pragma once
// The save of the catalogue editor: what the window holds, written as one
// document (its LIBROS row, its adaptation and its contents) in one
// transaction. In entry mode (ModoIntro Alta) it adds a new document, in
// modify mode it rewrites the row on which the shared LIBROS cursor stands and
// leaves the cursor there. Nothing here touches a widget: the editor passes
// its values and shows what comes back.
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

struct Resultado {
  enum Estado {
    Hecho,
    Rechazado,    // nothing written: `mensaje` (0: none) and `foco`
    NoConfirmado, // the librarian said No to the question
    Propuesto,    // the number was refused: `numero` is the proposal
  } estado = Hecho;
  int mensaje = 0; // 813, 155, 687 or 680; 110 with the proposal
  QString texto;   // the text of that message, ready to show
  int foco = -1;   // the box Text(foco) to put the focus in
  qint64 numero = 0;
  QString adaptacion; // what Text(7) shows after the save (modify mode)
};

// The registration number a new document's box holds: digits only (blanks
// around them aside), from 1 to 2147483647; anything else is 0, which the
// number check refuses.
qint64 numeroRegistro(const QString &texto);

// The question asked before a new document is added; the editor answers it.
using Confirmar = std::function<bool(const QString &pregunta)>;

Resultado guardar(Nucleo &app, const Valores &v, const Confirmar &confirmar);

} // namespace catalogo
