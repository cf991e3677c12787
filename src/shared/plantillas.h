#pragma once
// The report templates the library picks itself: spine labels ("Tj*.rpt"),
// member cards ("Cnt*.rpt") and barcode labels ("Brc*.rpt"). Their names are
// kept in Imprimir.rpt, file name only: a template always opens from the
// program folder, wherever it was picked. A name that is not of its kind
// (another folder, another pattern, a path) counts as no template at all, so
// a card run can never open datos.rpt or a file outside the program folder.
#include <QString>

class Aplicacion;
class QWidget;

namespace plantillas {

enum class Clase { Tejuelos, Carnets, Codigos };

// "Tj*.rpt", "Cnt*.rpt", "Brc*.rpt".
QString patron(Clase c);

// The name as the program keeps it: the file name of `ruta` when it matches
// the pattern of its kind (without regard to case), else empty.
QString nombreValido(const QString &ruta, Clase c);

// The name held in the settings when it is good. A bad one (an edited
// Imprimir.rpt) shows message 772 naming it and the pattern, and gives empty.
QString elegida(Aplicacion &app, Clase c, QWidget *padre);

// The program folder, a separator and the name held: the chooser button's caption.
QString rotulo(const Aplicacion &app, Clase c);

// The chooser: the file dialog on the program folder with the kind's filter
// (messages 5, 3, 2). A picked file of the kind becomes the setting; a file of
// another kind shows 772 and changes nothing, as a cancel does. Imprimir.rpt is
// rewritten in every case; a write failure is shown. Returns the good name
// now held (empty: none chosen).
QString elegir(Aplicacion &app, Clase c, QWidget *padre);

} // namespace plantillas
