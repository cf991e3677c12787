// The three claims windows as the main window opens them, through the
// program's own registration: the model editor in its two modes, the model
// list in its five and the course choice, and what their clicks store, show
// and run.
#include "app/fcrystal.h"
#include "correspondence/AppeCartas.h"
#include "correspondence/CorCursos.h"
#include "correspondence/modelo1.h"
#include "main/sesion_prueba.h"
#include "members/BSocios.h"
#include "mesa.h"
#include "platform/db/consulta.h"
#include "platform/db/tabla.h"
#include "shared/Calendar2.h"
#include "support/escribir.h"
#include "support/informes_grabados.h"
#include "support/modal_prueba.h"
#include "support/otro_puesto.h"
#include "support/rejilla_prueba.h"
#include "support/servidor_correo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using prueba::marzo;

namespace {

prueba::OpcionesSesion opciones(QStringList impresoras = {QStringLiteral("Impresora")}) {
  prueba::OpcionesSesion o;
  o.app = prueba::OpcionesApp{1, marzo(10), false};
  o.impresoras = impresoras;
  return o;
}

struct Ventanas : prueba::Sesion {
  prueba::MesaCartas m{app()};
  prueba::InformesGrabados grabados;
  explicit Ventanas(QStringList impresoras = {QStringLiteral("Impresora")})
      : prueba::Sesion(opciones(impresoras)) {
    for (const char *p : {"carta.rpt", "circular.rpt", "cartacur.rpt"})
      t.copiarDelPrograma(p);
    m.modelo(1, QStringLiteral("Aviso"), QStringLiteral("D"));
    m.modelo(2, QStringLiteral("Recordatorio"), QStringLiteral("C"));
    m.modelo(7, QStringLiteral("Último aviso"), QStringLiteral("D"), QStringLiteral("S"));
    m.socio(1, QStringLiteral("Ana"), QStringLiteral("Pérez"));
    m.socio(2, QStringLiteral("Luis"), QStringLiteral("Gil"));
    m.libro(101, QStringLiteral("Bosque"));
    m.libro(102, QStringLiteral("Árbol"));
    m.libro(103, QStringLiteral("Casa"));
    m.prestamo(101, 1, marzo(9), QStringLiteral("Aula Uno"));
    m.prestamo(102, 2, marzo(5), QStringLiteral("Grupo Dos B T"));
    m.prestamo(103, 2, marzo(12), QStringLiteral("Grupo Dos B T"));
    m.curso(QStringLiteral("Aula Uno"), QStringLiteral("N"));
    m.curso(QStringLiteral("Grupo Dos"), QStringLiteral("S"));
    m.curso(QStringLiteral("Grupo Tres"), QStringLiteral("S"));
  }
  ~Ventanas() {
    cerrarVentanas();
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }
  QString msg(int n) { return app().TextoMensaje(n); }
  template <typename T> T *abrirPorMenu(int indice, const char *nombre) {
    cuadros.vistos.clear();
    p->item(QStringLiteral("mCorres"), indice)->trigger();
    T *w = qobject_cast<T *>(app().ventanas().abierta(QString::fromUtf8(nombre)));
    if (w)
      QTest::qWait(10);
    return w;
  }
  modelo1 *lista(Proposito proposito) {
    cerrarVentanas();
    app().estado.Proposito = proposito;
    app().estado.ModoIntro =
        proposito == Proposito::EditarModelos ? Edicion::Cambio : Edicion::Ninguna;
    auto *w = app().ventanas().ventana<modelo1>("modelo1");
    if (w)
      w->show();
    return w;
  }
  // The finder's number or surname typed and Enter: the claims list it
  // opened for that member, if any.
  modelo1 *reclamarDesde(BSocios *b, const char *texto) {
    prueba::teclear(b->Text1, texto);
    QTest::keyClick(b->Text1, Qt::Key_Return);
    return qobject_cast<modelo1 *>(app().ventanas().abierta("modelo1"));
  }
  int filaDe(modelo1 *w, const QString &resumen) {
    for (int f = 0; f < w->Flex->rowCount(); ++f)
      if (w->Flex->item(f, 0)->text() == resumen)
        return f;
    return -1;
  }
  // The model editor on model n, opened by a click in the list.
  AppeCartas *editar(int n) {
    modelo1 *l = lista(Proposito::EditarModelos);
    for (int f = 0; f < l->Flex->rowCount(); ++f)
      if (l->Flex->item(f, 2)->text().toInt() == n)
        l->Flex_Click(f);
    return qobject_cast<AppeCartas *>(app().ventanas().abierta("AppeCartas"));
  }
  // The course window by its menu item, with "Grupo Dos B T" (which has a
  // loan overdue) accepted: the list of models is open for that class.
  CorCursos *cursoAceptado() {
    app().ajustes.EsColegio = "S";
    auto *w = abrirPorMenu<CorCursos>(6, "CorCursos");
    if (!w)
      return nullptr;
    const int i = w->Combo1[0]->findText("Grupo Dos");
    w->Combo1[0]->setCurrentIndex(i);
    w->Combo1_Click(i);
    w->Option1[1]->click();
    w->Option2[1]->click();
    w->BtnAceptar->click();
    return w;
  }
  QString fila(int n) {
    db::Consulta q = app().conexion().consulta(
        "SELECT RESU, TIPO, PAR1, PAR2, FIRM, FECH FROM MODELOS WHERE NUMO = ?", {n});
    QStringList l;
    if (!q.Eof())
      for (int i = 0; i < 6; ++i)
        l << q.campo(i).toString();
    return l.join("|");
  }
};

bool visible(QWidget *w) {
  return w->isVisibleTo(w->window());
}

// A click on a row of the list as the window system gives it: what a modal
// box blocks.
void clicEnFila(modelo1 *l, int fila) {
  QTableWidget *t = l->Flex;
  const QPoint centro = t->visualRect(t->model()->index(fila, 0)).center();
  QTest::mouseClick(l->windowHandle(), Qt::LeftButton, {}, t->viewport()->mapTo(l, centro));
}

} // namespace

