#pragma once
// Texts that the shared procedures show and the message table does not hold
// yet (report errors, the preview window's buttons, the export folder in the
// user's home folder), in the interface language.
#include <QString>

class Aplicacion;

namespace avisos {

enum class Texto {
  PlantillaNoSeAbre,   // %1 template, %2 folder
  PlantillaMal,        // %1 template, %2 detail
  FormulaMal,          // %1 template, %2 detail
  DatosMal,            // %1 template, %2 detail
  PdfMal,              // %1 file
  ExportadoDocumentos, // %1 folder (message 121 with the folder named)
  ExportadoSocios,     // %1 folder (message 168 with the folder named)
  NadaDocumentos,      // empty selection
  NadaSocios,
  ExportacionMal, // %1 file, %2 detail
  VistaPrimera,
  VistaUltima,
  VistaAmpliar,
  VistaReducir,
  VistaEntera,
  VistaImprimir,
  VistaGuardar,
  VistaPagina, // %1 page, %2 pages
};

// In the interface language; Spanish for a language without texts.
QString texto(const Aplicacion &app, Texto t);

} // namespace avisos
