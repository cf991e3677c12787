/*
 * Fills the windows' combo boxes. A lookup pair is found by object name on the window, then both
 * combos get the rows of filasPareja for the chosen source, names in one and codes in the other at
 * the same positions. The field-caption lists append the interface-language texts of fixed message
 * numbers. nuevaLista builds one named, placed combo and hides it on request.
 */
#include "shared/combos.h"
#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"

#include <QComboBox>
#include <QWidget>
#include <stdexcept>

namespace {

// A missing combo throws std::logic_error naming the window and the index, so a fill never goes on
// with a null combo.
QComboBox &combo(QWidget &ventana, int i) {
  auto *c = ventana.findChild<QComboBox *>(QStringLiteral("Combo1(%1)").arg(i));
  if (!c)
    throw std::logic_error(QStringLiteral("la ventana %1 no tiene Combo1(%2)")
                               .arg(ventana.objectName())
                               .arg(i)
                               .toStdString());
  return *c;
}

void llenar(Aplicacion &app, Pareja fuente, QWidget &ventana, int i) {
  llenarPareja(app, fuente, combo(ventana, i), combo(ventana, i + 1));
}

// Both combos are cleared and refilled in one pass so that item k of one always matches item k of
// the other; an empty row list returns before clearing, leaving both as they were.
void poner(QComboBox &nombres, QComboBox &codigos, const QList<QPair<QString, QString>> &filas) {
  if (filas.isEmpty())
    return;
  nombres.clear();
  codigos.clear();
  for (const auto &[nombre, codigo] : filas) {
    nombres.addItem(nombre);
    codigos.addItem(codigo);
  }
  nombres.setCurrentIndex(0);
  codigos.setCurrentIndex(0);
}

} // namespace

void llenarPareja(Aplicacion &app, Pareja fuente, QComboBox &nombres, QComboBox &codigos) {
  poner(nombres, codigos, filasPareja(app, fuente));
}

void LlenarIdiomas(Aplicacion &app, QWidget &v, int i) {
  llenar(app, Pareja::Idiomas, v, i);
}
void LlenarCalificaciones(Aplicacion &app, QWidget &v, int i) {
  llenar(app, Pareja::Calificaciones, v, i);
}
void LlenarGenerosLiterarios(Aplicacion &app, QWidget &v, int i) {
  llenar(app, Pareja::GenerosLiterarios, v, i);
}
void LlenarGenerosMusicales(Aplicacion &app, QWidget &v, int i) {
  llenar(app, Pareja::GenerosMusicales, v, i);
}
void LlenarGenerosCine(Aplicacion &app, QWidget &v, int i) {
  llenar(app, Pareja::GenerosCine, v, i);
}

namespace {
// Messages of the captions, in list order; the two lists share the first 13.
constexpr int kComunes[] = {90, 88, 140, 102, 91, 89, 107, 105, 106, 96, 101, 103, 565};

// Appends the 13 shared captions, then the list's own, without clearing first:
// LlenarCamposBusqueda ends with 13 + 3 = 16 items, LlenarCamposBusquedaIdioma with 13 + 2 = 15.
void anadir(Aplicacion &app, QComboBox &c, std::initializer_list<int> finales) {
  for (int n : kComunes)
    c.addItem(app.TextoMensaje(n));
  for (int n : finales)
    c.addItem(app.TextoMensaje(n));
  c.setCurrentIndex(0);
}
} // namespace

void LlenarCamposBusqueda(Aplicacion &app, QComboBox &c) {
  anadir(app, c, {608, 98, 354});
}
void LlenarCamposBusquedaIdioma(Aplicacion &app, QComboBox &c) {
  anadir(app, c, {98, 141});
}

// ui::control names and places the combo; only Aparicion::Oculta hides it.
QComboBox *nuevaLista(QWidget *padre, QAnyStringView nombre, const QRect &caja,
                      Aparicion aparicion) {
  auto *c = ui::control(new QComboBox(padre), nombre, caja);
  if (aparicion == Aparicion::Oculta)
    c->hide();
  return c;
}
