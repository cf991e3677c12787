/*
 * Refuses any nonzero desideratum, then any note whose first two letters, capitalised, are BA or
 * NO.
 */
#include "catalogue/prestable.h"

#include <QString>

namespace catalogo {

bool prestable(const QVariant &nota, const QVariant &desi) {
  if (!desi.isNull() && desi.toDouble() != 0)
    return false;
  const QString inicio = nota.toString().left(2).toUpper();
  return inicio != QLatin1String("BA") && inicio != QLatin1String("NO");
}

} // namespace catalogo
