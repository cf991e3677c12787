#pragma once
// A report template: our own text file in the program folder (the format is
// described in resources/plantillas/LEEME.md). Loading checks its syntax and
// every formula in it; which tables and fields exist is checked by the run,
// against the open database.
#include "platform/informes/formula.h"

#include <QMarginsF>
#include <QSizeF>

namespace informes {

// A text with places for values: {TABLA.CAMPO}, {@formula}, {#pagina} ...
// {?TEXT} is a separator: TEXT is printed only between two parts of the text
// that are not empty, and a point it begins with is not written after a part
// that already ends with one ("{LIBROS.EDIT}{?. }{LIBROS.CIUD}").
struct Pieza {
  enum class Tipo { Literal, Campo, Formula, Especial, Separador };
  Tipo tipo = Tipo::Literal;
  QString texto;        // Literal and Separador: the text; Formula: the name; Especial: pagina,
                        // paginas, cuenta, porcentaje, fila, fecha, suma
  QString tabla, campo; // Campo, and the field of {#suma TABLA.CAMPO}
};
using Contenido = QList<Pieza>;

enum class Alineacion { Izquierda, Centro, Derecha };

struct Elemento {
  enum class Tipo { Texto, Fila, Raya, Espacio, Barras };
  Tipo tipo = Tipo::Texto;
  int linea = 0; // in the template file, for messages
  Alineacion alineacion = Alineacion::Izquierda;
  bool negrita = false, cursiva = false;
  bool junto = false;      // on the same line as the element before it
  double tamano = 0;       // points; 0: the template's letter size
  double x = 0, ancho = 0; // mm from the left of the area, width (0: the rest)
  double alto = 0;         // mm: a space's or a barcode's height
  double grosor = 0.2;     // mm: a line's thickness
  QString simbologia;      // code39, code128
  bool textoBarras = true; // print the barcode's value under it
  // Labels and cards: a line that may be left out when the box cannot hold
  // everything (what is not optional is printed smaller instead).
  bool opcional = false;
  // A CDU class: broken only where the class itself is divided (a point, an
  // auxiliary's sign, a bracket), never inside a number.
  bool cdu = false;
  QList<Contenido> celdas; // texto and barras: one; fila: one per column
  PNodo condicion;         // printed only when true (null: always)
  QString textoCondicion;
};

struct Columna {
  int linea = 0;
  double peso = 1; // share of the width
  Alineacion alineacion = Alineacion::Izquierda;
  Contenido titulo, contenido;
};

struct Grupo {
  PNodo campo;
  QString textoCampo;
  bool salto = false;  // each group starts a new page
  int ordenCuenta = 0; // +1 / -1: groups ordered by their number of rows
  QList<Elemento> cabecera, pie;
};

struct TablaPlantilla {
  QString nombre, alias; // alias = nombre when none is given
  bool izquierda = false;
  PNodo union_; // null for the first table
  QString textoUnion;
  int linea = 0;
};

// The largest number "primera pagina" may add to a page number, either way.
inline constexpr qint64 kDesfaseMaximo = 1'000'000;

struct Plantilla {
  enum class Clase { Lista, Carta, Ficha, Etiquetas };
  enum class CabeceraColumnas { Pagina, Grupo, Ninguna };

  QString archivo; // file name only
  Clase clase = Clase::Lista;
  QString titulo;
  QList<TablaPlantilla> tablas;
  PNodo seleccion;
  QString textoSeleccion;
  QList<CampoOrden> orden;
  PNodo primeraPagina; // added to the page number ({#pagina}), at most kDesfaseMaximo either way
  int lineaPrimeraPagina = 0;
  CabeceraColumnas cabeceraColumnas = CabeceraColumnas::Pagina;
  bool detalle = true;

  // Page, in mm, portrait.
  QSizeF papel{210, 297};
  bool horizontal = false;
  QMarginsF margenes{15, 15, 15, 15}; // left, top, right, bottom
  QString letra = QStringLiteral("DejaVu Sans");
  double tamanoLetra = 9;

  // Template formulas, in file order: name and expression.
  QList<QPair<QString, PNodo>> formulas;

  // Labels and cards.
  double etiquetaAncho = 0, etiquetaAlto = 0;
  int columnas = 0, filas = 0; // 0: as many as fit
  double separacionH = 0, separacionV = 0, margenEtiqueta = 2;
  bool borde = false;

  QList<Elemento> encabezado, pie, inicio, final_, detalleElementos;
  QList<Columna> columnasLista;
  QList<Grupo> grupos;

  // The paper as printed (width and height swapped in landscape).
  QSizeF papelImpreso() const { return horizontal ? papel.transposed() : papel; }
};

// Throws Error: NoSeAbre for a missing or unreadable file, PlantillaMal or
// FormulaMal (with the line) for a text that is not understood.
Plantilla cargarPlantilla(const QString &ruta);
Plantilla analizarPlantilla(const QString &texto, const QString &archivo);

// A text of a template line split into its pieces; throws ErrorFormula.
Contenido analizarContenido(const QString &texto);

} // namespace informes
