// A window shown again while it is open, for another purpose, member or
// document, is the window of the new showing: the same as a window opened
// for it alone. Each row opens the window through the program's own
// registration for values p, shows it again for values q, and compares it
// with a fresh window for q.
#include "access/perfiles.h"
#include "circulation/Comprobar.h"
#include "circulation/Devolver.h"
#include "circulation/MasDeDos.h"
#include "circulation/Prestar.h"
#include "circulation/Reservas.h"
#include "circulation/nLibros.h"
#include "correspondence/AppeCartas.h"
#include "correspondence/modelo1.h"
#include "main/sesion_prueba.h"
#include "members/BSocios.h"
#include "members/modisoci.h"
#include "platform/db/tabla.h"
#include "search/Consultas.h"
#include "search/VerFicha.h"
#include "support/escribir.h"
#include "support/rejilla_prueba.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Mesa gives every row the same data: members 1, 7 and 8; documents 10, 11 and 12; and letter
// model 1. Each Camino row builds a fresh one.
struct Mesa : prueba::Sesion {
  Mesa() : prueba::Sesion(opciones()) {
    auto &c = app().conexion();
    app().ajustes.EsColegio = "N";
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (1, 'Ana', 'Pérez'), "
              "(7, 'Luis', 'Gil'), (8, 'Eva', 'Sanz')");
    c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (10, 'Bosque', 'A'), "
              "(11, 'Río', 'B'), (12, 'Casa', 'C')");
    // Document 10 is lent to member 1 and document 11 to member 7, which leaves 12 as the only
    // document with no loan.
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
              "(1, 10, '2024-03-01', '2024-03-09', ''), (7, 11, '2024-03-01', '2024-03-20', '')");
    // Document 10 has one reserver (7) and document 11 has two (8 and 1), so returning 11 opens a
    // reservations grid with two rows to choose from.
    c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (7, 10, '2024-03-20', ''), "
              "(8, 11, '2024-03-20', ''), (1, 11, '2024-03-20', '')");
    c.Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) VALUES "
              "(1, 'Aviso', 'D', 'Uno', 'Dos', 'La bibliotecaria', 'N')");
  }
  static prueba::OpcionesSesion opciones() {
    prueba::OpcionesSesion o;
    o.app = prueba::OpcionesApp{1, QDate(2024, 3, 10), false};
    return o;
  }
  // Closes every window, destroys the ones queued for deferred deletion and re-enables the main
  // window p. A hold left by a failed step then cannot carry over into the next showing or row.
  void cerrar() {
    cerrarVentanas();
    // Windows closed with deferred deletion still exist until these events are processed, so they
    // are flushed before anything looks windows up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p->setEnabled(true);
  }
};

// What the window shows: its caption and, for every control, whether it is
// shown, its text and a grid's rows.
QString huella(QWidget *w) {
  // The caption comes first, then one line per child in findChildren order. Two windows therefore
  // match only when they hold the same children, in the same order, with the same states.
  QStringList l{w->windowTitle()};
  for (QWidget *c : w->findChildren<QWidget *>()) {
    QString t;
    // The first cast that matches decides the text. A child of none of these types contributes
    // only its name and visibility, for example "Frame1=v:".
    if (auto *x = qobject_cast<QLabel *>(c))
      t = x->text();
    else if (auto *x = qobject_cast<QAbstractButton *>(c))
      t = x->text();
    else if (auto *x = qobject_cast<QGroupBox *>(c))
      t = x->title();
    else if (auto *x = qobject_cast<QLineEdit *>(c))
      t = x->text();
    else if (auto *x = qobject_cast<QTableWidget *>(c))
      t = prueba::filasRejilla(x).join('/');
    // isVisibleTo(w) judges visibility relative to the window itself, so the same line results
    // whether or not the window is on screen yet. Example: a shown label LTitulo reading Casa
    // gives "LTitulo=v:Casa".
    l << c->objectName() + '=' + (c->isVisibleTo(w) ? "v:" : "h:") + t;
  }
  return l.join('\n');
}

// Sets the shared values (and the shared cursors an opener leaves) of one
// showing.
using Valores = std::function<void(Aplicacion &)>;

