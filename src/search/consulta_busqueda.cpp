#include "search/consulta_busqueda.h"

#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"
#include "shared/combos.h"
#include "shared/valores.h"

#include <QStringBuilder>
#include <algorithm>

namespace consulta {

namespace {

// Every column a row needs, in this order.
constexpr const char *kColumnas =
    "SELECT LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, "
    "EXISTS (SELECT 1 FROM ALUMNOS WHERE ALUMNOS.NULI = LIBROS.NULI) ";

Fila fila(const QVariantList &v) {
  Fila f;
  f.registro = v.value(0).toLongLong();
  f.tipo = codigoTipo(v.value(1));
  f.titulo = v.value(2).toString();
  f.autor = v.value(3).toString();
  f.prestado = v.value(4).toInt() != 0;
  return f;
}

// The code a pick tab searches: the criterion's leading whole number.
qint64 codigo(const QString &criterio) { return qint64(numeroInicial(criterio)); }

QList<Fila> leer(db::Conexion &c, const QString &sql, const QVariantList &valores) {
  QList<Fila> r;
  for (const QVariantList &v : c.consulta(sql, valores).todas())
    r << fila(v);
  return r;
}

// A folded prefix as a range on the field's folded index: every text that
// begins with it sorts between it and it followed by the highest character.
QList<Fila> porPrefijo(db::Conexion &c, const char *campo, const QString &criterio,
                       const char *orden) {
  const QString f = QString::fromLatin1(campo);
  const QString sql = QLatin1String(kColumnas) % u"FROM LIBROS WHERE plegado(" % f %
                      u") >= ?1 AND plegado(" % f % u") < ?1 || char(1114111) AND " % f %
                      u" <> '' " % QLatin1String(orden);
  return leer(c, sql, {db::plegado(criterio)});
}

// The grid's order for most tabs: type letter code, then title.
void ordenarPorTipoYTitulo(QList<Fila> &filas) {
  std::stable_sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) {
    if (a.tipo != b.tipo)
      return a.tipo < b.tipo;
    return db::compararIdioma(a.titulo.toUtf8().toStdString(), b.titulo.toUtf8().toStdString()) < 0;
  });
}

QList<Fila> hallar(db::Conexion &c, Pestana p, const QString &criterio) {
  QList<Fila> r;
  switch (p) {
  case Pestana::Autores:
    return porPrefijo(c, "AUTO", criterio, "ORDER BY LIBROS.AUTO, LIBROS.TITU, LIBROS.NULI");
  case Pestana::Titulos:
    r = porPrefijo(c, "TITU", criterio, "ORDER BY LIBROS.TITU, LIBROS.NULI");
    break;
  case Pestana::CDU:
    r = porPrefijo(c, "NUCO", criterio, "ORDER BY LIBROS.NUCO, LIBROS.TITU, LIBROS.NULI");
    break;
  case Pestana::Materia:
    r = leer(c, QLatin1String(kColumnas) % u"FROM LIBROS WHERE NUCO = ? ORDER BY TITU, NULI",
             {criterio});
    break;
  case Pestana::Adaptadas:
    r = leer(c,
             QLatin1String(kColumnas) %
                 u"FROM LIBROS WHERE ADAP IN ('S', 's') ORDER BY ADAP, TITU, NULI",
             {});
    break;
  case Pestana::Publico:
    r = leer(c, QLatin1String(kColumnas) % u"FROM LIBROS WHERE PUBL = ? ORDER BY TITU, NULI",
             {codigo(criterio)});
    break;
  case Pestana::Tipo:
    return leer(c, QLatin1String(kColumnas) % u"FROM LIBROS WHERE TIPO = ? ORDER BY TITU, NULI",
                {codigo(criterio)});
  case Pestana::Referencia:
    return leer(c,
                QLatin1String(kColumnas) %
                    u"FROM CL_REFE JOIN LIBROS ON LIBROS.NULI = CL_REFE.NULI "
                    u"WHERE CL_REFE.NURE = ? ORDER BY CL_REFE.rowid",
                {codigo(criterio)});
  case Pestana::Registro: {
    // From the typed number on, while the numbers still begin with what was
    // typed: "1" lists 1, then 10 to 19, 100 to 199 ... as long as they follow
    // one another in the catalogue.
    db::Consulta q = c.consulta(QLatin1String(kColumnas) %
                                    u"FROM LIBROS WHERE NULI >= ? ORDER BY NULI",
                                {codigo(criterio)});
    bool primera = true;
    for (; !q.Eof(); q.MoveNext()) {
      const qint64 n = q.campo(0).toLongLong();
      if (primera && n != codigo(criterio))
        break; // the typed number itself is not in the catalogue
      primera = false;
      if (!QString::number(n).startsWith(criterio))
        break;
      r << fila({q.campo(0), q.campo(1), q.campo(2), q.campo(3), q.campo(4)});
    }
    return r;
  }
  }
  ordenarPorTipoYTitulo(r);
  return r;
}

} // namespace

QList<Fila> buscar(db::Conexion &c, Pestana p, const QString &criterio) {
  db::Transaccion t(c);
  QList<Fila> r = hallar(c, p, criterio);
  c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0"));
  for (const Fila &f : r)
    c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = -1 WHERE NULI = ?"), {f.registro});
  t.confirmar();
  return r;
}

} // namespace consulta
