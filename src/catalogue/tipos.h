#pragma once
// The ten document types and how the catalogue editor lays itself out for
// each: which support and sub-type a TIPO stands for, which genre group it
// uses, and the caption, visibility, place, width and limit of every label and
// box that depends on the type. Plain data: the editor applies it by the
// controls' names, and the record card and the listings read the same
// captions.
#include <QList>
#include <QString>
#include <optional>

namespace catalogo {

// The supports in the order of the support combo (its index is TIPO div 10)
// and the sub-types of each, as message numbers.
inline const QList<int> kSoportes{612, 585, 557, 582, 586};
QList<int> subtipos(int soporte);

// TIPO from the two combos; -1 when the pair is no document type.
int tipoDe(int soporte, int subtipo);
// The combo entries of a TIPO: support index, and sub-type index or -1 for the
// supports with one type (film, multimedia). nullopt for no document type.
struct Combos {
  int soporte, subtipo;
};
std::optional<Combos> combosDe(int tipo);
bool esTipo(int tipo);

// The GENECINE group (1 film, 2 literary, 3 music genres, 4 periodicities)
// whose box a type uses; 0 for the types without a genre.
int grupoGenero(int tipo);

// Places of the editor's boxes that move with the type, in twips inside their
// tab's frame.
namespace sitio {
inline constexpr int kTituloIzquierdaCorto = 3260, kTituloAnchoCorto = 5535;
inline constexpr int kTituloIzquierdaLargo = 1580, kTituloAnchoLargo = 7215;
inline constexpr int kFilaEdicion = 1650; // top of Text(18) and Text(21) on tab 2
inline constexpr int kIzquierdaEdicion = 240;
inline constexpr int kIzquierdaTamano = 5000;
inline constexpr int kIzquierdaFormatoJunto = 6820; // Formato beside Text(21)
inline constexpr int kArribaEtiquetaEdicion = 1410;
} // namespace sitio

// One change to one control, found by its objectName. Unset members are left
// as they are.
struct Cambio {
  QString control;
  std::optional<int> mensaje; // the caption, a message number
  std::optional<bool> visible;
  std::optional<int> izquierda, arriba, ancho; // twips
  std::optional<int> limite;                   // characters a box accepts
};

// The layout of a type (ColocarForm): empty for a value that is no type.
QList<Cambio> ColocarForm(int tipo);
// What choosing a support changes before its sub-type is chosen: the title
// box's place and the sub-type combo's visibility (Combo1_Click).
QList<Cambio> cambiosSoporte(int soporte);

// Captions that never depend on the type, set when the editor opens.
struct Rotulo {
  const char *control;
  int mensaje;
};
const QList<Rotulo> &rotulosFijos();

} // namespace catalogo
