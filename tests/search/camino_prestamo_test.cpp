// The road of a loan through the program's own windows and registration, with
// no stand-in: the consultation, the record card, the member finder, the
// lend-anyway warning and the lend window, then a reservation for another
// member and a road given up at the last step.
#include "circulation/MasDeDos.h"
#include "circulation/Prestar.h"
#include "main/sesion_prueba.h"
#include "members/BSocios.h"
#include "members/modisoci.h"
#include "search/Consultas.h"
#include "search/VerFicha.h"
#include "support/escribir.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Camino {
  prueba::Sesion s;

  Camino() : s(opciones()) {
    auto &c = app().conexion();
    c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO, TIPO, NUCO) VALUES "
              "(10, 'Cien años de soledad', 'García Márquez, Gabriel', 0, '82-31'), "
              "(12, 'Cien películas', 'Varios', 10, '791'), (20, 'Otro', 'A', 0, '1'), "
              "(21, 'Otro más', 'B', 0, '1'), (22, 'Y otro', 'C', 0, '1')");
    // Ana already holds three documents, the limit; Berta none.
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (7, 'Ana', 'Ruiz Puig'), "
              "(8, 'Berta', 'Sanz')");
    for (int n : {20, 21, 22})
      c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
                "(7, ?, '2024-03-01', '2024-03-15', '')",
                {n});
    Ajustes &a = app().ajustes;
    a.EsColegio = "N";
    a.ClavePrestamo = "N";
    a.LibrosPrestan = 3;
    a.DiasPrestamo = 15;
  }
  ~Camino() {
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static prueba::OpcionesSesion opciones() {
    prueba::OpcionesSesion o;
    o.app.demo = false;
    return o;
  }
  Aplicacion &app() { return s.app(); }
  template <typename T> T *abierta(const char *nombre) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return qobject_cast<T *>(app().ventanas().abierta(nombre));
  }
  int cuenta(const char *sql) { return app().conexion().escalar(sql).toInt(); }
  // The card's button, then the member typed into the finder.
  void elegirSocio(VerFicha *f, const QString &texto, bool clicEnFila = false) {
    f->Command1->click();
    auto *b = abierta<BSocios>("BSocios");
    ASSERT_NE(b, nullptr);
    prueba::teclear(b->Text1, texto);
    QTest::keyClick(b->Text1, Qt::Key_Return);
    if (clicEnFila) {
      ASSERT_EQ(b->Flex->rowCount(), 1);
      const QRect r = b->Flex->visualItemRect(b->Flex->item(0, 1));
      QTest::mouseClick(b->Flex->viewport(), Qt::LeftButton, {}, r.center());
    }
  }
};

} // namespace

TEST(CaminoDelPrestamo, DeLaConsultaAlPrestamoYLaReservaPorLasVentanasDelPrograma) {
  Camino c;
  c.s.p->item("mGestión", 0)->trigger();
  auto *k = c.abierta<Consultas>("Consultas");
  ASSERT_NE(k, nullptr);
  k->TabStrip1->setCurrentIndex(1); // by title
  k->Text1->setText("cien");
  k->BtnAceptar->click();
  ASSERT_EQ(k->Flex->rowCount(), 2);
  const int fila = k->Flex->item(0, 4)->text() == "10" ? 0 : 1;
  ASSERT_EQ(k->Flex->item(fila, 4)->text(), "10");
  QTest::mouseClick(k->Flex->viewport(), Qt::LeftButton, {},
                    k->Flex->visualItemRect(k->Flex->item(fila, 2)).center());
  auto *f = c.abierta<VerFicha>("VerFicha");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Command1->text(), "&Prestar");

  // Ana by surname: she holds the limit, so the warning asks first.
  c.elegirSocio(f, "ruiz", true);
  EXPECT_EQ(c.abierta<BSocios>("BSocios"), nullptr) << "the finder closes on the loan road";
  auto *w = c.abierta<MasDeDos>("MasDeDos");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->VerPrestamos->isVisible());
  EXPECT_FALSE(f->isEnabled());
  w->BtnAceptar->click();
  auto *p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(c.abierta<MasDeDos>("MasDeDos"), nullptr);
  EXPECT_FALSE(f->isEnabled());
  EXPECT_EQ(p->LTitulo->text(), "Cien años de soledad");
  EXPECT_EQ(p->LSocio->text(), "Ana Ruiz Puig");
  p->BtnPrestar->click();
  EXPECT_EQ(c.abierta<Prestar>("Prestar"), nullptr);
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 10 AND NUSO = 7 AND "
                     "FEPE = '2024-03-10' AND FEDE = '2024-03-25' AND CURS = ''"),
            1);
  EXPECT_TRUE(f->isEnabled());
  EXPECT_EQ(f->Label5->text(), "Prestado");
  EXPECT_EQ(f->Command1->text(), "&Reservar");
  EXPECT_EQ(k->Flex->item(fila, 0)->text(), "P");
  EXPECT_EQ(k->Flex->item(1 - fila, 0)->text(), "");

  // Berta by number reserves it at once (code 0).
  c.elegirSocio(f, "8");
  p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->BtnReservar->isVisible());
  p->BtnReservar->click();
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 10 AND NUSO = 8"), 1);
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS"), 1);
  EXPECT_TRUE(f->isEnabled());

  // "Sí", then the lend window closed: nothing written, the card back.
  c.elegirSocio(f, "7");
  w = c.abierta<MasDeDos>("MasDeDos");
  ASSERT_NE(w, nullptr);
  w->BtnAceptar->click();
  p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  QTest::keyClick(p, Qt::Key_Escape);
  EXPECT_EQ(c.abierta<Prestar>("Prestar"), nullptr);
  EXPECT_TRUE(f->isEnabled());
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS"), 1);
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS"), 4);
  EXPECT_FALSE(c.s.p->isEnabled()) << "the consultation holds the main window";
}

