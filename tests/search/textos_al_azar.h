#pragma once
// Texts joined from pieces drawn at random (accents, case, ñ, blanks), and
// now and then NULL: the searches and the sorts are compared with the
// engine's own over them.
#include <QStringList>
#include <QVariant>
#include <random>

namespace prueba {

// NULL one time in `cadaNulo`; else one to three of `piezas`.
inline QVariant textoAlAzar(std::mt19937 &g, const QStringList &piezas, unsigned cadaNulo) {
  if (g() % cadaNulo == 0)
    return {};
  QString t;
  for (int n = 1 + int(g() % 3); n > 0; --n)
    t += piezas[g() % piezas.size()];
  return t;
}

} // namespace prueba
