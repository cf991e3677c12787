#pragma once
// The list report of each authority mode: which template runs, with which
// title, formulas and sort field, and the print button's run of it into the
// preview window.
#include "app/codigos_estado.h"
#include "app/resultado.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Nucleo;

namespace autoridad {

struct ListaInforme {
  QString archivo; // the template, a file of the program folder
  QString titulo;  // the preview window's title
  // Formulas by index 0 to 3: name and value; an empty name is no formula.
  QList<QPair<QString, QString>> formulas;
  QString orden; // sort field 0, empty for none
};

// The report of the mode `contexto` in the interface language of `app`;
// nothing for a value that is no mode, or for the CDU of a language without a
// list template.
std::optional<ListaInforme> informeDeLista(const Nucleo &app, Contexto contexto);

// Runs the report of the mode in Contexto on a fresh report element: into the
// preview window, or into the PDF file `pdf` when one is given. Failed, with
// nothing to say, when Contexto is no mode; failed with the engine's reason
// when the run did. Nothing on the calling window changes.
::Resultado imprimirLista(Nucleo &app, const QString &pdf = {});

} // namespace autoridad
