#pragma once
// What the catalogue editor's boxes do to what is typed into them: the
// call-number letters taken from the title and the author, the acquisition
// date brought to one form, the adaptation letter, and the registration
// number proposed from a CDU class at the centre that numbers its documents
// by class. Plain functions; the editor calls them from its events.
#include <QString>
#include <optional>

namespace db {
class Conexion;
}

namespace catalogo {

// LETI from the title: its first three characters as typed, blanks
// included, in small letters (fewer for a shorter title).
QString letrasTitulo(const QString &titulo);
// SIGL from the author: likewise, in capitals.
QString letrasAutor(const QString &autor);

// A text that reads as a date, as "d/m/yyyy"; any other text as it stands.
QString fechaEscrita(const QString &texto);

// Whether the adaptation box now says the document adapts a work ("s" or "S").
bool marcaAdaptacion(const QString &texto);

// The number proposed for a new document of a CDU class: the classes whose
// first two characters begin with the digits V share the block of the numbers
// whose whole quotient by 10000 is V; the proposal is the highest number of
// that block + 1, or V × 10000 + 1 for an empty block. Nothing for a class
// that does not begin with a digit.
std::optional<qint64> numeroPorClase(db::Conexion &c, const QString &clase);

} // namespace catalogo
