#pragma once
// Whether a document may be lent at all, whoever asks: the record card, the
// loan desk and the quick desk all decide by this one rule.
#include <QVariant>

namespace catalogo {

// NOTA: the document's note; a note beginning with "BA" (baja) or "NO" (no se
// presta), in any letter case, withdraws it from lending. DESI: the
// desideratum flag (a wanted document the library does not hold); the editor
// writes 1, older rows hold -1, and any value other than 0 counts as set.
// A missing value of either counts as empty / 0.
bool prestable(const QVariant &nota, const QVariant &desi);

} // namespace catalogo
