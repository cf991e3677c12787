#include "app/contrasenas.h"
#include "app/mensajes.h"
#include "main/bloqueo.h"
#include "main/menus.h"
#include "main/sesion_prueba.h"
#include "platform/db/consulta.h"
#include "settings/Parametros.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolBar>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using prueba::OpcionesSesion;
using prueba::Sesion;

ino_t nodo(const QString &ruta) {
  struct stat st {};
  ::stat(QFile::encodeName(ruta).constData(), &st);
  return st.st_ino;
}

QList<QDate> reparas(Aplicacion &app) {
  QList<QDate> l;
  for (const QVariantList &f :
       app.conexion().consulta("SELECT REPARA FROM usuarios.USUARIOS").todas())
    l << db::fecha(f[0]);
  return l;
}

TEST(Principal, CadaRotuloDeLosMenusEnLasTresLenguas) {
  for (int idioma : {1, 2, 3}) {
    OpcionesSesion o;
    o.app.idioma = idioma;
    Sesion s(o);
    Aplicacion &app = s.app();
    SCOPED_TRACE(idioma);
    int items = 0;
    for (const principal::Arreglo &a : principal::arreglosMenu())
      for (int i = a.primero; i <= a.ultimo; ++i) {
        QAction *act = s.p->item(a.nombre, i);
        ASSERT_TRUE(act) << a.nombre.toStdString() << i;
        EXPECT_EQ(act->isSeparator(), a.esSeparador(i) && !(a.nombre == "mHerr" && i == 12));
        if (a.mensaje(i) > 0 && act->isSeparator()) {
          EXPECT_EQ(app.TextoMensaje(a.mensaje(i)), "-") << a.nombre.toStdString() << i;
        } else if (a.mensaje(i) > 0) {
          EXPECT_EQ(act->text(), app.TextoMensaje(a.mensaje(i))) << a.nombre.toStdString() << i;
          EXPECT_FALSE(act->text().isEmpty());
          ++items;
        }
      }
    EXPECT_EQ(items, 6 + 10 + 2 + 4 + 15 + 7 + 7 + 6 + 8 + 4);
    QStringList cabeceras;
    for (QAction *a : s.p->menuBar()->actions())
      cabeceras << a->text();
    QStringList esperadas;
    for (int n : {50, 51, 52, 53, 54, 55, 56, 44})
      esperadas << app.TextoMensaje(n);
    EXPECT_EQ(cabeceras, esperadas);
    EXPECT_EQ(s.p->boton("Consulta")->toolTip(), app.TextoMensaje(438));
    EXPECT_EQ(s.p->boton("LibrosS")->toolTip(), ' ' + app.TextoMensaje(192) + ' ');
    EXPECT_EQ(s.p->boton("ModificarL")->toolTip(), ' ' + app.TextoMensaje(297) + ' ');
    if (idioma == 2) {
      EXPECT_EQ(s.p->item("mGestión", 8)->text(), "&Sortir");
    }
  }
}

// The settings window, as the registry makes it, relabels the menus when it
// saves another interface language.
TEST(Principal, ElIdiomaGuardadoEnLosAjustesRotulaLosMenusEnSeguida) {
  Sesion s;
  auto *par = qobject_cast<Parametros *>(s.app().ventanas().mostrar("Parámetros"));
  ASSERT_TRUE(par);
  EXPECT_EQ(s.p->item("mGestión", 8)->text(), "&Salir");
  par->findChild<QRadioButton *>("OpCatalán")->setChecked(true);
  par->BtnGuardar_Click();
  EXPECT_EQ(s.textosVistos(), QStringList{});
  EXPECT_EQ(s.app().ajustes.IdiomaInterfaz, 2);
  EXPECT_EQ(s.p->item("mGestión", 8)->text(), "&Sortir");
  EXPECT_EQ(s.p->menuBar()->actions().value(0)->text(), s.app().TextoMensaje(50));
}

