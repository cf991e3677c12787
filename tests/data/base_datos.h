#pragma once
// Helpers of the data tests: fresh files brought to the current schema, and
// the engine's own view of a table.
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/db_prueba.h"

#include <QStringList>
#include <ostream>

// Readable failure messages for Qt's texts (found by argument lookup).
inline void PrintTo(const QString &s, std::ostream *os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '[' << l.join(", ").toStdString() << ']';
}

namespace prueba {

struct BaseMigrada : BaseTemporal {
  BaseMigrada() { datos::migrar(c); }
};

struct Columna {
  QString nombre, tipo;
  int ordinal;
};

inline QList<Columna> columnas(db::Conexion &c, const QString &esquema, const QString &tabla) {
  QList<Columna> r;
  db::Consulta q = c.consulta(QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(esquema, tabla));
  for (; !q.Eof(); q.MoveNext())
    r << Columna{q.campo("name").toString(), q.campo("type").toString(), q.campo("cid").toInt()};
  return r;
}

inline QStringList nombres(const QList<Columna> &cols) {
  QStringList r;
  for (const Columna &k : cols)
    r << k.nombre;
  return r;
}

// Tables of a schema in name order, without the engine's own.
inline QStringList tablas(db::Conexion &c, const QString &esquema) {
  QStringList r;
  db::Consulta q = c.consulta(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                             "'table' AND name NOT LIKE 'sqlite*' ORDER BY name")
                                  .arg(esquema));
  for (; !q.Eof(); q.MoveNext())
    r << q.campo(0).toString();
  return r;
}

inline qint64 contar(db::Conexion &c, const QString &sql, const QVariantList &ps = {}) {
  return c.escalar(sql, ps).toLongLong();
}

} // namespace prueba
