#pragma once
// What ModFicha, Tejuelos and Barcodes print from the marked documents, and
// the export and unmarking that go with it, without widgets.
//
// Marks are cleared only after everything asked for was done: a document
// whose card or label was never printed keeps its mark, so the next print
// still finds it.
#include "app/resultado.h"

#include <QString>
#include <QStringList>
#include <functional>

class Nucleo;
struct Ajustes;

namespace impresos {

// ModFicha: the card kinds ticked, the export and the unmarking.
struct Fichas {
  bool autores = false, titulos = false, materias = false, autor2 = false;
  bool exportar = false, desmarcar = false;
};
// The card kinds print in this order, each its own run to the printer; a
// failed run or export is shown and the others still run. With the
// unmarking asked for, the marks are cleared only when all of it succeeded;
// otherwise message 787 says they stay. True when everything succeeded. What
// there is to say goes to `decir` as it happens.
bool ImprimirFichas(Nucleo &app, const Fichas &f, const Decir &decir = {});

// Tejuelos and Barcodes: how the click ended.
enum class Final {
  Hecho,
  NadaMarcado,     // message 220 said, nothing done
  ElegirPlantilla, // the template cannot be opened (or none is chosen): choose again
  Fallo,           // said; the steps after it did not run
};

struct Etiquetas {
  int orden = 0; // Tejuelos: 0 author, 1 title, 2 CDU, 3 registration number
  bool exportar = false, desmarcar = false;
  // The template the window's chooser holds (plantillas::elegida), asked only
  // when the run needs one; empty: none is chosen.
  std::function<QString()> plantilla;
};

// The five formulas of a spine-label template.
QStringList formulasTejuelos(const Ajustes &a);

// Nothing marked: 220. Then the labels in the preview window (the chosen
// template, or kestor.rpt for that centre), the export in the same order,
// the unmarking; the first failure ends the click.
Final ImprimirTejuelos(Nucleo &app, const Etiquetas &e, const Decir &decir = {});
// Nothing marked: 220. Then the export (by author and title), the labels of
// the chosen template in the preview window, the unmarking; the first
// failure ends the click.
Final ImprimirCodigos(Nucleo &app, const Etiquetas &e, const Decir &decir = {});

} // namespace impresos
