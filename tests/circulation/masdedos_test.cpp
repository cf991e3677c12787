// The lend-anyway warning: the engine's sentence for the refusal code, the
// copies button and the beep by code, and the three answers, with the record
// card behind it.
#include "circulation/MasDeDos.h"
#include "circulation/Prestar.h"
#include "circulation/avisos.h"
#include "mostrador.h"

#include "platform/ui/pitido.h"
#include "support/informes_grabados.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using prueba::dia;

namespace {

// Fixture for the lend-anyway warning. It sets up member 7, document 10 and three open loans for
// member 7, copies the member report template, and counts beeps instead of sounding them.
struct MesaAviso : prueba::Mostrador {
  int pitidos = 0;
  prueba::InformesGrabados informes;

  MesaAviso() {
    // Member 7 gets a BAJA date of today and a SANC date of tomorrow, and the loop below gives
    // them three open loans, 20 to 22, running from day 1 to day 16.
    socio(7, "Ana", "Ruiz Puig", dia(10), dia(11));
    libro(10, "Cien años de soledad", "García Márquez, Gabriel");
    for (int n : {20, 21, 22}) {
      libro(n, QStringLiteral("Libro %1").arg(n));
      prestamo(n, 7, dia(1), dia(16));
    }
    t.copiarDelPrograma("lSocio.rpt");
    // The beep hook only counts, so each test can check that exactly one beep sounds for codes 10
    // and above and none below.
    ui::fijarPitido([this] { ++pitidos; });
  }
  ~MesaAviso() {
    // The hook is cleared before the fixture dies, so a later beep does not call into a destroyed
    // counter.
    ui::fijarPitido({});
    cerrarVentanas();
    // Deferred deletes are flushed so the next fixture in a loop starts with no windows left over.
    borrarPendientes();
  }
  // The card of document 10, then the warning as the finder leaves it.
  QWidget *ficha() { return app().ventanas().abierta("VerFicha"); }
  // Sets the state the finder leaves (document 10, member 7, the refusal code, 4 loans), then
  // opens the warning and returns it, or null if it could not be made.
  MasDeDos *abrir(int codigo, TipoOperacion tipo = TipoOperacion::Prestar) {
    Estado &e = app().estado;
    e.DocumentoActual = 10;
    e.OrigenFicha = OrigenFicha::Ninguno;
    // The card is shown first, so the warning has a card to disable.
    if (QWidget *f = app().ventanas().ventana("VerFicha"))
      f->show();
    e.TipoOperacion = tipo;
    e.SocioActual = 7;
    e.AvisoPrestamo = codigo;
    // This 4 is the same count the test passes to textoAviso, so the expected sentence matches the
    // one built here.
    e.PrestamosSocio = 4;
    auto *w = app().ventanas().ventana<MasDeDos>("MasDeDos");
    if (w)
      w->show();
    return w;
  }
};

} // namespace

TEST(MasDeDos, CadaCodigoConSuTextoSuBotonYSuPitido) {
  for (int codigo : {1, 2, 3, 10, 11, 12, 13}) {
    SCOPED_TRACE(codigo);
    MesaAviso m;
    MasDeDos *w = m.abrir(codigo);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Atención");
    EXPECT_EQ(w->BtnAceptar->text(), "Sí");
    EXPECT_EQ(w->BtnSalir->text(), "No");
    EXPECT_EQ(w->VerPrestamos->text(), "&Ver");
    const auto s = socios::leer(m.c, 7);
    EXPECT_EQ(w->Label2->text(), circulacion::textoAviso(m.app(), codigo, *s, 4).texto);
    // The copies button shows only for codes 1, 3, 11 and 13; the beep sounds from 10 upwards. So
    // 11 gets both, and 2 gets neither.
    const bool copias = codigo == 1 || codigo == 3 || codigo == 11 || codigo == 13;
    EXPECT_EQ(w->VerPrestamos->isVisibleTo(w), copias);
    EXPECT_EQ(m.pitidos, codigo >= 10 ? 1 : 0);
    ASSERT_NE(m.ficha(), nullptr);
    EXPECT_FALSE(m.ficha()->isEnabled());
    if (codigo == 13) {
      QDir().mkpath(NORVI_CAPTURAS);
      EXPECT_TRUE(w->grab().save(NORVI_CAPTURAS "/MasDeDos_13.png"));
    }
  }
}

TEST(MasDeDos, VerImprimeLosPrestamosYElAvisoSigueAbierto) {
  MesaAviso m;
  MasDeDos *w = m.abrir(13);
  w->VerPrestamos->click();
  ASSERT_EQ(m.informes.ejecuciones().size(), 1u);
  EXPECT_EQ(prueba::InformesGrabados::plantilla(m.informes.ultima()), "lSocio.rpt");
  EXPECT_EQ(m.informes.ultima().peticion.seleccion, "{SOCIOS.NUSO} = 7");
  EXPECT_NE(m.abierta<MasDeDos>("MasDeDos"), nullptr);
}

TEST(MasDeDos, SiAbrePrestarEnElModoDeLaFichaYNoNoEscribeNada) {
  for (TipoOperacion tipo : {TipoOperacion::Prestar, TipoOperacion::Reservar}) {
    SCOPED_TRACE(int(tipo));
    MesaAviso m;
    MasDeDos *w = m.abrir(1, tipo);
    w->BtnAceptar->click();
    // Yes closes the warning by deferred delete, so the delete is flushed before checking that the
    // window is gone.
    prueba::Mostrador::borrarPendientes();
    EXPECT_EQ(m.abierta<MasDeDos>("MasDeDos"), nullptr);
    auto *p = m.abierta<Prestar>("Prestar");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->BtnPrestar->isVisibleTo(p), tipo == TipoOperacion::Prestar);
    EXPECT_EQ(p->BtnReservar->isVisibleTo(p), tipo == TipoOperacion::Reservar);
    EXPECT_EQ(p->LSocio->text(), "Ana Ruiz Puig");
    EXPECT_FALSE(m.ficha()->isEnabled()) << "the lend window holds the card";
    // Opening the lend window leaves the members table positioned on member 7.
    EXPECT_EQ(m.app().tablas().SOCIOS.campo("NUSO").toLongLong(), 7);
    // Closing the lend window without saving: nothing written, the card back.
    p->BtnAnular->click();
    prueba::Mostrador::borrarPendientes();
    EXPECT_TRUE(m.ficha()->isEnabled());
    // Cancelling the lend window must leave no loan of document 10 and no reservation.
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 10"), 0);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 0);
  }
  // Code 2 with No: the warning closes, no lend window opens, and the card is enabled again.
  MesaAviso m;
  MasDeDos *w = m.abrir(2);
  w->BtnSalir->click();
  prueba::Mostrador::borrarPendientes();
  EXPECT_EQ(m.abierta<MasDeDos>("MasDeDos"), nullptr);
  EXPECT_EQ(m.abierta<Prestar>("Prestar"), nullptr);
  EXPECT_TRUE(m.ficha()->isEnabled());
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 10"), 0);
}
