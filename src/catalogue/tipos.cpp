/*
 * familia sorts the ten TIPO values into six layout families, and ColocarForm turns a family into
 * Cambio entries that name controls by objectName and set only what differs. par, ancho and
 * mostrar build those entries. A TIPO is the support index times ten plus the sub-type index,
 * which subtipos, tipoDe and combosDe convert between. Some controls get two entries, such as
 * label 21's caption from par and its visibility from mostrar.
 */
#include "catalogue/tipos.h"

namespace catalogo {

namespace {

QString etiqueta(int n) {
  return QStringLiteral("Label1(%1)").arg(n);
}
QString caja(int n) {
  return QStringLiteral("Text(%1)").arg(n);
}

// A label with its caption and the box beside it, both shown or hidden.
void par(QList<Cambio> &l, int n, std::optional<int> mensaje, std::optional<bool> visible = {}) {
  // The label's entry carries the caption and, when given, the visibility; the box gets an entry
  // only when visible is given, so par(l, 12, 140) touches the label alone.
  l << Cambio{etiqueta(n), mensaje, visible, {}, {}, {}, {}};
  if (visible)
    l << Cambio{caja(n), {}, visible, {}, {}, {}, {}};
}
void ancho(QList<Cambio> &l, int n, int twips, std::optional<int> limite = {}) {
  l << Cambio{caja(n), {}, {}, {}, {}, twips, limite};
}
void mostrar(QList<Cambio> &l, const QString &control, bool si) {
  l << Cambio{control, {}, si, {}, {}, {}, {}};
}

enum class Familia { Libro, Periodico, Cine, Culta, Popular, Foto };

std::optional<Familia> familia(int tipo) {
  // The ten types: 0, 1 and 2 on support 0; 10; 20 and 21; 30, 31 and 32; 40. Any other value is
  // no type.
  switch (tipo) {
  case 0:
  case 2:
  case 40:
    return Familia::Libro;
  case 1:
    return Familia::Periodico;
  case 10:
    return Familia::Cine;
  case 20:
    return Familia::Culta;
  case 21:
    return Familia::Popular;
  case 30:
  case 31:
  case 32:
    return Familia::Foto;
  }
  return std::nullopt;
}

} // namespace

QList<int> subtipos(int soporte) {
  switch (soporte) {
  case 0:
    return {537, 538, 539};
  case 2:
    return {542, 543};
  case 3:
    return {546, 547, 548};
  }
  return {};
}

bool esTipo(int tipo) {
  return familia(tipo).has_value();
}

int tipoDe(int soporte, int subtipo) {
  const int n = subtipos(soporte).size();
  if (soporte < 0 || soporte >= kSoportes.size())
    return -1;
  // A support without sub-types accepts -1 or 0: tipoDe(1, -1) and tipoDe(1, 0) are both 10, while
  // tipoDe(1, 1) is -1.
  if (n == 0)
    return subtipo <= 0 ? soporte * 10 : -1;
  return subtipo >= 0 && subtipo < n ? soporte * 10 + subtipo : -1;
}

std::optional<Combos> combosDe(int tipo) {
  if (!esTipo(tipo))
    return std::nullopt;
  const int soporte = tipo / 10;
  // combosDe(21) gives {2, 1}; combosDe(10) gives {1, -1}, leaving the sub-type combo with no
  // entry.
  return Combos{soporte, subtipos(soporte).isEmpty() ? -1 : tipo % 10};
}

int grupoGenero(int tipo) {
  switch (tipo) {
  case 0:
  case 2:
    return 2;
  case 1:
    return 4;
  case 10:
    return 1;
  case 20:
  case 21:
    return 3;
  }
  return 0;
}

QList<Cambio> cambiosSoporte(int soporte) {
  QList<Cambio> l;
  if (soporte < 0 || soporte >= kSoportes.size())
    return l;
  // A support with no sub-types hides Label3 and Combo2, and the title box and its label move left
  // to 1580, the box widening from 5535 to 7215.
  const bool largo = subtipos(soporte).isEmpty();
  const int x = largo ? sitio::kTituloIzquierdaLargo : sitio::kTituloIzquierdaCorto;
  l << Cambio{caja(1), {}, {}, x, {}, largo ? sitio::kTituloAnchoLargo : sitio::kTituloAnchoCorto,
              {}};
  l << Cambio{etiqueta(1), {}, {}, x, {}, {}, {}};
  mostrar(l, QStringLiteral("Label3"), !largo);
  mostrar(l, QStringLiteral("Combo2"), !largo);
  return l;
}

QList<Cambio> ColocarForm(int tipo) {
  QList<Cambio> l;
  const std::optional<Familia> f = familia(tipo);
  // A value familia does not know gives an empty list, leaving every control as it was.
  if (!f)
    return l;
  using F = Familia;
  const F t = *f;

  // Every type.
  par(l, 0, 331);
  par(l, 10, 97);
  par(l, 12, 140);
  l << Cambio{QStringLiteral("Label2"), 92, {}, {}, {}, {}, {}};
  par(l, 13, 88);
  par(l, 14, 107);
  par(l, 28, 527);

  // Tab 1.
  par(l, 1, t == F::Culta ? 566 : 88);
  par(l, 2, t == F::Periodico ? 573 : t == F::Culta ? 567 : 89);
  par(l, 3,
      t == F::Periodico ? 574
      : t == F::Cine    ? 569
      : t == F::Culta   ? 568
      : t == F::Popular ? 555
                        : 90);
  par(l, 4,
      t == F::Periodico ? 90
      : t == F::Cine    ? 576
      : t == F::Culta   ? 569
      : t == F::Popular ? 556
                        : 268);
  // Text(4) becomes 8740 wide with a 160-character limit for film, else 4275 wide with 75.
  ancho(l, 4, t == F::Cine ? 8740 : 4275, t == F::Cine ? 160 : 75);
  // Film hides Text(5) and its label; every other family shows both with its own caption.
  if (t == F::Cine)
    par(l, 5, {}, false);
  else
    par(l, 5, t == F::Periodico ? 268 : t == F::Culta ? 570 : t == F::Popular ? 557 : 551, true);
  par(l, 6, t == F::Culta ? 571 : 552);
  ancho(l, 6, t == F::Cine ? 7935 : 8775);
  par(l, 7, {}, t == F::Cine);
  par(l, 8, t == F::Cine ? 577 : t == F::Culta || t == F::Popular ? 558 : t == F::Foto ? 553 : 575);
  ancho(l, 8, t == F::Libro || t == F::Cine ? 5235 : 7215);
  if (t == F::Libro || t == F::Cine)
    par(l, 9, t == F::Cine ? 578 : 96, true);
  else
    par(l, 9, {}, false);
  par(l, 11, t == F::Cine ? 579 : t == F::Culta ? 572 : t == F::Popular ? 559 : 104);
  const int grupo = grupoGenero(tipo);
  // Label1(29) is hidden when grupoGenero is 0 and captioned 519 for group 4, else 518; only the
  // Género box of the type's group is shown, so type 21 shows Género(3) alone.
  l << Cambio{etiqueta(29), grupo == 4 ? 519 : 518, grupo != 0, {}, {}, {}, {}};
  for (int g = 1; g <= 4; ++g)
    mostrar(l, QStringLiteral("Género(%1)").arg(g), g == grupo);

  // Tab 2.
  const bool musica = t == F::Culta || t == F::Popular;
  par(l, 15, t == F::Cine ? 580 : musica ? 560 : 105);
  par(l, 16, t == F::Cine ? 581 : musica ? 561 : t == F::Foto ? 4 : 106);
  par(l, 18, t == F::Cine ? 582 : musica ? 562 : 94);
  // par leaves Text(18) alone, so its visibility is set here: hidden for film and music.
  mostrar(l, caja(18), t != F::Cine && !musica);
  mostrar(l, QStringLiteral("Sonido"), musica);
  // For film, Fotografía is shown on tab 2's editing row, where Text(18) sits hidden.
  if (t == F::Cine)
    l << Cambio{QString::fromUtf8("Fotografía"),
                {},
                true,
                sitio::kIzquierdaEdicion,
                sitio::kFilaEdicion,
                {},
                {}};
  else
    mostrar(l, QString::fromUtf8("Fotografía"), false);
  par(l, 19, {}, t != F::Cine);
  par(l, 20, t == F::Cine || musica ? 563 : t == F::Foto ? 554 : 100);
  const bool formato = t == F::Cine || musica;
  par(l, 21, formato ? 564 : 590);
  // Label 21 is shown for every type; its box only outside film and music.
  mostrar(l, etiqueta(21), true);
  mostrar(l, caja(21), !formato);
  l << Cambio{QStringLiteral("LFormato"), 564, t == F::Foto, {}, {}, {}, {}};
  // Film and music show Formato at left 5000 on the editing row, their Text(21) being hidden; Foto
  // puts it beside a shown Text(21) at 6820, with LFormato captioning it; other families hide it.
  if (formato)
    l << Cambio{QStringLiteral("Formato"), {}, true, sitio::kIzquierdaTamano,
                sitio::kFilaEdicion,       {}, {}};
  else if (t == F::Foto)
    l << Cambio{QStringLiteral("Formato"), {}, true, sitio::kIzquierdaFormatoJunto,
                sitio::kFilaEdicion,       {}, {}};
  else
    mostrar(l, QStringLiteral("Formato"), false);
  par(l, 22, t == F::Cine || t == F::Foto ? 583 : 565);
  par(l, 23, t == F::Cine ? 584 : 101);
  return l;
}

const QList<Rotulo> &rotulosFijos() {
  // Built once on the first call and returned by reference on every later one.
  static const QList<Rotulo> r{
      {"Label1(0)", 98},   {"Label1(1)", 88},   {"Label1(2)", 89},   {"Label1(3)", 90},
      {"Label1(4)", 268},  {"Label1(5)", 551},  {"Label1(6)", 552},  {"Label1(7)", 676},
      {"Label1(8)", 575},  {"Label1(9)", 96},   {"Label1(10)", 97},  {"Label1(11)", 104},
      {"Label1(12)", 140}, {"Label1(13)", 830}, {"Label1(14)", 107}, {"Label1(15)", 105},
      {"Label1(16)", 106}, {"Label1(17)", 95},  {"Label1(18)", 94},  {"Label1(19)", 99},
      {"Label1(20)", 100}, {"Label1(21)", 590}, {"Label1(22)", 565}, {"Label1(23)", 101},
      {"Label1(24)", 102}, {"Label1(25)", 103}, {"Label1(26)", 591}, {"Label1(27)", 87},
      {"Label1(28)", 527}, {"Label1(29)", 518}, {"Label1(30)", 141}, {"Label1(31)", 116},
      {"Label5", 117},     {"Label2", 92},      {"Label4", 62},      {"Label3", 286},
      {"LFormato", 564},
  };
  return r;
}

} // namespace catalogo
