#pragma once
// The member finder in a signed-in session of the whole program, opened
// through its real registration with a purpose code, over a few members and
// loans (today 10/3/2024, LibrosPrestan 3). The member editor, which this
// build may not have yet, is a stand-in that notes how it was opened.
#include "main/sesion_prueba.h"
#include "members/BSocios.h"
#include "platform/ui/pitido.h"
#include "support/escribir.h"
#include "support/informes_grabados.h"
#include "support/rejilla_prueba.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace prueba {

// What the member editor found when it was opened.
struct AperturaEditor {
  Edicion ModoIntro;
  bool AltaDesdePrestamo;
  ::Proposito Proposito;
  qint64 SocioActual = 0;
  bool buscadorHabilitado = true;
};

inline OpcionesSesion opcionesMesa(int idioma = 1) {
  OpcionesSesion o;
  o.app.idioma = idioma;
  o.app.demo = false;
  return o;
}

struct MesaBuscador {
  Sesion s;
  QList<AperturaEditor> editores;
  InformesGrabados informes;
  int pitidos = 0;

  // `conEditor` false: a build without the member editor.
  explicit MesaBuscador(int idioma = 1, bool conEditor = true) : s(opcionesMesa(idioma)) {
    Aplicacion &a = s.app();
    a.ajustes.LibrosPrestan = 3;
    a.ajustes.DiasPrestamo = 15;
    a.ajustes.EsColegio = "N";
    a.ajustes.NombreCentro = "IES Río Miño";
    socio(1, "Ana", "García López");
    socio(2, "Luis", "GARCIA ruiz");
    socio(3, "Eva", "Garcia");
    socio(4, "Mar", "Garza");
    socio(5, "Pilar", "Gallego");
    socio(12, "Rosa", "Ruiz Puig");
    socio(123, "Uno", "Ruiz");
    socio(7, "Club", "0123 Club");
    // The loan road: 20 lends at once; 21 holds three documents, ended her
    // membership today and is sanctioned until tomorrow.
    socio(20, "Nuria", "Libre");
    socio(21, "Sara", "Todo", "2024-03-10", "2024-03-11");
    socio(22, "Noel", "Sinlibros");
    socio(23, "Olga", "Devuelve");
    socio(24, "", "Solo");
    for (int i = 0; i < 6; ++i)
      libro(101 + i, QStringLiteral("Libro %1").arg(101 + i), QStringLiteral("Autor %1").arg(i));
    for (int n : {101, 102, 103})
      prestamo(n, 21, "2024-03-01", "2024-03-16");
    prestamo(104, 24, "2024-03-02", "2024-03-17");
    archivo(105, 23, "2024-01-02", "2024-01-15");
    archivo(106, 23, "2024-02-02", "2024-02-12");
    archivo(104, 21, "2023-12-01", "2023-12-10");
    s.t.copiarDelPrograma("HisSocio.rpt");
    s.t.copiarDelPrograma("lSocio.rpt");
    if (conEditor)
      a.ventanas().registrar("modisoci", [this] {
        const Estado &e = s.app().estado;
        QWidget *b = s.app().ventanas().abierta("BSocios");
        editores << AperturaEditor{e.ModoIntro, e.AltaDesdePrestamo, e.Proposito, e.SocioActual,
                                   b && b->isEnabled()};
        auto *w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      });
    ui::fijarPitido([this] { ++pitidos; });
  }
  ~MesaBuscador() {
    ui::fijarPitido({});
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Aplicacion &app() { return s.app(); }

  void socio(qint64 n, const QString &nomb, const QString &apel, const QVariant &baja = {},
             const QVariant &sanc = {}) {
    app().conexion().Execute(
        "INSERT INTO SOCIOS (NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, BAJA, SANC) VALUES "
        "(?, ?, ?, 'Rúa Nova 3', '15001', '981000000', 'Sin notas', ?, ?)",
        {n, nomb, apel, baja, sanc});
  }
  void libro(qint64 n, const QString &titu, const QString &auto_) {
    app().conexion().Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (?, ?, ?)",
                             {n, titu, auto_});
  }
  void prestamo(qint64 nuli, qint64 nuso, const char *fepe, const char *fede) {
    app().conexion().Execute(
        "INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, '')",
        {nuso, nuli, fepe, fede});
  }
  void archivo(qint64 nuli, qint64 nuso, const char *fepe, const char *fede) {
    app().conexion().Execute(
        "INSERT INTO ARCHPRES (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, '')",
        {nuso, nuli, fepe, fede});
  }
  int cuenta(const QString &sql) { return app().conexion().escalar(sql).toInt(); }

  template <typename T> T *abierta(const char *nombre) {
    return qobject_cast<T *>(app().ventanas().abierta(nombre));
  }
  QWidget *abierta(const char *nombre) { return app().ventanas().abierta(nombre); }
  BSocios *buscador() { return abierta<BSocios>("BSocios"); }

  // The finder as its callers open it: the purpose code, then the window by name.
  BSocios *abrir(Proposito proposito, Edicion modo = Edicion::Ninguna) {
    app().estado.Proposito = proposito;
    app().estado.ModoIntro = modo;
    auto *b = qobject_cast<BSocios *>(app().ventanas().ventana("BSocios"));
    if (b)
      b->show();
    return b;
  }
  // Typed into the box, then Enter.
  void buscar(const QString &texto) {
    BSocios *b = buscador();
    b->Text1->clear();
    teclear(b->Text1, texto);
    QTest::keyClick(b->Text1, Qt::Key_Return);
  }
  void clicFila(int fila) {
    QTableWidget *f = buscador()->Flex;
    const QRect r = f->visualItemRect(f->item(fila, 1));
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QStringList filas(const QTableWidget *f) { return prueba::filasRejilla(f); }
  QStringList textos() const { return s.textosVistos(); }
};

} // namespace prueba
