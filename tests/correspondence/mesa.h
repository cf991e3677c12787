/*
 * Test helper that builds claims data: MesaCartas keeps a reference to the application's
 * connection and inserts models, members, books, loans and courses directly with fixed defaults,
 * and `reclamados` reads back what a claim stored in ESTPREST.
 */
#pragma once
// A small claims desk: an installation without sample data, today 10/3/2024,
// a school, with models, members, courses and loans added by number.
#include "app/aplicacion.h"
#include "correspondence/cartas.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "support/app_temporal.h"

#include <QDate>

namespace prueba {

// An impossible day such as 32 gives an invalid QDate.
inline QDate marzo(int d) {
  return QDate(2024, 3, d);
}

struct MesaCartas {
  // Reference into the application, so the desk must not outlive it.
  db::Conexion &c;
  explicit MesaCartas(Aplicacion &app) : c(app.conexion()) {
    app.ajustes.EsColegio = QStringLiteral("S");
  }
  void modelo(qint64 n, const QString &resu, const QString &tipo = QStringLiteral("D"),
              const QString &fech = QStringLiteral("N"),
              const QString &firm = QStringLiteral("La bibliotecaria")) {
    c.Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)",
              {n, resu, tipo, QStringLiteral("Primer párrafo %1").arg(n),
               QStringLiteral("Segundo párrafo %1").arg(n), firm, fech});
  }
  void socio(qint64 n, const QString &nomb, const QString &apel) {
    // Every member starts with USARE 0; tests that need e-mail update it afterwards.
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL, DIRE, CODI, USARE) "
              "VALUES (?, ?, ?, 'Calle Mayor 1', '28001', 0)",
              {n, nomb, apel});
  }
  void libro(qint64 n, const QString &titu, const QString &autor = QStringLiteral("Autor")) {
    c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (?, ?, ?)", {n, titu, autor});
  }
  void prestamo(qint64 nuli, qint64 nuso, const QDate &fede, const QString &curs = QString("")) {
    // The loan starts 15 days before its due date: marzo(12) stores FEPE 26/2/2024, which crosses
    // leap day.
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)",
              {nuso, nuli, fede.addDays(-15), fede, curs});
  }
  void curso(const QString &ocup, const QString &sin) {
    c.Execute("INSERT INTO CURSOS (OCUP, SIN) VALUES (?, ?)", {ocup, sin});
  }
  QList<qint64> reclamados() {
    QList<qint64> l;
    // Ordered by rowid, so the list follows the order in which the claim wrote its rows.
    db::Consulta q = c.consulta("SELECT NULI FROM ESTPREST ORDER BY rowid");
    for (; !q.Eof(); q.MoveNext())
      l << q.campo(0).toLongLong();
    return l;
  }
};

// Model n as a click on its row of the claims list reads it.
inline cartas::ModeloCarta modeloCarta(Nucleo &app, qint64 n) {
  // Looks up the row id for model number n, then reads the model with both values.
  const qint64 fila =
      app.conexion().escalar("SELECT IdMODE FROM MODELOS WHERE NUMO = ?", {n}).toLongLong();
  return cartas::modeloReclamado(app, fila, n).modelo;
}

} // namespace prueba