// Sets the index before seeking, because the key is looked up under whichever index is current.
// The seek looks for a row whose key equals clave, for an opener that reads the table's current
// row.
void situar(db::Tabla &t, const char *indice, qint64 clave) {
  t.setIndex(indice);
  t.Seek("=", clave);
}

// One window and two sets of values. nueva states whether showing it again must replace the widget
// or reload the one already open.
struct Caso {
  const char *ventana;
  Valores p, q;
  bool nueva; // created anew; else loaded again in place
};

} // namespace

TEST(Reapertura, UnaVentanaMostradaDeNuevoEsLaDeSuNuevoProposito) {
  // The entry mode defaults to Ninguna, so a row that passes only a purpose also clears any mode
  // left by an earlier row.
  auto proposito = [](Proposito pr, Edicion modo = Edicion::Ninguna) {
    return [pr, modo](Aplicacion &a) {
      a.estado.Proposito = pr;
      a.estado.ModoIntro = modo;
    };
  };
  // AvisoPrestamo and PrestamosSocio get the same values in both showings. Only the document,
  // member and operation type differ between p and q.
  auto documento = [](qint64 nuli, qint64 nuso = 0, TipoOperacion tipo = TipoOperacion::Prestar) {
    return [nuli, nuso, tipo](Aplicacion &a) {
      Estado &e = a.estado;
      e.DocumentoActual = nuli;
      e.SocioActual = nuso;
      e.TipoOperacion = tipo;
      e.AvisoPrestamo = 13;
      e.PrestamosSocio = 3;
    };
  };
  auto contexto = [](Contexto c) { return [c](Aplicacion &a) { a.estado.Contexto = c; }; };
  auto estadistica = [](ModoEstadistica m) {
    return [m](Aplicacion &a) { a.estado.ModoEstadistica = m; };
  };
  // The entry mode is Cambio only for EditarModelos. MODELOS is placed on model 1 in both
  // showings, so only the purpose and the member differ.
  auto carta = [](Proposito pr, qint64 nuso) {
    return [pr, nuso](Aplicacion &a) {
      a.estado.Proposito = pr;
      a.estado.SocioActual = nuso;
      a.estado.ModoIntro = pr == Proposito::EditarModelos ? Edicion::Cambio : Edicion::Ninguna;
      situar(a.tablas().MODELOS, "ModeNuMo", 1);
    };
  };
  // modelo1 appears twice so that two different changes of purpose are checked against the same
  // reloaded window.
  const Caso casos[] = {
      {"nLibros", proposito(Proposito::Devolucion),
       proposito(Proposito::ModificarDocumento, Edicion::Cambio), true},
      {"Devolver", documento(10), documento(11), true},
      {"Prestar", documento(12, 7), documento(10, 8, TipoOperacion::Reservar), true},
      {"MasDeDos", documento(12, 7), documento(12, 8), true},
      {"VerFicha", documento(10), documento(12), true},
      {"IntroLibros", proposito(Proposito::Ninguno, Edicion::Alta),
       [](Aplicacion &a) {
         // This switches from entering a new document to changing document 11. LIBROS is left on
         // that row the way an opener would leave it.
         a.estado.ModoIntro = Edicion::Cambio;
         a.estado.Proposito = Proposito::ModificarDocumento;
         situar(a.tablas().LIBROS, "Registro", 11);
       },
       true},
      {"modisoci", proposito(Proposito::Ninguno, Edicion::Alta),
       [](Aplicacion &a) {
         // This is the member counterpart of the row above: from a new member to changing member
         // 7, with SOCIOS placed on that member.
         a.estado.ModoIntro = Edicion::Cambio;
         a.estado.Proposito = Proposito::ModificarSocio;
         situar(a.tablas().SOCIOS, "SociNuso", 7);
       },
       true},
      {"CineGene", contexto(Contexto::GenerosCine), contexto(Contexto::GenerosLiterarios), true},
      {"clmaslee", proposito(Proposito::PrestamosPorFecha), proposito(Proposito::Incorporaciones),
       true},
      {"Consultas", proposito(Proposito::Ninguno), proposito(Proposito::HistorialDocumento), true},
      {"AppeCartas", carta(Proposito::Ninguno, 0), carta(Proposito::EditarModelos, 0), true},
      {"Datos", estadistica(ModoEstadistica::Anual), estadistica(ModoEstadistica::Mensual), true},
      {"modelo1", carta(Proposito::CartasTodos, 0), carta(Proposito::CartaSocio, 1), false},
      {"modelo1", carta(Proposito::CartaSocio, 1), carta(Proposito::EditarModelos, 0), false},
      {"BSocios", proposito(Proposito::HistorialSocio), proposito(Proposito::PrestamosSocio),
       false},
      {"Reservas", documento(10), documento(11), false},
      {"Usuario", [](Aplicacion &a) { a.estado.ModoUsuario = Edicion::Alta; },
       [](Aplicacion &a) {
         // The editor goes from adding a user to changing one, with USUARIOS on its first row
         // under the index "Usuario".
         a.estado.ModoUsuario = Edicion::Cambio;
         a.tablas().USUARIOS.setIndex("Usuario");
         a.tablas().USUARIOS.MoveFirst();
       },
       true},
  };
  Mesa m;
  auto &r = m.app().ventanas();
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.ventana);
    // The registration must declare the kind of reopening the row expects. The steps that follow
    // check that the behaviour matches that declaration.
    EXPECT_EQ(r.reapertura(k.ventana), k.nueva ? ui::Reapertura::Nueva : ui::Reapertura::Recargar);
    // The values are applied before showing, because the window reads the shared state when it is
    // shown.
    auto mostrar = [&](const Valores &v) {
      v(m.app());
      return r.mostrar(k.ventana);
    };
    // The reference is a window shown for q alone. It is closed before the p showing so that the p
    // window starts fresh.
    QWidget *w = mostrar(k.q);
    ASSERT_TRUE(w);
    const QString esperada = huella(w);
    m.cerrar();
    w = mostrar(k.p);
    ASSERT_TRUE(w);
    // If p and q looked the same, the final comparison would prove nothing, so the row first
    // requires them to differ.
    EXPECT_NE(huella(w), esperada) << "the two showings differ";
    // The QPointer becomes null once the first widget is destroyed. After the flush on the next
    // lines it is null exactly when the window was replaced; for Recargar rows it must still point
    // to a live widget.
    QPointer<QWidget> primera = w;
    w = mostrar(k.q);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_EQ(primera.isNull(), k.nueva);
    // The registry must report the widget of the latest showing as the open one, not a leftover.
    EXPECT_EQ(r.abierta(k.ventana), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(huella(w), esperada);
    // Each row ends with no windows open and the main window enabled, so the next row's first
    // showing is a fresh one.
    m.cerrar();
  }
}

