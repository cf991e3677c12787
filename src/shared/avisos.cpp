/*
 * Holds the report, export and print-preview texts in Spanish, Catalan and Galician and returns
 * the one for the application's interface language. texto reads IdiomaInterfaz from the
 * application's settings, turns it into a column, then scans the table for the enum value.
 * Placeholders such as %1 and %2 are left in the text for the caller to fill with QString::arg,
 * for example a file name and a folder or an error's text.
 */
#include "shared/avisos.h"
#include "app/aplicacion.h"

#include <array>

namespace avisos {

namespace {

// One row per message: its enum value and three UTF-8 literals in the column order es, ca, gl that
// texto indexes.
struct Fila {
  Texto t;
  std::array<const char *, 3> texto; // es, ca, gl
};

// Searched linearly, first match wins; adding an enum value without a row here makes texto return
// an empty string for it.
const Fila kTextos[] = {
    {Texto::PlantillaNoSeAbre,
     {"No se puede abrir la plantilla de informe %1 en la carpeta del programa (%2).",
      "No es pot obrir la plantilla d'informe %1 a la carpeta del programa (%2).",
      "Non se pode abrir o modelo de informe %1 no cartafol do programa (%2)."}},
    {Texto::PlantillaMal,
     {"La plantilla de informe %1 tiene un error y no se puede usar:\n%2",
      "La plantilla d'informe %1 té un error i no es pot fer servir:\n%2",
      "O modelo de informe %1 ten un erro e non se pode usar:\n%2"}},
    {Texto::FormulaMal,
     {"El informe %1 no se ha podido preparar por un error en una fórmula:\n%2",
      "L'informe %1 no s'ha pogut preparar per un error en una fórmula:\n%2",
      "O informe %1 non se puido preparar por un erro nunha fórmula:\n%2"}},
    {Texto::DatosMal,
     {"El informe %1 no ha podido leer los datos:\n%2",
      "L'informe %1 no ha pogut llegir les dades:\n%2",
      "O informe %1 non puido ler os datos:\n%2"}},
    {Texto::PdfMal,
     {"No se ha podido escribir el archivo %1.", "No s'ha pogut escriure el fitxer %1.",
      "Non se puido escribir o ficheiro %1."}},
    {Texto::ExportadoDocumentos,
     {"Se ha creado el archivo ExportarDocumentos.xls en la carpeta %1. Puedes combinarlo con Word "
      "o cualquier otro procesador de textos que combine con Excel.",
      "S'ha creat el fitxer ExportarDocumentos.xls a la carpeta %1. Pots combinar-lo amb Word o "
      "amb "
      "qualsevol altre processador de textos que es combini amb Excel.",
      "Creouse o ficheiro ExportarDocumentos.xls no cartafol %1. Pode combinalo con Word ou con "
      "calquera outro procesador de textos que combine con Excel."}},
    {Texto::ExportadoSocios,
     {"Se ha creado el archivo ExportarSocios.xls en la carpeta %1. Puedes combinarlo con Word o "
      "cualquier otro procesador de textos que combine con Excel.",
      "S'ha creat el fitxer ExportarSocios.xls a la carpeta %1. Pots combinar-lo amb Word o amb "
      "qualsevol altre processador de textos que es combini amb Excel.",
      "Creouse o ficheiro ExportarSocios.xls no cartafol %1. Pode combinalo con Word ou con "
      "calquera "
      "outro procesador de textos que combine con Excel."}},
    {Texto::NadaDocumentos,
     {"No hay documentos que exportar: no se ha creado el archivo ExportarDocumentos.xls.",
      "No hi ha documents per exportar: no s'ha creat el fitxer ExportarDocumentos.xls.",
      "Non hai documentos que exportar: non se creou o ficheiro ExportarDocumentos.xls."}},
    {Texto::NadaSocios,
     {"No hay socios que exportar: no se ha creado el archivo ExportarSocios.xls.",
      "No hi ha socis per exportar: no s'ha creat el fitxer ExportarSocios.xls.",
      "Non hai socios que exportar: non se creou o ficheiro ExportarSocios.xls."}},
    {Texto::ExportacionMal,
     {"No se ha podido escribir el archivo %1; el archivo anterior no ha cambiado.\n%2",
      "No s'ha pogut escriure el fitxer %1; el fitxer anterior no ha canviat.\n%2",
      "Non se puido escribir o ficheiro %1; o ficheiro anterior non cambiou.\n%2"}},
    {Texto::VistaPrimera, {"Primera página", "Primera pàgina", "Primeira páxina"}},
    {Texto::VistaUltima, {"Última página", "Última pàgina", "Última páxina"}},
    {Texto::VistaAmpliar, {"Ampliar", "Ampliar", "Ampliar"}},
    {Texto::VistaReducir, {"Reducir", "Reduir", "Reducir"}},
    {Texto::VistaEntera, {"Página entera", "Pàgina sencera", "Páxina enteira"}},
    {Texto::VistaImprimir, {"Imprimir", "Imprimir", "Imprimir"}},
    {Texto::VistaGuardar, {"Guardar como PDF", "Guardar com a PDF", "Gardar como PDF"}},
    {Texto::VistaPagina, {"Página %1 de %2", "Pàgina %1 de %2", "Páxina %1 de %2"}},
};

} // namespace

QString texto(const Aplicacion &app, Texto t) {
  const int idioma = app.ajustes.IdiomaInterfaz;
  // Languages 1 to 3 map to columns 0 to 2; any other value, 0 or 4 for instance, falls back to
  // Spanish in column 0. IdiomaInterfaz 3 gives index 2, the Galician text.
  const int i = idioma >= 1 && idioma <= 3 ? idioma - 1 : 0;
  for (const Fila &f : kTextos)
    if (f.t == t)
      return QString::fromUtf8(f.texto[size_t(i)]);
  // Reached only for a Texto value that has no row in kTextos.
  return {};
}

} // namespace avisos