TEST(VentanasCartas, CadaMenuAbreSuVentanaPorSuNombre) {
  Ventanas s;
  s.app().ajustes.EsColegio = "S";
  struct Caso {
    int indice;
    const char *ventana;
    Proposito proposito;
    Edicion modo;
  } casos[] = {{1, "AppeCartas", Proposito::Ninguno, Edicion::Alta},
               {2, "modelo1", Proposito::EditarModelos, Edicion::Cambio},
               {5, "modelo1", Proposito::CartasTodos, Edicion::Ninguna},
               {6, "CorCursos", Proposito::Ninguno, Edicion::Ninguna},
               {7, "modelo1", Proposito::CartasTodosCursos, Edicion::Ninguna}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.indice);
    s.cerrarVentanas();
    QWidget *w = s.abrirPorMenu<QWidget>(c.indice, c.ventana);
    ASSERT_TRUE(w) << c.ventana
                   << " no está registrada: " << s.textosVistos().join(" | ").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(s.app().estado.Proposito, c.proposito);
    EXPECT_EQ(s.app().estado.ModoIntro, c.modo);
    EXPECT_FALSE(s.p->isEnabled()) << "the main window waits";
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.p->isEnabled());
  }
  // A click on a model row for EditarModelos opens the editor on that model.
  auto *l = s.abrirPorMenu<modelo1>(2, "modelo1");
  ASSERT_TRUE(l);
  l->Flex_Click(s.filaDe(l, "Recordatorio"));
  auto *e = qobject_cast<AppeCartas *>(s.app().ventanas().abierta("AppeCartas"));
  ASSERT_TRUE(e);
  EXPECT_EQ(s.app().estado.ModeloActual, 2);
  EXPECT_EQ(e->Text0->text(), "2");
  EXPECT_EQ(e->Combo1->currentText(), s.msg(179));
  EXPECT_FALSE(l->isEnabled()) << "the list waits for the editor";
  EXPECT_TRUE(visible(e->BtnAceptar));
  EXPECT_FALSE(visible(e->BtnOtroModelo));
  EXPECT_TRUE(e->Text0->isReadOnly());
}

TEST(VentanasCartas, AnadirProponeElSiguienteYRechazaUnNumeroEnUso) {
  Ventanas s;
  auto *w = s.abrirPorMenu<AppeCartas>(1, "AppeCartas");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Text0->text(), "8");
  EXPECT_EQ(w->Text1->text(), "Último aviso") << "the new model starts as a copy of the last";
  EXPECT_FALSE(visible(w->BtnEliminar));
  EXPECT_FALSE(visible(w->SSCommand1));
  EXPECT_FALSE(visible(w->BtnOtroModelo));
  w->Text0->setText("2");
  w->Text1->setText("Nuevo");
  s.cuadros.vistos.clear();
  EXPECT_FALSE(w->BtnAceptar_Click());
  EXPECT_EQ(w->Text0->text(), "8");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(328) + "\n\r" + s.msg(329));
  EXPECT_EQ(s.fila(2), "Recordatorio|C|Primer párrafo 2|Segundo párrafo 2|La bibliotecaria|N");
  EXPECT_TRUE(w->BtnAceptar_Click());
  EXPECT_EQ(s.fila(8), "Nuevo|D|Primer párrafo 7|Segundo párrafo 7|La bibliotecaria|S");
  EXPECT_TRUE(visible(w->BtnOtroModelo));
  EXPECT_FALSE(visible(w->BtnAceptar));
  w->BtnOtroModelo->click();
  EXPECT_EQ(w->Text0->text(), "9");
  EXPECT_TRUE(visible(w->BtnAceptar));
  w->close();
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(VentanasCartas, RecorrerSoloGuardaElModeloCambiadoYNoSeMueveSiNoSePuedeGuardar) {
  Ventanas s;
  s.m.modelo(9, "Raro", "X");
  AppeCartas *w = s.editar(1);
  ASSERT_TRUE(w);
  const QString antes = s.fila(1);
  w->SSCommand2_Click();
  EXPECT_EQ(s.fila(1), antes) << "no change, no write";
  EXPECT_EQ(w->Text0->text(), "2");
  // A change is saved, then the editor moves.
  w->Text1->setText("Recordatorio nuevo");
  w->SSCommand2_Click();
  EXPECT_EQ(s.fila(2).section('|', 0, 0), "Recordatorio nuevo");
  EXPECT_EQ(w->Text0->text(), "7");
  // A save the engine refuses: 777, and the editor stays.
  s.app().conexion().Execute("CREATE TRIGGER cerrado BEFORE UPDATE ON MODELOS "
                             "BEGIN SELECT RAISE(ABORT, 'solo lectura'); END");
  w->Text1->setText("Cambio");
  s.cuadros.vistos.clear();
  w->SSCommand2_Click();
  EXPECT_EQ(w->Text0->text(), "7");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_TRUE(s.cuadros.vistos[0].texto.startsWith(s.msg(777)))
      << s.cuadros.vistos[0].texto.toStdString();
  EXPECT_EQ(s.app().conexion().nivelTransaccion(), 0);
  s.app().conexion().Execute("DROP TRIGGER cerrado");
  w->Text1->setText("Último aviso");
  // A stored type other than D or C shows none, and browsing does not write it.
  w->SSCommand2_Click();
  EXPECT_EQ(w->Text0->text(), "9");
  EXPECT_EQ(w->Combo1->currentText(), "");
  s.cuadros.vistos.clear();
  w->SSCommand2_Click();
  EXPECT_EQ(w->Text0->text(), "9");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(289));
  EXPECT_EQ(s.fila(9).section('|', 1, 1), "X");
}

