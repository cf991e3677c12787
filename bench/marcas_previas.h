#pragma once
// The marks a search benchmark's timed round starts from, and the check of
// the marks it leaves. Both sides of a search write only the marks that
// change: repeating the same search round after round would leave them
// almost nothing to write, which a user who searches something else next
// never sees. So each round starts, untimed, from the marks of another search
// with as many hits: each hit's document half the catalogue and one away (the
// one moves the rare terms too, which fall on every thousandth document or
// so: half the catalogue away they would be the same documents).
#include "biblioteca.h"
#include "cocientes.h"

#include "platform/db/conexion.h"

#include <string>

namespace banco {

// `donde` is the case's hits as a condition on LIBROS, with its values.
inline void marcarOtraBusqueda(const QString &donde, const QVariantList &valores) {
  db::Conexion &c = biblioteca().app.conexion();
  db::Transaccion t(c);
  c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0"));
  c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = -1 WHERE rowid IN "
                           "(SELECT (rowid + %1) % %2 + 1 FROM LIBROS WHERE %3)")
                .arg(kDocumentos / 2)
                .arg(kDocumentos)
                .arg(donde),
            valores);
  t.confirmar();
}

// The marks a side left must be exactly the case's hits, whatever marks it
// found: both sides moving them the same wrong way would still list the same
// rows.
inline void comprobarMarcas(benchmark::State &s, const std::string &caso, const QString &donde,
                            const QVariantList &valores) {
  db::Conexion &c = biblioteca().app.conexion();
  const qint64 marcadas =
      c.escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE CONS <> 0")).toLongLong();
  const qint64 marcadasHalladas =
      c.escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE CONS = -1 AND (%1)").arg(donde),
                valores)
          .toLongLong();
  const qint64 hallados =
      c.escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE ") + donde, valores).toLongLong();
  if (marcadas != hallados || marcadasHalladas != hallados)
    diferencia(s, caso + ": las marcas no son los aciertos");
}

} // namespace banco
