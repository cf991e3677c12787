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
    if (db::plegado(refe.left(t.size())) != plegado)
      return l;
    l.filas << Referencia{q.campo(0).toLongLong(), refe};
  }
  l.hastaElFinal = !l.filas.isEmpty();
  return l;
}

qint64 siguienteReferencia(db::Conexion &c) {
  return c.escalar(QStringLiteral("SELECT max(NURE) FROM REFERENC")).toLongLong() + 1;
}

Referencia crearYEnlazar(db::Conexion &c, qint64 nuli, const QString &t) {
  const QString texto = textoReferencia(t);
  db::Transaccion tr(c);
  const Referencia r{siguienteReferencia(c), texto};
  c.Execute(QStringLiteral("INSERT INTO REFERENC (NURE, REFE) VALUES (?1, ?2)"),
            {r.numero, r.texto});
  c.Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)"), {nuli, r.numero});
  tr.confirmar();
  return r;
}

ResultadoEnlace enlazar(db::Conexion &c, qint64 nuli, const QString &t) {
  ResultadoEnlace r;
  const std::optional<Referencia> ref = referenciaExacta(c, t);
  if (!ref)
    return r;
  r.referencia = *ref;
  db::Transaccion tr(c);
  if (!c.escalar(QStringLiteral("SELECT 1 FROM CL_REFE WHERE NULI = ?1 AND NURE = ?2"),
                 {nuli, ref->numero})
           .isNull()) {
    r.estado = Enlace::YaEnlazada;
    return r;
  }
  c.Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)"),
            {nuli, ref->numero});
  tr.confirmar();
  r.estado = Enlace::Hecho;
  return r;
}

void desenlazar(db::Conexion &c, qint64 nuli, qint64 nure) {
  db::Transaccion tr(c);
  c.Execute(QStringLiteral("DELETE FROM CL_REFE WHERE NULI = ?1 AND NURE = ?2"), {nuli, nure});
  tr.confirmar();
}

QList<Referencia> referenciasDe(db::Conexion &c, qint64 nuli, OrdenEnlaces orden) {
  QList<Referencia> l;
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
  for (int i = 0; i < 6; ++i)
    r << (q.Eof() ? QString() : q.campo(i).toString());
  return r;
}

} // namespace catalogo
