/*
 * Builds one fixture: the temporary installation, then references to its application and
 * connection, then the loan settings written over the defaults. Every helper inserts its row with
 * plain SQL straight into the tables, so rows appear without any rule of the program checking
 * them. cuenta and fechaDe read back a single value. Tests can use the rows and settings without
 * any setup call of their own.
 */
#pragma once
// A small loan desk for the circulation and member tests: an installation
// without sample data, today 10/4/2024, Spanish, LibrosPrestan 3,
// DiasPrestamo 15, Moneda "euros", not a school; members, documents, loans
// and reservations added by number.
#include "platform/db/consulta.h"
#include "support/app_temporal.h"

#include <QDate>

namespace prueba {

// Month and year default to April 2024, so dia(25) is 25/4/2024.
inline QDate dia(int d, int m = 4, int a = 2024) {
  return QDate(a, m, d);
}

struct MesaPrestamos {
  // t must stay declared before app and c: they are bound from it in declaration order, and moving
  // it below them would bind them to an installation not yet built.
  AppTemporal t{OpcionesApp{1, dia(10), false}};
  Aplicacion &app = t.app();
  db::Conexion &c = app.conexion();

  MesaPrestamos() {
    app.ajustes.LibrosPrestan = 3;
    app.ajustes.DiasPrestamo = 15;
    app.ajustes.Moneda = QStringLiteral("euros");
    app.ajustes.EsColegio = QStringLiteral("N");
    app.ajustes.MultaEnDinero = QStringLiteral("S");
    app.ajustes.MultaDiaria = 0.5f;
  }

  // A default-constructed QDate is invalid and becomes NULL, so a member added without baja or
  // sanc stores NULL in those columns.
  static QVariant fecha(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

  void socio(qint64 n, const QVariant &nomb, const QVariant &apel, const QDate &baja = {},
             const QDate &sanc = {}) {
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, BAJA, SANC) "
              "VALUES (?, ?, ?, 'Calle Mayor 1', '28001', '600', '', ?, ?)",
              {n, nomb, apel, fecha(baja), fecha(sanc)});
  }
  void libro(qint64 n, const QString &titu, const QString &autor = {}, const QVariant &nota = {},
             const QVariant &desi = 0) {
    // A null nota is stored as empty text rather than NULL.
    c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO, NOTA, DESI) VALUES (?, ?, ?, ?, ?)",
              {n, titu, autor, nota.isNull() ? QVariant(QString("")) : nota, desi});
  }
  void prestamo(qint64 nuli, qint64 nuso, const QDate &fepe, const QDate &fede,
                const QString &curs = QString("")) {
    // Loans go into the ALUMNOS table; the course defaults to empty text, not NULL.
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)",
              {nuso, nuli, fecha(fepe), fecha(fede), curs});
  }
  void reserva(qint64 nuli, qint64 nuso, const QString &curs, const QDate &fede = dia(25)) {
    c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (?, ?, ?, ?)",
              {nuso, nuli, fecha(fede), curs});
  }
  // Returns the single value of the query as an int.
  int cuenta(const QString &sql, const QVariantList &p = {}) { return c.escalar(sql, p).toInt(); }
  QDate fechaDe(const QString &sql, const QVariantList &p = {}) {
    return db::fecha(c.escalar(sql, p));
  }
  // Ana Pérez (member 1) with three loans (documents 101-103, due 25/4).
  void ana() {
    socio(1, QStringLiteral("Ana"), QStringLiteral("Pérez"));
    for (int i = 101; i <= 103; ++i) {
      libro(i, QStringLiteral("Libro %1").arg(i));
      prestamo(i, 1, dia(10), dia(25));
    }
  }
};

} // namespace prueba
