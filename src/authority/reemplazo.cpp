/*
 * Lists the entries a replacement chooses from and moves the documents from one subject reference,
 * or one CDU class, to another. entradasReemplazo reads REFERENC or the interface language's CDU
 * table into Entrada rows. reemplazar first refuses the other modes and an entry replaced by
 * itself (mismaEntrada). It then checks both entries with Fichero::comoSeCargo before counting and
 * rewriting the links in CL_REFE, or the NUCO field of LIBROS, inside one transaction.
 */
#include "authority/reemplazo.h"

#include "app/nucleo.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"

namespace autoridad {

// For references both key and code are NURE; for the CDU the key is the table's rowid and the code
// is NUCO. Any other mode, or a language without a CDU table, gives an empty list. Ordering by
// name and then key keeps equal names in a fixed order.
QList<Entrada> entradasReemplazo(Nucleo &app, Modo modo) {
  QList<Entrada> filas;
  QString sql;
  if (modo == Modo::Referencias)
    sql = QStringLiteral("SELECT NURE, REFE, NURE FROM REFERENC ORDER BY REFE, NURE");
  else if (modo == Modo::CDU && !tablaCDU(app.ajustes.IdiomaInterfaz).isEmpty())
    sql = QStringLiteral("SELECT rowid, MATE, NUCO FROM %1 ORDER BY MATE, rowid")
              .arg(tablaCDU(app.ajustes.IdiomaInterfaz));
  else
    return filas;
  for (db::Consulta q = app.conexion().consulta(sql); !q.Eof(); q.MoveNext())
    filas << Entrada{q.campo(0).toLongLong(), q.campo(1).toString(), q.campo(2).toString(), {}};
  return filas;
}

// References compare by number; classes compare by their NUCO text, passed to the engine's
// comparison as UTF-8 bytes.
bool mismaEntrada(Modo modo, const Entrada &vieja, const Entrada &nueva) {
  if (modo == Modo::Referencias)
    return vieja.clave == nueva.clave;
  const QByteArray a = vieja.codigo.toUtf8(), b = nueva.codigo.toUtf8();
  return db::compararIdioma({a.constData(), size_t(a.size())}, {b.constData(), size_t(b.size())}) ==
         0;
}

Reemplazo reemplazar(Nucleo &app, Modo modo, const Entrada &vieja, const Entrada &nueva) {
  db::Conexion &c = app.conexion();
  if (modo != Modo::Referencias && modo != Modo::CDU)
    return {Motivo::NoExiste, {}, 0};
  if (mismaEntrada(modo, vieja, nueva))
    return {Motivo::MismaEntrada, {}, 0};
  db::Transaccion t(c);
  Fichero fichero(app, definicion(modo));
  Reemplazo r;
  // The old entry is checked first, so cambiadas keeps that order. Nothing has been written yet,
  // so the return with Cambiada changes no document.
  for (const Entrada *e : {&vieja, &nueva})
    if (fichero.comoSeCargo(*e) != Motivo::Ninguno)
      r.cambiadas << *e;
  if (!r.cambiadas.isEmpty()) {
    r.motivo = Motivo::Cambiada;
    return r;
  }
  if (modo == Modo::Referencias) {
    // A document holds each reference once, so its links count its documents.
    r.documentos =
        c.escalar(QStringLiteral("SELECT count(*) FROM CL_REFE WHERE NURE = ?1"), {vieja.clave})
            .toLongLong();
    // The pair document-reference stays unique: a document that already has
    // the new reference loses the old link instead of getting a second one.
    c.Execute(QStringLiteral("DELETE FROM CL_REFE WHERE NURE = ?1 AND NULI IN "
                             "(SELECT NULI FROM CL_REFE WHERE NURE = ?2)"),
              {vieja.clave, nueva.clave});
    // After the delete, every link still on the old number belongs to a document without the new
    // one, so no pair is doubled. For example, document 7 linked to 3 and 5, with 3 replaced by 5:
    // its link to 3 goes and its link to 5 stays.
    c.Execute(QStringLiteral("UPDATE CL_REFE SET NURE = ?2 WHERE NURE = ?1"),
              {vieja.clave, nueva.clave});
  } else {
    // Counted before the update, so this is the number of documents that had the old class.
    r.documentos =
        c.escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE NUCO = ?1"), {vieja.codigo})
            .toLongLong();
    c.Execute(QStringLiteral("UPDATE LIBROS SET NUCO = ?2 WHERE NUCO = ?1"),
              {vieja.codigo, nueva.codigo});
  }
  t.confirmar();
  return r;
}

} // namespace autoridad
