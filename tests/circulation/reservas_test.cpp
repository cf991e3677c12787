// The reservers of a returned document, through the program's registration:
// reached from a return, lending to one of them, deleting reservations.
#include "circulation/Comprobar.h"
#include "circulation/Devolver.h"
#include "circulation/Reservas.h"
#include "circulation/nLibros.h"
#include "mostrador.h"
#include "support/capturas.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

using prueba::captura;
using prueba::dia;
using prueba::Mostrador;

namespace {

// Document 20 was lent to Ana (1); Bea (2, sanctioned, three loans), Carlos
// (3) and Dora (4) reserved it, in this order.
struct Reservados : Mostrador {
  // The first reserver, Bea, is both sanctioned and holding loans 21 to 23. Reservations are made
  // in the order Bea, Carlos, Dora, which is the order the rows are listed.
  explicit Reservados(int idioma = 1) : Mostrador(idioma) {
    socio(1, "Ana", "Pérez");
    socio(2, "Bea", "Gómez Ruiz", {}, dia(30));
    socio(3, "Carlos", "Vidal");
    socio(4, "Dora", "Sanz");
    libro(20, "Cien años de soledad", "García Márquez, Gabriel");
    for (int i = 21; i <= 23; ++i) {
      libro(i, "Otro");
      prestamo(i, 2, dia(1), dia(16));
    }
    prestamo(20, 1, dia(1), dia(16));
    reserva(20, 2, "3º ESO B");
    reserva(20, 3, "");
    reserva(20, 4, "1º ESO A");
  }
  // Finds an already open Reservas window without creating one.
  Reservas *reservas() { return abierta<Reservas>("Reservas"); }
  // Opens the window as a return leaves it. DocumentoActual is set to 20 first, and the window
  // shows that document. A null result means Reservas is not registered.
  Reservas *abrir() {
    app().estado.DocumentoActual = 20;
    auto *r = app().ventanas().ventana<Reservas>("Reservas");
    if (r)
      r->show();
    return r;
  }
  // Clicks the centre of the row's first cell, so the table's own mouse handling does the
  // choosing.
  void pulsar(QTableWidget *t, int fila) {
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(fila, 0)).center());
  }
  // Column 0 holds surnames; they are compared in row order.
  QStringList apellidos(QTableWidget *t) {
    QStringList l;
    for (int i = 0; i < t->rowCount(); ++i)
      l << t->item(i, 0)->text();
    return l;
  }
};

// This is the return path. Menu entry 3 opens the nLibros prompt, its number leads to Devolver,
// and returning a reserved document opens Reservas. borrarPendientes runs the deferred deletions
// so the prompt's QPointer reads null.
TEST(Reservas, DevolverUnDocumentoReservadoAbreReservasYCierraElPrompt) {
  Reservados s;
  s.p->despacho().mGestion_Click(3);
  QPointer<nLibros> n = s.abierta<nLibros>("nLibros");
  ASSERT_TRUE(n);
  n->Text1->setText("20");
  n->Command1->click();
  auto *d = s.abierta<Devolver>("Devolver");
  ASSERT_TRUE(d);
  d->BtnDevolver->click();
  s.borrarPendientes();
  EXPECT_FALSE(n) << "las reservas toman el relevo del prompt";
  EXPECT_FALSE(s.abierta<Devolver>("Devolver"));
  Reservas *r = s.reservas();
  ASSERT_TRUE(r) << "Reservas no está registrada";
  EXPECT_TRUE(r->isVisible());
  EXPECT_EQ(s.app().estado.DocumentoActual, 20);
  r->close();
  s.borrarPendientes();
  // Closing Reservas, the last window in the chain, re-enables the main window.
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(Reservas, MuestraDocumentoYReservadoresSinElegirNinguno) {
  Reservados s;
  // With member 4 deleted, the third row still appears, its surname replaced by msg(753).
  s.c.Execute("DELETE FROM SOCIOS WHERE NUSO = 4");
  Reservas *r = s.abrir();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->windowTitle(), s.msg(377));
  EXPECT_EQ(r->LTitulo->text(), "Cien años de soledad");
  EXPECT_EQ(r->LAutores->text(), "García Márquez, Gabriel. ");
  EXPECT_EQ(r->LRegistro->text(), s.msg(331) + ": 20");
  EXPECT_EQ(r->Flex->horizontalHeaderItem(0)->text(), s.msg(350));
  EXPECT_EQ(r->Flex->horizontalHeaderItem(1)->text(), s.msg(349));
  // Columns 2 and 3 exist but stay hidden.
  EXPECT_TRUE(r->Flex->isColumnHidden(2));
  EXPECT_TRUE(r->Flex->isColumnHidden(3));
  EXPECT_EQ(s.apellidos(r->Flex), (QStringList{"Gómez Ruiz", "Vidal", s.msg(753)}))
      << "un reservador que ya no existe";
  EXPECT_EQ(r->Flex->item(0, 1)->text(), "Bea");
  EXPECT_FALSE(r->BtnPrestarlo->isEnabled());
  EXPECT_FALSE(r->BtnEliminar->isEnabled());
  // A click on the header chooses nothing.
  QHeaderView *h = r->Flex->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
  EXPECT_FALSE(r->BtnPrestarlo->isEnabled());
  EXPECT_FALSE(r->BtnEliminar->isEnabled());
  // Row 1 is Carlos, so SocioActual becomes 3 and both actions turn on.
  s.pulsar(r->Flex, 1);
  EXPECT_TRUE(r->BtnPrestarlo->isEnabled());
  EXPECT_TRUE(r->BtnEliminar->isEnabled());
  EXPECT_EQ(s.app().estado.SocioActual, 3);
  r->close();
}

