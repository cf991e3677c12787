#pragma once
// The wording of the record card, line by line. The card window only stacks
// the texts these functions return; every caption, separator and rule of
// which field shows where lives here, so that it can be read and tested
// without a window.
#include <QColor>
#include <QString>
#include <QVariantMap>

class Mensajes;

namespace busqueda {

// The document as the card reads it: LIBROS field name -> value (a missing
// field is a null value, read as the empty text).
using Fila = QVariantMap;

// The messages of the interface language.
struct Lengua {
  const Mensajes &mensajes;
  int idioma; // 1 Spanish, 2 Catalan, 3 Galician
  QString operator()(int n) const;
};

// What the lookups of one document found; a null value stands for a code
// without a row (or a missing code), which leaves its piece out.
struct Busquedas {
  QVariant genero;            // GENECINE.NOMB for GENE
  QVariant calificacion;      // CALIFICACION.NOMB for PUBL
  QVariant idioma;            // IDIOMAS.NOMB for IDIO
  QVariant formato;           // FORMATOS.NOMB for FORM (films, music, photography)
  bool hayAdaptacion = false; // an ADAPTACIONES row for the film's NULI
  QVariant adaptacionTitulo, adaptacionAutor;
};

// ---- The call-number band.
// A colour stored as 0x00BBGGRR.
QColor colorGuardado(quint32 bbggrr);
struct Banda {
  QColor fondo;
  bool textoBlanco = false; // otherwise the palette's button-text colour
  QString texto;
};
// Colours from the first character of NUCO (or the second, after "("); any
// other class keeps the design colours, light grey and button text.
Banda bandaDe(const Fila &f);

// ---- Title lines.
// The title line, with a film's valuation after it (TIPO 10).
QString tituloDe(const Fila &f);
// A film's valuation after its title: "" for an empty VALO, "   (o)" for
// nothing, otherwise "  (" and one "+" per whole point, at most ten, and ")".
QString valoracionPelicula(const QVariant &valo);
// Whether the type shows its original-title line and the gap below it.
bool tieneTituloOriginal(int tipo);

// ---- Genre and language texts (empty for an empty name).
QString textoGenero(int tipo, const QVariant &nombre, const Lengua &l);
QString textoIdioma(const QVariant &nombre, const Lengua &l);

// ---- The body of each document type.
struct Cuerpo {
  QString autores;   // LAutores, hidden when empty
  QString cuerpo;    // LCuerpo, always shown
  QString coleccion; // LColeccion, hidden when empty
};
Cuerpo cuerpoDe(int tipo, const Fila &f, const Busquedas &b, const Lengua &l);

// The type icon's file name in the program folder; empty for an unknown type.
QString iconoDe(int tipo);

// ---- Closing lines and the lend button.
// The lend button and the "Prestado" text: hidden when the document may not be
// lent, shown when it may and the user has the right to lend, and otherwise
// left as they are (hidden for such a user since the card opened).
enum class BotonPrestar { Ocultar, Mostrar, Mantener };
BotonPrestar botonPrestar(const Fila &f, bool usuarioPuedePrestar);

// ---- The cover.
struct Portada {
  QString ruta;          // the file to load; the default cover when none
  bool estirada = false; // a JPG is stretched to the fixed box
};
Portada portadaDe(const QString &carpetaPortadas, qint64 registro);

} // namespace busqueda
