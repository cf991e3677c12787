#pragma once
// The codes the shared values carry from one window to the next. Each family
// is an enumeration, so a mistyped code does not compile, and each value says
// what the window it reaches does with it. None of them is stored: they live
// only while the program runs, so a value may be renamed or added freely.

// What a shared window is opened for; the window routes its choice by it.
enum class Proposito {
  Ninguno,             // the window's own use, from its menu item
  Devolucion,          // the number prompt or the quick desk returns a document
  Renovacion,          // the number prompt renews a loan
  PrestamosPorFecha,   // the current loans by date
  PrestamosSocio,      // the member finder lists a member's current loans
  Incorporaciones,     // the documents added in a period
  ModificarDocumento,  // the number prompt opens the catalogue editor
  ModificarSocio,      // the member finder opens the member editor
  DocumentosMasLeidos, // the most-lent documents
  SociosMasLectores,   // the members with most loans
  CursosMasLectores,   // the classes with most loans
  HistorialSocio,      // the member finder shows a member's loan history
  HistorialDocumento,  // the consultation shows a document's loan history
  EditarModelos,       // the claims window opens the letter-model editor
  CartaSocio,          // the claim letter and e-mail of one member
  CartasTodos,         // the claim letters and e-mails of every member
  CartasCurso,         // the claim letters of one class
  CartasTodosCursos,   // the claim letters of every class
  Referencias,         // the number prompt opens the references of a document
  Prestamo,            // the member finder chooses the borrower of a loan
};

// Whether an editor adds a new record or changes a stored one (ModoIntro,
// ModoUsuario).
enum class Edicion {
  Ninguna, // the editor is not meant: the value is left empty
  Alta,    // a new record
  Cambio,  // the record shown
};

// The second mode of a shared window (Contexto).
enum class Contexto {
  Ninguno,
  Reserva,           // the copy check works for a reservation
  PrestamosPorFecha, // the loans-by-date list of the lists window
  SociosARenovar,    // the members whose membership must be renewed
  // The authority window's tables; CDU while an editor is open is its picker.
  Referencias,       // the references
  CDU,               // the classification
  Cursos,            // the classes
  GenerosCine,       // the film genres
  GenerosLiterarios, // the literary genres
  GenerosMusicales,  // the music genres
  Formatos,          // the formats
  Idiomas,           // the languages
  Periodicidades,    // the periodicities
  Calificaciones,    // the ratings (who a document suits)
};

// What the statistics window computes (ModoEstadistica).
enum class ModoEstadistica {
  Ninguno,
  Anual,     // the loans of each month of a year
  Mensual,   // the loans of each day of a month
  Cumpleanos // the month of the members' birthdays list
};

// Which search opened the record card (OrigenFicha).
enum class OrigenFicha {
  Ninguno,
  Consultas, // the consultation, whose caption the card's first tab takes
  BuscaLenta // the free-text search, whose description the tab takes
};

// What the lend window does with the document (TipoOperacion).
enum class TipoOperacion {
  Prestar, // lends it to the member
  Reservar // reserves it for the member
};
