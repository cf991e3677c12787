#pragma once
// Export of documents and members to tab-separated text files that a
// spreadsheet or a word processor's mail merge opens: Windows-1252, one caption
// line, one line per row, CR LF, dates "dd/mm/yyyy", in the folder
// "ExportarNorvi32" of the user's home folder.
//
// The rows come from a selection written by the calling window in code: a
// condition over the table's own columns with "?" for every value, the values
// bound, and an order of column names. Typed text is only ever a value.
#include "app/resultado.h"

#include <QString>
#include <QVariantList>
#include <stdexcept>

class Nucleo;

struct SeleccionExportacion {
  QString condicion;    // e.g. "NULI BETWEEN ? AND ?"; empty for every row
  QVariantList valores; // one per "?"
  QString orden;        // column names, e.g. "AUTO,TITU"; empty for the table's order
};

// A file that could not be written; the old file is then unchanged.
class ErrorExportacion : public std::runtime_error {
public:
  // `texto` is the file system's; `carpeta` names the folder that could not
  // be made, which the message says in the interface language.
  ErrorExportacion(const QString &archivo, const QString &texto, const QString &carpeta = {},
                   int codigo = -1)
      : std::runtime_error(texto.toStdString()), archivo_(archivo), texto_(texto),
        carpeta_(carpeta), codigo_(codigo) {}
  QString archivo() const { return archivo_; }
  QString texto() const { return texto_; }
  QString carpeta() const { return carpeta_; }
  // The system's errno of a failed write (see archivo::Error), -1 when none.
  int codigo() const { return codigo_; }

private:
  QString archivo_, texto_, carpeta_;
  int codigo_;
};

QString CarpetaExportacion();
QString ArchivoDocumentos(); // the folder and "ExportarDocumentos.xls"
QString ArchivoSocios();     // the folder and "ExportarSocios.xls"

// Write the whole file through a temporary file renamed over the old one (the
// folder is created when missing) and return the number of rows. A selection
// without rows writes nothing, removes an old file, and returns 0. Throws
// ErrorExportacion, or db::Error for a selection the database refuses.
int ExportarLibrosExcel(Nucleo &app, const SeleccionExportacion &s);
int ExportarSociosExcel(Nucleo &app, const SeleccionExportacion &s);

// The same, with what the window tells the user: done with message 121 (168)
// naming the folder when a file was written, or that there was nothing to
// export; failed with the reason. Shown titled message 112.
Resultado ExportarLibrosConAviso(Nucleo &app, const SeleccionExportacion &s);
Resultado ExportarSociosConAviso(Nucleo &app, const SeleccionExportacion &s);

// What a failed export says in the interface language: the file, and why.
QString TextoErrorExportacion(const Nucleo &app, const ErrorExportacion &e);

// Messages 121 and 168 with the export folder named.
QString MensajeExportado(const Nucleo &app, int mensaje);
