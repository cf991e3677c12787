/*
 * Counts the system's printers and names its default one, both through Qt's QPrinterInfo.
 */
#include "platform/informes/impresoras.h"

#include <QPrinterInfo>

namespace informes {

int numeroImpresoras() {
  return int(QPrinterInfo::availablePrinters().size());
}

QString impresoraPredeterminada() {
  return QPrinterInfo::defaultPrinter().printerName();
}

} // namespace informes
