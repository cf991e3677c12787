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

// Adds the reference t (as typed, trimmed) and its link to document nuli in
// one transaction; returns the new reference.
Referencia crearYEnlazar(db::Conexion &c, qint64 nuli, const QString &t);

// Links document nuli to the stored reference whose text is t.
enum class Enlace {
  Hecho,
  YaEnlazada, // the pair exists: nothing written
  NoExiste,   // no reference has that text (deleted meanwhile), or t is empty
};
struct ResultadoEnlace {
  Enlace estado = Enlace::NoExiste;
  Referencia referencia;
};
ResultadoEnlace enlazar(db::Conexion &c, qint64 nuli, const QString &t);

// Removes the one link of document nuli to reference nure.
void desenlazar(db::Conexion &c, qint64 nuli, qint64 nure);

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
