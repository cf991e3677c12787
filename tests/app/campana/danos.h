#pragma once
// The damages of one seed: which library and file, and one to four things a
// disk, a copy or a hand does to it and to its side file of roots. The same
// seed gives the same damages on the same libraries, and says them as a list
// a person can follow.
#include "bibliotecas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace campana {

enum class Clase {
  Cero,                    // a page zeroed: the cipher lets it through as never written
  Bits,                    // bits of a page flipped: the cipher refuses it
  Bytes,                   // random bytes over a span of the file
  Cambio,                  // two pages swapped
  Copia,                   // one page copied over another
  Corte,                   // the file cut short
  RaicesCortadas,          // the side file of roots cut short
  RaicesCambiadas,         // two tables' roots swapped in it
  RaicesDesplazadas,       // each table given the next one's root
  RaicesAzar,              // roots set to random pages
  RaicesAjenas,            // another installation's side file
  RaicesAjenasConSuNumero, // another installation's roots under this file's number
  RaicesViejas,            // the library's own, from before its other layout, under the same number
  RaicesBorradas,
  RaicesEnlaceACero, // a link to /dev/zero in its place
  RaicesTuberia,     // a named pipe nobody writes to
  RaicesCarpeta,     // a folder
  RaicesEnorme,      // a file far larger than any set of roots
};

struct Dano {
  Clase clase;
  qint64 a = 0, b = 0; // pages, or an offset and a length, or the length cut to
  quint64 semilla = 0; // of the bytes written, the bits flipped, the roots chosen
  bool raices() const { return clase >= Clase::RaicesCortadas; }
};

struct Plan {
  quint64 semilla = 0;
  Biblioteca biblioteca = Biblioteca::Usada;
  Archivo archivo = Archivo::Principal;
  QList<Dano> danos; // in the order applied: pages, then side file, a cut last
  // The users file left without a user: what the new Administrador's
  // question is answered (a password, or nothing).
  bool contestaAdministrador = true;
};

// Seeds below this keep the damages they gave when they were written down
// (tables of seeds, the failures others mend); from it on, a seed draws from
// the wider set: the Catalan library, side files of roots that are no
// regular file or too large to be one.
inline constexpr quint64 kSegundaTanda = 1000000000000ull;
// From this one on, a seed may also draw the library whose users file holds
// a school's whole team (Biblioteca::Equipo); new seeds are drawn here.
inline constexpr quint64 kTerceraTanda = 2 * kSegundaTanda;

// The library and file a seed breaks, chosen before anything is read.
Plan elegir(quint64 semilla);
// The damages of the plan's seed on the file `a` describes.
void generar(Plan &plan, const Analisis &a);

// The plan's kinds of damage in a word each, with the library and file:
// what a table of seeds is chosen to cover.
QString clases(const Plan &plan);

// The plan applied to the copy of the library in `carpeta`; `bibliotecas`:
// the campaign's folder, where the other libraries' side files are taken
// from. What it did, as a list for a person, each page said as what it held.
QStringList aplicar(const Plan &plan, const Analisis &a, const QString &carpeta,
                    const QString &bibliotecas);

} // namespace campana
