#pragma once
// The subject references of one document, shared by the editor's references
// tab and the references window: finding a reference by its first letters,
// creating one, linking and unlinking it. Nothing here touches a widget.
//
// A reference's text is unique without regard to letter case only: the exact
// look-up goes through the column's collation, so "aventuras" finds
// "AVENTURAS" but "Aventurás" is another reference. Engine errors are raised
// as db::Error after their transaction was rolled back.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Conexion;
}

namespace catalogo {

struct Referencia {
  qint64 numero = 0; // NURE
  QString texto;     // REFE
  bool operator==(const Referencia &) const = default;
};

// A typed reference as it is stored: without surrounding blanks, cut to the
// field's size. Empty means there is nothing to look up or create.
QString textoReferencia(const QString &tecleado);

// The reference whose text equals t, letter case aside.
std::optional<Referencia> referenciaExacta(db::Conexion &c, const QString &t);

// The references whose text begins with t, in the order of the name index.
// The first letters compare as that order does (no case, no accents), so the
// run is one unbroken stretch: "ani" lists "Aníbal" and "Animales".
struct Listado {
  QList<Referencia> filas;
  // The walk ran out of rows while they still matched: more could follow
  // later, so the look-up button stays usable.
  bool hastaElFinal = false;
};
Listado referenciasQueEmpiezan(db::Conexion &c, const QString &t);

// The number a new reference takes: the highest in use + 1, or 1.
qint64 siguienteReferencia(db::Conexion &c);

// The document whose references a window writes, as the window loaded it:
// its number and its LIBROS row, which no other document is ever given. A
// document renumbered, deleted or deleted and catalogued again under the same
// number at another desk is no longer this one, and its references are not
// written: a link left under the old number would go to whatever document
// takes that number next.
struct Documento {
  qint64 numero = 0; // NULI
  qint64 fila = 0;   // LIBROS' rowid; 0 for none
};
// Document `nuli` as it is on file now; `fila` 0 when there is none.
Documento documentoDe(db::Conexion &c, qint64 nuli);

// Each write below checks, inside its own transaction, that `d` is still on
// file as loaded, and writes nothing otherwise (message 1110 for the user).

// Adds the reference t (as typed, trimmed) and its link to document d in one
// transaction; returns the new reference, or nothing when d is gone.
std::optional<Referencia> crearYEnlazar(db::Conexion &c, const Documento &d, const QString &t);

// Links document d to the stored reference whose text is t.
enum class Enlace {
  Hecho,
  YaEnlazada,   // the pair exists: nothing written
  NoExiste,     // no reference has that text (deleted meanwhile), or t is empty
  SinDocumento, // the document is gone: nothing written
};
struct ResultadoEnlace {
  Enlace estado = Enlace::NoExiste;
  Referencia referencia;
};
ResultadoEnlace enlazar(db::Conexion &c, const Documento &d, const QString &t);

// Removes the one link of document d to reference nure; false, with nothing
// removed, when d is gone.
bool desenlazar(db::Conexion &c, const Documento &d, qint64 nure);

// The references linked to a document, links to missing references skipped:
// in the order the links were stored (the editor) or by reference number (the
// references window).
enum class OrdenEnlaces { Guardado, PorNumero };
QList<Referencia> referenciasDe(db::Conexion &c, qint64 nuli, OrdenEnlaces orden);

// The header of the references window for document nuli: title, subtitle,
// original title, author, second and third authors, as stored (empty texts
// when the document is not on file).
QStringList cabeceraDe(db::Conexion &c, qint64 nuli);

} // namespace catalogo
