#pragma once
// Moving every document from one subject reference to another, or from one
// CDU class to another. The entries themselves stay in their tables.
#include "authority/fichero.h"

namespace autoridad {

// Every reference in alphabetical order, or every class of the interface
// language in subject order: name, and the code (reference number, class).
QList<Entrada> entradasReemplazo(Nucleo &app, Modo modo);

// Whether replacing `vieja` by `nueva` would change nothing: the same
// reference, or the same class text as the engine compares it (a class that
// differs only in letter case is the same class).
bool mismaEntrada(Modo modo, const Entrada &vieja, const Entrada &nueva);

struct Reemplazo {
  Motivo motivo = Motivo::Ninguno;
  // With Motivo::Cambiada: the entries not on file as the lists showed them,
  // the old one first.
  QList<Entrada> cambiadas;
  qint64 documentos = 0; // the documents that had `vieja` and now have `nueva`
  bool ok() const { return motivo == Motivo::Ninguno; }
};

// One transaction, written only while both entries are on file as the lists
// showed them (Fichero::comoSeCargo): another desk may have deleted one, or
// renamed it, or given its key to a new entry. A document linked to both
// references keeps one link, to `nueva`. An entry is not replaced by itself
// (mismaEntrada).
Reemplazo reemplazar(Nucleo &app, Modo modo, const Entrada &vieja, const Entrada &nueva);

} // namespace autoridad
