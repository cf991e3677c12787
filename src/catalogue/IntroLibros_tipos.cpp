// The catalogue editor's choice of the document type: the two lists, the
// layout each type gives the tabs, and the genre and format lists that go
// with it.
#include "catalogue/IntroLibros.h"
#include "catalogue/ficha.h"
#include "catalogue/tipos.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace {

// A type whose layout would cut a box's text: the caption, the length, the limit.
constexpr int kMensajeLimite = 1091;

} // namespace

// Signals are blocked so that Combo1_Click runs exactly once, through the explicit call. It also
// runs when the index was already `soporte`, which a plain setCurrentIndex would not trigger.
void IntroLibros::elegirSoporte(int soporte) {
  {
    const QSignalBlocker b(Combo1);
    Combo1->setCurrentIndex(soporte);
  }
  Combo1_Click();
}

// Same pattern for the subtype: Combo2_Click always runs once.
void IntroLibros::elegirSubtipo(int subtipo) {
  {
    const QSignalBlocker b(Combo2);
    Combo2->setCurrentIndex(subtipo);
  }
  Combo2_Click();
}

// Each change names a control by object name, and a name no child has is skipped. Only the
// optional fields that are set are applied: positions are converted with ui::px, a caption goes
// only to a QLabel, and a limit only to a QLineEdit. Visibility is applied last.
void IntroLibros::aplicar(const QList<catalogo::Cambio> &cambios) {
  for (const catalogo::Cambio &c : cambios) {
    auto *w = findChild<QWidget *>(c.control);
    if (!w)
      continue;
    if (c.mensaje)
      if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(msg(*c.mensaje));
    if (c.izquierda || c.arriba || c.ancho) {
      QRect r = w->geometry();
      if (c.izquierda)
        r.moveLeft(ui::px(*c.izquierda));
      if (c.arriba)
        r.moveTop(ui::px(*c.arriba));
      if (c.ancho)
        r.setWidth(ui::px(*c.ancho));
      w->setGeometry(r);
    }
    if (c.limite)
      if (auto *t = qobject_cast<QLineEdit *>(w))
        t->setMaxLength(*c.limite);
    if (c.visible)
      w->setVisible(*c.visible);
  }
}

// Shows the combo of group g and hides the other three. A g outside 1 to 4, such as 0, hides all
// four.
void IntroLibros::mostrarGenero(int g) {
  for (int i = 1; i <= 4; ++i)
    Genero[i]->setVisible(i == g);
}

void IntroLibros::normalizarGenero() {
  QComboBox *c = Genero[GeneroActivo];
  // The item at index 1 is the fallback; with fewer than two items the fallback is empty.
  const QString primera = c->count() > 1 ? c->itemText(1) : QString();
  const QString t =
      catalogo::normalizarGenero(app_.conexion(), GeneroActivo, c->currentText(), primera);
  // A normalized name that is not in the list is still shown, as edit text.
  const int i = c->findText(t, Qt::MatchExactly);
  if (i >= 0)
    c->setCurrentIndex(i);
  else
    c->setEditText(t);
}

void IntroLibros::refillFormato() {
  db::Conexion &c = app_.conexion();
  const QStringList n = catalogo::nombres(c, catalogo::Lista::Formatos);
  // An empty lookup table leaves the combo as it was.
  if (n.isEmpty())
    return;
  llenarLista(Formato, n);
  Formato->setCurrentIndex(0);
  // qMax keeps the first entry when the lowest-code name cannot be found (findText gives -1).
  if (app_.tablas().LIBROS.RecordCount() > 0)
    Formato->setCurrentIndex(
        qMax(0, Formato->findText(catalogo::nombreMenorCodigo(c, catalogo::Lista::Formatos))));
}

