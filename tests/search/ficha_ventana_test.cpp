// The record card as a window: opened from the two lists, moving through
// them, its tabs, keys, loan state, who-has-it box, lend button and summary
// report.
#include "ventanas_busqueda.h"

#include "circulation/Comprobar.h"
#include "circulation/Prestar.h"

#include "access/Clave.h"
#include "access/usuarios_prueba.h"
#include "app/contrasenas.h"
#include "platform/ui/colocacion.h"
#include "shared/ayuda.h"
#include "support/carpeta_temporal.h"
#include "support/escribir.h"
#include "support/modal_prueba.h"
#include "support/otro_puesto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using prueba::Catalogo;

// Origen selects which list opens the card: the title search window or the consultation list.
enum class Origen { Busqueda, Consultas };

// The card of list row r: from the search of "cien" (rows 10, 12, 11) or from
// the consultation list with the given numbers.
VerFicha *abrirFicha(Catalogo &c, Origen o, int r, const QList<qint64> &registros = {10, 12, 11}) {
  if (o == Origen::Busqueda) {
    c.buscarTitulo("cien");
    c.clicFila(r);
  } else {
    auto *k = qobject_cast<prueba::ConsultasPrueba *>(c.app().ventanas().ventana("Consultas"));
    k->show();
    k->listar(registros, "Por Título");
    k->Flex->setCurrentCell(r - 1, 0);
    k->Flex_Click();
  }
  return c.ficha();
}

// This returns the list window that abrirFicha used for the given origin, so the enabled and
// current-row checks look at the right window.
QWidget *lista(Catalogo &c, Origen o) {
  return c.app().ventanas().abierta(o == Origen::Busqueda ? "BuscaLenta" : "Consultas");
}

