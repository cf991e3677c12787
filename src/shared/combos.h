#pragma once
// Lookup combos, field-caption lists and the windows' combo boxes.
//
// A lookup pair is the name combo Combo1(i) and the code combo Combo1(i + 1)
// of a window (found by object name): after a fill both hold the rows of the
// source in the same order, so the code of the name at position k is the code
// combo's item k. An empty source leaves both combos as they were.
#include "shared/parejas.h"

#include <QAnyStringView>
#include <QString>

class Aplicacion;
class QComboBox;
class QRect;
class QWidget;

void LlenarIdiomas(Aplicacion &app, QWidget &ventana, int i);
void LlenarCalificaciones(Aplicacion &app, QWidget &ventana, int i);
void LlenarGenerosLiterarios(Aplicacion &app, QWidget &ventana, int i);
void LlenarGenerosMusicales(Aplicacion &app, QWidget &ventana, int i);
void LlenarGenerosCine(Aplicacion &app, QWidget &ventana, int i);

// The same on two given combos.
void llenarPareja(Aplicacion &app, Pareja fuente, QComboBox &nombres, QComboBox &codigos);

// Appends the 16 (15) searchable field captions of the interface language and
// shows the first; the combo is not emptied first.
void LlenarCamposBusqueda(Aplicacion &app, QComboBox &c);
void LlenarCamposBusquedaIdioma(Aplicacion &app, QComboBox &c);

// A combo box of a window, named and placed at `caja` (ui::cajaTwips). An
// `Oculta` one stays out of sight when its window opens: the window shows it
// only for the choices that need it.
enum class Aparicion { Visible, Oculta };
QComboBox *nuevaLista(QWidget *padre, QAnyStringView nombre, const QRect &caja,
                      Aparicion aparicion);