// A model saved with no change lost its CR LF: the boxes give "\n" back.
TEST(VentanasCartas, UnModeloGuardadoSinCambiosConservaSusFinesDeLinea) {
  Ventanas s;
  s.app().conexion().Execute("UPDATE MODELOS SET PAR1 = ?, PAR2 = ? WHERE NUMO = 2",
                             {QString("Uno\r\nDos\r\n"), QString("Tres\rCuatro\nCinco")});
  AppeCartas *w = s.editar(2);
  ASSERT_TRUE(w);
  const QString antes = s.fila(2);
  ASSERT_TRUE(w->BtnAceptar_Click());
  EXPECT_EQ(s.fila(2), antes);
  // An edited paragraph is stored with CR LF at every line end.
  w->Text5->setPlainText(w->Text5->toPlainText() + "\nSeis");
  ASSERT_TRUE(w->BtnAceptar_Click());
  EXPECT_EQ(s.fila(2).section('|', 2, 3), "Uno\r\nDos\r\n|Tres\r\nCuatro\r\nCinco\r\nSeis");
}

TEST(VentanasCartas, BorrarElMayorMuestraElNuevoUltimoYBorrarElUnicoCierraLasDos) {
  Ventanas s;
  AppeCartas *w = s.editar(7);
  ASSERT_TRUE(w);
  s.cuadros.responder(ui::Respuesta::Si);
  w->BtnEliminar_Click();
  EXPECT_EQ(s.cuadros.vistos.last().texto, s.msg(292) + "ÚLTIMO AVISO?");
  EXPECT_EQ(w->Text0->text(), "2");
  EXPECT_EQ(w->Text1->text(), "Recordatorio");
  s.cuadros.responder(ui::Respuesta::No);
  w->BtnEliminar_Click();
  EXPECT_EQ(s.fila(2).section('|', 0, 0), "Recordatorio");
  s.app().conexion().Execute("DELETE FROM MODELOS WHERE NUMO = 1");
  s.cuadros.responder(ui::Respuesta::Si);
  w->BtnEliminar_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.app().ventanas().abierta("AppeCartas"));
  EXPECT_FALSE(s.app().ventanas().abierta("modelo1"));
  EXPECT_TRUE(s.p->isEnabled());
}

// The list is rebuilt as it was filled at the opening: by summary, each
// type by its word, never in number order with the stored letters.
TEST(VentanasCartas, CerrarSinGuardarPierdeElCambioYRehaceLaListaComoAlAbrirla) {
  Ventanas s;
  AppeCartas *w = s.editar(2);
  ASSERT_TRUE(w);
  auto *l = qobject_cast<modelo1 *>(s.app().ventanas().abierta("modelo1"));
  ASSERT_TRUE(l);
  const QStringList alAbrir = prueba::filasRejilla(l->Flex);
  w->Text1->setText("Perdido");
  w->close();
  EXPECT_EQ(s.fila(2).section('|', 0, 0), "Recordatorio");
  ASSERT_EQ(l->Flex->rowCount(), 3);
  QStringList filas;
  for (int f = 0; f < 3; ++f)
    filas << l->Flex->item(f, 0)->text() + "/" + l->Flex->item(f, 1)->text() + "/" +
                 l->Flex->item(f, 2)->text();
  EXPECT_EQ(filas,
            QStringList({"Aviso/Carta/1", "Recordatorio/Circular/2", "Último aviso/Carta/7"}));
  EXPECT_EQ(prueba::filasRejilla(l->Flex), alAbrir);
  EXPECT_TRUE(l->isEnabled());
}

TEST(VentanasCartas, LaListaMuestraTiposFechaEImpresoraSegunElModo) {
  Ventanas s({"Primera", "Segunda"});
  s.m.modelo(3, "Aviso", "d");
  modelo1 *w = s.lista(Proposito::EditarModelos);
  EXPECT_FALSE(visible(w->Frame1));
  EXPECT_FALSE(visible(w->Frame2));
  ASSERT_EQ(w->Flex->rowCount(), 4);
  QStringList tipos;
  for (int f = 0; f < 4; ++f)
    tipos << w->Flex->item(f, 0)->text() + "/" + w->Flex->item(f, 1)->text();
  // Listed by summary: both "Aviso" appear; only an exact "D" is a letter.
  EXPECT_EQ(tipos.count("Aviso/" + s.msg(178)) + tipos.count("Aviso/" + s.msg(179)), 2);
  EXPECT_TRUE(tipos.contains("Aviso/" + s.msg(179)));
  EXPECT_TRUE(tipos.contains("Recordatorio/" + s.msg(179)));
  w = s.lista(Proposito::CartasTodos);
  EXPECT_TRUE(visible(w->Frame1));
  EXPECT_TRUE(visible(w->Frame2));
  EXPECT_EQ(w->Text3->text(), "10/3/2024");
  EXPECT_EQ(w->Label1->text(), "Primera");
  s.cuadros.responder(ui::Respuesta::Aceptar, "Segunda");
  w->Command1->click();
  EXPECT_EQ(w->Label1->text(), "Segunda");
  EXPECT_EQ(ui::impresoraElegida(), "Segunda");
}

// The main window waits for the list, and for CartaSocio and CartasCurso for the window
// that opened it too, whichever closes last.
TEST(VentanasCartas, AlCerrarLaListaSoloVuelveElPrincipalEnMODTSOyTC) {
  Ventanas s;
  for (Proposito p :
       {Proposito::EditarModelos, Proposito::CartasTodos, Proposito::CartasTodosCursos,
        Proposito::CartaSocio, Proposito::CartasCurso}) {
    SCOPED_TRACE(int(p));
    const char *abridor = p == Proposito::CartaSocio    ? "BSocios"
                          : p == Proposito::CartasCurso ? "CorCursos"
                                                        : nullptr;
    modelo1 *w = s.lista(p);
    QWidget *a = abridor ? s.app().ventanas().mostrar(abridor) : nullptr;
    s.app().ventanas().mostrar("modelo1");
    EXPECT_FALSE(s.p->isEnabled());
    w->close();
    EXPECT_EQ(s.p->isEnabled(), abridor == nullptr);
    if (a) {
      a->close();
      EXPECT_TRUE(s.p->isEnabled());
    }
    s.p->setEnabled(true);
  }
}