// The first tab takes its label from the list that opened the card: the search shows its field and
// text, the consultation its listing title. Moving to another document keeps the label.
TEST(VerFichaVentana, LaPrimeraPestanaSegunQuienLaAbre) {
  for (Origen o : {Origen::Busqueda, Origen::Consultas}) {
    SCOPED_TRACE(o == Origen::Busqueda ? "BuscaLenta" : "Consultas");
    Catalogo c;
    VerFicha *f = abrirFicha(c, o, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Consultar Fichas");
    const QString pestana = o == Origen::Busqueda ? " Título [cien]" : "Por Título";
    EXPECT_EQ(f->TabStrip1->tabText(0), pestana);
    EXPECT_EQ(f->TabStrip1->tabText(1), "Ver Contenido");
    EXPECT_EQ(f->TabStrip1->tabText(2), "Referencias");
    EXPECT_FALSE(lista(c, o)->isEnabled());
    f->BtnSiguiente->click();
    EXPECT_EQ(f->TabStrip1->tabText(0), pestana) << "no cambia al moverse";
  }
}

// titulo is the title expected on the "No hay más documentos" box; nullptr means the card moves
// and no box appears. muestra is the document shown afterwards.
struct CasoMover {
  const char *que;
  QList<qint64> registros;
  int fila;
  bool siguiente;
  const char *titulo; // of message 402; nullptr: it moves
  qint64 muestra;     // the document shown afterwards
};

// At either end the critical box appears and the card stays where it was; its title is "Aviso" at
// the start and "Consultar Fichas" at the end. From row 1 forward or row 3 back, the card moves to
// 12. The list's current row follows the card in every case.
TEST(VerFichaVentana, AnteriorYSiguienteDentroDeLaLista) {
  const CasoMover casos[] = {
      {"una fila, anterior", {13}, 1, false, "Aviso", 13},
      {"una fila, siguiente", {13}, 1, true, "Consultar Fichas", 13},
      {"primera, anterior", {10, 12, 11}, 1, false, "Aviso", 10},
      {"última, siguiente", {10, 12, 11}, 3, true, "Consultar Fichas", 11},
      {"primera, siguiente", {10, 12, 11}, 1, true, nullptr, 12},
      {"última, anterior", {10, 12, 11}, 3, false, nullptr, 12},
  };
  for (Origen o : {Origen::Busqueda, Origen::Consultas}) {
    for (const CasoMover &k : casos) {
      if (o == Origen::Busqueda && k.registros.size() == 1)
        continue; // the search lists three; one row is the consultation's case
      SCOPED_TRACE(k.que);
      Catalogo c;
      VerFicha *f = abrirFicha(c, o, k.fila, k.registros);
      ASSERT_NE(f, nullptr);
      (k.siguiente ? f->BtnSiguiente : f->BtnAnterior)->click();
      if (k.titulo) {
        ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
        EXPECT_EQ(c.s.cuadros.vistos[0].texto, "No hay más documentos");
        EXPECT_EQ(c.s.cuadros.vistos[0].titulo, k.titulo);
        EXPECT_EQ(c.s.cuadros.vistos[0].icono, ui::Icono::Critico);
      } else {
        EXPECT_TRUE(c.s.cuadros.vistos.isEmpty());
      }
      EXPECT_EQ(f->LRegistro->text(), QString::number(k.muestra));
      EXPECT_EQ(c.app().estado.DocumentoActual, k.muestra);
      auto *flex = lista(c, o)->findChild<QTableWidget *>("Flex");
      EXPECT_EQ(flex->item(flex->currentRow(), 4)->text(), QString::number(k.muestra));
    }
  }
}

// Documents 10 and 12 are deleted after the list is drawn. Row 1 then shows message 302, opens no
// card and leaves the list enabled. From 11, moving back to the missing 12 shows 302 again,
// leaving the card, the current row (index 2) and the LIBROS cursor on 11.
TEST(VerFichaVentana, UnDocumentoQueYaNoExisteDa302) {
  Catalogo c;
  c.buscarTitulo("cien");
  c.app().conexion().Execute("DELETE FROM LIBROS WHERE NULI IN (10, 12)");
  c.clicFila(1);
  EXPECT_EQ(c.ficha(), nullptr) << "no se abre";
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  EXPECT_EQ(c.s.cuadros.vistos[0].texto, c.app().TextoMensaje(302));
  EXPECT_TRUE(c.busqueda()->isEnabled());

  c.s.cuadros.vistos.clear();
  c.clicFila(3);
  VerFicha *f = c.ficha();
  ASSERT_NE(f, nullptr);
  f->BtnAnterior->click();
  ASSERT_EQ(c.s.cuadros.vistos.size(), 1);
  EXPECT_EQ(c.s.cuadros.vistos[0].texto, c.app().TextoMensaje(302));
  EXPECT_EQ(f->LRegistro->text(), "11");
  EXPECT_EQ(c.app().estado.DocumentoActual, 11);
  EXPECT_EQ(c.busqueda()->Flex->currentRow(), 2);
  EXPECT_EQ(c.app().tablas().LIBROS.campo("NULI").toLongLong(), 11);
}

// Each tab shows only its own frame. The print button depends on whether a printer is configured.
// Escape closes the card from the contents box on tab 1 and from the tab strip otherwise, and
// after deferred deletes the search is enabled again.
TEST(VerFichaVentana, CadaPestanaSuMarcoYEscCierraDesdeTodas) {
  for (bool impresora : {true, false}) {
    for (int pestana = 0; pestana < 3; ++pestana) {
      SCOPED_TRACE(std::to_string(pestana) + (impresora ? " con impresora" : " sin impresora"));
      prueba::OpcionesSesion o = prueba::opcionesBusqueda();
      if (!impresora)
        o.impresoras = {};
      Catalogo c(o);
      VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->BtnImprimir->isVisible(), impresora) << "el documento 10 tiene contenido";
      f->TabStrip1->setCurrentIndex(pestana);
      QWidget *marcos[] = {f->Frame1_0, f->Frame1_1, f->Frame1_2};
      for (int m = 0; m < 3; ++m)
        EXPECT_EQ(marcos[m]->isVisible(), m == pestana) << m;
      QWidget *foco = pestana == 1 ? static_cast<QWidget *>(f->TContenido) : f->TabStrip1;
      foco->setFocus();
      QTest::keyClick(foco, Qt::Key_Escape);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(c.ficha(), nullptr);
      EXPECT_TRUE(c.busqueda()->isEnabled());
    }
  }
}

