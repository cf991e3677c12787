/*
 * A session fixture for the loan desk, fixed at day 10, whose constructor sets the loan settings.
 * Its helpers insert members, documents, loans and reservations straight through the session's
 * connection, so the program's windows read them. Other helpers count rows, read dates and message
 * texts, find open windows, and flush deferred deletes so closed windows are really gone before a
 * check.
 */
#pragma once
// The loan desk with the program's own windows: a signed-in session without
// sample data, today 10/4/2024, LibrosPrestan 3, DiasPrestamo 15, MultaDiaria
// 0.5 in money ("euros"), not a school, no access key for renewals; members,
// documents, loans and reservations added by number.
#include "main/sesion_prueba.h"
#include "platform/db/consulta.h"
#include "support/mesa_prestamos.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace prueba {

inline OpcionesSesion opcionesMostrador(int idioma = 1) {
  OpcionesSesion o;
  // The language is passed through and today is fixed at dia(10); every dia() date in the tests is
  // measured from it.
  o.app = OpcionesApp{idioma, dia(10), false};
  return o;
}

struct Mostrador : Sesion {
  // Bound after the base Sesion is built, so it is the same connection the windows use.
  db::Conexion &c = app().conexion();

  explicit Mostrador(int idioma = 1) : Sesion(opcionesMostrador(idioma)) {
    Ajustes &a = app().ajustes;
    a.LibrosPrestan = 3;
    a.DiasPrestamo = 15;
    a.Moneda = QStringLiteral("euros");
    a.EsColegio = QStringLiteral("N");
    a.MultaEnDinero = QStringLiteral("S");
    a.MultaDiaria = 0.5f;
    a.ClaveRenovacion = QStringLiteral("N");
  }

  void socio(qint64 n, const QString &nomb, const QString &apel, const QDate &baja = {},
             const QDate &sanc = {}) {
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL, BAJA, SANC) VALUES (?, ?, ?, ?, ?)",
              {n, nomb, apel, MesaPrestamos::fecha(baja), MesaPrestamos::fecha(sanc)});
  }
  void libro(qint64 n, const QString &titu, const QString &autor = {}, const QString &tit1 = {},
             const QString &nota = {}) {
    c.Execute("INSERT INTO LIBROS (NULI, TITU, TIT1, AUTO, NOTA, DESI) VALUES (?, ?, ?, ?, ?, 0)",
              {n, titu, tit1, autor, nota});
  }
  void prestamo(qint64 nuli, qint64 nuso, const QDate &fepe, const QDate &fede,
                const QString &curs = QString("")) {
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)",
              {nuso, nuli, MesaPrestamos::fecha(fepe), MesaPrestamos::fecha(fede), curs});
  }
  void reserva(qint64 nuli, qint64 nuso, const QString &curs) {
    c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (?, ?, ?, ?)",
              {nuso, nuli, dia(25), curs});
  }
  // Reads the first value of the query as an int; a NULL result reads as 0.
  int cuenta(const QString &sql, const QVariantList &p = {}) { return c.escalar(sql, p).toInt(); }
  QDate fechaDe(const QString &sql, const QVariantList &p = {}) {
    return db::fecha(c.escalar(sql, p));
  }
  QString msg(int n) { return app().TextoMensaje(n); }
  template <class T> T *abierta(const char *nombre) {
    return qobject_cast<T *>(app().ventanas().abierta(QLatin1String(nombre)));
  }
  static void borrarPendientes() {
    // Runs pending deleteLater deletions without an event loop, which is what lets abierta()
    // return null for a window that has just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

} // namespace prueba
