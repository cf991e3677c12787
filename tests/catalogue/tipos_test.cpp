/*
 * Checks the layout tables for document types: which type numbers exist, how each maps to a
 * support and subtype pair and back, its genre group, and the list of changes its layout gives
 * each named control. Control, aplicar and tras replay those lists onto a map of controls in the
 * given order. A field that a list leaves unset keeps whatever an earlier layout wrote, as in the
 * editor. kCasos holds one row per type with every caption, visibility, width and limit the first
 * test compares.
 */
#include "catalogue/tipos.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace catalogo;

namespace {

// What the layout leaves on each control, built by applying its changes in
// order, as the editor does.
struct Control {
  // Stays 0 until a change sets a caption, and a lookup of a name that no change touched also
  // reads 0.
  int mensaje = 0;
  // Starts true, so a control that no change names counts as shown; hiding needs an explicit
  // change.
  bool visible = true;
  // -1 marks a position, width or character limit that no change has set.
  int izquierda = -1, arriba = -1, ancho = -1, limite = -1;
};
using Controles = QMap<QString, Control>;

// Each change names one control and carries only the fields it sets; an empty optional keeps the
// earlier value, which is what lets the tests see values a previous type left behind.
void aplicar(Controles &cs, const QList<Cambio> &l) {
  for (const Cambio &c : l) {
    // operator[] adds a default Control the first time a name appears, and a later change to the
    // same name overrides an earlier one.
    Control &k = cs[c.control];
    if (c.mensaje)
      k.mensaje = *c.mensaje;
    if (c.visible)
      k.visible = *c.visible;
    if (c.izquierda)
      k.izquierda = *c.izquierda;
    if (c.arriba)
      k.arriba = *c.arriba;
    if (c.ancho)
      k.ancho = *c.ancho;
    if (c.limite)
      k.limite = *c.limite;
  }
}

// Lays out the types one after another on one map that starts from defaults, so tras({10, 0})
// holds whatever type 0 does not overwrite from type 10.
Controles tras(std::initializer_list<int> tipos) {
  Controles cs;
  for (int t : tipos)
    aplicar(cs, ColocarForm(t));
  return cs;
}

// One document type: its combos, genre group, and what every label and box
// that depends on the type shows. Captions are message numbers; 0 = the
// layout does not set it.
struct Caso {
  // soporte and subtipo are the positions the two combos take for the type, with subtipo -1 when
  // the type has none; grupo 0 means no genre controls.
  int tipo, soporte, subtipo, grupo;
  // Message numbers of Label1 captions; tercero, isbn and genero also decide whether their label
  // and box show, with 0 meaning hidden.
  int titulo, subtitulo, autor, segundo, tercero, original, traductor, isbn, sigla, genero;
  int ciudad, editorial, edicion, paginas, tamano, coleccion, observaciones;
  // Only the type 10 row uses 8740 and 160 for Text(4); every other row expects 4275 and 75.
  int anchoReparto, limiteReparto, anchoOriginal, anchoTraductor;
  bool adaptacion, volumenes, texto18, fotografia, sonido, texto21, formato, lformato;
};

// clang-format off
const Caso kCasos[] = {
  // tipo sop sub gr  1    2    3    4    5    6    8    9    11   29   15   16   18   20   21   22   23  ancho4 lim4 ancho6 ancho8 adap  volu   t18   foto   son    t21    form   lform
  {0,  0,  0, 2,  88,  89,  90, 268, 551, 552, 575,  96, 104, 518, 105, 106,  94, 100, 590, 565, 101, 4275,  75, 8775, 5235, false, true,  true,  false, false, true,  false, false},
  {1,  0,  1, 4,  88, 573, 574,  90, 268, 552, 575,   0, 104, 519, 105, 106,  94, 100, 590, 565, 101, 4275,  75, 8775, 7215, false, true,  true,  false, false, true,  false, false},
  {2,  0,  2, 2,  88,  89,  90, 268, 551, 552, 575,  96, 104, 518, 105, 106,  94, 100, 590, 565, 101, 4275,  75, 8775, 5235, false, true,  true,  false, false, true,  false, false},
  {10, 1, -1, 1,  88,  89, 569, 576,   0, 552, 577, 578, 579, 518, 580, 581, 582, 563, 564, 583, 584, 8740, 160, 7935, 5235, true,  false, false, true,  false, false, true,  false},
  {20, 2,  0, 3, 566, 567, 568, 569, 570, 571, 558,   0, 572, 518, 560, 561, 562, 563, 564, 565, 101, 4275,  75, 8775, 7215, false, true,  false, false, true,  false, true,  false},
  {21, 2,  1, 3,  88,  89, 555, 556, 557, 552, 558,   0, 559, 518, 560, 561, 562, 563, 564, 565, 101, 4275,  75, 8775, 7215, false, true,  false, false, true,  false, true,  false},
  {30, 3,  0, 0,  88,  89,  90, 268, 551, 552, 553,   0, 104,   0, 105,   4,  94, 554, 590, 583, 101, 4275,  75, 8775, 7215, false, true,  true,  false, false, true,  true,  true},
  {31, 3,  1, 0,  88,  89,  90, 268, 551, 552, 553,   0, 104,   0, 105,   4,  94, 554, 590, 583, 101, 4275,  75, 8775, 7215, false, true,  true,  false, false, true,  true,  true},
  {32, 3,  2, 0,  88,  89,  90, 268, 551, 552, 553,   0, 104,   0, 105,   4,  94, 554, 590, 583, 101, 4275,  75, 8775, 7215, false, true,  true,  false, false, true,  true,  true},
  {40, 4, -1, 0,  88,  89,  90, 268, 551, 552, 575,  96, 104,   0, 105, 106,  94, 100, 590, 565, 101, 4275,  75, 8775, 5235, false, true,  true,  false, false, true,  false, false},
};
// clang-format on

TEST(TiposDocumento, CadaTipoConSusCombosSuGeneroYCadaRotuloCajaAnchoYLimite) {
  for (const Caso &c : kCasos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_TRUE(esTipo(c.tipo));
    // A missing entry ends the whole test, since the lines after it dereference the result.
    ASSERT_TRUE(combosDe(c.tipo));
    EXPECT_EQ(combosDe(c.tipo)->soporte, c.soporte);
    EXPECT_EQ(combosDe(c.tipo)->subtipo, c.subtipo);
    // Round trip: the type's own combo positions must lead back to it.
    EXPECT_EQ(tipoDe(c.soporte, c.subtipo), c.tipo);
    EXPECT_EQ(grupoGenero(c.tipo), c.grupo);

    // Laid out after a film, so every value that the film leaves behind must
    // be set again (and the film after a book).
    Controles cs = tras({c.tipo == 10 ? 0 : 10, c.tipo});
    // value() gives a default Control for a name no change touched, so an unset caption reads 0
    // and an untouched control reads as visible.
    auto rotulo = [&](int n) { return cs.value(QStringLiteral("Label1(%1)").arg(n)).mensaje; };
    auto caja = [&](int n) { return cs.value(QStringLiteral("Text(%1)").arg(n)); };
    auto visto = [&](const char *n) { return cs.value(QString::fromUtf8(n)).visible; };
    const int rotulos[][2] = {{1, c.titulo},     {2, c.subtitulo},     {3, c.autor},
                              {4, c.segundo},    {6, c.original},      {8, c.traductor},
                              {11, c.sigla},     {15, c.ciudad},       {16, c.editorial},
                              {18, c.edicion},   {20, c.paginas},      {21, c.tamano},
                              {22, c.coleccion}, {23, c.observaciones}};
    for (const auto &r : rotulos) {
      EXPECT_EQ(rotulo(r[0]), r[1]) << "Label1(" << r[0] << ")";
    }
    // Every type sets these.
    for (const auto &r : {std::pair{0, 331}, {10, 97}, {12, 140}, {13, 88}, {14, 107}, {28, 527}}) {
      EXPECT_EQ(rotulo(r.first), r.second) << "Label1(" << r.first << ")";
    }
    EXPECT_EQ(cs.value("Label2").mensaje, 92);

    // A zero caption hides both the box and its label. The caption is compared only when they
    // show, since a hidden label may keep the previous type's text.
    EXPECT_EQ(visto("Text(5)"), c.tercero != 0);
    EXPECT_EQ(visto("Label1(5)"), c.tercero != 0);
    if (c.tercero) {
      EXPECT_EQ(rotulo(5), c.tercero);
    }
    EXPECT_EQ(visto("Text(9)"), c.isbn != 0);
    if (c.isbn) {
      EXPECT_EQ(rotulo(9), c.isbn);
    }
    // Group 0 hides the genre label; any other group shows the row's genero caption.
    EXPECT_EQ(visto("Label1(29)"), c.grupo != 0);
    if (c.grupo) {
      EXPECT_EQ(rotulo(29), c.genero);
    }
    // Only the genre control whose number equals the group shows, so group 0 shows none of the
    // four.
    for (int g = 1; g <= 4; ++g) {
      EXPECT_EQ(visto(QStringLiteral("Género(%1)").arg(g).toUtf8()), g == c.grupo) << g;
    }

    // These are read after the type 10 layout, so the other rows prove that each layout writes
    // these widths and the limit again.
    EXPECT_EQ(caja(4).ancho, c.anchoReparto);
    EXPECT_EQ(caja(4).limite, c.limiteReparto);
    EXPECT_EQ(caja(6).ancho, c.anchoOriginal);
    EXPECT_EQ(caja(8).ancho, c.anchoTraductor);

    EXPECT_EQ(visto("Text(7)"), c.adaptacion);
    EXPECT_EQ(visto("Label1(7)"), c.adaptacion);
    EXPECT_EQ(visto("Text(19)"), c.volumenes);
    EXPECT_EQ(visto("Text(18)"), c.texto18);
    EXPECT_EQ(visto("Fotografía"), c.fotografia);
    EXPECT_EQ(visto("Sonido"), c.sonido);
    EXPECT_EQ(visto("Text(21)"), c.texto21);
    EXPECT_TRUE(visto("Label1(21)"));
    EXPECT_EQ(visto("Formato"), c.formato);
    EXPECT_EQ(visto("LFormato"), c.lformato);
    // The edition row position is checked only for controls the type shows.
    if (c.fotografia) {
      EXPECT_EQ(cs.value("Fotografía").arriba, sitio::kFilaEdicion);
    }
    // Types 20 and 21 show Formato without Text(21), so it sits in the size box's column; types 30
    // to 32 show both, so it moves beside it.
    if (c.formato) {
      EXPECT_EQ(cs.value("Formato").arriba, sitio::kFilaEdicion);
      // In the size box's place, or beside it when the size box shows.
      EXPECT_EQ(cs.value("Formato").izquierda,
                c.texto21 ? sitio::kIzquierdaFormatoJunto : sitio::kIzquierdaTamano);
    }
  }
}

// Every valid type except 10 is laid out on top of type 10 and must write 4275 and 75 back into
// Text(4).
TEST(TiposDocumento, LaCajaDelRepartoVuelveA75Y4275TrasUnaPelicula) {
  for (int otro : {0, 1, 2, 20, 21, 30, 31, 32, 40}) {
    SCOPED_TRACE(otro);
    Controles cs = tras({10});
    EXPECT_EQ(cs["Text(4)"].ancho, 8740);
    EXPECT_EQ(cs["Text(4)"].limite, 160);
    aplicar(cs, ColocarForm(otro));
    EXPECT_EQ(cs["Text(4)"].ancho, 4275);
    EXPECT_EQ(cs["Text(4)"].limite, 75);
  }
}

// Type 1 leaves caption 519 and Género(4); type 0 laid out after it must switch to 518, hide
// Género(4) and show Género(2), matching group 2 in kCasos.
TEST(TiposDocumento, PeriodicoDeVueltaALiteraturaCambiaPeriodicidadPorGenero) {
  Controles cs = tras({1});
  EXPECT_EQ(cs["Label1(29)"].mensaje, 519);
  EXPECT_TRUE(cs["Género(4)"].visible);
  aplicar(cs, ColocarForm(0));
  EXPECT_EQ(cs["Label1(29)"].mensaje, 518);
  EXPECT_FALSE(cs["Género(4)"].visible);
  EXPECT_TRUE(cs["Género(2)"].visible);
}

TEST(TiposDocumento, UnValorQueNoEsTipoNoCambiaNada) {
  // Numbers around the valid ones are not types: they have no combos and group 0, and an empty
  // change list leaves every control as it was.
  for (int t : {-1, 3, 11, 22, 33, 41, 50}) {
    EXPECT_FALSE(esTipo(t)) << t;
    EXPECT_FALSE(combosDe(t)) << t;
    EXPECT_TRUE(ColocarForm(t).isEmpty()) << t;
    EXPECT_EQ(grupoGenero(t), 0) << t;
  }
  // Pairs found in no kCasos row give -1: supports 1 and 4 pair only with subtype -1, support 0
  // has subtypes up to 2, support 2 up to 1, and 5 and -1 are no supports.
  for (const auto &[soporte, subtipo] :
       {std::pair{0, 3}, {1, 1}, {2, 2}, {4, 1}, {5, 0}, {-1, 0}}) {
    EXPECT_EQ(tipoDe(soporte, subtipo), -1) << soporte << "/" << subtipo;
  }
}

// 3260 + 5535 and 1580 + 7215 both end at 8795, so without a subtype combo the title starts
// further left and keeps the same right edge. Combo2 and Label3 show only for supports 0, 2 and 3,
// which have subtypes in kCasos.
TEST(TiposDocumento, ElSoporteColocaElTituloYMuestraLosSubtiposSoloSiLosTiene) {
  const struct {
    int soporte, izquierda, ancho;
    bool subtipos;
  } casos[] = {{0, 3260, 5535, true},
               {1, 1580, 7215, false},
               {2, 3260, 5535, true},
               {3, 3260, 5535, true},
               {4, 1580, 7215, false}};
  for (const auto &c : casos) {
    // A fresh map for each support, so each support's changes are read on their own.
    Controles cs;
    aplicar(cs, cambiosSoporte(c.soporte));
    EXPECT_EQ(cs["Text(1)"].izquierda, c.izquierda) << c.soporte;
    EXPECT_EQ(cs["Label1(1)"].izquierda, c.izquierda) << c.soporte;
    EXPECT_EQ(cs["Text(1)"].ancho, c.ancho) << c.soporte;
    EXPECT_EQ(cs["Combo2"].visible, c.subtipos) << c.soporte;
    EXPECT_EQ(cs["Label3"].visible, c.subtipos) << c.soporte;
  }
}

} // namespace
