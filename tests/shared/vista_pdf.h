#pragma once
// What a report's preview shows, read as a PDF: the tests of every window
// that previews a report compare its text.
#include "ayuda.h"

#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "platform/vista/vista_previa.h"

#include <QDir>
#include <QStringList>

namespace prueba {

// A laid-out text as a test compares it: blank lines dropped and the blanks
// between columns collapsed.
inline QString lineas(const QString &t) {
  QStringList out;
  for (const QString &l : t.split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty())
      out << l.simplified();
  return out.join(QLatin1Char('\n'));
}

// The last preview the application opened, saved as <carpeta>/<nombre>.pdf
// and its first page captured: its text as lineas gives it; empty when no
// preview is open.
inline QString pdfDeLaVista(Aplicacion &app, const QString &carpeta, const QString &nombre) {
  const auto vistas = fcrystal(app).vistas();
  if (vistas.isEmpty())
    return {};
  const QString pdf = QDir(carpeta).filePath(nombre + QStringLiteral(".pdf"));
  vistas.last()->guardarComo(pdf);
  capturarPdf(pdf, nombre);
  return lineas(textoPdf(pdf));
}

} // namespace prueba