TEST(VerFichaVentana, CerrarHabilitaLaConsulta) {
  Catalogo c;
  VerFicha *f = abrirFicha(c, Origen::Consultas, 2);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(lista(c, Origen::Consultas)->isEnabled());
  f->BtnSalir->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(c.ficha(), nullptr);
  EXPECT_TRUE(lista(c, Origen::Consultas)->isEnabled());
}

// The contents box sits ui::px(100) below the title label. Document 12 has no contents, so moving
// to it empties the box and hides the print button even with a printer.
TEST(VerFichaVentana, ElContenidoBajoElTituloYElListadoConImpresora) {
  for (bool impresora : {true, false}) {
    SCOPED_TRACE(impresora);
    prueba::OpcionesSesion o = prueba::opcionesBusqueda();
    if (!impresora)
      o.impresoras = {};
    Catalogo c(o);
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label4->text(), "Cien años de soledad");
    EXPECT_EQ(f->TContenido->toPlainText(), "Macondo y los Buendía");
    EXPECT_EQ(f->TContenido->y(), f->Label4->y() + f->Label4->height() + ui::px(100));
    EXPECT_EQ(f->BtnImprimir->isVisible(), impresora);
    f->BtnSiguiente->click(); // 12: no contents
    EXPECT_EQ(f->TContenido->toPlainText(), "");
    EXPECT_FALSE(f->BtnImprimir->isVisible());
  }
}

// The contents tab of a document with a blank title showed the previous
// document's title.
TEST(VerFichaVentana, TituloEnBlancoNoMuestraElDelDocumentoAnterior) {
  // An empty title and a title of only spaces both have to clear the labels.
  for (const char *titulo : {"", "   "}) {
    SCOPED_TRACE(std::string("«") + titulo + "»");
    Catalogo c;
    c.app().conexion().Execute("UPDATE LIBROS SET TITU = ?1 WHERE NULI = 11",
                               {QString::fromUtf8(titulo)});
    VerFicha *f = abrirFicha(c, Origen::Consultas, 1, {10, 11});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label4->text(), "Cien años de soledad");
    f->BtnSiguiente->click();
    ASSERT_EQ(f->LRegistro->text(), "11");
    EXPECT_EQ(f->Label4->text(), "");
    EXPECT_EQ(f->LTitulo->text(), "");
  }
}

// The search lists 10, 12, 11, so two Next clicks reach 11, which is on loan. The button then
// reads Reservar, the who-has-it button is enabled, and CursoActual is taken from that loan.
// Pressing the button records a reservation.
TEST(VerFichaVentana, PrestadoOLibre) {
  Catalogo c;
  VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Command1->text(), "&Prestar");
  EXPECT_TRUE(f->Command1->isVisible());
  EXPECT_FALSE(f->BtnComprobar->isEnabled());
  EXPECT_FALSE(f->Label5->isVisible());
  f->BtnSiguiente->click();
  f->BtnSiguiente->click(); // 11, on loan
  EXPECT_EQ(f->Command1->text(), "&Reservar");
  EXPECT_TRUE(f->BtnComprobar->isEnabled());
  EXPECT_EQ(f->Label5->text(), "Prestado");
  EXPECT_EQ(c.app().estado.CursoActual, "1 ESO A M");
  f->Command1->click();
  EXPECT_EQ(c.app().estado.TipoOperacion, TipoOperacion::Reservar);
}

