#pragma once
// What the member tests share: a recorded report run laid out again as a PDF
// and read back as text, one line per printed line with its blanks collapsed.
#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "platform/informes/informe.h"
#include "platform/informes/pintor.h"
#include "shared/ayuda.h"
#include "support/carpeta_temporal.h"

namespace prueba {

inline QString imprimirEjecucion(Aplicacion &app, const EjecucionInforme &e,
                                 const QString &captura = {}) {
  CarpetaTemporal dir;
  const QString pdf = dir.ruta() + QStringLiteral("/informe.pdf");
  informes::guardarPdf(informes::generar(app.conexion(), e.peticion), pdf);
  if (!captura.isEmpty())
    capturarPdf(pdf, captura);
  QStringList out;
  // The PDF keeps the type's ligatures ("ﬁ"); compatibility form undoes them.
  const QString leido = textoPdf(pdf).normalized(QString::NormalizationForm_KC);
  for (const QString &l : leido.split('\n'))
    if (!l.trimmed().isEmpty())
      out << l.simplified();
  return out.join('\n');
}

} // namespace prueba
