/*
 * Turns a laid-out document back into plain text. Each page's text elements are sorted into lines
 * by their top edge, then by their left edge. Pages are joined with a line break and a form feed.
 */
#include "platform/informes/documento.h"

#include <algorithm>
#include <cmath>

namespace informes {

QString Documento::textoPagina(int i) const {
  QList<const ElementoPagina *> textos;
  for (const ElementoPagina &e : paginas.at(i).elementos)
    if (e.tipo == ElementoPagina::Tipo::Texto)
      textos.append(&e);
  // Texts whose tops differ by less than half a millimetre share a line.
  std::stable_sort(textos.begin(), textos.end(), [](auto *a, auto *b) {
    if (std::abs(a->caja.top() - b->caja.top()) >= 0.5)
      return a->caja.top() < b->caja.top();
    return a->caja.left() < b->caja.left();
  });
  QString out;
  // Far below any real top, so the first text opens a line; out is still empty then, so no break
  // comes before it.
  double linea = -1000;
  for (auto *e : textos) {
    if (std::abs(e->caja.top() - linea) >= 0.5) {
      if (!out.isEmpty())
        out += '\n';
      linea = e->caja.top();
    } else {
      out += ' ';
    }
    out += e->texto;
  }
  return out;
}

QString Documento::texto() const {
  QStringList p;
  for (int i = 0; i < numPaginas(); ++i)
    p << textoPagina(i);
  return p.join(QStringLiteral("\n\f"));
}

} // namespace informes
