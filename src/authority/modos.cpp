/*
 * Holds the fixed definition of every authority mode and the lookups into it: by Contexto, which
 * yields null when nothing matches, and by Modo, which always yields a row. The CDU's table,
 * subject index and report template depend on the interface language, so they come from the
 * functions at the end rather than from the table.
 */
#include "authority/modos.h"

#include "app/cursores.h"

namespace autoridad {

namespace {

// The genre and periodicity warnings have numbers of their own beside the
// language, format and rating ones (515-517).
constexpr int kGeneroEnUso = 513, kPeriodicidadEnUso = 514;

// One row per mode. The CDU row leaves the table and template names empty because Fichero and
// informeDeLista take them from tablaCDU and informeCDU. The four rows on GENECINE differ in a
// group number from 1 to 4, which keeps each mode to its own rows of the shared table.
constexpr DefModo kModos[] = {
    {Modo::Referencias, Contexto::Referencias, Lista::PorBusqueda, "REFERENC", "REFE", "NURE", "",
     0, "", 0, 380, 381, 116, 224, nullptr, 500, 0, "referlis.rpt", 224},
    {Modo::CDU, Contexto::CDU, Lista::PorBusqueda, "", "MATE", "NUCO", "", 0, "", 0, //
     336, 336, 237, 229, nullptr, 339, 0, "", 606},
    {Modo::Cursos, Contexto::Cursos, Lista::Cursos, "CURSOS", "OCUP", "SIN", "", 0, "", 0, //
     167, 167, 315, 228, nullptr, 501, 0, "cursolis.rpt", 228},
    {Modo::GenerosCine, Contexto::GenerosCine, Lista::Nombres, "GENECINE", "NOMB", "NUGE", "IdGene",
     1, "GENE", 27, 524, 524, 518, 611, nullptr, 505, kGeneroEnUso, "geneclis.rpt", 611},
    {Modo::GenerosLiterarios, Contexto::GenerosLiterarios, Lista::Nombres, "GENECINE", "NOMB",
     "NUGE", "IdGene", 2, "GENE", 27, 521, 521, 518, 609, nullptr, 507, kGeneroEnUso,
     "genellis.rpt", 609},
    {Modo::GenerosMusicales, Contexto::GenerosMusicales, Lista::Nombres, "GENECINE", "NOMB", "NUGE",
     "IdGene", 3, "GENE", 27, 520, 520, 518, 610, nullptr, 506, kGeneroEnUso, "genemlis.rpt", 610},
    {Modo::Periodicidades, Contexto::Periodicidades, Lista::Nombres, "GENECINE", "NOMB", "NUGE",
     "IdGene", 4, "GENE", 27, 522, 523, 519, 519, nullptr, 508, kPeriodicidadEnUso, "pperilis.rpt",
     519},
    {Modo::Formatos, Contexto::Formatos, Lista::Nombres, "FORMATOS", "NOMB", "NUFO", "IdFORM", 0,
     "FORM", 1, 525, 525, 0, 534, "Formato", 504, 516, "formalis.rpt", 534},
    {Modo::Idiomas, Contexto::Idiomas, Lista::Nombres, "IDIOMAS", "NOMB", "NUID", "IdIDIO", 0,
     "IDIO", 1, //
     526, 526, 0, 535, "Idioma", 502, 515, "idiomlis.rpt", 535},
    {Modo::Calificaciones, Contexto::Calificaciones, Lista::Nombres, "CALIFICACION", "NOMB", "NUCA",
     "IdCALI", 0, "PUBL", 1, 528, 528, 527, 536, nullptr, 503, 517, "califlis.rpt", 536},
};

} // namespace

// Returns null for a Contexto that no row carries, and informeDeLista then reports nothing.
const DefModo *modoDe(Contexto contexto) {
  for (const DefModo &d : kModos)
    if (contexto == d.contexto)
      return &d;
  return nullptr;
}

// A Modo with no row falls back to the first row, references, rather than failing.
const DefModo &definicion(Modo m) {
  for (const DefModo &d : kModos)
    if (d.modo == m)
      return d;
  return kModos[0];
}

// The same name is used by Fichero for its queries and by the report's sort field.
QString tablaCDU(int idioma) {
  return Cursores::tablaCDU(idioma);
}
QString indiceMateriaCDU(int idioma) {
  return Cursores::indiceMateria(idioma);
}

// Only languages 1 to 3 have a template. Any other language gets an empty name, which
// informeDeLista turns into no report.
QString informeCDU(int idioma) {
  switch (idioma) {
  case 1:
    return QStringLiteral("CDUCasC.rpt");
  case 2:
    return QStringLiteral("CDUCatC.rpt");
  case 3:
    return QStringLiteral("CDUGalC.rpt");
  default:
    return {};
  }
}

} // namespace autoridad