// The finder closed while the list of one member's claim stayed open gave
// the main window back; the next claims item got the same list, under that
// member's caption, and a click claimed every member.
TEST(VentanasCartas, LaListaDeUnSocioNoReclamaATodosBajoSuNombre) {
  Ventanas s;
  auto *b = s.abrirPorMenu<BSocios>(4, "BSocios");
  ASSERT_TRUE(b);
  auto *l = s.reclamarDesde(b, "1");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->SSFrame1->title(), s.msg(345) + "Ana Pérez");
  b->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.p->isEnabled()) << "the claim of Ana is still open";

  // Shown again for every member, it is the list of every member.
  s.p->item(QStringLiteral("mCorres"), 5)->trigger();
  ASSERT_EQ(s.app().ventanas().abierta("modelo1"), l);
  EXPECT_EQ(l->SSFrame1->title(), s.msg(273));
  l->Flex_Click(s.filaDe(l, "Aviso"));
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({101, 102}));
  l->close();
  EXPECT_TRUE(s.p->isEnabled());

  // And the other way round: the list of every member shown again for Ana.
  auto *todos = s.abrirPorMenu<modelo1>(5, "modelo1");
  ASSERT_TRUE(todos);
  b = s.abrirPorMenu<BSocios>(4, "BSocios");
  ASSERT_TRUE(b);
  ASSERT_EQ(s.reclamarDesde(b, "1"), todos);
  EXPECT_EQ(todos->SSFrame1->title(), s.msg(345) + "Ana Pérez");
  todos->Flex_Click(s.filaDe(todos, "Aviso"));
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({101}));
}

// A member refused by the finder (nothing on loan) became the member of the
// open claim: the next click ran an empty claim and Ana's letter was lost.
TEST(VentanasCartas, UnSocioRechazadoNoCambiaLaReclamacionAbierta) {
  Ventanas s;
  s.m.socio(3, QStringLiteral("Eva"), QStringLiteral("Sinlibros"));
  auto *b = s.abrirPorMenu<BSocios>(4, "BSocios");
  ASSERT_TRUE(b);
  auto *l = s.reclamarDesde(b, "1");
  ASSERT_TRUE(l);
  for (bool porNumero : {true, false}) {
    SCOPED_TRACE(porNumero ? "by number" : "by row");
    s.cuadros.vistos.clear();
    b->Text1->clear();
    prueba::teclear(b->Text1, porNumero ? "3" : "sinlibros");
    QTest::keyClick(b->Text1, Qt::Key_Return);
    if (!porNumero) {
      ASSERT_EQ(b->Flex->rowCount(), 1);
      b->Flex_Click(0);
    }
    EXPECT_EQ(s.textosVistos(), QStringList{s.msg(344)});
    EXPECT_EQ(s.app().estado.SocioActual, 1);
    EXPECT_EQ(l->SSFrame1->title(), s.msg(345) + "Ana Pérez");
  }
  const int antes = s.grabados.ejecuciones().size();
  l->Flex_Click(s.filaDe(l, "Aviso"));
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({101}));
  ASSERT_EQ(int(s.grabados.ejecuciones().size()), antes + 1);
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "carta.rpt");
}

TEST(VentanasCartas, UnClicReclamaALaFechaElegidaYLaConservaParaLaSiguiente) {
  Ventanas s;
  s.app().estado.SocioActual = 2;
  modelo1 *w = s.lista(Proposito::CartaSocio);
  prueba::conModal([&] { QTest::mouseClick(w->Text3, Qt::LeftButton); },
                   [](QWidget *m) {
                     auto *c = qobject_cast<Calendar2 *>(m);
                     ASSERT_TRUE(c);
                     for (QLabel *l : c->findChildren<QLabel *>())
                       if (l->objectName().startsWith("LabelDay(") && l->text() == "13") {
                         QTest::mouseClick(l, Qt::LeftButton);
                         return;
                       }
                     ADD_FAILURE() << "no day 13";
                   });
  EXPECT_EQ(w->Text3->text(), "13/3/2024");
  w->Flex_Click(s.filaDe(w, "Aviso"));
  EXPECT_EQ(s.app().estado.ModeloActual, 1);
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({102, 103}));
  ASSERT_FALSE(s.grabados.vacio());
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "carta.rpt");
  w->Flex_Click(s.filaDe(w, "Recordatorio"));
  EXPECT_EQ(s.app().estado.ModeloActual, 2);
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({102, 103}));
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "circular.rpt");
  EXPECT_EQ(w->Text3->text(), "13/3/2024");
}

TEST(VentanasCartas, ElCursoSeComponeDeNombreGrupoYTurno) {
  Ventanas s;
  s.app().ajustes.EsColegio = "S";
  auto *w = s.abrirPorMenu<CorCursos>(6, "CorCursos");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->BtnAceptar->isEnabled()) << "the first course shown is not chosen";
  auto elegir = [&](const QString &curso) {
    const int i = w->Combo1[0]->findText(curso);
    w->Combo1[0]->setCurrentIndex(i);
    w->Combo1_Click(i);
  };
  struct Caso {
    const char *curso;
    int grupo, turno; // -1: not clicked
    const char *clave;
    bool aceptar;
  } casos[] = {
      {"Aula Uno", -1, -1, "Aula Uno", true},
      {"Grupo Dos", -1, -1, "", false},
      {"Grupo Dos", 0, -1, "", false},
      {"Grupo Dos", 0, 0, "Grupo Dos A", true},
      {"Grupo Dos", 7, 2, "Grupo Dos H N", true},
      {"Grupo Tres", 2, 1, "Grupo Tres C T", true},
      {"Grupo Tres", -1, -1, "", false},
      {"Aula Uno", -1, -1, "Aula Uno", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.curso) + " " + std::to_string(c.grupo) + " " +
                 std::to_string(c.turno));
    elegir(QString::fromUtf8(c.curso));
    if (c.grupo >= 0) {
      EXPECT_TRUE(visible(w->SSFrame1));
      w->Option1[c.grupo]->click();
      EXPECT_TRUE(visible(w->SSFrame2));
    }
    if (c.turno >= 0)
      w->Option2[c.turno]->click();
    EXPECT_EQ(w->BtnAceptar->isEnabled(), c.aceptar);
    if (c.aceptar) {
      EXPECT_EQ(w->clave(), QString::fromUtf8(c.clave));
    }
  }
  EXPECT_FALSE(visible(w->SSFrame1));
  EXPECT_FALSE(visible(w->SSFrame2));
}