TEST(Principal, LaBarraYElMenuTienenSuOrdenYSusAtajos) {
  Sesion s;
  QStringList botones;
  for (QAction *a : s.p->Toolbar1->actions())
    botones << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
  EXPECT_EQ(botones.join(' '), "Consulta | Renovar Prestar | AltasL ModificarL | AltasS ModificarS "
                               "LibrosS | Fichas Impresora Ayuda");
  EXPECT_EQ(s.p->item("mGestión", 8)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(s.p->item("mAyud", 0)->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(s.p->item("mListados", 11)->menu()->objectName(), "MnuCDUCDU");
  EXPECT_EQ(s.p->item("mListados", 13)->menu()->objectName(), "mSocios");
  EXPECT_EQ(s.p->item("mManten", 21)->menu()->objectName(), "mImpr");
  EXPECT_EQ(s.p->windowTitle(), QStringLiteral("Norvi32 ") + NORVI_VERSION);
  EXPECT_EQ(s.p->panel(6)->text(), "IES Prueba");
  EXPECT_EQ(s.p->panel(1)->text(), "10/3/2024");
  EXPECT_TRUE(s.p->isMaximized());
}

// The profile of the task: mnuListados hidden, a separator shown, the tools
// menu hidden but its printer item granted, and a few items and buttons
// taken away.
TEST(Principal, LosDerechosDelUsuarioMuestranExactamenteSusMenusItemsYBotones) {
  OpcionesSesion o;
  o.entrar = false;
  Sesion t(o);
  QSet<int> d = prueba::todosLosDerechos();
  for (int no : {96, 100, 1, 7, 24, 40, 75})
    d.remove(no);
  prueba::agregarUsuario(t.app(), "Bibliotecaria", contrasena::hash("clau"), d, false);
  t.entrar("bibliotecaria", "clau");
  ASSERT_TRUE(t.p->isEnabled());
  Principal *p = t.p;

  QStringList nombres;
  for (QAction *a : p->menuBar()->actions())
    if (a->isVisible())
      nombres << (a->menu() ? a->menu()->objectName() : a->objectName());
  EXPECT_EQ(nombres, (QStringList{"mnuGestión", "mnuMantenimiento", "mnuEstadistica",
                                  "mnuCorrespondencia", "mnuAyuda", "mnuDEMO"}));

  // Every item, by its array: the hidden ones of each.
  auto ocultos = [&](const QString &arreglo, int de, int a) {
    QList<int> v;
    for (int i = de; i <= a; ++i)
      if (!p->item(arreglo, i)->isVisible())
        v << i;
    return v;
  };
  EXPECT_EQ(ocultos("mGestión", 0, 8), (QList<int>{1, 7})); // separator 5 stays
  EXPECT_EQ(ocultos("mManten", 0, 21), (QList<int>{1, 17}));
  EXPECT_EQ(ocultos("mEstad", 0, 8), QList<int>{});
  EXPECT_EQ(ocultos("mCorres", 1, 7), QList<int>{});
  EXPECT_EQ(ocultos("mAyud", 0, 5), QList<int>{3});
  // The items of a hidden header are left as they were.
  EXPECT_EQ(ocultos("mListados", 0, 13), QList<int>{});
  EXPECT_EQ(ocultos("mHerr", 0, 12), QList<int>{});
  // Submenu items have no rights of their own.
  EXPECT_EQ(ocultos("mImpr", 0, 6), QList<int>{});

  QStringList botones;
  for (QAction *a : p->Toolbar1->actions())
    if (!a->isSeparator() && a->isVisible())
      botones << a->objectName();
  EXPECT_EQ(botones, (QStringList{"Consulta", "Renovar", "Prestar", "AltasL", "AltasS", "LibrosS",
                                  "Impresora", "Ayuda"}));

  // A forbidden command refuses however it is reached.
  const ino_t antes = nodo(t.app().ruta("QNT.MDB"));
  t.cuadros.vistos.clear();
  p->despacho().mHerr_Click(4);    // its header is not granted
  p->despacho().mGestion_Click(1); // nor the item
  p->despacho().Toolbar1_ButtonClick("ModificarS");
  p->despacho().Toolbar1_ButtonClick("Fichas"); // mMant19 not granted
  EXPECT_EQ(t.textosVistos(), QStringList(4, t.app().TextoMensaje(392)));
  EXPECT_EQ(nodo(t.app().ruta("QNT.MDB")), antes);
  t.cuadros.vistos.clear();
  p->boton("Impresora")->trigger(); // granted by its own right
  ASSERT_EQ(t.cuadros.vistos.size(), 1);
  EXPECT_TRUE(t.cuadros.vistos[0].eligeImpresora);
}

TEST(Principal, ElMantenimientoProgramadoAlEmpezar) {
  struct Caso {
    QDate repara;
    bool corre;
  } casos[] = {{QDate(2024, 3, 10), true},
               {QDate(2024, 1, 1), true},
               {QDate(2024, 3, 11), false},
               {QDate(), false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.repara.toString(Qt::ISODate).toStdString());
    prueba::AppTemporal t;
    prueba::Cuadros cuadros;
    ui::fijarImpresorasPrueba(QStringList{"Impresora"});
    prueba::agregarUsuario(t.app(), "Otro", "x", {}, false, QDate(2031, 1, 1));
    principal::fijarRepara(t.app(), c.repara);
    const ino_t antes = nodo(t->ruta("QNT.MDB"));
    mostrarPrincipal(t.app());
    EXPECT_EQ(nodo(t->ruta("QNT.MDB")) != antes, c.corre); // compacted: a new file
    const QList<QDate> r = reparas(t.app());
    for (const QDate &d : r)
      EXPECT_EQ(d, c.corre ? QDate(2024, 3, 18) : c.repara);
    EXPECT_TRUE(t->basesAbiertas());
    EXPECT_TRUE(cuadros.vistos.isEmpty());
    ui::fijarImpresorasPrueba(std::nullopt);
  }
}

TEST(Principal, OtraCopiaAbiertaDetieneElMantenimientoSinTocarNada) {
  OpcionesSesion o;
  o.repara = QDate(2024, 3, 10);
  o.entrar = false;
  // Another copy of the program holds the program folder of this one.
  Sesion s(o);
  BloqueoBase otra(s.app().carpeta());
  const ino_t antes = nodo(s.app().ruta("QNT.MDB"));
  s.entrar("Administrador", "admin");
  s.cuadros.vistos.clear();
  s.p->despacho().mHerr_Click(4);
  s.p->despacho().mHerr_Click(5);
  const QString aviso = Mensajes::integrada().texto(1, 640);
  EXPECT_EQ(s.textosVistos(), (QStringList{aviso, aviso}));
  EXPECT_EQ(nodo(s.app().ruta("QNT.MDB")), antes);
  EXPECT_TRUE(s.app().basesAbiertas());
}

// Deleting the sample data compacts the file afterwards; with another copy
// holding the databases open, that compaction would lose what the other copy
// writes. The menu's command runs it under the main window's own lock.
TEST(Principal, SuprimirLaDemoNoCompactaMientrasOtraCopiaTieneLaBase) {
  for (const bool otraCopia : {true, false}) {
    Sesion s;
    std::optional<BloqueoBase> otra;
    if (otraCopia)
      otra.emplace(s.app().carpeta());
    const ino_t antes = nodo(s.app().ruta("QNT.MDB"));
    s.app().ajustes.HayDatosDemo = ' ';
    s.p->EtiquetasMenu();
    s.cuadros.responder(ui::Respuesta::Si); // 704
    s.p->mnuDEMO->trigger();
    EXPECT_EQ(s.app().ajustes.HayDatosDemo, QChar('N')) << otraCopia;
    EXPECT_EQ(nodo(s.app().ruta("QNT.MDB")) == antes, otraCopia) << otraCopia;
    EXPECT_TRUE(s.app().basesAbiertas());
  }
}

TEST(Principal, ElMantenimientoEsperaALaOtraCopiaYLuegoCorre) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  ui::fijarImpresorasPrueba(QStringList{"Impresora"});
  principal::fijarRepara(t.app(), QDate(2024, 3, 10));
  const ino_t antes = nodo(t->ruta("QNT.MDB"));
  {
    BloqueoBase otra(t->carpeta());
    mostrarPrincipal(t.app()); // REPARA is due, but another copy is running
  }
  EXPECT_EQ(cuadros.ultimoTexto(), Mensajes::integrada().texto(1, 640));
  EXPECT_EQ(nodo(t->ruta("QNT.MDB")), antes);
  EXPECT_EQ(reparas(t.app()), QList<QDate>{QDate(2024, 3, 10)}); // still due
  // The other copy has ended: the menu's compaction now runs.
  auto *p = qobject_cast<Principal *>(t->ventanas().abierta("Principal"));
  auto *a = qobject_cast<Acceso *>(t->ventanas().abierta("Acceso"));
  a->Text1->setText("Administrador");
  a->Text2->setText("admin");
  a->BtnAcep2->click();
  cuadros.vistos.clear();
  p->despacho().mHerr_Click(4);
  ASSERT_EQ(cuadros.vistos.size(), 1); // only that it has finished
  EXPECT_EQ(cuadros.ultimoTexto(), parteMensaje(Mensajes::integrada().texto(1, 702), 11));
  EXPECT_NE(nodo(t->ruta("QNT.MDB")), antes);
  ui::fijarImpresorasPrueba(std::nullopt);
}

// Compaction and repair said nothing when they finished, and a rebuild that
// lost rows and kept the damaged file beside the new one said nothing either.
TEST(Principal, CompactarYRepararDicenQueHanTerminadoYLoQueEncontraron) {
  Sesion s;
  const QString m = s.app().TextoMensaje(702);
  s.cuadros.vistos.clear();
  s.p->despacho().mHerr_Click(4);
  EXPECT_EQ(s.textosVistos(), QStringList{parteMensaje(m, 11)});
  s.cuadros.vistos.clear();
  s.p->despacho().mHerr_Click(5);
  EXPECT_EQ(s.textosVistos(), QStringList{parteMensaje(m, 0)});

  // The last page of the file, which a long text filled: a compaction writes
  // the triggers into the schema last, so the file may end with schema rows,
  // whose damage leaves nothing to repair.
  s.app().conexion().Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)",
                             {999999, QString(3000, QLatin1Char('x'))});
  s.app().CerrarBasesDatos();
  {
    QFile f(s.app().ruta("QNT.MDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() - 1024 + 100);
    f.write(QByteArray(200, '\x5a'));
  }
  s.app().AbrirBasesDatos();
  s.cuadros.vistos.clear();
  s.p->despacho().mHerr_Click(5);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  const QString t = s.cuadros.vistos[0].texto;
  EXPECT_TRUE(t.startsWith(parteMensaje(m, 1))) << t.toStdString();
  EXPECT_TRUE(t.contains(s.app().ruta("QNT.MDB") + ".danada-"));
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Exclamacion);
  EXPECT_TRUE(s.app().basesAbiertas());
  EXPECT_EQ(s.app().conexion().escalar("PRAGMA integrity_check").toString(), "ok");
}