// Opening document 11 writes a due date into the loan row where FEDE was NULL, and leaves no
// transaction open.
TEST(VerFichaVentana, UnaFechaDeDevolucionQueFaltaSeRepara) {
  Catalogo c;
  c.app().conexion().Execute("UPDATE ALUMNOS SET FEDE = NULL WHERE NULI = 11");
  VerFicha *f = abrirFicha(c, Origen::Busqueda, 3);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(c.app().conexion().escalar("SELECT FEDE FROM ALUMNOS WHERE NULI = 11").toString(),
            "2024-03-16");
  EXPECT_EQ(c.app().conexion().nivelTransaccion(), 0);
}

// The trigger makes the repair fail. The error text is shown, FEDE stays NULL and no transaction
// is left open. The card still treats the document as on loan and stays enabled.
TEST(VerFichaVentana, UnFalloAlRepararLaFechaSeDiceYLaFichaSigueUsable) {
  Catalogo c;
  auto &db = c.app().conexion();
  db.Execute("UPDATE ALUMNOS SET FEDE = NULL WHERE NULI = 11");
  db.Execute("CREATE TEMP TRIGGER falla BEFORE UPDATE OF FEDE ON ALUMNOS "
             "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  VerFicha *f = abrirFicha(c, Origen::Busqueda, 3);
  ASSERT_NE(f, nullptr);
  ASSERT_FALSE(c.s.cuadros.vistos.isEmpty());
  EXPECT_TRUE(c.s.cuadros.vistos.last().texto.contains("disco lleno"))
      << c.s.cuadros.vistos.last().texto.toStdString();
  EXPECT_TRUE(db.escalar("SELECT FEDE FROM ALUMNOS WHERE NULI = 11").isNull());
  EXPECT_EQ(db.nivelTransaccion(), 0);
  // The loan is still shown as such, and the card moves on.
  EXPECT_EQ(f->Command1->text(), "&Reservar");
  EXPECT_TRUE(f->BtnComprobar->isEnabled());
  EXPECT_TRUE(f->isEnabled());
}

struct CasoAvisos {
  const char *que;
  const char *colegio;
  bool socios, cursos;
  bool label1, label2, prestar;
};

// Label1 (message 456) shows only in a school with no courses; Label2 (message 305) shows whenever
// there are no members. The lend button is hidden whenever either warning shows, so a non-school
// without courses still lends.
TEST(VerFichaVentana, SinSociosOSinCursos) {
  const CasoAvisos casos[] = {
      {"todo en orden", "N", true, true, false, false, true},
      {"sin socios", "N", false, true, false, true, false},
      {"sin cursos fuera de un colegio", "N", true, false, false, false, true},
      {"colegio sin cursos", "S", true, false, true, false, false},
      {"colegio sin socios", "S", false, true, false, true, false},
      {"colegio sin nada", "S", false, false, true, true, false},
  };
  for (const CasoAvisos &k : casos) {
    SCOPED_TRACE(k.que);
    Catalogo c;
    c.app().ajustes.EsColegio = k.colegio;
    if (!k.socios)
      c.app().conexion().Execute("DELETE FROM SOCIOS");
    if (!k.cursos)
      c.app().conexion().Execute("DELETE FROM CURSOS");
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label1->isVisible(), k.label1);
    EXPECT_EQ(f->Label2->isVisible(), k.label2);
    EXPECT_EQ(f->Command1->isVisible(), k.prestar);
    if (k.label1) {
      EXPECT_EQ(f->Label1->text(), c.app().TextoMensaje(456));
    }
    if (k.label2) {
      EXPECT_EQ(f->Label2->text(), c.app().TextoMensaje(305));
    }
  }
}

// otroCurso defaults to false, so only the last case sets CursoActual after the card is drawn.
struct CasoQuien {
  const char *que;
  const char *colegio;
  bool socioBorrado;
  const char *lineas;
  bool otroCurso = false; // another window sets the current course after the card is drawn
};

