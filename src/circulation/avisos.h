#pragma once
// The texts that explain a loan refusal code: the lend-anyway warning's
// sentence (after the member finder's code) and the quick desk's question
// (after its own code). Both end with message 883, "¿Se le presta?".
#include "members/socios.h"

#include <QString>

class Nucleo;

namespace circulacion {

// The lend-anyway warning: the sentence for code `codigo` (1, 2, 3, 10, 11,
// 12, 13), with `prestamosSocio` − 1 as the member's count of loans;
// `verPrestamos` tells whether "&Ver" shows (codes with the copies part) and
// `pitido` whether the window beeps (codes with a sanction). A member whose
// NOMB or APEL is Null gets the tail of the sentence alone.
struct TextoAviso {
  QString texto;
  bool verPrestamos = false;
  bool pitido = false;
};
TextoAviso textoAviso(const Nucleo &app, int codigo, const socios::Socio &s, int prestamosSocio);

// The quick desk's refusal code: 10 when SANC is after today, 1 when the
// member holds LibrosPrestan loans or more (`prestamos`), 2 when BAJA is
// before today (a membership that ends today is still valid here).
int codigoRapido(const Nucleo &app, const socios::Socio &s, int prestamos);

// The quick desk's question for code `codigo`, `prestamos` being the
// member's current loans. The name is NOMB, a blank and APEL, or empty text
// when either is empty.
QString preguntaRapido(const Nucleo &app, int codigo, const socios::Socio &s, int prestamos);

} // namespace circulacion
