#pragma once
// Texts of this folder that the message table does not hold, in the three
// interface languages (1 Spanish, 2 Catalan, 3 Galician).
#include <QString>

class Aplicacion;

namespace principal {

enum class Texto {
  OtraCopiaAbierta, // maintenance refused: another copy has the databases open
  Descripcion,      // the About box's line under the version
  Contactar,        // the About box's contact link
  Invitacion,       // the About box's link to the program's page (%1: address)
  SinAyuda,         // the help pages are missing (%1: folder)
  SistemaOperativo, // the system information's lines
  Arquitectura,
  CarpetaPrograma,
  Atras, // the help window's back button
};

QString texto(const Aplicacion &app, Texto t);

} // namespace principal
