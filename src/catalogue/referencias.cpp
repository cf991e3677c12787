/*
 * Each write opens a db::Transaccion and rechecks through sigue that the document's LIBROS rowid
 * still matches the one loaded. When it does not, the write leaves before writing anything.
 * confirmar commits only after every statement has run. Reads are single queries over REFERENC,
 * CL_REFE and LIBROS.
 */
#include "catalogue/referencias.h"

#include "data/datos.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"

namespace catalogo {

QString textoReferencia(const QString &tecleado) {
  // A trailing blank would make a second "Aventuras" that the look-up, which
  // ignores only letter case, cannot see.
  return datos::recortar(QStringLiteral("REFERENC"), QStringLiteral("REFE"), tecleado.trimmed())
      .trimmed();
}

std::optional<Referencia> referenciaExacta(db::Conexion &c, const QString &t) {
  if (t.isEmpty())
    return std::nullopt;
  // With ORDER BY NURE and LIMIT 1, if the collation lets two stored texts match, the
  // lowest-numbered one is returned.
  db::Consulta q = c.consulta(
      QStringLiteral("SELECT NURE, REFE FROM REFERENC WHERE REFE = ?1 ORDER BY NURE LIMIT 1"), {t});
  if (q.Eof())
    return std::nullopt;
  return Referencia{q.campo(0).toLongLong(), q.campo(1).toString()};
}

Listado referenciasQueEmpiezan(db::Conexion &c, const QString &t) {
  Listado l;
  if (t.isEmpty())
    return l;
  // The folded text is the first of all the spellings it stands for, so the
  // walk starts before "Anibal" when "Aníbal" was typed.
  const QString plegado = db::plegado(t);
  db::Consulta q = c.consulta(
      QStringLiteral("SELECT NURE, REFE FROM REFERENC WHERE REFE >= ?1 ORDER BY REFE, NURE"),
      {plegado});
  for (; !q.Eof(); q.MoveNext()) {
    const QString refe = q.campo(1).toString();
    // Rows come in name order, so the first row whose first t.size() characters no longer fold to
    // the typed text ends the run: typed "ani", "Animales" stays and "Antonio" stops the walk.
    if (db::plegado(refe.left(t.size())) != plegado)
      return l;
    l.filas << Referencia{q.campo(0).toLongLong(), refe};
  }
  // Reached only when the rows ran out; an early return leaves it false, and so does an empty
  // result.
  l.hastaElFinal = !l.filas.isEmpty();
  return l;
}

qint64 siguienteReferencia(db::Conexion &c) {
  // max() of an empty table is NULL, which converts to 0, so the first reference is 1; with 41
  // highest the next is 42.
  return c.escalar(QStringLiteral("SELECT max(NURE) FROM REFERENC")).toLongLong() + 1;
}

Documento documentoDe(db::Conexion &c, qint64 nuli) {
  return {
      nuli,
      c.escalar(QStringLiteral("SELECT rowid FROM LIBROS WHERE NULI = ?1"), {nuli}).toLongLong()};
}

namespace {
// Asked inside the write's transaction, under its lock: a check made before
// it could be stale by the time the row is written.
bool sigue(db::Conexion &c, const Documento &d) {
  // fila 0 fails at once. A document loaded as rowid 57, then deleted and catalogued again under
  // the same number, gets a new rowid, say 90, so the check fails.
  return d.fila != 0 && documentoDe(c, d.numero).fila == d.fila;
}
} // namespace

std::optional<Referencia> crearYEnlazar(db::Conexion &c, const Documento &d, const QString &t) {
  const QString texto = textoReferencia(t);
  db::Transaccion tr(c);
  if (!sigue(c, d))
    return std::nullopt;
  // The number is read after the check, in the same transaction as both inserts, so the new
  // reference and its link are confirmed together.
  const Referencia r{siguienteReferencia(c), texto};
  c.Execute(QStringLiteral("INSERT INTO REFERENC (NURE, REFE) VALUES (?1, ?2)"),
            {r.numero, r.texto});
  c.Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)"),
            {d.numero, r.numero});
  tr.confirmar();
  return r;
}

ResultadoEnlace enlazar(db::Conexion &c, const Documento &d, const QString &t) {
  ResultadoEnlace r;
  db::Transaccion tr(c);
  if (!sigue(c, d)) {
    r.estado = Enlace::SinDocumento;
    return r;
  }
  // Also under the lock: a reference deleted meanwhile gets no link.
  const std::optional<Referencia> ref = referenciaExacta(c, t);
  if (!ref)
    return r;
  r.referencia = *ref;
  // Any row, whatever its value, means the pair exists; only a null result lets the insert go
  // ahead, so this call writes no second link for a pair.
  if (!c.escalar(QStringLiteral("SELECT 1 FROM CL_REFE WHERE NULI = ?1 AND NURE = ?2"),
                 {d.numero, ref->numero})
           .isNull()) {
    r.estado = Enlace::YaEnlazada;
    return r;
  }
  c.Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)"),
            {d.numero, ref->numero});
  tr.confirmar();
  r.estado = Enlace::Hecho;
  return r;
}

bool desenlazar(db::Conexion &c, const Documento &d, qint64 nure) {
  db::Transaccion tr(c);
  if (!sigue(c, d))
    return false;
  // Deleting a pair that is not linked removes nothing and still returns true.
  c.Execute(QStringLiteral("DELETE FROM CL_REFE WHERE NULI = ?1 AND NURE = ?2"), {d.numero, nure});
  tr.confirmar();
  return true;
}

QList<Referencia> referenciasDe(db::Conexion &c, qint64 nuli, OrdenEnlaces orden) {
  QList<Referencia> l;
  // %1 is one of two fixed column names, never user text: CL_REFE's rowid keeps the order links
  // were inserted, NURE orders by reference number.
  db::Consulta q =
      c.consulta(QStringLiteral("SELECT REFERENC.NURE, REFERENC.REFE FROM CL_REFE JOIN REFERENC ON "
                                "REFERENC.NURE = CL_REFE.NURE WHERE CL_REFE.NULI = ?1 ORDER BY %1")
                     .arg(orden == OrdenEnlaces::Guardado ? QStringLiteral("CL_REFE.rowid")
                                                          : QStringLiteral("CL_REFE.NURE")),
                 {nuli});
  for (; !q.Eof(); q.MoveNext())
    l << Referencia{q.campo(0).toLongLong(), q.campo(1).toString()};
  return l;
}

QStringList cabeceraDe(db::Conexion &c, qint64 nuli) {
  db::Consulta q = c.consulta(
      QStringLiteral("SELECT TITU, TIT1, TORI, AUTO, AUT1, AUT2 FROM LIBROS WHERE NULI = ?1"),
      {nuli});
  QStringList r;
  // Always six entries, empty when the document is missing, so the window can index them without
  // checking.
  for (int i = 0; i < 6; ++i)
    r << (q.Eof() ? QString() : q.campo(i).toString());
  return r;
}

} // namespace catalogo
