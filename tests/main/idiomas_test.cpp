// Every window of the program in Spanish, Catalan and Galician: no Spanish
// text left where the language has its own, no caption cut short, no two
// buttons on top of each other, no shortcut letter twice in one window or
// menu, and the window within a 1366 x 768 screen.
// Their pictures go to the test output for a person to look at.
#include "access/CContrasena.h"
#include "catalogue/IntroLibros.h"
#include "main/sesion_prueba.h"
#include "search/BuscaLenta.h"
#include "search/VerFicha.h"
#include "search/busqueda.h"
#include "settings/Parametros.h"
#include "support/ajuste_prueba.h"
#include "support/capturas.h"
#include "support/contextos.h"
#include "support/escribir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using prueba::captura;
using prueba::cortados;
using prueba::fuera;
using prueba::solapados;

namespace {

QString sinAcelerador(QString s) {
  return s.remove('&');
}

// Texts of the table that are Spanish only: shown in another language they
// are leftovers. Texts that are the same in both languages ("CDU") are not.
QSet<QString> soloEspanol(const Mensajes &m, int idioma) {
  QSet<QString> propios, es;
  for (int n : m.numeros())
    propios << sinAcelerador(m.texto(idioma, n)).trimmed();
  for (int n : m.numeros()) {
    const QString t = sinAcelerador(m.texto(1, n)).trimmed();
    if (t.size() > 1 && !propios.contains(t))
      es << t;
  }
  return es;
}

// Every caption a widget shows: its own, its children's and its menus'.
QStringList rotulos(QWidget *w) {
  QStringList r{w->windowTitle()};
  for (QLabel *l : w->findChildren<QLabel *>())
    if (l->isVisibleTo(w))
      r << l->text();
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w))
      r << b->text();
  for (QGroupBox *g : w->findChildren<QGroupBox *>())
    if (g->isVisibleTo(w))
      r << g->title();
  for (QMenu *m : w->findChildren<QMenu *>()) {
    r << m->title();
    for (QAction *a : m->actions())
      r << a->text();
  }
  return r;
}

// The shortcut letter of a caption ("&Autor" a, "Ca&ncel·lar" n), lower
// case; none without one ("&&" is an ampersand).
QChar letraAtajo(const QString &t) {
  for (qsizetype i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&')
      continue;
    if (t[i + 1] == '&') {
      ++i;
      continue;
    }
    return t[i + 1].toLower();
  }
  return {};
}

// Two captions of one window, or of one menu, on the same Alt+letter: the
// second is never reached from the keyboard. A window's set is what it shows
// at once: its buttons, the labels that lead to a box, its frames, tabs and
// menu bar; each menu is a set of its own.
QStringList atajosRepetidos(QWidget *w) {
  QStringList repetidos;
  const auto revisar = [&](const QString &donde, const QStringList &textos) {
    QHash<QChar, QString> vistos;
    for (const QString &t : textos) {
      const QChar c = letraAtajo(t);
      if (c.isNull())
        continue;
      if (vistos.contains(c))
        repetidos << QStringLiteral("%1: \"%2\" / \"%3\"").arg(donde, vistos[c], t);
      else
        vistos.insert(c, t);
    }
  };
  const auto mostrado = [w](QWidget *c) { return c->window() == w && c->isVisibleTo(w); };
  QStringList propios;
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (mostrado(b))
      propios << b->text();
  for (QLabel *l : w->findChildren<QLabel *>())
    if (mostrado(l) && l->buddy())
      propios << l->text();
  for (QGroupBox *g : w->findChildren<QGroupBox *>())
    if (mostrado(g))
      propios << g->title();
  for (QTabBar *t : w->findChildren<QTabBar *>())
    if (mostrado(t))
      for (int i = 0; i < t->count(); ++i)
        propios << t->tabText(i);
  for (QMenuBar *b : w->findChildren<QMenuBar *>())
    if (mostrado(b))
      for (QAction *a : b->actions())
        if (a->isVisible())
          propios << a->text();
  revisar(w->objectName(), propios);
  for (QMenu *m : w->findChildren<QMenu *>()) {
    QStringList items;
    for (QAction *a : m->actions())
      if (a->isVisible() && !a->isSeparator())
        items << a->text();
    revisar(m->title(), items);
  }
  return repetidos;
}

