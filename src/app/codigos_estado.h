#pragma once
// The codes the shared values carry from one window to the next. Each family
// is an enumeration, so a mistyped code does not compile; the short code each
// value stood for in the program's description is named after it. None of
// them is stored: they live only while the program runs.

// What a shared window is opened for; the window routes its choice by it.
enum class Proposito {
  Ninguno,             // the window's own use, from its menu item
  Devolucion,          // D: the number prompt or the quick desk returns a document
  Renovacion,          // R: the number prompt renews a loan
  PrestamosPorFecha,   // PF: the current loans by date
  PrestamosSocio,      // LS: the member finder lists a member's current loans
  Incorporaciones,     // LA: the documents added in a period
  ModificarDocumento,  // ML: the number prompt opens the catalogue editor
  ModificarSocio,      // MS: the member finder opens the member editor
  DocumentosMasLeidos, // LML: the most-lent documents
  SociosMasLectores,   // AML: the members with most loans
  CursosMasLectores,   // CML: the classes with most loans
  HistorialSocio,      // HS: the member finder shows a member's loan history
  HistorialDocumento,  // HD: the consultation shows a document's loan history
  EditarModelos,       // MOD: the claims window opens the letter-model editor
  CartaSocio,          // USO: the claim letter and e-mail of one member
  CartasTodos,         // TSO: the claim letters and e-mails of every member
  CartasCurso,         // CC: the claim letters of one class
  CartasTodosCursos,   // TC: the claim letters of every class
  Referencias,         // IR: the number prompt opens the references of a document
  Prestamo,            // PRE: the member finder chooses the borrower of a loan
};

// Whether an editor adds a new record or changes a stored one (ModoIntro,
// ModoUsuario).
enum class Edicion {
  Ninguna, // the editor is not meant: the value is left empty
  Alta,    // Intro: a new record
  Cambio,  // Modif: the record shown
};

// The second mode of a shared window (Contexto).
enum class Contexto {
  Ninguno,
  Reserva,           // Reserva: the copy check works for a reservation
  PrestamosPorFecha, // PF: the loans-by-date list of the lists window
  SociosARenovar,    // SRC: the members whose membership must be renewed
  // The authority window's tables; CDU while an editor is open is its picker.
  Referencias,       // MRe
  CDU,               // CDU
  Cursos,            // MCu
  GenerosCine,       // GCi
  GenerosLiterarios, // GLi
  GenerosMusicales,  // GMu
  Formatos,          // FVi
  Idiomas,           // FId
  Periodicidades,    // PPe
  Calificaciones,    // FCa
};

// What the statistics window computes (ModoEstadistica).
enum class ModoEstadistica {
  Ninguno,
  Anual,     // Anual: the loans of each month of a year
  Mensual,   // Mensual: the loans of each day of a month
  Cumpleanos // SRC: the month of the members' birthdays list
};

// Which search opened the record card (OrigenFicha).
enum class OrigenFicha {
  Ninguno,
  Consultas, // C: the consultation, whose caption the card's first tab takes
  BuscaLenta // B: the free-text search, whose description the tab takes
};

// What the lend window does with the document (TipoOperacion).
enum class TipoOperacion {
  Prestar, // P
  Reservar // R
};
