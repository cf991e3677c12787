#pragma once
// The main window of a temporary installation, signed in as a user, with the
// program's hooks (printers, browser, end of the program) held by the test.
#include "access/Acceso.h"
#include "access/usuarios_prueba.h"
#include "main/Principal.h"
#include "main/bloqueo.h"
#include "main/mantenimiento.h"
#include "main/ventanas.h"
#include "platform/ui/fin.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/web.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace prueba {

struct OpcionesSesion {
  OpcionesApp app;
  QDate repara = QDate(2030, 1, 1); // REPARA of every user before the load
  QStringList impresoras{QStringLiteral("Impresora")};
  bool entrar = true;
};

// What a window opened by the main window found in the shared values.
struct Apertura {
  QString ventana;
  Edicion ModoIntro;
  ::Proposito Proposito;
  ::Contexto Contexto;
  ::ModoEstadistica ModoEstadistica;
  Edicion ModoUsuario;
  int argumento = 0;
};

struct Sesion {
  AppTemporal t;
  Cuadros cuadros;
  int finales = 0;
  QList<QUrl> paginas;
  QList<Apertura> aperturas;
  Principal *p = nullptr;

  explicit Sesion(OpcionesSesion o = {}) : t(o.app) {
    ui::fijarImpresorasPrueba(o.impresoras);
    ui::fijarTerminar([this](int) { ++finales; });
    ui::fijarNavegador([this](const QUrl &u) {
      paginas << u;
      return true;
    });
    principal::fijarRepara(t.app(), o.repara);
    p = mostrarPrincipal(t.app());
    if (o.entrar)
      entrar(QStringLiteral("Administrador"), QStringLiteral("admin"));
  }
  ~Sesion() {
    ui::fijarTerminar({});
    ui::fijarNavegador({});
    ui::fijarImpresorasPrueba(std::nullopt);
  }
  Aplicacion &app() { return t.app(); }

  void entrar(const QString &usuario, const QString &clave) {
    auto *a = qobject_cast<Acceso *>(app().ventanas().abierta(QStringLiteral("Acceso")));
    if (!a)
      return;
    a->Text1->setText(usuario);
    a->Text2->setText(clave);
    a->BtnAcep2->click();
  }

  // Stand-ins for the windows and commands of the rest of the program: each
  // notes the shared values it finds when it is made or run.
  void simularVentanas(const QStringList &nombres) {
    for (const QString &n : nombres)
      app().ventanas().registrar(n, [this, n] {
        aperturas << foto(n);
        auto *w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      });
  }
  void simularOrdenes(const QStringList &nombres) {
    for (const QString &n : nombres)
      app().ventanas().registrarOrden(n, [this, n](int arg) {
        Apertura a = foto(n);
        a.argumento = arg;
        aperturas << a;
      });
  }
  Apertura foto(const QString &n) {
    const Estado &e = app().estado;
    return {n, e.ModoIntro, e.Proposito, e.Contexto, e.ModoEstadistica, e.ModoUsuario, 0};
  }
  void cerrarVentanas() { app().ventanas().cerrarTodas(p); }
  QStringList textosVistos() const {
    QStringList l;
    for (const ui::Cuadro &c : cuadros.vistos)
      l << c.texto;
    return l;
  }
};

// A window as an item of the main window's menus opens it: the item, and the
// name the window is registered under.
struct PorMenu {
  const char *menu;
  int indice;
  const char *ventana;
};
// Closes the open windows, runs the item and gives the window it opened, made
// the active window; nullptr when none opened.
inline QWidget *abrirPorMenu(Sesion &s, const PorMenu &m) {
  s.cerrarVentanas();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.p->item(QString::fromUtf8(m.menu), m.indice)->trigger();
  QWidget *w = s.app().ventanas().abierta(QString::fromUtf8(m.ventana));
  if (w)
    QApplication::setActiveWindow(w);
  return w;
}

// The same for a test that works the window it opened: what the boxes showed
// while the open windows closed is forgotten, the window comes as its class
// (nullptr when none opened or it is another) and its queued first steps
// have run.
template <typename T>
T *abrirPorMenu(Sesion &s, const char *menu, int indice, const char *ventana) {
  s.cerrarVentanas();
  s.cuadros.vistos.clear();
  T *w = qobject_cast<T *>(abrirPorMenu(s, PorMenu{menu, indice, ventana}));
  if (w)
    QTest::qWait(10);
  return w;
}

inline const QStringList &ventanasDeOtros() {
  static const QStringList v{
      "Consultas",       "BuscaLenta", "nLibros",       "Rapido",        "clmaslee",   "Impres1",
      "LAutor",          "BSocios",    "ListadoSocios", "TipoDeListado", "Ordenar",    "Datos",
      "IntroLibros",     "CineGene",   "modisoci",      "MLAutor",       "ModFicha",   "Tejuelos",
      "ImprimirCarnets", "Barcodes",   "InfoMarc",      "AppeCartas",    "modelo1",    "CorCursos",
      "Parámetros",      "Usuario",    "VerUsuarios",   "Emilios",       "Informacion"};
  return v;
}
inline const QStringList &ordenesDeOtros() {
  static const QStringList o{"ListadoPrestamosAula", "ListadoReservas",  "ListadoDesiderata",
                             "ListadoCDU",           "ImprimirMarcados", "SuprimirDatosDemo"};
  return o;
}

} // namespace prueba