void comprobar(QWidget *w, int idioma, const QString &nombre) {
  const QStringList atajos = atajosRepetidos(w);
  EXPECT_TRUE(atajos.isEmpty()) << nombre.toStdString()
                                << " shortcut letters twice: " << atajos.join(" | ").toStdString();
  if (idioma != 1) {
    const QSet<QString> es = soloEspanol(Mensajes::integrada(), idioma);
    QStringList restos;
    for (const QString &t : rotulos(w))
      if (es.contains(sinAcelerador(t).trimmed()))
        restos << t;
    EXPECT_TRUE(restos.isEmpty()) << nombre.toStdString()
                                  << " shows Spanish: " << restos.join(" | ").toStdString();
  }
  const QStringList c = cortados(w);
  EXPECT_TRUE(c.isEmpty()) << nombre.toStdString() << " cuts: " << c.join(" | ").toStdString();
  const QStringList s = solapados(w);
  EXPECT_TRUE(s.isEmpty()) << nombre.toStdString() << " overlaps: " << s.join(" | ").toStdString();
  const QStringList f = fuera(w);
  EXPECT_TRUE(f.isEmpty()) << nombre.toStdString()
                           << " beyond its edges: " << f.join(" | ").toStdString();
  // A 1366 x 768 screen, less a title bar; a maximised window takes the
  // screen it is on, so only its smallest size counts.
  const QSize tamano = w->isMaximized() ? w->minimumSizeHint() : w->size();
  EXPECT_LE(tamano.width(), 1366) << nombre.toStdString();
  EXPECT_LE(tamano.height(), 768 - 32) << nombre.toStdString();
}

QString sufijoDe(int idioma) {
  return idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
}

