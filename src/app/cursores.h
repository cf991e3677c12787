#pragma once
// The shared table cursors, open for the whole run, in the order they are
// opened. Every window reads and writes through these, setting the index it
// needs before a seek.
#include "platform/db/tabla.h"

#include <memory>

struct Cursores {
  explicit Cursores(db::Conexion &c, int idioma);

  db::Tabla LIBROS, ALUMNOS, SOCIOS, CURSOS, ARCHPRES, CL_REFE, REFERENC, CONTENIDO, GENECINE,
      E_ANUAL, FORMATOS, IDIOMAS, CALIFICACION, USUARIOS, ADAPTACIONES;
  // The CDU table of the interface language; null for a language without one.
  std::unique_ptr<db::Tabla> CDU;
  db::Tabla ESTPREST, MODELOS, RESERVAS;

  // The CDU table and its subject index for a language (1-4); empty for others.
  static QString tablaCDU(int idioma);
  static QString indiceMateria(int idioma);
};