// Member 3 is added so that a cursor left on the wrong row would show the wrong name. A deleted
// member is shown as "Ya no existe". In a school the course comes from the loan, not from
// CursoActual. The box disables the card until it is closed.
TEST(VerFichaVentana, QuienLoTiene) {
  const CasoQuien casos[] = {
      {"dos líneas", "N", false, "Nombre: Ana Ruiz Puig\nNúmero de socio: 7"},
      {"tres en un colegio", "S", false,
       "Nombre: Ana Ruiz Puig\nNúmero de socio: 7\nCurso: 1 ESO A M"},
      {"un socio que ya no está", "N", true, "Nombre: Ya no existe\nNúmero de socio: 7"},
      {"el curso de su préstamo, no el que eligió otra ventana", "S", false,
       "Nombre: Ana Ruiz Puig\nNúmero de socio: 7\nCurso: 1 ESO A M", true},
  };
  for (const CasoQuien &k : casos) {
    SCOPED_TRACE(k.que);
    Catalogo c;
    c.app().ajustes.EsColegio = k.colegio;
    // Another member, where a moved cursor would stand.
    c.app().conexion().Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (3, 'Otro', 'Socio')");
    if (k.socioBorrado)
      c.app().conexion().Execute("DELETE FROM SOCIOS WHERE NUSO = 7");
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 3);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->BtnComprobar->isEnabled());
    if (k.otroCurso) // as the reservations window does when a reserver is chosen
      c.app().estado.CursoActual = "1º Bachillerato A";
    f->BtnComprobar->click();
    auto *caja = c.abierta<Comprobar>("Comprobar"); // the real box
    ASSERT_NE(caja, nullptr);
    EXPECT_TRUE(caja->isVisible());
    EXPECT_EQ(caja->Label1->text(), k.lineas);
    EXPECT_EQ(caja->Label2->text(), "Se le prestó: 1/3/2024\nDebe devolverlo: 15/3/2024");
    EXPECT_FALSE(f->isEnabled());
    caja->Command1->click();
    EXPECT_TRUE(f->isEnabled());
  }
}

// The card shows document 11 on loan while another desk returns it: the
// who-has-it button did nothing and said nothing, and the card still offered
// Reservar.
TEST(VerFichaVentana, QuienLoTieneDeUnDocumentoDevueltoEnOtroPuestoLoDice) {
  Catalogo c;
  VerFicha *f = abrirFicha(c, Origen::Busqueda, 3);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->BtnComprobar->isEnabled());
  // The loan of document 11 is deleted by another desk while the card still shows it as lent.
  prueba::OtroPuesto b(c.app());
  b.sql("DELETE FROM ALUMNOS WHERE NULI = 11");
  c.s.cuadros.vistos.clear();
  f->BtnComprobar->click();
  QStringList vistos;
  for (const ui::Cuadro &k : c.s.cuadros.vistos)
    vistos << k.texto;
  // Only message 1239 is shown and no box opens. The card is redrawn as free and no transaction is
  // left open.
  EXPECT_EQ(vistos, QStringList{c.app().TextoMensaje(1239)});
  EXPECT_FALSE(c.app().ventanas().abierta("Comprobar"));
  // The card now shows the document free, as it would if opened now.
  EXPECT_EQ(f->Command1->text(), "&Prestar");
  EXPECT_FALSE(f->BtnComprobar->isEnabled());
  EXPECT_FALSE(f->Label5->isVisible());
  EXPECT_TRUE(f->isEnabled());
  EXPECT_EQ(c.app().conexion().nivelTransaccion(), 0);
}

TEST(VerFichaVentana, SinDerechoDePrestarNuncaSeVeElBoton) {
  struct Caso {
    const char *usuario;
    bool prestar;
  } casos[] = {{"Administrador", true}, {"Lector", false}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.usuario);
    prueba::OpcionesSesion o = prueba::opcionesBusqueda();
    o.entrar = false;
    Catalogo c(o);
    prueba::agregarUsuario(c.app(), "Lector", contrasena::hash("lector"),
                           prueba::todosLosDerechos());
    c.s.entrar(k.usuario, k.prestar ? "admin" : "lector");
    // The users cursor on the other user, as another window may leave it.
    db::Tabla &u = c.app().tablas().USUARIOS;
    for (u.MoveFirst(); !u.Eof(); u.MoveNext())
      if (u.campo("Usuario").toString() != k.usuario)
        break;
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Command1->isVisible(), k.prestar);
    f->BtnSiguiente->click();
    EXPECT_EQ(f->Command1->isVisible(), k.prestar);
    f->Command1->click();
    EXPECT_EQ(c.buscadores.size(), k.prestar ? 1 : 0);
  }
}