TEST(VentanasCartas, AceptarUnCursoAbreLaListaYOtroCursoNoCambiaLaReclamacion) {
  Ventanas s;
  s.app().ajustes.EsColegio = "S";
  auto *w = s.abrirPorMenu<CorCursos>(6, "CorCursos");
  ASSERT_TRUE(w);
  auto elegir = [&](const QString &curso) {
    const int i = w->Combo1[0]->findText(curso);
    w->Combo1[0]->setCurrentIndex(i);
    w->Combo1_Click(i);
  };
  // A key with nothing on loan: " B" with the day shift is not " B T".
  elegir("Grupo Dos");
  w->Option1[1]->click();
  w->Option2[0]->click();
  s.cuadros.vistos.clear();
  w->BtnAceptar->click();
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, "Grupo Dos B\r\n" + s.msg(375));
  EXPECT_FALSE(w->BtnAceptar->isEnabled());
  EXPECT_FALSE(s.app().ventanas().abierta("modelo1"));
  w->Option2[1]->click();
  w->BtnAceptar->click();
  auto *l = qobject_cast<modelo1 *>(s.app().ventanas().abierta("modelo1"));
  ASSERT_TRUE(l);
  EXPECT_EQ(s.app().estado.Proposito, Proposito::CartasCurso);
  EXPECT_EQ(s.app().estado.CursoActual, "Grupo Dos B T");
  EXPECT_EQ(l->SSFrame1->title(), s.msg(376) + "Grupo Dos B T");
  EXPECT_TRUE(visible(l->Frame2));
  // Another course picked while the list is open changes nothing until accept.
  elegir("Aula Uno");
  EXPECT_EQ(s.app().estado.CursoActual, "Grupo Dos B T");
  l->Flex_Click(s.filaDe(l, "Aviso"));
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({102}));
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "cartacur.rpt");
  w->BtnAceptar->click();
  EXPECT_EQ(s.app().estado.CursoActual, "Aula Uno");
  EXPECT_EQ(l->SSFrame1->title(), s.msg(376) + "Aula Uno");
  l->close();
  EXPECT_FALSE(s.p->isEnabled()) << "the course window is still open";
  w->close();
  EXPECT_TRUE(s.p->isEnabled());
}

// Closing the claim windows from outside (a system shutdown closes every
// window) while the course window's own box was open once ended the program
// with "munmap_chunk(): invalid pointer". The box ends first, and the windows
// close once the code that showed it has returned.
TEST(VentanasCartas, CerradasConElCuadroDelCursoAbiertoElCuadroTerminaPrimero) {
  Ventanas s;
  QPointer<CorCursos> w = s.cursoAceptado();
  ASSERT_TRUE(w);
  QPointer<QWidget> lista = s.app().ventanas().abierta("modelo1");
  ASSERT_TRUE(lista);
  w->Option2[0]->click(); // " B" of the day shift: nothing on loan, said in a box
  ui::fijarContestador({});
  prueba::conModal([&] { w->BtnAceptar->click(); },
                   [&](QWidget *cuadro) {
                     ui::fijarContestador([](const ui::Cuadro &) { return ui::Contestacion{}; });
                     lista->close();
                     w->close();
                     EXPECT_FALSE(cuadro->isVisible());
                   });
  QTest::qWait(20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w);
  EXPECT_FALSE(lista);
  EXPECT_TRUE(s.p->isEnabled());
}

