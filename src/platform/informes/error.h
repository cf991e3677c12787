#pragma once
// What goes wrong in a report run. The text names the template file and, for a
// formula, the formula; it never carries a database key.
#include "platform/informes/motivo.h"

#include <QString>
#include <stdexcept>

namespace informes {

class Error : public std::runtime_error {
public:
  // The report engine's own numbers, kept for the windows that act on one
  // (20504: the template cannot be opened, which reopens a template chooser).
  enum Codigo {
    NoSeAbre = 20504,     // missing or unreadable template
    PlantillaMal = 20510, // a template line that is not understood
    FormulaMal = 20515,   // a formula (of the template or of the run) that is not understood
    SinImpresora = 20520, // printing with no printer installed, or the printer refused
    Archivo = 20530,      // the PDF file could not be written
    BaseDatos = 20599,    // the database engine refused the query
  };

  Error(Codigo codigo, const QString &archivo, const QString &texto)
      : std::runtime_error(texto.toStdString()), codigo_(codigo), archivo_(archivo), texto_(texto) {
  }
  // What is wrong with a template or a formula, by kind (motivo.h).
  Error(Codigo codigo, const QString &archivo, Detalle detalle)
      : Error(codigo, archivo, espanol(detalle)) {
    detalle_ = std::move(detalle);
  }
  Codigo codigo() const { return codigo_; }
  // The template's file name, without its folder.
  QString archivo() const { return archivo_; }
  // In the engine's Spanish; the application says detalle() in the
  // interface language when there is one.
  QString texto() const { return texto_; }
  const Detalle &detalle() const { return detalle_; }

private:
  Codigo codigo_;
  QString archivo_, texto_;
  Detalle detalle_;
};

} // namespace informes