// Without the key setting, Enter on the tab strip opens the member finder for a loan of the card's
// own document and leaves ClaveAceptada false. With the key setting, every press asks for the key:
// cancelling stops, and the typed "llave" is accepted against the hash of "LLAVE".
TEST(VerFichaVentana, PrestarSinClaveYConClave) {
  {
    Catalogo c;
    c.app().ajustes.ClavePrestamo = "N";
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
    ASSERT_NE(f, nullptr);
    // Enter anywhere in the card presses the lend button.
    f->TabStrip1->setFocus();
    QTest::keyClick(f->TabStrip1, Qt::Key_Return);
    ASSERT_EQ(c.buscadores.size(), 1);
    EXPECT_EQ(c.buscadores[0].Proposito, Proposito::Prestamo);
    EXPECT_EQ(c.buscadores[0].TipoOperacion, TipoOperacion::Prestar);
    EXPECT_FALSE(c.app().estado.ClaveAceptada);
    // The finder takes the card's own document (the real finder then holds
    // the card: tests/main/reapertura_test.cpp).
    EXPECT_EQ(c.buscadores[0].DocumentoActual, f->LRegistro->text().toLongLong());
  }
  {
    Catalogo c;
    c.app().ajustes.ClavePrestamo = "S";
    c.app().ajustes.ClaveAcceso = contrasena::hash("LLAVE");
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
    ASSERT_NE(f, nullptr);
    int preguntas = 0;
    auto responder = [&](const char *clave) {
      prueba::alAbrirModal([&, clave](QWidget *m) {
        auto *k = qobject_cast<Clave *>(m);
        ASSERT_NE(k, nullptr);
        ++preguntas;
        if (clave) {
          prueba::teclear(k->Text2, clave);
          k->Command1->click();
        } else {
          k->Command2->click();
        }
      });
    };
    responder(nullptr);
    f->Command1->click();
    EXPECT_EQ(preguntas, 1);
    EXPECT_TRUE(c.buscadores.isEmpty()) << "cancelada, no sigue";
    responder("llave");
    f->Command1->click();
    EXPECT_EQ(preguntas, 2);
    ASSERT_EQ(c.buscadores.size(), 1);
    EXPECT_EQ(c.buscadores[0].Proposito, Proposito::Prestamo);
    // The finder is closed and the card enabled again by hand, so the third press starts from the
    // same state as the first.
    c.app().ventanas().abierta("BSocios")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f->setEnabled(true); // what the real finder does when it closes without a loan
    responder("llave");
    f->Command1->click();
    EXPECT_EQ(preguntas, 3) << "cada pulsación pide la clave";
    EXPECT_EQ(c.buscadores.size(), 2);
  }
}

// With member 7 and the lend operation set, the Prestar window's button lends the card's document.
// The card is enabled again and offers Reservar, and row 0 of whichever list opened it gets P.
TEST(VerFichaVentana, UnPrestamoMarcaLaFilaConPYRedibujaLaFicha) {
  for (Origen o : {Origen::Busqueda, Origen::Consultas}) {
    Catalogo c;
    VerFicha *f = abrirFicha(c, o, 1);
    ASSERT_NE(f, nullptr);
    c.app().estado.SocioActual = 7;
    c.app().estado.TipoOperacion = TipoOperacion::Prestar;
    auto *p = qobject_cast<Prestar *>(c.app().ventanas().ventana("Prestar"));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(f->isEnabled());
    p->BtnPrestar->click();
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->Command1->text(), "&Reservar");
    auto *flex = lista(c, o)->findChild<QTableWidget *>("Flex");
    EXPECT_EQ(flex->item(0, 0)->text(), "P");
  }
}