TEST(Reservas, PrestarAUnoLoMuestraEnComprobarYDejaLasDemasReservas) {
  Reservados s;
  // Deleting Ana's loan frees document 20. Removing Dora's reservation leaves only Bea and Carlos.
  s.c.Execute("DELETE FROM ALUMNOS WHERE NULI = 20");
  s.c.Execute("DELETE FROM RESERVAS WHERE NUSO = 4");
  QPointer<Reservas> r = s.abrir();
  ASSERT_TRUE(r);
  s.pulsar(r->Flex, 0); // Bea: sanctioned and holding three, she gets it all the same
  // Choosing a row also copies that reservation's course into CursoActual, and the loan then
  // stores it in CURS.
  EXPECT_EQ(s.app().estado.CursoActual, "3º ESO B");
  s.cuadros.vistos.clear();
  r->BtnPrestarlo->click();
  s.borrarPendientes();
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << "no pregunta nada";
  EXPECT_FALSE(r);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 20 AND NUSO = 2 AND CURS = ?",
                     {"3º ESO B"}),
            1);
  // The loan is due on the 25th, fifteen days after today, the 10th.
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 20"), dia(25));
  // Only the served reserver's reservation is removed; Carlos keeps his.
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS WHERE NULI = 20 AND NUSO = 2"), 0);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS WHERE NULI = 20 AND NUSO = 3"), 1);
  auto *c = s.abierta<Comprobar>("Comprobar");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isVisible());
  // Comprobar opens in the reservation context, and its first label carries the course line as
  // well.
  EXPECT_EQ(s.app().estado.Contexto, Contexto::Reserva);
  EXPECT_EQ(c->Label1->text(),
            s.msg(349) + ": Bea Gómez Ruiz\n" + s.msg(355) + ": 2\n" + s.msg(315) + ": 3º ESO B")
      << "la línea del curso también fuera de un colegio";
  EXPECT_EQ(c->Label2->text(), s.msg(429) + "10/4/2024\n" + s.msg(428) + "25/4/2024");
  // Closing Comprobar ends the chain and gives the main window back.
  c->Command1->click();
  s.borrarPendientes();
  EXPECT_FALSE(s.abierta<Comprobar>("Comprobar"));
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(Reservas, EliminarDejaLasDemasYElUltimoCierraLaVentana) {
  Reservados s;
  QPointer<Reservas> r = s.abrir();
  ASSERT_TRUE(r);
  s.pulsar(r->Flex, 1);
  // Deleting removes the row and clears the choice, so both buttons are off until another row is
  // clicked.
  r->BtnEliminar->click();
  EXPECT_EQ(s.apellidos(r->Flex), (QStringList{"Gómez Ruiz", "Sanz"}));
  EXPECT_FALSE(r->BtnPrestarlo->isEnabled());
  EXPECT_FALSE(r->BtnEliminar->isEnabled());
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS WHERE NULI = 20"), 2);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS WHERE NUSO = 3"), 0);
  // Two more deletions of row 0 empty the list. After the last one the window closes, which the
  // QPointer shows once borrarPendientes has run.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(r);
    s.pulsar(r->Flex, 0);
    r->BtnEliminar->click();
    s.borrarPendientes();
  }
  EXPECT_FALSE(r) << "sin reservadores no queda nada que hacer";
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS"), 0);
}

