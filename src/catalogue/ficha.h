#pragma once
// What the catalogue editor shows of a document: the values of its boxes and
// combos read from the stored row (AsignarLibro), the template of a new
// document (the last one), and the lookup lists with the rule that turns a
// typed genre into a stored name. Nothing here writes to the database.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Conexion;
class Tabla;
} // namespace db

namespace catalogo {

// The lookup tables the editor's list-only combos show by name.
enum class Lista { Formatos, Publicos, Idiomas };

// Names of a lookup table in name order.
QStringList nombres(db::Conexion &c, Lista l);
// The name of the row with the lowest code; empty for an empty table.
QString nombreMenorCodigo(db::Conexion &c, Lista l);
// The name of a code; empty when no row has it (0 included).
QString nombreDeCodigo(db::Conexion &c, Lista l, qint64 codigo);
// The genres of a GENECINE group in the order of its name index.
QStringList nombresGenero(db::Conexion &c, int grupo);
// The genre name of a code within its group; empty when the group has none.
QString nombreGenero(db::Conexion &c, int grupo, qint64 codigo);

// The text a genre box of group g shows after its type was chosen: a name of
// the group as stored for a text that names one (letter case aside); the
// text itself when it names only genres of other groups; `primera` (the
// first name of the list) when it names no genre at all.
QString normalizarGenero(db::Conexion &c, int grupo, const QString &texto, const QString &primera);

// What the editor shows of one stored document.
struct Ficha {
  int tipo = 0;
  std::array<QString, 27> texto; // Text(0) ... Text(26)
  bool desiderata = false;
  int grupo = 0;        // GeneroActivo; 0 for the types without a genre
  QString genero;       // the name in Género(grupo); empty: the empty entry
  bool conFoto = false; // FOTO shown in Fotografía (10) or Sonido (20, 21)
  QString foto;
  bool conFormato = false;
  QString formato, publico, idioma; // empty: the empty entry
  bool adaptacion = false;          // ADAP is exactly "S": the adaptation boxes are loaded
  QString adaptacionTitulo, adaptacionAutor;
};

// The current row of `libros` with its contents, adaptation and lookup rows.
Ficha fichaDe(db::Conexion &c, const db::Tabla &libros);

// A new document: with an empty catalogue number 1 of type 0; otherwise the
// last document's texts, call number, flags and contents under its number + 1,
// never its codes. The acquisition date is today either way. `libros` is left
// on the last row (the save's number check starts from there).
struct Plantilla {
  int tipo = 0;
  std::array<QString, 27> texto;
  bool desiderata = false;
};
Plantilla plantilla(db::Conexion &c, db::Tabla &libros, const QDate &hoy);

// The adaptation of document nuli (ADAPTACIONES): its title and author;
// nothing when the document has none. The editor and the adaptation window
// show it.
struct Adaptacion {
  QString titulo, autor;
};
std::optional<Adaptacion> adaptacionDe(db::Conexion &c, qint64 nuli);

} // namespace catalogo