namespace {

// The card on document `nuli` from the consultation's title search "cien".
VerFicha *fichaDe(Camino &c, const char *nuli) {
  c.s.p->item("mGestión", 0)->trigger();
  auto *k = c.abierta<Consultas>("Consultas");
  if (!k)
    return nullptr;
  k->TabStrip1->setCurrentIndex(1);
  k->Text1->setText("cien");
  k->BtnAceptar->click();
  for (int fila = 0; fila < k->Flex->rowCount(); ++fila)
    if (k->Flex->item(fila, 4)->text() == nuli)
      QTest::mouseClick(k->Flex->viewport(), Qt::LeftButton, {},
                        k->Flex->visualItemRect(k->Flex->item(fila, 2)).center());
  return c.abierta<VerFicha>("VerFicha");
}

} // namespace

// The card moved to a free document while the finder chose a member for a
// reservation of a lent one: the lend window reserved the free document.
TEST(CaminoDelPrestamo, LaFichaEsperaAlBuscadorYNoSeReservaUnDocumentoLibre) {
  Camino c;
  c.app().conexion().Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (9, 'Carla', 'Vidal')");
  c.app().conexion().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
                             "(8, 10, '2024-03-01', '2024-03-15', '')");
  VerFicha *f = fichaDe(c, "10");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Command1->text(), "&Reservar");
  f->Command1->click();
  auto *b = c.abierta<BSocios>("BSocios");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(f->isEnabled()) << "the card waits for the finder";
  QTest::keyClick(b, Qt::Key_Escape);
  EXPECT_EQ(c.abierta<BSocios>("BSocios"), nullptr);
  EXPECT_TRUE(f->isEnabled()) << "a road given up gives the card back";

  // The document comes back at another desk while the lend window is open.
  c.elegirSocio(f, "9");
  auto *p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->BtnReservar->isVisible());
  c.app().conexion().Execute("DELETE FROM ALUMNOS WHERE NULI = 10");
  c.s.cuadros.vistos.clear();
  p->BtnReservar->click();
  EXPECT_EQ(c.s.textosVistos(), QStringList{c.app().TextoMensaje(706)});
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS"), 0);
  ASSERT_EQ(c.abierta<Prestar>("Prestar"), p) << "the window stays for the lend";
  EXPECT_TRUE(p->BtnPrestar->isVisible());
  EXPECT_FALSE(p->BtnReservar->isVisible());
  p->BtnPrestar->click();
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 10 AND NUSO = 9"), 1);
  EXPECT_EQ(f->Command1->text(), "&Reservar");
}