TEST(Reservas, UnPrestamoRehusadoNoCambiaNada) {
  Reservados s; // document 20 is still on loan to Ana
  Reservas *r = s.abrir();
  ASSERT_TRUE(r);
  s.pulsar(r->Flex, 0);
  s.cuadros.vistos.clear();
  // The loan is refused with msg(752). The reservations, the rows and the window are left as they
  // were, and Comprobar never opens.
  r->BtnPrestarlo->click();
  s.borrarPendientes();
  ASSERT_TRUE(s.reservas());
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(752));
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS WHERE NULI = 20"), 3);
  EXPECT_EQ(r->Flex->rowCount(), 3);
  EXPECT_FALSE(s.abierta<Comprobar>("Comprobar"));
}

TEST(Reservas, CapturaConDosReservadores) {
  for (int idioma : {1, 2, 3}) {
    Reservados s(idioma);
    s.c.Execute("DELETE FROM RESERVAS WHERE NUSO = 4");
    Reservas *r = s.abrir();
    ASSERT_TRUE(r);
    QTest::qWait(20);
    // The file name's suffix is picked by the language index, 1 to 3.
    const char *sufijo[] = {"", "es", "ca", "gl"};
    EXPECT_TRUE(r->grab().save(captura(QString("reservas_%1.png").arg(sufijo[idioma]))));
  }
}

} // namespace

// The reservers answered only the mouse: a keyboard user could not hand the
// document to any of them.
TEST(Reservas, LasFlechasYEnterEligenUnReservadorComoElClic) {
  Reservados s;
  Reservas *r = s.abrir();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->BtnPrestarlo->isEnabled());
  // Tabbing into the list stands on its first row, which is then chosen.
  QApplication::setActiveWindow(r);
  r->Flex->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(r->Flex->currentRow(), 0);
  EXPECT_TRUE(r->BtnPrestarlo->isEnabled());
  EXPECT_TRUE(r->BtnEliminar->isEnabled());
  EXPECT_EQ(s.app().estado.SocioActual, 2);
  // Arrow keys move the current row and the choice with it: down reaches Carlos (3), and back up
  // returns to Bea (2).
  QTest::keyClick(r->Flex, Qt::Key_Down);
  EXPECT_EQ(s.app().estado.SocioActual, 3);
  QTest::keyClick(r->Flex, Qt::Key_Up);
  QTest::keyClick(r->Flex, Qt::Key_Return);
  EXPECT_EQ(s.app().estado.SocioActual, 2);
  EXPECT_TRUE(r->isVisible()) << "Enter chooses; it does not close the window";
  r->close();
}

// The reservations window of a first return left open: a second reserved
// document returned showed the first one's reservers again.
TEST(Reservas, UnaSegundaDevolucionMuestraLasReservasDeSuDocumento) {
  Reservados s;
  // A second reserved document: 30, lent to Carlos and reserved only by Dora.
  s.libro(30, "Rayuela", "Cortázar, Julio");
  s.prestamo(30, 3, dia(1), dia(16));
  s.reserva(30, 4, "");
  // Repeats the whole return path for one number. It flushes deletions at the end, so the prompt
  // and Devolver are gone before the next call.
  auto devolver = [&](const char *numero) {
    s.p->despacho().mGestion_Click(3);
    auto *n = s.abierta<nLibros>("nLibros");
    ASSERT_TRUE(n);
    n->Text1->setText(numero);
    n->Command1->click();
    auto *d = s.abierta<Devolver>("Devolver");
    ASSERT_TRUE(d);
    d->BtnDevolver->click();
    s.borrarPendientes();
  };
  devolver("20");
  Reservas *r = s.reservas();
  ASSERT_TRUE(r);
  EXPECT_EQ(s.apellidos(r->Flex), QStringList({"Gómez Ruiz", "Vidal", "Sanz"}));
  devolver("30");
  // The second return reuses the same Reservas window, refilled for document 30 with no row
  // chosen.
  ASSERT_EQ(s.reservas(), r);
  EXPECT_EQ(r->LTitulo->text(), "Rayuela");
  EXPECT_EQ(s.apellidos(r->Flex), QStringList{"Sanz"});
  EXPECT_FALSE(r->BtnPrestarlo->isEnabled()) << "no reserver chosen yet";
  s.pulsar(r->Flex, 0);
  r->BtnPrestarlo->click();
  // Lending from the refilled window serves Dora with document 30. Document 20 stays unlent and
  // keeps its three reservations.
  EXPECT_EQ(s.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 30 AND NUSO = 4"), 1);
  EXPECT_EQ(s.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 20"), 0);
  EXPECT_EQ(s.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 20"), 3);
}
