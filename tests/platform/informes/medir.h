#pragma once
// Where a listing's texts are measured: an image at the layout's 1200 dpi,
// and a PDF writer at 600 dpi, as the painter of a PDF file has it.
#include <QBuffer>
#include <QImage>
#include <QPdfWriter>

namespace prueba {

struct DondeSeMide {
  QImage imagen{8, 8, QImage::Format_Mono};
  QBuffer pdf;
  bool abierto = pdf.open(QIODevice::WriteOnly);
  QPdfWriter escritor{&pdf};

  DondeSeMide() {
    imagen.setDotsPerMeterX(qRound(1200 / 0.0254));
    imagen.setDotsPerMeterY(qRound(1200 / 0.0254));
    escritor.setResolution(600);
  }
};

} // namespace prueba