// Course claims, some refused with the box still open while the list of
// models was clicked, then the preview, the list and the course window closed
// from outside, once ended the program with "munmap_chunk(): invalid
// pointer". The refusal's box keeps the click from the list. A click on the
// list while its claim was being laid out (the hourglass then let the waiting
// events run) ran a second claim inside the first: it took the report element
// the first run was still using, and the first letters came out with the
// second model's paragraphs. That click claims nothing.
TEST(VentanasCartas, ClicsEnLaListaBajoElCuadroDelCursoYDuranteUnaReclamacion) {
  Ventanas s;
  QPointer<CorCursos> w = s.cursoAceptado();
  ASSERT_TRUE(w);
  QPointer<modelo1> l = qobject_cast<modelo1 *>(s.app().ventanas().abierta("modelo1"));
  ASSERT_TRUE(l);
  const auto respondidos = [](const ui::Cuadro &) { return ui::Contestacion{}; };
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    SCOPED_TRACE(vuelta);
    // " B" of the day shift: nothing on loan, said in a box.
    w->Option2[0]->click();
    const size_t antes = s.grabados.ejecuciones().size();
    ui::fijarContestador({});
    prueba::conModal([&] { w->BtnAceptar->click(); },
                     [&](QWidget *cuadro) {
                       ui::fijarContestador(respondidos);
                       EXPECT_TRUE(cuadro->isModal());
                       clicEnFila(l, s.filaDe(l, "Aviso"));
                       EXPECT_EQ(s.grabados.ejecuciones().size(), antes)
                           << "the box keeps the list from the click";
                       EXPECT_TRUE(cuadro->isVisible());
                     });
    ASSERT_TRUE(w && l);
    EXPECT_EQ(s.grabados.ejecuciones().size(), antes);
    EXPECT_FALSE(w->BtnAceptar->isEnabled());
    // The evening shift has a loan: the list, shown again, claims it.
    w->Option2[1]->click();
    w->BtnAceptar->click();
    ASSERT_EQ(s.app().ventanas().abierta("modelo1"), l.data());
    // The course list that opened with the focus after the box is put away,
    // and the user goes to the list of models.
    w->Combo1[0]->hidePopup();
    QApplication::setActiveWindow(l);
    QTest::qWait(10);
    ASSERT_FALSE(QApplication::activePopupWidget());
    // A second click comes while the first claim is being laid out.
    size_t alSegundo = 0;
    QTimer::singleShot(0, l, [&] {
      alSegundo = s.grabados.ejecuciones().size();
      clicEnFila(l, s.filaDe(l, "Recordatorio"));
    });
    clicEnFila(l, s.filaDe(l, "Aviso"));
    QTest::qWait(10);
    EXPECT_EQ(alSegundo, antes + 1) << "the second click came during the first run";
    ASSERT_EQ(s.grabados.ejecuciones().size(), antes + 1);
    EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "cartacur.rpt");
    EXPECT_EQ(s.app().estado.ModeloActual, 1);
    EXPECT_EQ(s.m.reclamados(), QList<qint64>({102}));
    const informes::Documento *cartas = fcrystal(s.app()).ultimo()->documento();
    ASSERT_TRUE(cartas);
    EXPECT_TRUE(cartas->texto().contains("Primer párrafo 1")) << cartas->texto().toStdString();
    EXPECT_FALSE(cartas->texto().contains("párrafo 2"));
  }
  const QList<informes::VistaPrevia *> vistas = fcrystal(s.app()).vistas();
  ASSERT_FALSE(vistas.isEmpty());
  for (informes::VistaPrevia *v : vistas)
    v->windowHandle()->close();
  l->windowHandle()->close();
  w->windowHandle()->close();
  QTest::qWait(20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(fcrystal(s.app()).vistas().isEmpty());
  EXPECT_FALSE(l);
  EXPECT_FALSE(w);
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(VentanasCartas, LaListaDeCursosSeAbreAlRecibirElFoco) {
  Ventanas s;
  s.app().ajustes.EsColegio = "S";
  auto *w = s.abrirPorMenu<CorCursos>(6, "CorCursos");
  ASSERT_TRUE(w);
  w->activateWindow();
  QTest::qWait(20);
  w->Combo1[0]->hidePopup();
  w->BtnSalir->setFocus();
  QTest::qWait(10);
  ASSERT_FALSE(w->Combo1[0]->view()->isVisible());
  w->Combo1[0]->setFocus(Qt::TabFocusReason);
  QTest::qWait(20);
  EXPECT_TRUE(w->Combo1[0]->view()->isVisible());
  w->Combo1[0]->hidePopup();
  QTest::keyClick(w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.app().ventanas().abierta("CorCursos")) << "Esc closes it";
  EXPECT_TRUE(s.p->isEnabled());
}

TEST(VentanasCartas, ElPrimerModeloEmpiezaEnUnoYSinTipoGuardaCarta) {
  Ventanas s;
  s.app().conexion().Execute("DELETE FROM MODELOS");
  auto *w = s.abrirPorMenu<AppeCartas>(1, "AppeCartas");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Text0->text(), "1");
  for (QLineEdit *b : {w->Text1, w->Text2, w->Text6})
    EXPECT_TRUE(b->text().isEmpty());
  EXPECT_EQ(w->Combo1->currentIndex(), -1);
  w->Text1->setText("Primero");
  QTest::keyClicks(w->Text2, "s");
  EXPECT_EQ(w->Text2->text(), "S");
  EXPECT_TRUE(w->BtnAceptar_Click());
  EXPECT_EQ(s.fila(1), "Primero|D||||S");
}

// The list of models answered only the mouse: Enter on a row claims as the
// click does.
TEST(VentanasCartas, EnterEnLaListaReclamaComoElClic) {
  Ventanas s;
  s.app().estado.SocioActual = 2;
  modelo1 *w = s.lista(Proposito::CartaSocio);
  w->Text3->setText("13/3/2024");
  w->Flex->setFocus();
  w->Flex->setCurrentCell(s.filaDe(w, "Aviso"), 0);
  QTest::keyClick(w->Flex, Qt::Key_Return);
  EXPECT_EQ(s.app().estado.ModeloActual, 1);
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({102, 103}));
  ASSERT_FALSE(s.grabados.vacio());
  EXPECT_EQ(prueba::InformesGrabados::plantilla(s.grabados.ultima()), "carta.rpt");
}

// The letter date took only the picker's clicks. A typed date is the letters'
// date; an impossible one is refused with its message and claims nothing.
TEST(VentanasCartas, LaFechaDeLaCartaSeTecleaYUnaImposibleSeRechaza) {
  Ventanas s;
  s.app().estado.SocioActual = 2;
  modelo1 *w = s.lista(Proposito::CartaSocio);
  QApplication::setActiveWindow(w);
  w->Text3->setFocus();
  w->Text3->selectAll();
  prueba::teclear(w->Text3, "31/2/2024");
  QTest::keyClick(w->Text3, Qt::Key_Return);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(155) + "31/2/2024");
  EXPECT_TRUE(w->Text3->hasFocus());
  // A click on a row after that says nothing more and claims nothing.
  s.cuadros.vistos.clear();
  w->Flex_Click(s.filaDe(w, "Aviso"));
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_TRUE(s.m.reclamados().isEmpty());
  // A date that was never said is said by the click.
  w->Text3->setText("32/1/2024");
  w->Flex_Click(s.filaDe(w, "Aviso"));
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.ultimoTexto(), s.msg(155) + "32/1/2024");
  EXPECT_TRUE(s.m.reclamados().isEmpty());
  EXPECT_TRUE(s.grabados.vacio());

  w->Text3->selectAll();
  prueba::teclear(w->Text3, "13/3/2024");
  s.cuadros.vistos.clear();
  w->Flex_Click(s.filaDe(w, "Aviso"));
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(s.m.reclamados(), QList<qint64>({102, 103}));
}

