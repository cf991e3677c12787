#pragma once
// Message 701 holds the short texts of the first start and of the start-up's
// refusals, separated by "|" in the same order in each language; each is read
// by its place (Aplicacion::TextoParte, Mensajes::parte).
namespace inicio {

inline constexpr int kMensaje = 701;

enum Texto {
  Titulo,             // the first-start window's caption
  Presentacion,       // the line at its top
  RepetirClaveAcceso, // the label of the key's repetition
  ExplicacionClave,   // what the access key guards and where it is changed
  CentroVacio,        // an empty box, one text for each
  ContrasenaVacia,
  RepeticionContrasenaVacia,
  ContrasenasDistintas, // the two passwords differ
  ClaveVacia,
  RepeticionClaveVacia,
  ClavesDistintas,        // the two keys differ
  NadaInstalado,          // the first start was cancelled
  ContrasenaUsuarioVacia, // a new profile without a password
  Idioma4,                // %1 datos.rpt: language 4 has no texts, started in Spanish
  kNumTextos
};

} // namespace inicio
