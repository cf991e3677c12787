#pragma once
// The two-condition search of the catalogue, without its window: the
// searchable fields, the condition and description built from the choices,
// the marks in LIBROS.CONS and the rows of the result list.
#include "search/fila_resultado.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class Nucleo;

namespace busqueda {

// Where a field's value comes from.
enum class Valor {
  Texto,           // typed, compared as a substring without accents or case
  Idioma,          // a code chosen by name from IDIOMAS
  Tipo,            // the document type, from the support and sub-type lists
  Calificacion,    // CALIFICACION
  GeneroLiterario, // GENECINE group 2
  GeneroMusical,   // group 3
  GeneroCine,      // group 1
  Contenido,       // typed, compared with the contents text
};

// One entry of the field lists.
struct Campo {
  const char *columna; // the compared column, qualified
  QList<int> lista;    // the entry's messages, joined by " / "
  QList<int> rotulo;   // the caption of the search description, the same way
  Valor valor;
};
// The 21 entries, in list order.
const QList<Campo> &campos();
inline constexpr int kCampoContenido = 20;
bool esTablaDeCodigos(Valor v);

enum class Conector { Ninguno, O, Y };

struct Condicion {
  int campo = -1;   // position in the field list; -1 none chosen
  QString valor;    // the typed text, or the code of a lookup or type
  QString mostrado; // the name chosen in a lookup list (the description shows it)
};

struct Eleccion {
  Condicion primera, segunda;
  Conector conector = Conector::Ninguno;
};

// A condition on LIBROS with its values bound.
struct Parte {
  QString sql;
  QVariantList parametros;
  // The column of LIBROS, when the part is a "contains" on it alone: the
  // search then compares a copy of the column in memory (db::hallarEnCopia).
  QString columna;
};

// The condition on LIBROS (and CONTENIDO, when a condition is on the contents)
// with every value bound, and what the search looked for in words.
struct Seleccion {
  QString sql;
  QVariantList parametros;
  bool contenido = false;
  QString descripcion;
  // The hits are the documents that meet any of these: the whole condition,
  // or, for two texts joined by "o", each text apart, so that each compares
  // its own column alone instead of every whole document.
  QList<Parte> partes;
  // Two texts joined by "y", each a "contains" on its column: the documents
  // both find, each compared in its column's copy. Where no copy is taken,
  // `partes` holds the whole condition for the engine to walk at once.
  QList<Parte> ambas;
};

// Messages of the interface language.
using Textos = std::function<QString(int)>;

// The text of field list entry i, and the caption the description gives it.
QString textoCampo(const Textos &t, int i);
QString rotuloCampo(const Textos &t, int i);

// Whether the second condition takes part: "o" or "y", a field chosen and a
// value given.
bool conSegunda(const Eleccion &e);
// 0, or the message that refuses the search: 696 when a lookup field in play
// has no value (its table has no entries).
int comprobar(const Eleccion &e);
Seleccion seleccion(const Eleccion &e, const Textos &t);

// One row of the result list.
using Fila = FilaResultado;

struct Resultado {
  int mensaje = 0; // 696 refused (nothing changed), 410 nothing found
  QList<Fila> filas;
  QString descripcion;
};

// Runs the search: the marks of the last one cleared and the hits marked in
// one transaction, then the marked documents in title order.
Resultado Buscar(Nucleo &app, const Eleccion &e);
// The marked documents in title order, as the list shows them.
QList<Fila> marcados(Nucleo &app);

} // namespace busqueda
