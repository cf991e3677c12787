// The window Datos in its three modes: what shows after each event, Esc, the
// year list, the failed rebuild, and its opening by the main window's menus.
#include "ventana.h"

#include "platform/db/consulta.h"
#include "support/informes_grabados.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using prueba::VentanaDatos;

namespace {

// Counts the rows of E_ANUAL, which tells whether a rebuild wrote anything: 0 means untouched, 29
// is one row per day of February 2004 and 31 one per day of March.
int filas(Aplicacion &app) {
  return app.conexion().escalar("SELECT COUNT(*) FROM E_ANUAL").toInt();
}

// One event of a table-driven walk: a label that goes into failure messages, the action on the
// window, and the string v.estado() must return afterwards, with control names on either side of a
// bar.
struct Paso {
  const char *evento;
  std::function<void(VentanaDatos &)> hacer;
  const char *estado;
};

// Shared action that presses Aceptar. It is reused in every walk so each "aceptar" step does the
// same thing.
const auto aceptar = [](VentanaDatos &v) { v.d->BtnAceptar->click(); };

// Runs the steps in order, so each expected state depends on all the steps before it. A fatal
// ASSERT returns only from this helper, so the calling test goes on to its own checks.
void recorrer(VentanaDatos &v, const std::vector<Paso> &pasos) {
  for (const Paso &p : pasos) {
    p.hacer(v);
    // Checks that the window still exists after each step, because some events close and delete
    // it.
    ASSERT_TRUE(v.d) << p.evento;
    EXPECT_EQ(v.estado(), QString::fromUtf8(p.estado)) << p.evento;
  }
}

} // namespace

TEST(Datos, AnualEstadoTrasCadaEvento) {
  VentanaDatos v("mEstad", 4);
  ASSERT_TRUE(v.d);
  EXPECT_EQ(v.estado(), "List2 | BtnSalir BtnAceptar");
  EXPECT_EQ(v.d->List2->currentItem()->text(), "2024");
  // One item per year from 1984 to 2030 inclusive: 2030 - 1984 + 1 = 47.
  EXPECT_EQ(v.d->List2->count(), 2030 - 1984 + 1);
  // Accepting swaps Aceptar for the two report buttons. Choosing any year, even the same one,
  // brings Aceptar back. A report click leaves the state as it was.
  recorrer(
      v, {
             {"aceptar", aceptar, "List2 | BtnDocumentos BtnSocios BtnSalir"},
             {"el mismo año otra vez", [](auto &v) { v.ano(2024); }, "List2 | BtnSalir BtnAceptar"},
             {"otro año", [](auto &v) { v.ano(2004); }, "List2 | BtnSalir BtnAceptar"},
             {"aceptar 2004", aceptar, "List2 | BtnDocumentos BtnSocios BtnSalir"},
             {"un informe", [](auto &v) { v.d->BtnSocios->click(); },
              "List2 | BtnDocumentos BtnSocios BtnSalir"},
             {"año por teclado", [](auto &v) { QTest::keyClick(v.d->List2, Qt::Key_Down); },
              "List2 | BtnSalir BtnAceptar"},
         });
  // The keyboard Down moved the selection off 2004, yet AnoElegido still holds the year of the
  // last accepted rebuild.
  EXPECT_EQ(v.d->AnoElegido, "2004");
}

TEST(Datos, MensualEstadoTrasCadaEvento) {
  VentanaDatos v("mEstad", 5);
  ASSERT_TRUE(v.d);
  // Records report runs from here on. None are expected, because this walk presses no report
  // button.
  prueba::InformesGrabados grabados;
  recorrer(v, {
                  {"al cargar", [](auto &) {}, "List1 | BtnSalir BtnAceptar"},
                  {"aceptar sin mes", aceptar, "List1 | BtnSalir BtnAceptar"},
              });
  // The Aceptar pressed before a month was chosen did nothing, so the table is still empty.
  EXPECT_EQ(filas(v.s.app()), 0) << "una pulsación sin mes no toca E_ANUAL";
  // After a rebuild, choosing a month shows neither Aceptar nor the report buttons, even when the
  // same month is chosen twice. Only choosing a year brings Aceptar back.
  recorrer(v, {
                  {"febrero", [](auto &v) { v.mes(1); }, "List1 List2 | BtnSalir BtnAceptar"},
                  {"2004", [](auto &v) { v.ano(2004); }, "List1 List2 | BtnSalir BtnAceptar"},
                  {"aceptar", aceptar, "List1 List2 | BtnDocumentos BtnSocios BtnSalir"},
                  {"marzo tras rehacer", [](auto &v) { v.mes(2); }, "List1 List2 | BtnSalir"},
                  {"marzo otra vez", [](auto &v) { v.mes(2); }, "List1 List2 | BtnSalir"},
                  {"el año ya elegido", [](auto &v) { v.ano(2004); },
                   "List1 List2 | BtnSalir BtnAceptar"},
                  {"aceptar marzo", aceptar, "List1 List2 | BtnDocumentos BtnSocios BtnSalir"},
                  {"mes por teclado", [](auto &v) { QTest::keyClick(v.d->List1, Qt::Key_Up); },
                   "List1 List2 | BtnSalir"},
              });
  // Up from March selected February, and the month fields follow that selection: month number 2,
  // name "Febrero". E_ANUAL keeps the 31 day rows of the accepted March rebuild.
  EXPECT_EQ(v.d->MesElegido, "2");
  EXPECT_EQ(v.d->NombreMes, "Febrero");
  EXPECT_EQ(filas(v.s.app()), 31) << "marzo";
  EXPECT_TRUE(grabados.vacio());
}

