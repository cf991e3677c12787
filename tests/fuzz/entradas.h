#pragma once
// The entry points the fuzz targets drive with random bytes, and that the
// replay test drives with the kept corpus in the ordinary build. Each returns
// normally for any input: a refused input is an error the program reports,
// never a crash, a hang or a leak. A Qt GUI application must exist (the layout
// measures texts).
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A report template from bytes: read, and when it reads, run over a small
// database and laid out.
void plantilla(const uint8_t *datos, size_t largo);
// A formula from bytes, as a window passes it: the run's selection over a
// template with formulas of its own; then as a run formula and a sort field.
void formula(const uint8_t *datos, size_t largo);
// datos.rpt and Imprimir.rpt with these bytes.
void ajustes(const uint8_t *datos, size_t largo);
// The LIKE matcher: the first byte chooses the escape character, the rest is
// the pattern and the text, split at the first zero byte.
void like(const uint8_t *datos, size_t largo);

} // namespace fuzz
