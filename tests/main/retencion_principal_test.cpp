// The main window waits while a window its menus opened is open: every such
// window holds it, but the user editor, which leaves it usable, and the help
// window, which stands beside the program.
#include "main/sesion_prueba.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(RetencionPrincipal, CadaVentanaDeUnMenuRetieneLaPrincipalSalvoUsuarioYLaAyuda) {
  const struct {
    prueba::PorMenu item;
    bool retiene;
  } casos[] = {
      {{"mGestión", 0, "Consultas"}, true},    {{"mGestión", 1, "BuscaLenta"}, true},
      {{"mGestión", 6, "Rapido"}, true},       {{"mListados", 1, "clmaslee"}, true},
      {{"mListados", 3, "Impres1"}, true},     {{"mListados", 5, "LAutor"}, true},
      {{"mListados", 6, "BSocios"}, true},     {{"mSocios", 0, "ListadoSocios"}, true},
      {{"mSocios", 1, "TipoDeListado"}, true}, {{"mSocios", 2, "Ordenar"}, true},
      {{"mSocios", 3, "Datos"}, true},         {{"mManten", 0, "IntroLibros"}, true},
      {{"mManten", 1, "nLibros"}, true},       {{"mManten", 3, "CineGene"}, true},
      {{"mManten", 16, "modisoci"}, true},     {{"mImpr", 0, "MLAutor"}, true},
      {{"mImpr", 1, "ModFicha"}, true},        {{"mImpr", 2, "Tejuelos"}, true},
      {{"mImpr", 3, "ImprimirCarnets"}, true}, {{"mImpr", 4, "Barcodes"}, true},
      {{"mImpr", 5, "InfoMarc"}, true},        {{"mCorres", 1, "AppeCartas"}, true},
      {{"mHerr", 10, "VerUsuarios"}, true},    {{"mAyud", 5, "Informacion"}, true},
      {{"mHerr", 9, "Usuario"}, false},        {{"mAyud", 0, "VentanaAyuda"}, false},
  };
  prueba::Sesion s;
  s.app().ajustes.ClaveRenovacion = "N"; // no access key asked
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.item.ventana) + " " + c.item.menu + std::to_string(c.item.indice));
    if (!prueba::abrirPorMenu(s, c.item)) {
      ADD_FAILURE() << "no se abre";
      continue;
    }
    EXPECT_EQ(s.p->isEnabled(), !c.retiene);
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.p->isEnabled()) << "sigue retenida al cerrar";
  }
}

} // namespace
