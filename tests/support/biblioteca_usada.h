#pragma once
// What the repair tests read a library with and use it by: every row of
// every table as text, the objects its schema defines, and what a school
// adds to the sample data after a while.
#include "app/nucleo.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

namespace prueba {

// A row as one text, NULL told from an empty text.
inline QString textoFila(const QVariantList &f) {
  QStringList t;
  for (const QVariant &v : f)
    t << (v.isNull() ? QStringLiteral("∅") : v.toString());
  return t.join(QChar(0x1f));
}

// The tables of `esquema` ("main", "usuarios") but the engine's own.
inline QStringList tablasPrincipales(db::Conexion &c,
                                     const QString &esquema = QStringLiteral("main")) {
  QStringList t;
  for (const QVariantList &f :
       c.consulta(
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(esquema))
           .todas())
    if (!f.value(0).toString().startsWith(QLatin1String("sqlite_")))
      t << f.value(0).toString();
  return t;
}

// Every table, index and trigger of `esquema`, sorted.
inline QStringList objetos(db::Conexion &c, const QString &esquema = QStringLiteral("main")) {
  QStringList t;
  for (const QVariantList &f :
       c.consulta(QStringLiteral("SELECT type || ' ' || name FROM %1.sqlite_master").arg(esquema))
           .todas())
    t << f.value(0).toString();
  t.sort();
  return t;
}

// Every row of each of `tablas` of `esquema`, as text, sorted.
inline QHash<QString, QStringList> filas(db::Conexion &c, const QStringList &tablas,
                                         const QString &esquema = QStringLiteral("main")) {
  QHash<QString, QStringList> r;
  for (const QString &t : tablas) {
    QStringList &l = r[t];
    for (const QVariantList &f :
         c.consulta(QStringLiteral("SELECT * FROM %1.\"%2\"").arg(esquema, t)).todas())
      l << textoFila(f);
    l.sort();
  }
  return r;
}

// What a school has after a while: the sample documents and members, loans
// open and returned, reservations.
inline void usar(Nucleo &app) {
  db::Conexion &c = app.conexion();
  db::Transaccion t(c);
  for (int i = 0; i < 30; ++i)
    c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, ?, ?, ?)",
              {1 + i % 18, 1 + i % 5, QStringLiteral("1º ESO"),
               QStringLiteral("2024-01-%1").arg(10 + i % 18),
               i % 3 ? QVariant(QStringLiteral("2024-02-01")) : QVariant()});
  for (int i = 0; i < 4; ++i)
    c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (?, ?, ?, ?)",
              {1 + i, 2 + i, QStringLiteral("2024-03-0%1").arg(i + 1), QStringLiteral("2º ESO")});
  // A member added and deleted: the automatic number stands past the last row.
  c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (999, 'Baja', 'De prueba')");
  c.Execute("DELETE FROM SOCIOS WHERE NUSO = 999");
  t.confirmar();
}

} // namespace prueba
