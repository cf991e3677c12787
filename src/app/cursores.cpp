/*
 * Opens the database's tables on one connection and maps the interface language number to the
 * names of its classification table and subject index. Languages 1 to 4 each have a name; any
 * other number gives an empty name, and the CDU member is then left null instead of opening a
 * table.
 */
#include "app/cursores.h"

namespace {
std::unique_ptr<db::Tabla> abrirCDU(db::Conexion &c, int idioma) {
  const QString t = Cursores::tablaCDU(idioma);
  return t.isEmpty() ? nullptr : std::make_unique<db::Tabla>(c, t);
}
} // namespace

// Member order is the opening order.
Cursores::Cursores(db::Conexion &c, int idioma)
    : LIBROS(c, "LIBROS"), ALUMNOS(c, "ALUMNOS"), SOCIOS(c, "SOCIOS"), CURSOS(c, "CURSOS"),
      ARCHPRES(c, "ARCHPRES"), CL_REFE(c, "CL_REFE"), REFERENC(c, "REFERENC"),
      CONTENIDO(c, "CONTENIDO"), GENECINE(c, "GENECINE"), E_ANUAL(c, "E_ANUAL"),
      FORMATOS(c, "FORMATOS"), IDIOMAS(c, "IDIOMAS"), CALIFICACION(c, "CALIFICACION"),
      USUARIOS(c, "USUARIOS"), ADAPTACIONES(c, "ADAPTACIONES"), CDU(abrirCDU(c, idioma)),
      ESTPREST(c, "ESTPREST"), MODELOS(c, "MODELOS"), RESERVAS(c, "RESERVAS") {}

QString Cursores::tablaCDU(int idioma) {
  switch (idioma) {
  case 1:
    return "CDU";
  case 2:
    return "Catalan";
  case 3:
    return "Gallego";
  case 4:
    return "Vasco";
  default:
    return {};
  }
}

// Uses the same numbering as tablaCDU, so the same language picks a table and its index.
QString Cursores::indiceMateria(int idioma) {
  switch (idioma) {
  case 1:
    return "CastMATE";
  case 2:
    return "CataMATE";
  case 3:
    return "GallMATE";
  case 4:
    return "VascMATE";
  default:
    return {};
  }
}
