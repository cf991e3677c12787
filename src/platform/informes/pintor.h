#pragma once
// The one render function: a laid-out report drawn on any paged device (the
// preview window's printer, a real printer, a PDF file). It needs Qt's
// painting only; printers and their dialogs belong to the preview library.
#include "platform/informes/documento.h"

#include <QFont>
#include <QPageLayout>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace informes {

// The font of a text, the same for measuring and drawing.
QFont fuenteQt(const Fuente &f);

// The paper of the document, without margins: positions are from its corner.
QPageLayout disposicion(const Documento &d);

void pintarPagina(QPainter &p, const Pagina &pagina, double pxPorMm);
// Draws pages desde..hasta (-1: to the last) on a paged device (a printer, the
// preview's printer, a PDF writer) whose page layout is already the
// document's. Throws Error when the device cannot be painted on.
void pintar(const Documento &d, QPagedPaintDevice &dispositivo, int desde = 0, int hasta = -1);

// A PDF file painted page by page, as a layout hands its pages over, so that
// no more than one page is held at a time. It is written as every file the
// program keeps (archivo::Escritor): nothing is seen under `ruta` until
// terminar() has synced the whole file and read it back, and any failure
// leaves the old file as it was. Throws archivo::Error when the file cannot
// be written (a full disk, a folder that is missing or read-only), and
// Error(Archivo) when the PDF writer cannot paint.
class Pdf {
public:
  Pdf(const QString &ruta, const QString &titulo, QSizeF papel);
  ~Pdf();
  Pdf(const Pdf &) = delete;
  Pdf &operator=(const Pdf &) = delete;
  void pagina(const Pagina &p);
  // Ends the file; a document without pages gets one blank page.
  void terminar();

private:
  void abrir();
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The document as a PDF file; throws as Pdf does.
void guardarPdf(const Documento &d, const QString &ruta);

} // namespace informes