// Two desks on one folder: the lend was refused because the other desk lent
// the document, and the card still offered it as free.
TEST(CaminoDelPrestamo, UnPrestamoRehusadoPorOtroPuestoDejaLaFichaEnPrestado) {
  Camino c;
  VerFicha *f = fichaDe(c, "12");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Command1->text(), "&Prestar");
  c.elegirSocio(f, "8");
  auto *p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  c.app().conexion().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
                             "(7, 12, '2024-03-10', '2024-03-25', '')");
  c.s.cuadros.vistos.clear();
  p->BtnPrestar->click();
  EXPECT_EQ(c.s.textosVistos(), QStringList{c.app().TextoMensaje(752)});
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 12 AND NUSO = 8"), 0);
  QTest::keyClick(p, Qt::Key_Escape);
  EXPECT_EQ(c.abierta<Prestar>("Prestar"), nullptr);
  EXPECT_TRUE(f->isEnabled());
  EXPECT_EQ(f->Command1->text(), "&Reservar");
  EXPECT_TRUE(f->Label5->isVisibleTo(f));
  EXPECT_EQ(f->Label5->text(), "Prestado");
  EXPECT_TRUE(f->BtnComprobar->isEnabled());
}

// A member created from the loan road gave the main window back while the
// consultation, the card and the finder still waited: a menu item could then
// turn the finder to another purpose.
TEST(CaminoDelPrestamo, ElAltaDeUnSocioEnElCaminoNoDevuelveLaVentanaPrincipal) {
  Camino c;
  VerFicha *f = fichaDe(c, "12");
  ASSERT_NE(f, nullptr);
  f->Command1->click();
  auto *b = c.abierta<BSocios>("BSocios");
  ASSERT_NE(b, nullptr);
  c.s.cuadros.responder(ui::Respuesta::Si);
  prueba::teclear(b->Text1, "777");
  QTest::keyClick(b->Text1, Qt::Key_Return);
  auto *e = c.abierta<modisoci>("modisoci");
  ASSERT_NE(e, nullptr);
  e->Text[1]->setText("Eva");
  e->Text[2]->setText("Sanz Vidal");
  ASSERT_TRUE(e->BtnAceptar_Click());
  e->BtnSalir_Click();
  EXPECT_EQ(c.abierta<modisoci>("modisoci"), nullptr);
  EXPECT_FALSE(c.s.p->isEnabled()) << "the road has not ended";
  ASSERT_EQ(c.abierta<BSocios>("BSocios"), b);
  ASSERT_EQ(b->Flex->rowCount(), 1);
  const QRect r = b->Flex->visualItemRect(b->Flex->item(0, 1));
  QTest::mouseClick(b->Flex->viewport(), Qt::LeftButton, {}, r.center());
  auto *p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->LSocio->text(), "Eva Sanz Vidal");
  EXPECT_EQ(c.abierta<modisoci>("modisoci"), nullptr);
}

// Esc on a card that a finder holds closed it, and the lend that ended the
// road then marked the row of whatever card was open, and redrew that card on
// the lent document.
TEST(CaminoDelPrestamo, LaFichaRetenidaNoSeCierraYElPrestamoNoTocaOtraFicha) {
  Camino c;
  VerFicha *f = fichaDe(c, "10");
  ASSERT_NE(f, nullptr);
  f->Command1->click();
  auto *b = c.abierta<BSocios>("BSocios");
  ASSERT_NE(b, nullptr);
  ASSERT_FALSE(f->isEnabled());
  QTest::keyClick(f, Qt::Key_Escape);
  EXPECT_EQ(c.abierta<VerFicha>("VerFicha"), f) << "Esc on a held card";
  EXPECT_EQ(c.abierta<BSocios>("BSocios"), b);

  // Closed from outside all the same, and another card opened meanwhile.
  f->close();
  c.app().estado.DocumentoActual = 12;
  auto *otra = qobject_cast<VerFicha *>(c.app().ventanas().mostrar("VerFicha"));
  ASSERT_NE(otra, nullptr);
  ASSERT_NE(c.abierta<VerFicha>("VerFicha"), f);
  const QString titulo = otra->LTitulo->text();
  ASSERT_EQ(titulo, "Cien películas");
  prueba::teclear(b->Text1, "8");
  QTest::keyClick(b->Text1, Qt::Key_Return);
  auto *p = c.abierta<Prestar>("Prestar");
  ASSERT_NE(p, nullptr);
  p->BtnPrestar->click();
  EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 10 AND NUSO = 8"), 1);
  auto *k = c.abierta<Consultas>("Consultas");
  ASSERT_NE(k, nullptr);
  for (int fila = 0; fila < k->Flex->rowCount(); ++fila) {
    if (k->Flex->item(fila, 4)->text() == "12") {
      EXPECT_EQ(k->Flex->item(fila, 0)->text(), "") << "the other card's row";
    }
  }
  ASSERT_EQ(c.abierta<VerFicha>("VerFicha"), otra);
  EXPECT_EQ(otra->LTitulo->text(), titulo) << "the other card still shows its own document";
}
