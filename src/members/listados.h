#pragma once
// The three member lists (alphabetical, members who must renew, members with
// loans) and the members' export of the alphabetical list: their selections
// and their runs in the preview window. No widgets.
#include "app/resultado.h"
#include "shared/exportar.h"

#include <QString>

class Nucleo;

namespace socios {

// The type chosen in each window: children, adults or everybody, by the
// template's age {@EdadBuena} against EdadAdulto.
enum class Tipo { Infantil = 0, Adultos = 1, Todos = 2 };
// The sort choice of the renewal list.
enum class Orden { Baja = 0, Apellidos = 1, Numero = 2 };

// The selections the three runs pass.
QString seleccionAlfabetica(const QString &desde, const QString &hasta, Tipo t, int edadAdulto);
QString seleccionRenovar(Tipo t, int edadAdulto);
QString seleccionPrestamos(Tipo t, int edadAdulto); // empty for Todos
QString campoOrden(Orden o);

// The export of the alphabetical list: the members whose surnames lie between
// the two texts, both included, by the difference of calendar years between
// today and their birth date (a member without one is in neither group), in
// surname order.
SeleccionExportacion exportacionAlfabetica(const Nucleo &app, const QString &desde,
                                           const QString &hasta, Tipo t);

// The number the alphabetical list adds to its page numbers: the number at
// the start of the first-page box, minus 1.
qint64 desplazamientoPagina(const QString &primera);

// The runs (Socios.rpt, SociosCu.rpt, SociosLi.rpt); a failure is the
// engine's reason, returned or, for the alphabetical list, which first writes
// the export when asked, told through `decir`.
void ListadoAlfabetico(Nucleo &app, const QString &desde, const QString &hasta,
                       const QString &primera, Tipo t, bool exportar, const Decir &decir = {});
Resultado ListadoRenovar(Nucleo &app, Orden o, Tipo t);
Resultado ListadoPrestamos(Nucleo &app, Tipo t);

} // namespace socios