void IntroLibros::Combo1_Click() {
  const int soporte = Combo1->currentIndex();
  Combo2->clear();
  // A provisional type, for example 20 for soporte 2. It is replaced when subtipos() selects
  // subtype 0 and Combo2_Click finds a valid type.
  TipoActual = soporte * 10;
  aplicar(catalogo::cambiosSoporte(soporte));
  const bool hayLibros = app_.tablas().LIBROS.RecordCount() > 0;
  // With no documents in the catalogue, the combo starts with nothing selected and no text.
  auto opciones = [&](QComboBox *c, int a, int b) {
    llenarOpciones(c, a, b);
    c->setCurrentIndex(hayLibros ? 0 : -1);
    if (!hayLibros)
      c->clearEditText();
  };
  auto subtipos = [&] {
    for (int n : catalogo::subtipos(soporte))
      Combo2->addItem(msg(n));
    elegirSubtipo(0);
  };
  switch (soporte) {
  case 0:
    Label1[29]->setText(msg(519));
    Label1[29]->show();
    GeneroActivo = 2;
    subtipos();
    mostrarGenero(GeneroActivo);
    break;
  case 1:
    GeneroActivo = 1;
    opciones(Fotografia, 540, 541);
    refillFormato();
    mostrarGenero(1);
    normalizarGenero();
    break;
  case 2:
    GeneroActivo = 3;
    subtipos();
    opciones(Sonido, 544, 545);
    refillFormato();
    mostrarGenero(3);
    break;
  case 3:
    Label3->setText(msg(286));
    subtipos();
    break;
  }
  // Supports 1 and 4 run no Combo2_Click, so their layout is applied here.
  if (soporte == 1 || soporte == 4)
    ColocarForm();
}

// Stops at the first box that is too long and returns false; returns true when no change would cut
// any text.
bool IntroLibros::tipoElegible(int tipo) {
  // A box whose limit the new type lowers would cut what it holds: the
  // librarian shortens it first, and the lists go back to the type shown.
  for (const catalogo::Cambio &c : catalogo::ColocarForm(tipo)) {
    auto *caja = c.limite ? findChild<QLineEdit *>(c.control) : nullptr;
    if (!caja || caja->text().size() <= *c.limite)
      continue;
    const auto anterior = catalogo::combosDe(TipoActual);
    {
      // The combos are restored to the shown type without running their handlers, so the layout
      // does not change. When combosDe gives nothing, Combo1 is left with no selection.
      const QSignalBlocker b1(Combo1), b2(Combo2);
      Combo1->setCurrentIndex(anterior ? anterior->soporte : -1);
      if (anterior && anterior->subtipo >= 0)
        Combo2->setCurrentIndex(anterior->subtipo);
    }
    const int n = int(std::find(Text.begin(), Text.end(), caja) - Text.begin());
    // Boxes past Label1's range, or not found in Text, get an empty caption. The '&' that marks a
    // shortcut is removed.
    QString rotulo = n < 26 ? Label1[n]->text() : QString();
    rotulo.remove(QLatin1Char('&'));
    ui::mensaje(this, msg(kMensajeLimite).arg(rotulo).arg(caja->text().size()).arg(*c.limite),
                windowTitle(), ui::Icono::Exclamacion);
    // Opens whichever of the first three tabs holds the box, so the focus lands where it can be
    // seen.
    for (int k = 0; k < 3; ++k)
      if (Frame1[k]->isAncestorOf(caja))
        TabStrip1->setCurrentIndex(k);
    caja->setFocus();
    return false;
  }
  return true;
}

void IntroLibros::Combo2_Click() {
  // Group 2 is the default, and it stays shown when the combination has no type (tipoDe negative).
  GeneroActivo = 2;
  mostrarGenero(2);
  const int tipo = catalogo::tipoDe(Combo1->currentIndex(), Combo2->currentIndex());
  if (tipo < 0)
    return;
  TipoActual = tipo;
  // A type whose grupoGenero is 0 keeps group 2.
  if (const int g = catalogo::grupoGenero(tipo))
    GeneroActivo = g;
  Label1[29]->setText(msg(GeneroActivo == 4 ? 519 : 518));
  mostrarGenero(GeneroActivo);
  normalizarGenero();
  ColocarForm();
}

// Lays out the tabs for TipoActual.
void IntroLibros::ColocarForm() {
  aplicar(catalogo::ColocarForm(TipoActual));
}