// The road's sequences: open window A for what it shows; open window B or
// change a shared value; act in A. A acts on the member, document and
// purpose it shows, and the main window is usable exactly when no road
// waits. Each row goes through the program's own menus, windows and
// registration.
namespace {

// Camino adds model 2 and renames model 1, so ordering by name ("Alfa…" before "Zeta…") differs
// from ordering by number.
struct Camino : Mesa {
  Camino() {
    Ajustes &a = app().ajustes;
    a.LibrosPrestan = 1; // Ana's loan of 10 is enough for the warning
    a.DiasPrestamo = 15;
    a.ClavePrestamo = "N";
    a.ClaveRenovacion = "N";
    app().conexion().Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) "
                             "VALUES (2, 'Alfa segunda', 'C', 'Uno', 'Dos', 'Yo', 'N')");
    app().conexion().Execute("UPDATE MODELOS SET RESU = 'Zeta primera' WHERE NUMO = 1");
  }
  // Closing on destruction keeps one row's windows from reaching the next row's Camino.
  ~Camino() { cerrar(); }
  // Pending deletions are flushed first so that a window closed by the last click is not returned.
  // The result is null when the window is not open or is not of type T.
  template <typename T> T *abierta(const char *nombre) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return qobject_cast<T *>(app().ventanas().abierta(QString::fromUtf8(nombre)));
  }
  void menu(const char *arreglo, int i) { p->item(arreglo, i)->trigger(); }
  // This returns the first column of the first row as an int, so "SELECT NUSO …" reads a member
  // number rather than a count.
  int cuenta(const QString &sql) { return app().conexion().escalar(sql).toInt(); }
  // The record card of a document, from the consultation's number search.
  VerFicha *ficha(qint64 nuli) {
    // Opens the consultation, searches by number and requires exactly one hit. It then clicks
    // column 2 of that row to open the card. Each missing step returns null so that callers can
    // assert.
    menu("mGestión", 0);
    auto *k = abierta<Consultas>("Consultas");
    if (!k)
      return nullptr;
    k->Text1->setText(QString::number(nuli));
    k->BtnAceptar->click();
    if (k->Flex->rowCount() != 1)
      return nullptr;
    QTest::mouseClick(k->Flex->viewport(), Qt::LeftButton, {},
                      k->Flex->visualItemRect(k->Flex->item(0, 2)).center());
    return abierta<VerFicha>("VerFicha");
  }
  // The return of a reserved document: its reservations window.
  Reservas *devolver(qint64 nuli) {
    // Goes through nLibros and Devolver, then returns the reservations window left open after the
    // return. If any window on the way is missing, it returns null.
    menu("mGestión", 3);
    auto *n = abierta<nLibros>("nLibros");
    if (!n)
      return nullptr;
    n->Text1->setText(QString::number(nuli));
    n->Command1->click();
    auto *d = abierta<Devolver>("Devolver");
    if (!d)
      return nullptr;
    d->BtnDevolver->click();
    return abierta<Reservas>("Reservas");
  }
  // The card's lend button and a member typed into the finder.
  void elegirSocio(VerFicha *f, const QString &texto) {
    f->Command1->click();
    // If the finder did not open, nothing is typed, and the caller's next check fails instead of
    // this helper.
    if (auto *b = abierta<BSocios>("BSocios")) {
      prueba::teclear(b->Text1, texto);
      QTest::keyClick(b->Text1, Qt::Key_Return);
    }
  }
  void elegirReservador(Reservas *r, qint64 nuso) {
    // Calls Flex_Click directly instead of sending a mouse event. Every row whose column 2 holds
    // nuso is clicked, in order.
    for (int i = 0; i < r->Flex->rowCount(); ++i)
      if (r->Flex->item(i, 2)->text().toLongLong() == nuso)
        r->Flex_Click(i);
  }
  bool principalLibre() { return p->isEnabled(); }
  // From the user list: a row clicked, the administrator's password, Enter.
  void elegirUsuario(const QString &nombre) {
    QWidget *l = abierta<QWidget>("VerUsuarios");
    // A failed ASSERT here returns only from this helper. The phase continues, and hecha ends the
    // row once the phase returns.
    ASSERT_TRUE(l);
    auto *flex = l->findChild<QTableWidget *>("Flex");
    const auto filas = flex->findItems(nombre, Qt::MatchExactly);
    ASSERT_EQ(filas.size(), 1);
    QTest::mouseClick(flex->viewport(), Qt::LeftButton, {},
                      flex->visualItemRect(filas[0]).center());
    auto *clave = l->findChild<QLineEdit *>("Text1");
    // The password field is cleared first, so an earlier try's text is not kept ahead of "admin".
    clave->clear();
    prueba::teclear(clave, "admin");
    QTest::keyClick(clave, Qt::Key_Return);
  }
  QWidget *editorUsuario() { return abierta<QWidget>("Usuario"); }
  static QLineEdit *nombreUsuario(QWidget *u) { return u->findChild<QLineEdit *>("Text1"); }
  void pepe() {
    // Pepe is saved with the administrator's password, giving the user list a second row to pick.
    perfiles::Perfil pf = perfiles::nuevo();
    pf.usuario = "Pepe";
    pf.clave = "uva";
    ASSERT_EQ(perfiles::guardar(app(), pf, true, "admin").r, perfiles::Resultado::Hecho);
  }
};

