#pragma once
// The register book and the catalogue listing: what a run of Impres1 or LAutor
// asks of the report engine and of the documents export, without widgets.
//
// Typed values reach the report only as constants (numbers as the whole
// number a box begins with, texts through informes::literal) and the export
// only as bound values.
#include "shared/exportar.h"

#include <QString>
#include <optional>

class Nucleo;

namespace listados {

// The whole number a box begins with ("12ab" 12, "2.9" 2, "" and "abc" 0),
// kept within what the database holds exactly.
qint64 entero(const QString &texto);

// Impres1: the range of registration numbers, the page the numbering starts
// at, and the order (the option button chosen: 0 number, 1 author, 2 title,
// 3 subject).
struct LibroRegistro {
  qint64 desde = 1, hasta = 99999;
  qint64 primeraPagina = 1;
  int orden = 0;
};
LibroRegistro leerLibroRegistro(const QString &del, const QString &al, const QString &pagina,
                                int orden);
QString seleccionRegistro(const LibroRegistro &l);
SeleccionExportacion exportacionRegistro(const LibroRegistro &l);
// The export first (when asked), then the report in the preview window.
void ImprimirLibroRegistro(Nucleo &app, const LibroRegistro &l, bool exportar,
                           const Decir &decir = {});

// LAutor: the field of the range (position in the field list, 0 to 14), the
// order (position in the order list, 0 to 15), the two values as typed and,
// for the language field, the chosen language.
struct ListadoCatalogo {
  int campo = 0;
  int orden = 0;
  QString v1, v2;
  std::optional<qint64> idioma; // none when the language list is empty
  QString nombreIdioma;
};
inline constexpr int kCampoRegistro = 13;
inline constexpr int kCampoIdioma = 14;
// The column of field position `campo` (clamped to the list): "AUTO" ...
// "NULI", "IDIO".
QLatin1String columnaCampo(int campo);

// The caption of field position `campo`: what the window shows and the
// report's title.
QString tituloCampo(const Nucleo &app, int campo);
// The heading, built from the values as typed (before they are put in order).
QString cabeceraCatalogo(const Nucleo &app, const ListadoCatalogo &l);
// Puts v1 and v2 in order: as numbers for the registration number, in the
// library's text order otherwise. True when they were exchanged.
bool ordenarRango(ListadoCatalogo &l);
QString seleccionCatalogo(const ListadoCatalogo &l);
SeleccionExportacion exportacionCatalogo(const ListadoCatalogo &l);
// The run: the range put in order, the export (when asked), then the report.
// Returns the listing as run, so the window can show the exchanged values.
ListadoCatalogo ImprimirCatalogo(Nucleo &app, ListadoCatalogo l, bool exportar,
                                 const Decir &decir = {});

} // namespace listados
