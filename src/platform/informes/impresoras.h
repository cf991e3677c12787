#pragma once
// The printers installed on the system.
#include <QString>

namespace informes {

int numeroImpresoras();
// The default printer's name; empty when there is none.
QString impresoraPredeterminada();

} // namespace informes