void pulsarFila(QTableWidget *t, int fila) {
  const QRect r = t->visualRect(t->model()->index(fila, 0));
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// How a window is opened for the check: the shared values it reads when it
// opens, and what is done in it before it is looked at (a row clicked, a
// search), so that the controls shown later are checked too. A registered
// window without a case here is opened as the registry makes it.
// The card moves on to a document of type `tipo` with every field filled to
// its length, which then leaves the catalogue again.
void mostrarCompleto(Aplicacion &app, VerFicha *v, int tipo) {
  ASSERT_TRUE(v);
  db::Conexion &c = app.conexion();
  auto lleno = [](int largo) {
    QString t;
    while (t.size() < largo)
      t += QString::fromUtf8("Palabra más larga ");
    return t.left(largo).trimmed();
  };
  const qint64 nuli = c.escalar(QStringLiteral("SELECT max(NULI) + 1 FROM LIBROS")).toLongLong();
  const struct {
    const char *campo;
    int largo;
  } textos[] = {{"TITU", 125}, {"TIT1", 75}, {"AUTO", 75}, {"AUT1", 160}, {"AUT2", 50},
                {"TORI", 100}, {"TRAD", 50}, {"CIUD", 45}, {"EDIT", 60},  {"EDIC", 9},
                {"VOLU", 13},  {"PAGI", 20}, {"TAMA", 20}, {"COLE", 75},  {"OBSE", 150},
                {"UBIC", 40},  {"NOTA", 75}, {"FOTO", 50}};
  QStringList campos{"NULI", "TIPO", "ADAP", "ANOP", "SOLI", "NUCO",
                     "ISBN", "VALO", "FORM", "IDIO", "PUBL", "GENE"};
  QVariantList valores{nuli,
                       tipo,
                       "S",
                       "2024",
                       "2024-03-10",
                       "821.134.2-31",
                       "9788437604947",
                       "9999,99",
                       c.escalar("SELECT max(NUFO) FROM FORMATOS"),
                       c.escalar("SELECT max(NUID) FROM IDIOMAS"),
                       c.escalar("SELECT max(NUCA) FROM CALIFICACION"),
                       c.escalar("SELECT max(NUGE) FROM GENECINE")};
  for (const auto &t : textos) {
    campos << t.campo;
    valores << lleno(t.largo);
  }
  QStringList marcas;
  for (qsizetype i = 0; i < campos.size(); ++i)
    marcas << QStringLiteral("?%1").arg(i + 1);
  c.Execute(
      QStringLiteral("INSERT INTO LIBROS (%1) VALUES (%2)").arg(campos.join(','), marcas.join(',')),
      valores);
  c.Execute(QStringLiteral("INSERT INTO ADAPTACIONES (NULI, TITU, AUTO) VALUES (?, ?, ?)"),
            {nuli, lleno(75), lleno(50)});
  v->mostrarPrestamoDe(nuli);
  c.Execute(QStringLiteral("DELETE FROM ADAPTACIONES WHERE NULI = ?"), {nuli});
  c.Execute(QStringLiteral("DELETE FROM LIBROS WHERE NULI = ?"), {nuli});
}

struct Apertura {
  QString etiqueta;
  std::function<void(Aplicacion &)> antes;
  std::function<void(QWidget *)> despues;
};

QList<Apertura> aperturas(const QString &nombre) {
  auto contexto = [](Contexto ctx) {
    return [ctx](Aplicacion &app) {
      app.estado.Contexto = ctx;
      app.estado.ModoIntro = Edicion::Ninguna;
    };
  };
  auto buscarEn = [](const char *texto) {
    return [texto](QWidget *w) {
      auto *caja = w->findChild<QLineEdit *>("Text1");
      prueba::teclear(caja, QString::fromUtf8(texto));
      QTest::keyClick(caja, Qt::Key_Return);
    };
  };
  auto filaPulsada = [](QWidget *w) {
    auto *t = w->findChild<QTableWidget *>("Flex");
    if (t->rowCount() > 0)
      pulsarFila(t, 0);
  };
  if (nombre == "CineGene") {
    QList<Apertura> l;
    // A search in the CDU and references; a chosen entry in the lists.
    l << Apertura{"CDU", contexto(Contexto::CDU), buscarEn("zzz")}
      << Apertura{"CDU_lista", contexto(Contexto::CDU), buscarEn("")}
      << Apertura{"MRe", contexto(Contexto::Referencias), buscarEn("a")};
    for (const char *ctx : {"MCu", "GCi", "GLi", "GMu", "PPe", "FVi", "FId", "FCa"})
      l << Apertura{ctx, contexto(prueba::contextoDe(ctx)), filaPulsada};
    return l;
  }
  if (nombre == "CambiarReferencias")
    return {{"MRe", contexto(Contexto::Referencias), {}}, {"CDU", contexto(Contexto::CDU), {}}};
  if (nombre == "Usuario") {
    auto modo = [](Edicion m) { return [m](Aplicacion &app) { app.estado.ModoUsuario = m; }; };
    return {{"Intro", modo(Edicion::Alta), {}}, {"Modif", modo(Edicion::Cambio), {}}};
  }
  if (nombre == "Devolver") { // on a loan of the sample data, to return and to renew
    auto modo = [](Proposito m) {
      return [m](Aplicacion &app) {
        app.estado.Proposito = m;
        app.estado.DocumentoActual =
            app.conexion().escalar(QStringLiteral("SELECT MIN(NULI) FROM ALUMNOS")).toLongLong();
      };
    };
    return {{"D", modo(Proposito::Devolucion), {}}, {"R", modo(Proposito::Renovacion), {}}};
  }
  if (nombre == "Reservas") // a document of the sample data reserved by one member
    return {{"",
             [](Aplicacion &app) {
               db::Conexion &c = app.conexion();
               const qint64 nuli =
                   c.escalar(QStringLiteral("SELECT MIN(NULI) FROM LIBROS")).toLongLong();
               c.Execute(QStringLiteral("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) "
                                        "SELECT MIN(NUSO), ?, NULL, '' FROM SOCIOS"),
                         {nuli});
               app.estado.DocumentoActual = nuli;
             },
             filaPulsada}};
  if (nombre == "CContraseña") // the login fills it when it opens it
    return {{"", {}, [](QWidget *w) { qobject_cast<CContrasena *>(w)->abrir(); }}};
  if (nombre == "VerUsuarios") // the password prompt shows on a row click
    return {{"", {}, filaPulsada}};
  if (nombre == "BuscaLenta") { // both conditions being chosen; a list found
    auto eligiendo = [](QWidget *w) {
      auto *b = qobject_cast<BuscaLenta *>(w);
      b->Combo3->setCurrentIndex(14);
      b->Combo4->setCurrentIndex(2);
      b->Combo5->setCurrentIndex(15);
      b->Combo8->setCurrentIndex(3);
    };
    auto lista = [](QWidget *w) {
      auto *b = qobject_cast<BuscaLenta *>(w);
      b->Combo3->setCurrentIndex(0);
      prueba::teclear(b->Text1, "a");
      b->BtnAceptar->click();
    };
    auto autores = [](QWidget *w) { // the longest entry of both field lists
      auto *b = qobject_cast<BuscaLenta *>(w);
      b->Combo3->setCurrentIndex(3);
      b->Combo4->setCurrentIndex(2);
      b->Combo5->setCurrentIndex(3);
    };
    return {{"eligiendo", {}, eligiendo}, {"autores", {}, autores}, {"lista", {}, lista}};
  }
  if (nombre == "modisoci") { // both modes with a card template; a new member saved
    auto modo = [](Edicion m) {
      return [m](Aplicacion &app) {
        app.estado.ModoIntro = m;
        app.ajustes.InformeCarnets = QStringLiteral("CntSocio.rpt");
        ui::fijarImpresorasPrueba(QStringList{QStringLiteral("Impresora"), QStringLiteral("Otra")});
        db::Tabla &t = app.tablas().SOCIOS;
        t.setIndex(QStringLiteral("SociNuso"));
        t.MoveFirst();
      };
    };
    auto unaImpresora = [](QWidget *) { ui::fijarImpresorasPrueba(QStringList{"Impresora"}); };
    auto guardado = [unaImpresora](QWidget *w) {
      w->findChild<QPushButton *>(QStringLiteral("BtnAceptar"))->click();
      unaImpresora(w);
    };
    return {{"Intro", modo(Edicion::Alta), unaImpresora},
            {"Intro_guardado", modo(Edicion::Alta), guardado},
            {"Modif", modo(Edicion::Cambio), unaImpresora}};
  }
  if (nombre == "ImprimirCarnets") // a range marked: its card controls show
    return {
        {"", [](Aplicacion &app) { app.ajustes.InformeCarnets = QStringLiteral("CntSocio.rpt"); },
         [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("BtnAceptar"))->click(); }}};
  if (nombre == "MLAutor") { // the language field shows its list in the range's place
    auto idioma = [](QWidget *w) {
      auto *c = w->findChild<QComboBox *>("Combo2");
      c->setCurrentIndex(c->count() - 1);
      c->activated(c->currentIndex());
    };
    return {{"", {}, {}}, {"idioma", {}, idioma}};
  }
  if (nombre == "Tejuelos" || nombre == "Barcodes" ||
      nombre == "ModFicha") // templates chosen, two printers
    return {
        {"",
         [](Aplicacion &app) {
           app.ajustes.InformeTejuelos = QStringLiteral("Tj65.rpt");
           app.ajustes.InformeCodigos = QStringLiteral("Brc24.rpt");
           ui::fijarImpresorasPrueba(QStringList{"Impresora del aula", "Impresora de etiquetas"});
         },
         [](QWidget *) { ui::fijarImpresorasPrueba(QStringList{"Impresora"}); }}};
  if (nombre == "VerFicha") {
    // The card of a sample document, opened from the main window; opened
    // from a two-condition search, whose description names the first tab;
    // moved on to a document with every field filled.
    auto primero = [](OrigenFicha origen) {
      return [origen](Aplicacion &app) {
        app.estado.OrigenFicha = origen;
        app.estado.DocumentoActual =
            app.conexion().escalar("SELECT min(NULI) FROM LIBROS").toLongLong();
      };
    };
    auto buscado = [primero](Aplicacion &app) {
      primero(OrigenFicha::BuscaLenta)(app);
      busqueda::Eleccion e;
      e.primera = {3, QString::fromUtf8("García Márquez"), {}};
      e.segunda = {1, QString::fromUtf8("Crónica"), {}};
      e.conector = busqueda::Conector::Y;
      app.estado.DescripcionBusqueda =
          busqueda::seleccion(e, [&app](int n) { return app.TextoMensaje(n); }).descripcion;
    };
    auto sesion = std::make_shared<Aplicacion *>();
    auto lleno = [sesion](QWidget *w) {
      for (int tipo : {0, 10})
        mostrarCompleto(**sesion, qobject_cast<VerFicha *>(w), tipo);
    };
    return {{"", primero(OrigenFicha::Ninguno), {}},
            {"busqueda", buscado, {}},
            {"completa",
             [primero, sesion](Aplicacion &app) {
               *sesion = &app;
               primero(OrigenFicha::Ninguno)(app);
             },
             lleno}};
  }
  if (nombre == "IntroLibros") {
    // A new document's edition tab, which names its cover files; a stored
    // document just renumbered, on its references tab.
    auto modo = [](Edicion m) {
      return [m](Aplicacion &app) {
        app.estado.ModoIntro = m;
        db::Tabla &t = app.tablas().LIBROS;
        t.setIndex(QStringLiteral("Registro"));
        t.MoveFirst();
      };
    };
    auto edicion = [](QWidget *w) {
      qobject_cast<IntroLibros *>(w)->TabStrip1->setCurrentIndex(1);
    };
    auto renumerado = [](QWidget *w) {
      auto *e = qobject_cast<IntroLibros *>(w);
      e->numeroCambiado(40000);
      e->TabStrip1->setCurrentIndex(3);
    };
    return {{"Intro_edicion", modo(Edicion::Alta), edicion},
            {"Modif_renumerado", modo(Edicion::Cambio), renumerado}};
  }
  if (nombre == "BSocios") { // surnames listed; the history's order list
    auto proposito = [](Proposito p) { return [p](Aplicacion &app) { app.estado.Proposito = p; }; };
    return {{"MS", proposito(Proposito::ModificarSocio), buscarEn("g")},
            {"HS", proposito(Proposito::HistorialSocio), buscarEn("g")}};
  }
  if (nombre == "MasDeDos") // every reason at once, with the copies button
    return {{"",
             [](Aplicacion &app) {
               db::Conexion &c = app.conexion();
               app.estado.SocioActual =
                   c.escalar(QStringLiteral("SELECT MIN(NUSO) FROM SOCIOS")).toLongLong();
               c.Execute(QStringLiteral("UPDATE SOCIOS SET SANC = '2030-01-01' WHERE NUSO = ?"),
                         {app.estado.SocioActual});
               app.estado.AvisoPrestamo = 13;
               app.estado.PrestamosSocio = 4;
             },
             {}}};
  if (nombre == "Prestar") { // lending outside a school; in a school with both frames shown
    auto prestamo = [](const char *colegio) {
      return [colegio](Aplicacion &app) {
        app.ajustes.EsColegio = QLatin1String(colegio);
        app.estado.TipoOperacion = TipoOperacion::Prestar;
        db::Conexion &c = app.conexion();
        app.estado.DocumentoActual =
            c.escalar(QStringLiteral("SELECT MIN(NULI) FROM LIBROS")).toLongLong();
        app.estado.SocioActual =
            c.escalar(QStringLiteral("SELECT MIN(NUSO) FROM SOCIOS")).toLongLong();
      };
    };
    auto grupoYTurno = [](QWidget *w) {
      // The first course of the sample data has groups.
      auto *curso = w->findChild<QComboBox *>("Combo1(0)");
      emit curso->activated(0);
      auto pulsar = [w](const char *nombre) {
        auto *b = w->findChild<QAbstractButton *>(nombre);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
      };
      pulsar("Option1(2)");
      pulsar("Option2(2)");
    };
    // The school last: the sample data's own setting.
    return {{"", prestamo("N"), {}}, {"colegio", prestamo("S"), grupoYTurno}};
  }
  return {{"", {}, {}}};
}

