#pragma once
// A report run from start to document: the template is read, the query runs
// through the open connection (never with a key of its own) and the rows are
// laid out. The document then goes to the preview window, the printer or a
// PDF file.
#include "platform/informes/consulta_informe.h"
#include "platform/informes/documento.h"
#include "platform/informes/error.h"

namespace informes {

// Throws Error; its text names the template and, for a formula, the formula.
Documento generar(db::Conexion &c, const Peticion &pet);

// The same report written to a PDF file page by page as it is laid out, so
// that a long list never holds all its pages; the pages, text and places are
// those of generar(). Returns the document without its pages (its title and
// paper) and the number of pages written.
std::pair<Documento, int> generarPdf(db::Conexion &c, const Peticion &pet, const QString &ruta);

} // namespace informes