// The windows a row keeps from one phase to the next.
struct Vistas {
  // These are QPointers, so a window closed in an earlier phase reads as null instead of dangling.
  QPointer<VerFicha> ficha;
  QPointer<Reservas> reservas;
  QPointer<QWidget> otra;
};

struct Secuencia {
  const char *que;
  // The phases run in declaration order; each receives the same Camino and Vistas.
  std::function<void(Camino &, Vistas &)> abrirA, abrirB, actuarEnA, comprobar;
};

QStringList filasModelos(Camino &c) {
  auto *l = c.abierta<modelo1>("modelo1");
  // When the list is not open this returns an empty list, so comparisons fail rather than
  // dereference null.
  return l ? prueba::filasRejilla(l->Flex) : QStringList{};
}

} // namespace

TEST(Reapertura, CadaVentanaDelCaminoActuaSobreLoQueMuestra) {
  const Secuencia secuencias[] = {
      {"the lend window, for a document deleted at another desk meanwhile",
       [](Camino &c, Vistas &v) {
         // Document 12 has no loan, so the card's lend path reaches the Prestar window.
         v.ficha = c.ficha(12);
         ASSERT_TRUE(v.ficha);
         c.app().ajustes.LibrosPrestan = 3;
         c.elegirSocio(v.ficha, "8");
       },
       [](Camino &c, Vistas &) {
         ASSERT_TRUE(c.abierta<Prestar>("Prestar"));
         // Document 12 is deleted while Prestar still shows it.
         c.app().conexion().Execute("DELETE FROM LIBROS WHERE NULI = 12");
       },
       [](Camino &c, Vistas &) {
         // Earlier messages are cleared so that only those raised by this click are compared.
         c.cuadros.vistos.clear();
         c.abierta<Prestar>("Prestar")->BtnPrestar->click();
       },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(c.textosVistos(), QStringList{c.app().TextoMensaje(1110)});
         // The lend shows message 1110 alone and writes no loan for the deleted document.
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 12"), 0);
       }},
      {"the reservations window, for a document renumbered meanwhile",
       [](Camino &c, Vistas &v) {
         v.reservas = c.devolver(11);
         ASSERT_TRUE(v.reservas);
         // Main window p must be enabled here, while the reservations window is still open.
         EXPECT_TRUE(c.principalLibre()) << "a return holds nothing once done";
       },
       [](Camino &c, Vistas &) {
         db::Conexion &k = c.app().conexion();
         // The document and its reservations both move to 40, while the window still shows 11.
         k.Execute("UPDATE LIBROS SET NULI = 40 WHERE NULI = 11");
         k.Execute("UPDATE RESERVAS SET NULI = 40 WHERE NULI = 11");
       },
       [](Camino &c, Vistas &v) {
         c.cuadros.vistos.clear();
         c.elegirReservador(v.reservas, 8);
         v.reservas->BtnPrestarlo->click();
       },
       [](Camino &c, Vistas &v) {
         EXPECT_EQ(c.textosVistos(), QStringList{c.app().TextoMensaje(1110)});
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI IN (11, 40)"), 0);
         // No loan is written under either number, and both reservations survive under 40.
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 40"), 2);
         EXPECT_TRUE(v.reservas) << "the window stays for another choice";
       }},
      {"the reservations window, for a reservation lent at another desk",
       [](Camino &c, Vistas &v) { v.reservas = c.devolver(11); },
       [](Camino &c, Vistas &) {
         // Eva's reservation disappears as though she had been lent the document elsewhere.
         c.app().conexion().Execute("DELETE FROM RESERVAS WHERE NULI = 11 AND NUSO = 8");
       },
       [](Camino &c, Vistas &v) {
         ASSERT_TRUE(v.reservas);
         c.cuadros.vistos.clear();
         c.elegirReservador(v.reservas, 8);
         v.reservas->BtnPrestarlo->click();
       },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(c.textosVistos(), QStringList{c.app().TextoMensaje(1111)});
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 11"), 0);
         // Only Ana's reservation of 11 remains, and no loan was written.
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 11"), 1);
       }},
      {"the lend-anyway warning, a reserver chosen in the reservations window",
       [](Camino &c, Vistas &v) {
         v.reservas = c.devolver(11);
         v.ficha = c.ficha(12);
         ASSERT_TRUE(v.ficha);
         // Ana already has document 10 and LibrosPrestan is 1, so lending her 12 stops at the
         // MasDeDos warning.
         c.elegirSocio(v.ficha, "1");
         ASSERT_TRUE(c.abierta<MasDeDos>("MasDeDos"));
       },
       [](Camino &c, Vistas &v) {
         ASSERT_TRUE(v.reservas);
         // Choosing Eva in the reservations window must not change the member or document of the
         // waiting warning.
         c.elegirReservador(v.reservas, 8);
       },
       [](Camino &c, Vistas &) {
         c.abierta<MasDeDos>("MasDeDos")->BtnAceptar->click();
         auto *pr = c.abierta<Prestar>("Prestar");
         ASSERT_TRUE(pr);
         // After the warning, the lend still names Ana and Casa, not the reserver or document
         // chosen meanwhile.
         EXPECT_EQ(pr->LSocio->text(), "Ana Pérez");
         EXPECT_EQ(pr->LTitulo->text(), "Casa");
         pr->BtnPrestar->click();
       },
       [](Camino &c, Vistas &v) {
         EXPECT_EQ(c.cuenta("SELECT NUSO FROM ALUMNOS WHERE NULI = 12"), 1);
         EXPECT_TRUE(v.ficha && v.ficha->isEnabled());
       }},
      {"the finder on the loan road, the reservations window closed",
       [](Camino &c, Vistas &v) {
         v.reservas = c.devolver(11);
         v.ficha = c.ficha(12);
         ASSERT_TRUE(v.ficha);
         // The finder opens, but no member is chosen yet.
         v.ficha->Command1->click();
         ASSERT_TRUE(c.abierta<BSocios>("BSocios"));
       },
       [](Camino &c, Vistas &v) {
         ASSERT_TRUE(v.reservas);
         // Closing the reservations window must not free the main window while the finder's loan
         // is pending.
         v.reservas->BtnSalir->click();
         EXPECT_FALSE(c.principalLibre()) << "the loan road still waits";
       },
       [](Camino &c, Vistas &) {
         auto *b = c.abierta<BSocios>("BSocios");
         ASSERT_TRUE(b);
         prueba::teclear(b->Text1, "8");
         QTest::keyClick(b->Text1, Qt::Key_Return);
         auto *pr = c.abierta<Prestar>("Prestar");
         ASSERT_TRUE(pr);
         // The member typed in the finder (8) is the one the lend shows.
         EXPECT_EQ(pr->LSocio->text(), "Eva Sanz");
         pr->BtnPrestar->click();
       },
       [](Camino &c, Vistas &v) {
         EXPECT_EQ(c.cuenta("SELECT NUSO FROM ALUMNOS WHERE NULI = 12"), 8);
         EXPECT_TRUE(v.ficha && v.ficha->isEnabled());
         // The main window is held until the card and the consultation are both closed.
         EXPECT_FALSE(c.principalLibre()) << "the consultation still holds it";
         v.ficha->BtnSalir->click();
         c.abierta<Consultas>("Consultas")->close();
         EXPECT_TRUE(c.principalLibre()) << "the road has ended";
       }},
      {"the card's lend button, another document made current meanwhile",
       [](Camino &c, Vistas &v) { v.ficha = c.ficha(12); },
       [](Camino &c, Vistas &) { c.app().estado.DocumentoActual = 10; },
       [](Camino &c, Vistas &v) {
         ASSERT_TRUE(v.ficha);
         c.app().ajustes.LibrosPrestan = 3;
         c.elegirSocio(v.ficha, "8");
         auto *pr = c.abierta<Prestar>("Prestar");
         ASSERT_TRUE(pr);
         // The lend follows the card's document (12), not the new current one.
         EXPECT_EQ(pr->LTitulo->text(), "Casa");
         pr->BtnPrestar->click();
       },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(c.cuenta("SELECT NUSO FROM ALUMNOS WHERE NULI = 12"), 8);
         // No reservation for member 8 exists on document 10 after the lend.
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 10 AND NUSO = 8"), 0);
       }},
      {"the card's who-has-it box, a reserver lent the returned document",
       [](Camino &c, Vistas &v) {
         v.reservas = c.devolver(11);
         v.ficha = c.ficha(10);
         ASSERT_TRUE(v.ficha);
         v.ficha->BtnComprobar->click();
         v.otra = c.abierta<Comprobar>("Comprobar");
         ASSERT_TRUE(v.otra);
         // Before the return path lends anything, the box names Ana, who holds document 10.
         EXPECT_TRUE(qobject_cast<Comprobar *>(v.otra)->Label1->text().contains("Ana"));
         // While the box is open, the card stays disabled.
         EXPECT_FALSE(v.ficha->isEnabled());
       },
       [](Camino &c, Vistas &v) {
         ASSERT_TRUE(v.reservas);
         c.elegirReservador(v.reservas, 8);
         v.reservas->BtnPrestarlo->click();
       },
       [](Camino &c, Vistas &) {
         auto *caja = c.abierta<Comprobar>("Comprobar");
         ASSERT_TRUE(caja);
         // After Eva is lent document 11 from the reservations window, the open box shows Eva.
         EXPECT_TRUE(caja->Label1->text().contains("Eva")) << caja->Label1->text().toStdString();
         caja->Command1->click();
       },
       [](Camino &c, Vistas &v) {
         EXPECT_EQ(c.cuenta("SELECT NUSO FROM ALUMNOS WHERE NULI = 11"), 8);
         EXPECT_EQ(c.abierta<Comprobar>("Comprobar"), nullptr);
         ASSERT_TRUE(v.ficha);
         // Closing the box through Command1 also re-enables the card.
         EXPECT_TRUE(v.ficha->isEnabled()) << "the card's box is gone, and its hold";
       }},
      {"the member editor of the loan road, then the menu's new member",
       [](Camino &c, Vistas &v) {
         v.ficha = c.ficha(12);
         ASSERT_TRUE(v.ficha);
         // Yes is queued as the answer for the question raised when member 999 is not found. The
         // row then requires the member editor to be open.
         c.cuadros.responder(ui::Respuesta::Si);
         c.elegirSocio(v.ficha, "999");
         ASSERT_TRUE(c.abierta<modisoci>("modisoci"));
         c.abierta<BSocios>("BSocios")->close();
         v.ficha->BtnSalir->click();
         c.abierta<Consultas>("Consultas")->close();
         // With the finder, card and consultation closed, the editor alone still disables the main
         // window.
         EXPECT_FALSE(c.principalLibre()) << "the editor is still open";
       },
       [](Camino &c, Vistas &) { c.menu("mManten", 16); },
       [](Camino &c, Vistas &) {
         auto *e = c.abierta<modisoci>("modisoci");
         ASSERT_TRUE(e);
         e->Text[1]->setText("Rosa");
         e->Text[2]->setText("Vidal");
         // Saving through the menu's new-member path leaves AltaDesdePrestamo false and stores
         // Rosa exactly once.
         ASSERT_TRUE(e->BtnAceptar_Click());
         e->BtnSalir_Click();
       },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(c.abierta<modisoci>("modisoci"), nullptr);
         EXPECT_TRUE(c.principalLibre());
         EXPECT_FALSE(c.app().estado.AltaDesdePrestamo);
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM SOCIOS WHERE NOMB = 'Rosa'"), 1);
       }},
      {"the user editor of Modificar usuarios, then Nuevo usuario",
       [](Camino &c, Vistas &) {
         c.pepe();
         c.menu("mHerr", 10);
         c.elegirUsuario("Pepe");
         QWidget *u = c.editorUsuario();
         ASSERT_TRUE(u);
         EXPECT_EQ(u->windowTitle(), "Modificar Usuarios");
         // The change editor opened from the list leaves the main window enabled.
         EXPECT_TRUE(c.principalLibre());
       },
       [](Camino &c, Vistas &) { c.menu("mHerr", 9); },
       [](Camino &c, Vistas &) {
         QWidget *u = c.editorUsuario();
         ASSERT_TRUE(u);
         EXPECT_EQ(u->windowTitle(), "Nuevo Usuario");
         EXPECT_EQ(Camino::nombreUsuario(u)->text(), "");
         EXPECT_FALSE(Camino::nombreUsuario(u)->isReadOnly());
         // A new-user form must start empty, with an editable name and no delete button.
         EXPECT_TRUE(u->findChild<QPushButton *>("BtnEliminar")->isHidden());
         prueba::teclear(Camino::nombreUsuario(u), "Juan");
         prueba::teclear(u->findChild<QLineEdit *>("Text2"), "pera");
         // "admin" is queued for the text prompt that accepting raises.
         c.cuadros.teclear("admin");
         u->findChild<QPushButton *>("BtnAceptar")->click();
       },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(c.editorUsuario(), nullptr);
         // Juan is added, and Pepe is still there.
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM usuarios.USUARIOS WHERE Usuario = 'Juan'"), 1);
         EXPECT_EQ(c.cuenta("SELECT count(*) FROM usuarios.USUARIOS WHERE Usuario = 'Pepe'"), 1);
       }},
      {"a new user half typed, then Modificar usuarios picks another",
       [](Camino &c, Vistas &) {
         c.pepe();
         c.menu("mHerr", 9);
         QWidget *u = c.editorUsuario();
         ASSERT_TRUE(u);
         prueba::teclear(Camino::nombreUsuario(u), "Juan");
       },
       [](Camino &c, Vistas &) {
         c.menu("mHerr", 10);
         c.cuadros.vistos.clear();
         // No is queued for message 1112, so picking Pepe must keep the half-typed form and the
         // list open.
         c.cuadros.responder(ui::Respuesta::No);
         c.elegirUsuario("Pepe");
       },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(c.textosVistos(), QStringList{c.app().TextoMensaje(1112)});
         QWidget *u = c.editorUsuario();
         ASSERT_TRUE(u);
         EXPECT_EQ(u->windowTitle(), "Nuevo Usuario");
         EXPECT_EQ(Camino::nombreUsuario(u)->text(), "Juan");
         ASSERT_TRUE(c.abierta<QWidget>("VerUsuarios")) << "the list stays for another try";
         c.cuadros.responder(ui::Respuesta::Si);
         // The same pick, answered Yes, replaces the form with Pepe's and closes the list.
         c.elegirUsuario("Pepe");
       },
       [](Camino &c, Vistas &) {
         QWidget *u = c.editorUsuario();
         ASSERT_TRUE(u);
         EXPECT_EQ(u->windowTitle(), "Modificar Usuarios");
         EXPECT_EQ(Camino::nombreUsuario(u)->text(), "Pepe");
         EXPECT_EQ(c.abierta<QWidget>("VerUsuarios"), nullptr);
         EXPECT_TRUE(c.principalLibre());
       }},
      {"the letter-model list, the model editor closed",
       [](Camino &c, Vistas &v) {
         c.menu("mCorres", 2);
         v.otra = c.abierta<modelo1>("modelo1");
         ASSERT_TRUE(v.otra);
         // The list is sorted by name: model 2 ("Alfa segunda") comes before model 1 ("Zeta
         // primera").
         EXPECT_EQ(filasModelos(c),
                   (QStringList{"Alfa segunda|Circular|2", "Zeta primera|Carta|1"}));
       },
       [](Camino &c, Vistas &) {
         auto *l = c.abierta<modelo1>("modelo1");
         l->Flex_Click(0);
         ASSERT_TRUE(c.abierta<AppeCartas>("AppeCartas"));
       },
       [](Camino &c, Vistas &) { c.abierta<AppeCartas>("AppeCartas")->BtnSalir->click(); },
       [](Camino &c, Vistas &) {
         EXPECT_EQ(filasModelos(c),
                   (QStringList{"Alfa segunda|Circular|2", "Zeta primera|Carta|1"}));
         auto *l = c.abierta<modelo1>("modelo1");
         ASSERT_TRUE(l);
         // Closing the editor leaves the list with the same rows and usable again.
         EXPECT_TRUE(l->isEnabled());
       }},
  };
  // A phase that stopped on a failed assertion ends its row, not the table.
  const ::testing::TestResult *resultado =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  auto hecha = [&](const std::function<void(Camino &, Vistas &)> &fase, Camino &c, Vistas &v) {
    // Only the results added by this phase are checked. For example, with 2 results before and an
    // EXPECT failure plus an ASSERT failure added, parts 2 and 3 are examined and part 3 returns
    // false.
    const int antes = resultado->total_part_count();
    fase(c, v);
    for (int i = antes; i < resultado->total_part_count(); ++i)
      if (resultado->GetTestPartResult(i).fatally_failed())
        return false;
    return true;
  };
  for (const Secuencia &s : secuencias) {
    SCOPED_TRACE(s.que);
    // Each row gets a fresh Camino, so its database changes and windows never reach the next row.
    Camino c;
    Vistas v;
    // Pointers to the four functions avoid copying them. The phases run in a fixed order, and the
    // first fatal failure stops the row.
    for (const auto *fase : {&s.abrirA, &s.abrirB, &s.actuarEnA, &s.comprobar})
      if (!hecha(*fase, c, v))
        break;
  }
}