// Tab in the first paragraph wrote a tab character into the model: it moves
// on to the next box, and Shift+Tab back.
TEST(VentanasCartas, TabEnElEditorDeModelosPasaALaCajaSiguiente) {
  Ventanas s;
  AppeCartas *e = s.editar(1);
  ASSERT_TRUE(e);
  QApplication::setActiveWindow(e);
  e->Text4->setFocus();
  const QString antes = e->Text4->toPlainText();
  QTest::keyClick(e->Text4, Qt::Key_Tab);
  EXPECT_EQ(e->Text4->toPlainText(), antes);
  EXPECT_TRUE(e->Text5->hasFocus());
  QTest::keyClick(e->Text5, Qt::Key_Tab);
  EXPECT_TRUE(e->Text6->hasFocus());
  QTest::keyClick(e->Text6, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(e->Text5->hasFocus());
  EXPECT_FALSE(e->Text5->toPlainText().contains('\t'));
}

// The course list opened again by itself as soon as it was put away: the
// box taking its focus back from the closed list counted as the focus
// arriving. It opens once for each time the focus comes to the box, however
// the list is then closed, and the box keeps the focus.
TEST(VentanasCartas, LaListaDeCursosCerradaNoSeVuelveAAbrirSola) {
  Ventanas s;
  s.app().ajustes.EsColegio = "S";
  auto *w = s.abrirPorMenu<CorCursos>(6, "CorCursos");
  ASSERT_TRUE(w);
  w->activateWindow();
  QComboBox *lista = w->Combo1[0];
  const std::pair<const char *, std::function<void()>> cierres[] = {
      {"Esc", [&] { QTest::keyClick(lista->view(), Qt::Key_Escape); }},
      {"Intro en un curso", [&] { QTest::keyClick(lista->view(), Qt::Key_Return); }},
      {"otra orden", [&] { lista->hidePopup(); }},
  };
  for (const auto &[como, cerrar] : cierres) {
    SCOPED_TRACE(como);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->view()->isVisible(); }, 2000))
        << "it opens as the focus comes";
    cerrar();
    QTest::qWait(50);
    EXPECT_FALSE(lista->view()->isVisible()) << "closed, it stays closed";
    EXPECT_TRUE(lista->hasFocus());
    // The focus comes again from another control: the list opens again.
    w->BtnSalir->setFocus();
    QTest::qWait(10);
    lista->setFocus(Qt::TabFocusReason);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return lista->view()->isVisible(); }, 2000));
  lista->hidePopup();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Desk A shows model 7 and changes its signature; desk B does something else
// to model 7 meanwhile; then A saves or deletes it. Only the model A loaded
// is written or deleted, only in the fields A changed, and A is asked before
// writing over B's change and told when the model is gone or replaced.
TEST(VentanasCartas, DosPuestosElEditorSoloActuaSobreElModeloQueCargo) {
  const QString de7 = "Último aviso|D|Primer párrafo 7|Segundo párrafo 7|";
  const char *borrar = "DELETE FROM MODELOS WHERE NUMO = 7";
  // Model 7 is the newest row: without a key of its own a new model would
  // take its rowid again.
  const char *otro = "DELETE FROM MODELOS WHERE NUMO = 7; "
                     "INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) "
                     "VALUES (7, 'Nuevo de B', 'C', 'P1 de B', 'P2 de B', 'Firma de B', 'N')";
  const QString deB = "Nuevo de B|C|P1 de B|P2 de B|Firma de B|N";
  const struct Caso {
    const char *nombre;
    bool borrar; // A presses Eliminar (Yes) instead of Aceptar
    const char *otro;
    int pregunta; // 1203 asked, answered with `si`; 0 none
    bool si;
    int mensaje;   // the refusal said afterwards (0: none)
    QString luego; // model 7 afterwards (empty: none)
  } casos[] = {
      {"otro dato, guardar", false, "UPDATE MODELOS SET PAR1 = 'Párrafo de B' WHERE NUMO = 7", 0,
       false, 0, "Último aviso|D|Párrafo de B|Segundo párrafo 7|Firma de A|S"},
      {"el mismo dato, Sí", false, "UPDATE MODELOS SET FIRM = 'Firma de B' WHERE NUMO = 7", 1203,
       true, 0, de7 + "Firma de A|S"},
      {"el mismo dato, No", false, "UPDATE MODELOS SET FIRM = 'Firma de B' WHERE NUMO = 7", 1203,
       false, 0, de7 + "Firma de B|S"},
      {"el mismo dato, el mismo valor", false,
       "UPDATE MODELOS SET FIRM = 'Firma de A' WHERE NUMO = 7", 0, false, 0, de7 + "Firma de A|S"},
      {"borrado, guardar", false, borrar, 0, false, 1230, ""},
      {"otro con el número, guardar", false, otro, 0, false, 1231, deB},
      {"otro dato, eliminar", true, "UPDATE MODELOS SET PAR1 = 'Párrafo de B' WHERE NUMO = 7", 0,
       false, 1201, "Último aviso|D|Párrafo de B|Segundo párrafo 7|La bibliotecaria|S"},
      {"borrado, eliminar", true, borrar, 0, false, 1232, ""},
      {"otro con el número, eliminar", true, otro, 0, false, 1233, deB},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Ventanas s;
    AppeCartas *w = s.editar(7);
    ASSERT_TRUE(w);
    w->Text6->setText("Firma de A");
    prueba::OtroPuesto b(s.app());
    for (const QString &sql : QString::fromUtf8(k.otro).split("; "))
      b.sql(sql);
    s.cuadros.vistos.clear();
    if (k.borrar) {
      s.cuadros.responder(ui::Respuesta::Si);
      w->BtnEliminar_Click();
    } else {
      if (k.pregunta)
        s.cuadros.responder(k.si ? ui::Respuesta::Si : ui::Respuesta::No);
      EXPECT_EQ(w->BtnAceptar_Click(), k.mensaje == 0 && (!k.pregunta || k.si));
    }
    QStringList vistos;
    for (const auto &v : s.cuadros.vistos)
      vistos << v.texto;
    if (k.borrar) {
      ASSERT_FALSE(vistos.isEmpty());
      EXPECT_EQ(vistos.takeFirst(), s.msg(292) + "ÚLTIMO AVISO?");
    }
    QStringList esperados;
    if (k.pregunta)
      esperados << s.msg(k.pregunta);
    if (k.mensaje == 1231 || k.mensaje == 1233)
      esperados << s.msg(k.mensaje).arg("Nuevo de B");
    else if (k.mensaje)
      esperados << s.msg(k.mensaje);
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(s.fila(7), k.luego);
    EXPECT_EQ(s.app().conexion().nivelTransaccion(), 0);
    // What B saved in the fields A left alone is shown.
    if (k.luego.contains("Párrafo de B")) {
      EXPECT_EQ(w->Text4->toPlainText(), "Párrafo de B");
    }
    w->close();
  }
}