TEST(Principal, CerrarPreguntaYAlSalirMantieneSiToca) {
  OpcionesSesion o;
  o.repara = QDate(2024, 3, 9);
  Sesion s(o); // the load ran the start's maintenance: REPARA is now the 18th
  s.app().fijarHoy([] { return QDate(2024, 3, 20); });
  const ino_t antes = nodo(s.app().ruta("QNT.MDB"));
  s.cuadros.responder(ui::Respuesta::No);
  EXPECT_FALSE(s.p->close());
  EXPECT_TRUE(s.p->isVisible());
  EXPECT_EQ(s.textosVistos(), QStringList{s.app().TextoMensaje(84)});
  EXPECT_EQ(s.cuadros.vistos[0].botones, ui::Botones::SiNo);
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.p->windowTitle());
  EXPECT_EQ(s.finales, 0);
  EXPECT_TRUE(s.app().basesAbiertas());
  EXPECT_EQ(nodo(s.app().ruta("QNT.MDB")), antes);

  s.cuadros.responder(ui::Respuesta::Si);
  EXPECT_TRUE(s.p->close());
  EXPECT_EQ(s.finales, 1);
  EXPECT_FALSE(s.app().basesAbiertas());
  EXPECT_NE(nodo(s.app().ruta("QNT.MDB")), antes);
  s.app().AbrirBasesDatos();
  for (const QDate &d : reparas(s.app()))
    EXPECT_EQ(d, QDate(2024, 4, 9));
}

