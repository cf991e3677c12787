#pragma once
// One seed of the damage campaign, in a process of its own: the library
// copied, damaged, repaired by the start's own path, and every rule the
// repair keeps checked against the library as it was before the damage.
#include <QString>
#include <QTextStream>

namespace campana {

// Writes the seed's damages and each rule it broke ("FALLO clave: texto",
// one a line) to `salida`; `detalle` adds the pages touched and the report.
// 0 when every rule held, 1 when one did not.
int ejecutarSemilla(const QString &bibliotecas, quint64 semilla, bool detalle, QTextStream &salida);

} // namespace campana
