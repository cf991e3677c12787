#pragma once
// A laid-out report on paper. Every print goes to the printer chosen for the
// run (ui::impresoraElegida), never to another one behind the user's back.
#include "platform/informes/documento.h"

class QPrinter;
class QWidget;

namespace informes {

// Pages desde..hasta (-1: to the last) on a printer already set up; throws
// Error(SinImpresora) when it cannot be painted on.
void imprimir(const Documento &d, QPrinter &impresora, int desde = 0, int hasta = -1);
// The whole document on the chosen printer; throws Error(SinImpresora) when
// there is none.
void imprimir(const Documento &d);
// The print dialog, opened on the chosen printer, then the pages picked there
// on the printer picked there. False when it was cancelled; throws
// Error(SinImpresora) as above.
bool imprimirConDialogo(const Documento &d, QWidget *padre);

} // namespace informes