// With another copy holding the databases and the exit maintenance due, the
// exit item showed 640 for its own maintenance and again for the unload's.
TEST(Principal, ElItemSalirConOtraCopiaAvisaUnaSolaVez) {
  Sesion s;
  principal::fijarRepara(s.app(), QDate(2024, 3, 10));
  BloqueoBase otra(s.app().carpeta());
  s.cuadros.vistos.clear();
  s.cuadros.responder(ui::Respuesta::Aceptar); // 640
  s.cuadros.responder(ui::Respuesta::Si);      // 84
  s.p->despacho().mGestion_Click(8);
  const QString aviso = s.app().TextoMensaje(640);
  EXPECT_EQ(s.textosVistos(), (QStringList{aviso, s.app().TextoMensaje(84)}));
  EXPECT_EQ(s.finales, 1);
}

TEST(Principal, ElItemSalirMantieneAntesDePreguntar) {
  Sesion s; // REPARA in 2030: nothing is due
  const ino_t antes = nodo(s.app().ruta("QNT.MDB"));
  s.cuadros.responder(ui::Respuesta::No);
  s.p->item("mGestión", 8)->trigger();
  EXPECT_EQ(s.textosVistos(), QStringList{s.app().TextoMensaje(84)});
  EXPECT_EQ(nodo(s.app().ruta("QNT.MDB")), antes);

  principal::fijarRepara(s.app(), QDate(2024, 3, 10));
  s.cuadros.responder(ui::Respuesta::No);
  s.p->despacho().mGestion_Click(8);
  EXPECT_NE(nodo(s.app().ruta("QNT.MDB")), antes); // done, although the answer was No
  EXPECT_TRUE(s.p->isVisible());
  EXPECT_TRUE(s.app().basesAbiertas());
  EXPECT_EQ(reparas(s.app()), QList<QDate>{QDate(2024, 3, 30)});
  EXPECT_EQ(s.app().tablas().USUARIOS.campo("Usuario").toString(), "Administrador");
}

TEST(Principal, SinImpresorasAvisaAlCargarYDemoSegunElAjuste) {
  OpcionesSesion o;
  o.impresoras = {};
  o.entrar = false;
  Sesion s(o);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.app().TextoMensaje(11));
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.app().TextoMensaje(112));
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Informacion);
  EXPECT_FALSE(s.p->isEnabled()); // until the login
  for (QChar c : {QChar(' '), QChar('S'), QChar('N'), QChar('n')}) {
    s.app().ajustes.HayDatosDemo = c;
    s.p->EtiquetasMenu();
    EXPECT_EQ(s.p->mnuDEMO->isVisible(), c != QChar('N')) << c.toLatin1();
  }
}

} // namespace