// Desk B, on the same folder, deletes model 7 ("Último aviso") while desk
// A's list shows it, or deletes it and adds "Nuevo de B" under its number;
// or adds model 8 while A saves a new model under that number. A's click
// opened a blank editor (whose save said 872) or the editor on B's model,
// or ran a claim that mailed and printed nothing, or B's model, and said
// nothing; A's save got the engine's "UNIQUE constraint failed". A now says
// the model is gone, opens, mails and prints nothing and lists the models as
// they are; or refuses the number and offers the next free one.
TEST(VentanasCartas, DosPuestosUnModeloQueOtroPuestoBorraOTomaNoSeUsa) {
  enum Otro { Borrado, Sustituido, Tomado };
  const struct Caso {
    const char *nombre;
    Proposito proposito; // Ninguno: A adds a model in the entry form
    Otro otro;
  } casos[] = {
      {"añadir, número tomado", Proposito::Ninguno, Tomado},
      {"modificar, borrado", Proposito::EditarModelos, Borrado},
      {"modificar, otro con su número", Proposito::EditarModelos, Sustituido},
      {"un socio, borrado", Proposito::CartaSocio, Borrado},
      {"un socio, otro con su número", Proposito::CartaSocio, Sustituido},
      {"todos los socios, borrado", Proposito::CartasTodos, Borrado},
      {"un curso, borrado", Proposito::CartasCurso, Borrado},
      {"todos los cursos, otro con su número", Proposito::CartasTodosCursos, Sustituido},
  };
  prueba::ServidorCorreo servidor;
  ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Ventanas s;
    db::Conexion &c = s.app().conexion();
    // Luis, with a loan overdue, takes e-mails: his claim and every
    // member's mail him first.
    c.Execute("UPDATE SOCIOS SET USARE = 1, EMAIL = 'luis@ejemplo.es' WHERE NUSO = 2");
    s.app().ajustes.ServidorSmtp = servidor.direccion();
    s.app().ajustes.EmailBibliotecario = "biblioteca@instituto.es";
    s.app().estado.SocioActual = 2;
    s.app().estado.CursoActual = "Grupo Dos B T";
    // The rows of the claim before.
    c.Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (555, 5)");
    prueba::OtroPuesto b(s.app());

    if (k.otro == Tomado) {
      auto *w = s.abrirPorMenu<AppeCartas>(1, "AppeCartas");
      ASSERT_TRUE(w);
      ASSERT_EQ(w->Text0->text(), "8");
      w->Text1->setText("Nuevo de A");
      b.c.BeginTrans();
      b.sql("INSERT INTO MODELOS (NUMO, RESU, TIPO) VALUES (8, 'Nuevo de B', 'C')");
      s.cuadros.vistos.clear();
      {
        prueba::AlEsperar espera(c, [&] { b.c.CommitTrans(); });
        EXPECT_FALSE(w->BtnAceptar_Click());
        EXPECT_TRUE(espera.esperado());
      }
      EXPECT_EQ(s.textosVistos(), QStringList{s.msg(328) + "\n\r" + s.msg(329)});
      EXPECT_EQ(w->Text0->text(), "9");
      EXPECT_EQ(s.fila(8), "Nuevo de B|C||||");
      EXPECT_EQ(s.fila(9), "");
      EXPECT_EQ(c.nivelTransaccion(), 0);
      w->close();
      continue;
    }

    modelo1 *l = s.lista(k.proposito);
    ASSERT_TRUE(l);
    const int fila = s.filaDe(l, "Último aviso");
    ASSERT_GE(fila, 0);
    b.sql("DELETE FROM MODELOS WHERE NUMO = 7");
    if (k.otro == Sustituido)
      b.sql("INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) "
            "VALUES (7, 'Nuevo de B', 'C', 'P1 de B', 'P2 de B', 'Firma de B', 'N')");
    s.cuadros.vistos.clear();
    s.grabados.limpiar();
    const auto correos = servidor.recibidos().size();
    l->Flex_Click(fila);

    const bool editar = k.proposito == Proposito::EditarModelos;
    EXPECT_EQ(s.textosVistos(), QStringList{s.msg(editar ? 1254 : 1255)});
    EXPECT_EQ(s.app().ventanas().abierta("AppeCartas"), nullptr);
    EXPECT_TRUE(s.grabados.vacio());
    EXPECT_EQ(servidor.recibidos().size(), correos);
    EXPECT_EQ(s.m.reclamados(), QList<qint64>{555});
    QStringList lista;
    for (int f = 0; f < l->Flex->rowCount(); ++f)
      lista << l->Flex->item(f, 0)->text();
    EXPECT_EQ(lista, k.otro == Sustituido ? QStringList({"Aviso", "Nuevo de B", "Recordatorio"})
                                          : QStringList({"Aviso", "Recordatorio"}));
    EXPECT_EQ(s.fila(7), k.otro == Sustituido ? "Nuevo de B|C|P1 de B|P2 de B|Firma de B|N" : "");
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(c.nivelTransaccion(), 0);
  }
}
