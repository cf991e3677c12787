#pragma once
// The reports the main window produces itself, once the menu item's
// preconditions passed: the current loans by class (mListados(0)), the
// reservations (mListados(8)), the desiderata export and list (mListados(9))
// and the CDU classes of the interface language by class number or by subject
// (MnuCDUCDU(1) and (2)). Each goes to the preview window through the report
// protocol; a report that fails, or would list nothing, says so through
// `decir` (a notice with the window's title; failures and the export titled
// 112).
#include "app/resultado.h"

class Nucleo;

namespace principal {

// Each returns true when its report was run (its element is then
// fcrystal(app).ultimo()).
bool ListadoPrestamosAula(Nucleo &app, const Decir &decir = {});
// Fills the report work table ESTPREST with one row per reservation first.
bool ListadoReservas(Nucleo &app, const Decir &decir = {});
// Exports the documents asked for (DESI) to ExportarDocumentos.xls in title
// order, tells the user what it wrote, then lists them.
bool ListadoDesiderata(Nucleo &app, const Decir &decir = {});
// indice 1: by class number; 2: by subject.
bool ListadoCDU(Nucleo &app, int indice, const Decir &decir = {});

} // namespace principal
