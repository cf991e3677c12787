// Member cards without their windows: the range marking in SOCIOS.CARN, the
// runs for one member and for the marked ones, and the card sheet itself.
#include "ayuda.h"

#include "members/carnets.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"
#include "support/mesa_prestamos.h"

#include <gtest/gtest.h>

namespace {

struct Carnets : ::testing::Test {
  prueba::MesaPrestamos m;
  prueba::InformesGrabados grabados;
  prueba::Cuadros cuadros;

  Carnets() {
    m.t.copiarDelPrograma("CntSocio.rpt");
    m.app.ajustes.NombreCentro = "IES O'Castro";
    for (int n : {1, 2, 3, 5, 8})
      m.socio(n, QStringLiteral("Nombre%1").arg(n), QStringLiteral("Apellido%1").arg(n));
  }
  ~Carnets() override {
    for (auto *v : fcrystal(m.app).vistas())
      v->close();
  }
  QList<int> marcados() {
    QList<int> r;
    db::Consulta q = m.c.consulta("SELECT NUSO FROM SOCIOS WHERE CARN <> 0 ORDER BY NUSO");
    for (; !q.Eof(); q.MoveNext())
      r << q.campo(0).toInt();
    return r;
  }
};

TEST_F(Carnets, MarcarUnTramoBorraLasMarcasAnteriores) {
  const struct {
    const char *desde, *hasta;
    QList<int> marcados;
  } casos[] = {
      {"2", "5", {2, 3, 5}},
      {"5", "2", {}},          // first above last: nobody, earlier marks gone
      {"abc", "3", {1, 2, 3}}, // a text that is no number counts as 0
      {"1", "abc", {}},
      {"4", "7", {5}}, // ends that no member has
      {"0", "99", {1, 2, 3, 5, 8}},
      {"3 y más", "8.", {3, 5, 8}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 - %2").arg(c.desde, c.hasta).toStdString());
    // Every case starts from a marking of its own.
    m.c.Execute("UPDATE SOCIOS SET CARN = -1");
    carnets::marcar(m.app, c.desde, c.hasta);
    EXPECT_EQ(marcados(), c.marcados);
  }
  // Of two markings only the second stays.
  carnets::marcar(m.app, "1", "2");
  carnets::marcar(m.app, "5", "8");
  EXPECT_EQ(marcados(), (QList<int>{5, 8}));
}

TEST_F(Carnets, ElCarnetDeUnSocioLeQuitaLaMarcaYSeleccionaSuNumero) {
  carnets::marcar(m.app, "1", "8");
  EXPECT_EQ(carnets::imprimirSocio(m.app, 3, "CntSocio.rpt").fin, carnets::Fin::Hecho);
  EXPECT_EQ(marcados(), (QList<int>{1, 2, 5, 8}));
  ASSERT_EQ(grabados.ejecuciones().size(), 1u);
  const EjecucionInforme &e = grabados.ultima();
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "CntSocio.rpt");
  EXPECT_EQ(e.peticion.seleccion, "{SOCIOS.NUSO} = 3");
  EXPECT_EQ(e.peticion.formulas,
            (QStringList{"cabecera='IES O''Castro'", "xcol1='Número de socio'",
                         "xcol2='Presenta este carnet al solicitar un préstamo'"}));
  EXPECT_EQ(e.destino, TrabajoInforme::Ventana);
  EXPECT_TRUE(cuadros.vistos.isEmpty());
}

TEST_F(Carnets, LaHojaDeCarnetsMuestraCentroNumerosYAviso) {
  carnets::marcar(m.app, "2", "5");
  EXPECT_EQ(carnets::imprimirMarcados(m.app, "CntSocio.rpt").fin, carnets::Fin::Hecho);
  const EjecucionInforme &e = grabados.ultima();
  EXPECT_EQ(e.peticion.seleccion, "{SOCIOS.CARN}");
  const QString texto = prueba::imprimirEjecucion(m.app, e, "carnets_hoja");
  EXPECT_EQ(texto.count("IES O'Castro"), 3) << texto.toStdString();
  EXPECT_EQ(texto.count("Presenta este carnet al solicitar un préstamo"), 3);
  for (const char *nombre : {"Nombre2 Apellido2", "Nombre3 Apellido3", "Nombre5 Apellido5"})
    EXPECT_TRUE(texto.contains(nombre)) << nombre;
  EXPECT_FALSE(texto.contains("Apellido8"));
  // The marks stay after a run.
  EXPECT_EQ(marcados(), (QList<int>{2, 3, 5}));
}

TEST_F(Carnets, PlantillaQueNoSeAbre) {
  // One member: nothing shown, the editor offers its chooser.
  const carnets::Corrida uno = carnets::imprimirSocio(m.app, 3, "CntOtro.rpt");
  EXPECT_EQ(uno.fin, carnets::Fin::NoSeAbre);
  EXPECT_TRUE(uno.texto.isEmpty());
  // The marked members: the reason is for the window to show.
  const carnets::Corrida marcados = carnets::imprimirMarcados(m.app, "CntOtro.rpt");
  EXPECT_EQ(marcados.fin, carnets::Fin::NoSeAbre);
  EXPECT_TRUE(marcados.texto.contains("CntOtro.rpt"));
  EXPECT_TRUE(cuadros.vistos.isEmpty());
}

} // namespace