// In the birthdays mode there is only List1. Aceptar runs the report straight away and does not
// rebuild.
TEST(Datos, CumpleanosEstadoTrasCadaEvento) {
  VentanaDatos v("mSocios", 3);
  ASSERT_TRUE(v.d);
  prueba::InformesGrabados grabados;
  recorrer(v, {
                  {"al cargar", [](auto &) {}, "List1 | BtnSalir BtnAceptar"},
                  {"aceptar sin mes", aceptar, "List1 | BtnSalir BtnAceptar"},
              });
  EXPECT_TRUE(grabados.vacio());
  // List index 11 is December. Each accept runs the report and hides Aceptar, and choosing the
  // same month again shows it again.
  recorrer(v, {
                  {"diciembre", [](auto &v) { v.mes(11); }, "List1 | BtnSalir BtnAceptar"},
                  {"aceptar", aceptar, "List1 | BtnSalir"},
                  {"diciembre otra vez", [](auto &v) { v.mes(11); }, "List1 | BtnSalir BtnAceptar"},
                  {"aceptar otra vez", aceptar, "List1 | BtnSalir"},
              });
  ASSERT_EQ(grabados.ejecuciones().size(), 2u);
  // The selection uses the 1-based month, so index 11 becomes 12.
  EXPECT_EQ(grabados.ultima().peticion.seleccion, "{@MesNacto}=12");
  EXPECT_EQ(filas(v.s.app()), 0) << "los cumpleaños no escriben nada";
}

TEST(Datos, UnAnoPosteriorA2030SeListaYSeElige) {
  for (const char *m : {"mEstad 4", "mEstad 5"}) {
    const QStringList a = QString::fromUtf8(m).split(' ');
    // Each entry is split into the menu name and the item index, so both year modes are opened on
    // 1 May 2031.
    VentanaDatos v(a[0].toUtf8().constData(), a[1].toInt(), QDate(2031, 5, 1));
    ASSERT_TRUE(v.d) << m;
    // The year list grows past 2030 so that it includes the session's year, which is also
    // preselected.
    EXPECT_EQ(v.d->List2->item(v.d->List2->count() - 1)->text(), "2031");
    ASSERT_TRUE(v.d->List2->currentItem());
    EXPECT_EQ(v.d->List2->currentItem()->text(), "2031");
    EXPECT_TRUE(v.d->BtnAceptar->isVisibleTo(v.d)) << m;
  }
}

// Esc closed the window from its lists only: from a button it did nothing.
TEST(Datos, EscCierraYDevuelveLaVentanaPrincipal) {
  // Esc is sent from each of List1, List2 and BtnSalir in turn, each on a freshly opened window.
  for (int desde : {0, 1, 2}) {
    VentanaDatos v("mEstad", 5);
    ASSERT_TRUE(v.d);
    // The main window stays disabled while Datos is open, and is enabled again when Datos closes.
    EXPECT_FALSE(v.s.p->isEnabled());
    // Choosing January shows List2, which has to be visible before it can receive the key.
    v.mes(0);
    QWidget *controles[] = {v.d->List1, v.d->List2, v.d->BtnSalir};
    QTest::keyClick(controles[desde], Qt::Key_Escape);
    // Runs pending deferred deletions so the closed window is really gone before v.d is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v.d);
    EXPECT_TRUE(v.s.p->isEnabled());
  }
}

TEST(Datos, EscDuranteElRecuentoCierraAlAcabar) {
  VentanaDatos v("mEstad", 5);
  ASSERT_TRUE(v.d);
  v.mes(1);
  v.ano(2004);
  // Typed just before the work: the press lets pending events run first.
  QCoreApplication::postEvent(v.d->List1,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  v.d->BtnAceptar->click();
  EXPECT_EQ(filas(v.s.app()), 29) << "el recuento llega al final";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(v.d);
  EXPECT_TRUE(v.s.p->isEnabled());
}

TEST(Datos, CadaAperturaEmpiezaSinMesElegido) {
  VentanaDatos v("mEstad", 5);
  v.mes(4);
  v.d->BtnSalir->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(v.d);
  // Reopened through the main window's dispatcher. The new window is found by name, because v.d
  // referred to the old one.
  v.s.p->despacho().ejecutar("mEstad", 5);
  auto *d = qobject_cast<Datos *>(v.s.app().ventanas().abierta("Datos"));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->MesElegido.isEmpty());
  EXPECT_TRUE(d->List1->selectedItems().isEmpty());
  EXPECT_FALSE(d->List2->isVisibleTo(d));
}

