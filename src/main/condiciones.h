#pragma once
// What a menu command needs on file before it runs: documents, members, loans,
// letter models, reservations, a school; and a printer. The main window checks
// them in the command's order and shows the first one unmet.
class Nucleo;

namespace principal {

enum class Condicion {
  Documentos,
  Socios,
  Prestamos,
  PrestamosOHistorico, // current loans or returned ones
  Modelos,
  Reservas,
  Colegio,
  Impresora, // the printers are the window's to count (platform/ui/impresoras.h)
};

// The message that says `c` is unmet, or 0 when it is met. For Impresora,
// which no rule can see, always 0.
int mensajeSiFalta(Nucleo &app, Condicion c);

} // namespace principal
