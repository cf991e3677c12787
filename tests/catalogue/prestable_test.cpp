#include "catalogue/prestable.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
  const char *que;
  QVariant nota;
  QVariant desi;
  bool prestable;
};

// The note decides by its first two letters in any case; the desideratum flag
// decides alone whenever it is not 0, whatever the note says.
const Caso kCasos[] = {
    {"nota vacía, DESI 0", QString(), 0, true},
    {"nota ausente, DESI ausente", QVariant(), QVariant(), true},
    {"Baja", QStringLiteral("Baja por deterioro"), 0, false},
    {"baja en minúsculas", QStringLiteral("baja"), 0, false},
    {"no se presta", QStringLiteral("no se presta"), 0, false},
    {"Nota de compra", QStringLiteral("Nota de compra"), 0, false},
    {"Buen estado", QStringLiteral("Buen estado"), 0, true},
    {"una sola letra B", QStringLiteral("B"), 0, true},
    {"blancos delante no cuentan como BA", QStringLiteral(" Baja"), 0, true},
    {"DESI 1 del editor", QStringLiteral("Buen estado"), 1, false},
    {"DESI -1 de sí/no", QString(), -1, false},
    {"DESI verdadero", QString(), true, false},
    {"DESI falso", QString(), false, true},
    {"DESI 1 y nota Baja", QStringLiteral("Baja"), 1, false},
};

TEST(Prestable, ReglaPorNotaYDesiderata) {
  for (const Caso &c : kCasos)
    EXPECT_EQ(catalogo::prestable(c.nota, c.desi), c.prestable) << c.que;
}

} // namespace
