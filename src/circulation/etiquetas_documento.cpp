/*
 * Creates the five wrapping, plain-text labels of the document block in a frame, converting the
 * twips position and width to pixels once. mostrar then sets their texts and stacks the visible
 * ones downward from the top.
 */
#include "circulation/etiquetas_documento.h"

#include "platform/ui/colocacion.h"

#include <QLabel>

namespace circulacion {

EtiquetasDocumento::EtiquetasDocumento(QWidget *marco, int x, int y, int ancho)
    : x_(ui::px(x)), y_(ui::px(y)), ancho_(ui::px(ancho)) {
  auto etiqueta = [marco](const char *nombre, bool negrita, bool cursiva) {
    auto *l = new QLabel(marco);
    l->setObjectName(QLatin1String(nombre));
    l->setTextFormat(Qt::PlainText); // a stored title is text, never markup
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = l->font();
    f.setBold(negrita);
    f.setItalic(cursiva);
    l->setFont(f);
    return l;
  };
  LTitulo = etiqueta("LTitulo", true, false);
  LSubtitulo = etiqueta("LSubtitulo", false, false);
  LTOriginal = etiqueta("LTOriginal", false, true);
  LAutores = etiqueta("LAutores", true, false);
  LRegistro = etiqueta("LRegistro", true, false);
  // Lays out the empty block at once, so the title and registration labels already hold their
  // places before any document is shown.
  mostrar({});
}

void EtiquetasDocumento::mostrar(const BloqueDocumento &b) {
  const struct {
    QLabel *l;
    const QString &t;
    bool siempre;
  } filas[] = {{LTitulo, b.titulo, true},
               {LSubtitulo, b.subtitulo, false},
               {LTOriginal, b.tituloOriginal, false},
               {LAutores, b.autores, false},
               {LRegistro, b.registro, true}};
  int y = y_;
  for (const auto &f : filas) {
    f.l->setText(f.t);
    // The title and registration labels stay visible even when empty; the other three hide and
    // take no height.
    const bool ver = f.siempre || !f.t.isEmpty();
    f.l->setVisible(ver);
    if (!ver)
      continue;
    // An empty label still gets at least one line of the font's height.
    const int alto = std::max(f.l->heightForWidth(ancho_), f.l->fontMetrics().height());
    f.l->setGeometry(x_, y, ancho_, alto);
    y += alto;
  }
}

} // namespace circulacion
