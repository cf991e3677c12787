#pragma once
// What the three member-list windows share: their controls are placed in
// twips (ui::control), and the type choice of children, adults or everybody.
#include "members/listados.h"
#include "platform/ui/colocacion.h"

#include <QRadioButton>
#include <QString>

namespace socios::ventanas {

// The type the three option buttons (Infantil, Adultos, Todos) hold.
inline Tipo tipoElegido(QRadioButton *const opciones[3]) {
  if (opciones[0]->isChecked())
    return Tipo::Infantil;
  if (opciones[1]->isChecked())
    return Tipo::Adultos;
  return Tipo::Todos;
}

} // namespace socios::ventanas
