/*
 * Returns fixed interface texts in the interface language from a table holding one row per Texto,
 * with Spanish, Catalan and Galician versions. The lookup is a linear scan of the table.
 */
#include "main/textos.h"
#include "app/aplicacion.h"

namespace principal {

namespace {
struct Fila {
  Texto t;
  const char *es, *ca, *gl;
};
// Texts containing %1 are completed by their callers with arg, for example with the help folder or
// the program's web address.
constexpr Fila kFilas[] = {
    {Texto::OtraCopiaAbierta,
     "Norvi32 está abierto en otra ventana o en otro equipo. Ciérrelo y vuelva a intentarlo; no "
     "se ha compactado ni reparado nada.",
     "Norvi32 està obert en una altra finestra o en un altre equip. Tanqui'l i torni-ho a "
     "provar; no s'ha compactat ni reparat res.",
     "Norvi32 está aberto noutra xanela ou noutro equipo. Pécheo e ténteo de novo; non se "
     "compactou nin reparou nada."},
    {Texto::Descripcion, "Norvi para Linux", "Norvi per a Linux", "Norvi para Linux"},
    {Texto::Contactar, "Contactar", "Contactar", "Contactar"},
    {Texto::Invitacion, "Visite la página del programa: %1", "Visiti la pàgina del programa: %1",
     "Visite a páxina do programa: %1"},
    {Texto::SinAyuda, "No se encuentran las páginas de ayuda en %1",
     "No es troben les pàgines d'ajuda a %1", "Non se atopan as páxinas de axuda en %1"},
    {Texto::SistemaOperativo, "Sistema operativo", "Sistema operatiu", "Sistema operativo"},
    {Texto::Arquitectura, "Arquitectura", "Arquitectura", "Arquitectura"},
    {Texto::CarpetaPrograma, "Carpeta del programa", "Carpeta del programa",
     "Cartafol do programa"},
    {Texto::Atras, "Atrás", "Enrere", "Atrás"},
};
} // namespace

QString texto(const Aplicacion &app, Texto t) {
  for (const Fila &f : kFilas)
    if (f.t == t) {
      // Language 2 is Catalan and 3 is Galician; any other value, including 1, falls back to
      // Spanish.
      switch (app.ajustes.IdiomaInterfaz) {
      case 2:
        return QString::fromUtf8(f.ca);
      case 3:
        return QString::fromUtf8(f.gl);
      default:
        return QString::fromUtf8(f.es);
      }
    }
  // A Texto with no row in the table gives an empty string.
  return {};
}

} // namespace principal
