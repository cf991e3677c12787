#pragma once
// The ten table modes of the authority window: which table (or group of
// GENECINE) each maintains, its fields, its texts by message number and what
// becomes of the documents when one of its entries is deleted. Table and field
// names reach SQL only from here.
#include "app/codigos_estado.h"

#include <QString>

namespace autoridad {

enum class Modo {
  Referencias,
  CDU,
  Cursos,
  GenerosCine,
  GenerosLiterarios,
  GenerosMusicales,
  Periodicidades,
  Formatos,
  Idiomas,
  Calificaciones,
};

// How the window fills its list: by searching (references, CDU classes) or
// whole at opening (courses and the name lists).
enum class Lista { PorBusqueda, Cursos, Nombres };

struct DefModo {
  Modo modo;
  Contexto contexto; // the value of Contexto that opens it
  Lista lista;
  const char *tabla;       // empty for the CDU: the table of the interface language
  const char *campoNombre; // REFE, MATE, OCUP, NOMB
  const char *campoCodigo; // NURE, NUCO, SIN (a course's letter), NUGE, NUFO, NUID, NUCA
  const char *campoAuto;   // the automatic number a new code derives from; empty when none
  int tipo;                // the GENECINE group, 0 for the other tables
  const char *campoLibros; // the LIBROS field that holds the code; empty when none
  int sustituto;           // the code documents fall back to (0: the entry is not a code)
  // Texts, by message number.
  int msgTitulo, msgMarco, msgCabecera, msgImprimir;
  const char *cabeceraFija; // a header that is the same in every language
  int msgDuplicado;         // "Ya existe ..."
  int msgEnUso;             // first line of the warning before deleting an entry in use
  // The list report.
  const char *informe; // the template; empty for the CDU (by language)
  int msgTituloInforme;
};

// The mode of a Contexto value, or nullptr for a value that names no table.
const DefModo *modoDe(Contexto contexto);
const DefModo &definicion(Modo m);

// The picker's texts replace the maintenance ones in mode "CDU".
inline constexpr int kTituloSelectorCDU = 412, kMarcoSelectorCDU = 413;

// The CDU table and its subject index for an interface language, and the
// template of its subject list; empty for a language without them.
QString tablaCDU(int idioma);
QString indiceMateriaCDU(int idioma);
QString informeCDU(int idioma);

} // namespace autoridad