TEST(Datos, UnFalloDelRecuentoConservaLaAnteriorYDevuelveCerrar) {
  VentanaDatos v("mEstad", 5);
  ASSERT_TRUE(v.d);
  v.mes(1);
  v.ano(2004);
  v.d->BtnAceptar->click();
  const QList<prueba::FilaAnual> antes = prueba::filasEstadistica(v.s.app());
  // Monthly rows are keyed by day, so the March rebuild aborts at day 7, after it has started
  // writing.
  v.s.app().conexion().Execute("CREATE TRIGGER bloqueo BEFORE INSERT ON E_ANUAL WHEN NEW.MES = 7 "
                               "BEGIN SELECT RAISE(ABORT, 'tabla bloqueada'); END");
  v.mes(2);
  v.ano(2004);
  // Cleared so that only the message from the failed rebuild is counted.
  v.s.cuadros.vistos.clear();
  v.d->BtnAceptar->click();
  // The February rows survive, and no transaction is left open.
  EXPECT_EQ(prueba::filasEstadistica(v.s.app()), antes);
  EXPECT_EQ(v.s.app().conexion().nivelTransaccion(), 0);
  ASSERT_EQ(v.s.cuadros.vistos.size(), 1);
  EXPECT_TRUE(v.s.cuadros.vistos[0].texto.startsWith(
      "No se ha rehecho la estadística; se conserva la anterior: "))
      << v.s.cuadros.vistos[0].texto.toStdString();
  EXPECT_TRUE(v.s.cuadros.vistos[0].texto.contains("tabla bloqueada"));
  // After the failure Aceptar is hidden too, leaving only Salir.
  EXPECT_EQ(v.estado(), "List1 List2 | BtnSalir");
}

TEST(Datos, LosMenusLaAbrenEnSuModoConSoloHistorico) {
  struct Caso {
    const char *arreglo;
    int indice;
    ModoEstadistica modo;
    const char *estado;
  } casos[] = {
      {"mEstad", 4, ModoEstadistica::Anual, "List2 | BtnSalir BtnAceptar"},
      {"mEstad", 5, ModoEstadistica::Mensual, "List1 | BtnSalir BtnAceptar"},
      {"mSocios", 3, ModoEstadistica::Cumpleanos, "List1 | BtnSalir BtnAceptar"},
  };
  for (const Caso &c : casos) {
    prueba::Sesion s(VentanaDatos::opciones(QDate(2024, 3, 10), 1));
    // A single historical loan, so the menus open Datos against history only.
    s.app().conexion().Execute(
        "INSERT INTO ARCHPRES (NULI, NUSO, FEPE) VALUES (1, 1, '2024-01-01')");
    s.p->despacho().ejecutar(c.arreglo, c.indice);
    auto *d = qobject_cast<Datos *>(s.app().ventanas().abierta("Datos"));
    ASSERT_TRUE(d) << c.arreglo << c.indice;
    EXPECT_EQ(s.app().estado.ModoEstadistica, c.modo);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(s.p->isEnabled());
    EXPECT_EQ(VentanaDatos::estadoDe(d), c.estado);
    // Closes the windows between cases so that abierta("Datos") finds this case's window.
    s.cerrarVentanas();
  }
}

// Ctrl+click takes the year away: "Aceptar" then does nothing, and the last
// rebuild's figures, heading and period stay, annual or monthly.
TEST(Datos, SinAnoElegidoAceptarNoRehaceConCeros) {
  const struct {
    const char *caso;
    int indice; // mEstad 4 annual, 5 monthly
  } casos[] = {{"anual", 4}, {"mensual", 5}};
  for (const auto &k : casos) {
    SCOPED_TRACE(k.caso);
    VentanaDatos v("mEstad", k.indice);
    ASSERT_TRUE(v.d);
    if (k.indice == 5)
      v.mes(1);
    v.ano(2004);
    v.d->BtnAceptar->click();
    const QList<prueba::FilaAnual> antes = prueba::filasEstadistica(v.s.app());
    ASSERT_FALSE(antes.isEmpty());
    const auto fin = v.s.app().estado.FinPeriodo;
    QListWidget *l = v.d->List2;
    // Item 2004 - 1984 = 20 is the 2004 row. Ctrl+click on it clears the selection.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      l->visualItemRect(l->item(2004 - 1984)).center());
    ASSERT_TRUE(l->selectedItems().isEmpty());
    v.s.cuadros.vistos.clear();
    // Aceptar may be hidden after the first rebuild. Calling the slot directly runs the path with
    // no year either way.
    if (v.d->BtnAceptar->isVisibleTo(v.d))
      v.d->BtnAceptar->click();
    else
      v.d->BtnAceptar_Click();
    EXPECT_TRUE(v.s.cuadros.vistos.isEmpty());
    EXPECT_EQ(prueba::filasEstadistica(v.s.app()), antes);
    EXPECT_EQ(v.d->AnoElegido, "2004");
    EXPECT_EQ(v.s.app().estado.FinPeriodo, fin);
  }
}