class EnCadaIdioma : public ::testing::TestWithParam<int> {};

TEST_P(EnCadaIdioma, CadaVentanaCabeConSusTextos) {
  const int idioma = GetParam();
  prueba::OpcionesSesion o;
  o.app.idioma = idioma;
  prueba::Sesion s(o);
  ASSERT_TRUE(s.p->isEnabled());
  // A second user, for the list of users.
  prueba::agregarUsuario(s.app(), "Bibliotecaria", QVariant(), {});
  QTest::qWait(20);
  comprobar(s.p, idioma, "Principal");

  const QStringList nombres = s.app().ventanas().nombres();
  ASSERT_TRUE(nombres.contains("Informacion")); // the real registry, not a stand-in
  // The first-start window is opened by the start itself, not by name; it is
  // registered all the same so that this check reaches it.
  EXPECT_TRUE(nombres.contains("PrimeraInstalacion"));
  for (const QString &nombre : nombres) {
    if (nombre == "Acceso")
      continue; // it ends the session when it closes; checked before signing in
    for (const Apertura &a : aperturas(nombre)) {
      const QString cual = a.etiqueta.isEmpty() ? nombre : nombre + "_" + a.etiqueta;
      SCOPED_TRACE(cual.toStdString() + " " + sufijoDe(idioma).toStdString());
      s.app().estado.Contexto = Contexto::Ninguno;
      s.app().estado.ModoIntro = Edicion::Ninguna;
      if (a.antes)
        a.antes(s.app());
      QPointer<QWidget> w = s.app().ventanas().ventana(nombre);
      ASSERT_TRUE(w) << cual.toStdString();
      w->show();
      QTest::qWait(20);
      if (a.despues)
        a.despues(w);
      QTest::qWait(20);
      comprobar(w, idioma, cual);
      EXPECT_TRUE(w->grab().save(captura("idioma_" + cual + "_" + sufijoDe(idioma) + ".png")));
      if (w)
        w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (w)
        delete w.data();
      s.cerrarVentanas();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TresIdiomas, EnCadaIdioma, ::testing::Values(1, 2, 3));

class Idiomas : public ::testing::TestWithParam<int> {};

TEST_P(Idiomas, LoginPrincipalYParametrosEnSuIdioma) {
  const int idioma = GetParam();
  const QString sufijo = sufijoDe(idioma);
  prueba::OpcionesSesion o;
  o.app.idioma = idioma;
  o.entrar = false;
  prueba::Sesion s(o);

  auto *a = qobject_cast<Acceso *>(s.app().ventanas().abierta("Acceso"));
  ASSERT_TRUE(a);
  QTest::qWait(20);
  comprobar(a, idioma, "Acceso");
  EXPECT_TRUE(a->grab().save(captura("idioma_Acceso_" + sufijo + ".png")));

  s.entrar("Administrador", "admin");
  Principal *p = s.p;
  ASSERT_TRUE(p->isEnabled());
  QTest::qWait(20);
  comprobar(p, idioma, "Principal");
  // The lock panels of the status bar were written in Spanish in every language.
  const char *bloqueos[][2] = {{"MAYÚS", "NÚM"}, {"MAJ", "NÚM"}, {"MAIÚS", "NÚM"}};
  EXPECT_EQ(p->findChild<QLabel *>("Panels(3)")->text(),
            QString::fromUtf8(bloqueos[idioma - 1][0]));
  EXPECT_EQ(p->findChild<QLabel *>("Panels(5)")->text(),
            QString::fromUtf8(bloqueos[idioma - 1][1]));
  const QImage ventana = p->grab().toImage();
  // Every menu opened side by side under the window, in one picture.
  QList<QImage> menus;
  for (QAction *cab : p->menuBar()->actions())
    if (QMenu *m = cab->menu()) {
      m->popup(p->mapToGlobal(QPoint(0, 0)));
      QTest::qWait(20);
      menus << m->grab().toImage();
      m->hide();
    }
  int ancho = 0, alto = 0;
  for (const QImage &m : menus) {
    ancho += m.width() + 4;
    alto = std::max(alto, m.height());
  }
  QImage todo(std::max(ancho, ventana.width()), ventana.height() + alto + 4, QImage::Format_ARGB32);
  todo.fill(Qt::white);
  QPainter pintor(&todo);
  pintor.drawImage(0, 0, ventana);
  int x = 0;
  for (const QImage &m : menus) {
    pintor.drawImage(x, ventana.height() + 4, m);
    x += m.width() + 4;
  }
  pintor.end();
  EXPECT_TRUE(todo.save(captura("idioma_Principal_menus_" + sufijo + ".png")));

  auto *par = qobject_cast<Parametros *>(s.app().ventanas().ventana("Parámetros"));
  ASSERT_TRUE(par);
  par->show();
  QTest::qWait(20);
  comprobar(par, idioma, "Parámetros");
  EXPECT_TRUE(par->grab().save(captura("idioma_Parametros_" + sufijo + ".png")));
  par->close();
}

INSTANTIATE_TEST_SUITE_P(CatalanYGallego, Idiomas, ::testing::Values(2, 3));

} // namespace