// Document 125 is listed first and given contents, so its summary is printed. The selection names
// only 125, the header formula doubles the apostrophe, and the title is message 721. The PDF text
// must not contain document 10.
TEST(VerFichaVentana, ElResumenSeleccionaSoloSuDocumento) {
  Catalogo c;
  c.documento(125, "Documento ciento veinticinco", "Autora", 0, "5");
  c.app().conexion().Execute(
      "INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (125, 'Resumen largo')");
  c.app().ajustes.NombreCentro = "Institut d'Educació";
  auto *k = qobject_cast<prueba::ConsultasPrueba *>(c.app().ventanas().ventana("Consultas"));
  k->show();
  k->listar({125, 10}, "Por Título");
  k->Flex->setCurrentCell(0, 0);
  k->Flex_Click();
  VerFicha *f = c.ficha();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->BtnImprimir->isVisible());
  f->BtnImprimir->click();
  EXPECT_TRUE(c.s.cuadros.vistos.isEmpty()) << c.s.textosVistos().join('|').toStdString();
  ASSERT_EQ(c.informes.ejecuciones().size(), 1u);
  const EjecucionInforme &e = c.informes.ultima();
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "resumen.rpt");
  EXPECT_EQ(e.peticion.seleccion, "{Libros.NULI} =125");
  // The card passes no title: the run takes the table's, not the template's.
  EXPECT_EQ(e.peticion.titulo, c.app().TextoMensaje(721));
  EXPECT_EQ(e.peticion.formulas, QStringList{"Cabecera='Institut d''Educació'"});
  const auto vistas = fcrystal(c.app()).vistas();
  ASSERT_FALSE(vistas.isEmpty());
  prueba::CarpetaTemporal salida;
  const QString pdf = salida.archivo("resumen.pdf");
  vistas.last()->guardarComo(pdf);
  prueba::capturarPdf(pdf, "resumen");
  const QString texto = prueba::textoPdf(pdf);
  EXPECT_TRUE(texto.contains("Documento ciento veinticinco")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Resumen largo"));
  EXPECT_TRUE(texto.contains("Institut d'Educació"));
  EXPECT_FALSE(texto.contains("Cien años")) << "otro documento";
  // The preview windows are closed by hand so they do not outlive the session.
  for (auto *v : vistas)
    v->close();
}

// Without resumen.rpt the print shows exactly one box and the card stays open.
TEST(VerFichaVentana, SinPlantillaDelResumenUnSoloMensaje) {
  Catalogo c;
  QFile::remove(c.app().ruta("resumen.rpt"));
  VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
  ASSERT_NE(f, nullptr);
  f->BtnImprimir->click();
  EXPECT_EQ(c.s.cuadros.vistos.size(), 1) << c.s.textosVistos().join('|').toStdString();
  EXPECT_TRUE(f->isVisible());
}

} // namespace

namespace {

// The search's list and the card with its contents, for a person to look at.
TEST(VerFichaVentana, Capturas) {
  // Languages 1 and 2 map to the suffixes es and ca. Index 1 is the contents tab, captured after
  // the main card.
  for (int idioma : {1, 2}) {
    const QString sufijo = idioma == 1 ? "es" : "ca";
    Catalogo c(prueba::opcionesBusqueda(idioma));
    VerFicha *f = abrirFicha(c, Origen::Busqueda, 1);
    ASSERT_NE(f, nullptr);
    prueba::capturar(c.busqueda(), "BuscaLenta_lista_" + sufijo);
    prueba::capturar(f, "VerFicha_ficha_" + sufijo);
    f->TabStrip1->setCurrentIndex(1);
    prueba::capturar(f, "VerFicha_contenido_" + sufijo);
  }
}

} // namespace
