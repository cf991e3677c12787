// A window shown again while it is open, for another purpose, member or
// document, is the window of the new showing: the same as a window opened
// for it alone. Each row opens the window through the program's own
// registration for values p, shows it again for values q, and compares it
// with a fresh window for q.
#include "main/sesion_prueba.h"
#include "platform/db/tabla.h"
#include "support/rejilla_prueba.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Mesa : prueba::Sesion {
  Mesa() : prueba::Sesion(opciones()) {
    auto &c = app().conexion();
    app().ajustes.EsColegio = "N";
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (1, 'Ana', 'Pérez'), "
              "(7, 'Luis', 'Gil'), (8, 'Eva', 'Sanz')");
    c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (10, 'Bosque', 'A'), "
              "(11, 'Río', 'B'), (12, 'Casa', 'C')");
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
              "(1, 10, '2024-03-01', '2024-03-09', ''), (7, 11, '2024-03-01', '2024-03-20', '')");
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
  void cerrar() {
    cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p->setEnabled(true);
  }
};

// What the window shows: its caption and, for every control, whether it is
// shown, its text and a grid's rows.
QString huella(QWidget *w) {
  QStringList l{w->windowTitle()};
  for (QWidget *c : w->findChildren<QWidget *>()) {
    QString t;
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
    l << c->objectName() + '=' + (c->isVisibleTo(w) ? "v:" : "h:") + t;
  }
  return l.join('\n');
}

// Sets the shared values (and the shared cursors an opener leaves) of one
// showing.
using Valores = std::function<void(Aplicacion &)>;

void situar(db::Tabla &t, const char *indice, qint64 clave) {
  t.setIndex(indice);
  t.Seek("=", clave);
}

struct Caso {
  const char *ventana;
  Valores p, q;
  bool nueva; // created anew; else loaded again in place
};

} // namespace

TEST(Reapertura, UnaVentanaMostradaDeNuevoEsLaDeSuNuevoProposito) {
  auto proposito = [](Proposito pr, Edicion modo = Edicion::Ninguna) {
    return [pr, modo](Aplicacion &a) {
      a.estado.Proposito = pr;
      a.estado.ModoIntro = modo;
    };
  };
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
  auto carta = [](Proposito pr, qint64 nuso) {
    return [pr, nuso](Aplicacion &a) {
      a.estado.Proposito = pr;
      a.estado.SocioActual = nuso;
      a.estado.ModoIntro = pr == Proposito::EditarModelos ? Edicion::Cambio : Edicion::Ninguna;
      situar(a.tablas().MODELOS, "ModeNuMo", 1);
    };
  };
  const Caso casos[] = {
      {"nLibros", proposito(Proposito::Devolucion),
       proposito(Proposito::ModificarDocumento, Edicion::Cambio), true},
      {"Devolver", documento(10), documento(11), true},
      {"Prestar", documento(12, 7), documento(10, 8, TipoOperacion::Reservar), true},
      {"MasDeDos", documento(12, 7), documento(12, 8), true},
      {"VerFicha", documento(10), documento(12), true},
      {"IntroLibros", proposito(Proposito::Ninguno, Edicion::Alta),
       [](Aplicacion &a) {
         a.estado.ModoIntro = Edicion::Cambio;
         a.estado.Proposito = Proposito::ModificarDocumento;
         situar(a.tablas().LIBROS, "Registro", 11);
       },
       true},
      {"modisoci", proposito(Proposito::Ninguno, Edicion::Alta),
       [](Aplicacion &a) {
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
  };
  Mesa m;
  auto &r = m.app().ventanas();
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.ventana);
    EXPECT_EQ(r.reapertura(k.ventana), k.nueva ? ui::Reapertura::Nueva : ui::Reapertura::Recargar);
    auto mostrar = [&](const Valores &v) {
      v(m.app());
      return r.mostrar(k.ventana);
    };
    QWidget *w = mostrar(k.q);
    ASSERT_TRUE(w);
    const QString esperada = huella(w);
    m.cerrar();
    w = mostrar(k.p);
    ASSERT_TRUE(w);
    EXPECT_NE(huella(w), esperada) << "the two showings differ";
    QPointer<QWidget> primera = w;
    w = mostrar(k.q);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_EQ(primera.isNull(), k.nueva);
    EXPECT_EQ(r.abierta(k.ventana), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(huella(w), esperada);
    m.cerrar();
  }
}
