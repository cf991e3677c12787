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

} // namespace informes
