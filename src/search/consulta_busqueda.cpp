#include "search/consulta_busqueda.h"

#include "platform/db/clave_idioma.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"
#include "shared/valores.h"

#include <QStringBuilder>
#include <algorithm>
#include <string>
#include <vector>

namespace consulta {

namespace {

// Every column a row needs, in this order.
constexpr const char *kColumnas =
    "SELECT LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, "
    "EXISTS (SELECT 1 FROM ALUMNOS WHERE ALUMNOS.NULI = LIBROS.NULI) ";

// The code a pick tab searches: the criterion's leading whole number.
qint64 codigo(const QString &criterio) {
  return enteroInicial(criterio);
}

QList<Fila> leer(db::Conexion &c, const QString &sql, const QVariantList &valores) {
  QList<Fila> r;
  for (db::Consulta q = c.consulta(sql, valores); !q.Eof(); q.MoveNext())
    r << busqueda::filaResultado(q);
  return r;
}

// What a tab selects, as one condition on LIBROS: the rows are read and the
// marks set with the same condition, so the marks are exactly the rows.
struct Condicion {
  QString donde;
  QVariantList valores;
  QString orden;
  // The same order as columns the rows are sorted by here, each a text of
  // the IDIOMA collation or a whole number; beyond the row's five, the
  // columns `extra` reads. None: the engine sorts.
  std::vector<busqueda::ColumnaOrden> columnas;
  QString extra;
};

// The rows of a condition in its order: read as the engine finds them and
// sorted by a key per row, which gives the engine's order without its
// thousands of calls to the collation; the engine sorts what the keys do not
// order.
QList<Fila> leer(db::Conexion &c, const Condicion &k) {
  const QString sql = QLatin1String(kColumnas) % k.extra % u"FROM LIBROS WHERE " % k.donde;
  if (!k.columnas.empty()) {
    db::Consulta q = c.consulta(sql, k.valores);
    if (auto filas = busqueda::leerOrdenadas(q, k.columnas))
      return *filas;
  }
  return leer(c, sql % u" ORDER BY " % k.orden, k.valores);
}

constexpr busqueda::ColumnaOrden kNuli{0, false}, kTitu{2, true}, kAuto{3, true}, kExtra{5, true};

// A folded prefix as a range on the field's folded copy: every text that
// begins with it sorts between it and it followed by the highest character.
Condicion porPrefijo(const char *campo, const QString &criterio, const char *orden,
                     std::vector<busqueda::ColumnaOrden> columnas, const char *extra = "") {
  const QString f = QString::fromLatin1(campo);
  return {u"NULI IN (SELECT NULI FROM PLEGADOS WHERE PLEGADOS." % f % u" >= ?1 AND PLEGADOS." % f %
              u" < ?1 || char(1114111)) AND " % f % u" <> ''",
          {db::plegado(criterio)},
          QString::fromLatin1(orden),
          std::move(columnas),
          QString::fromLatin1(extra)};
}

Condicion condicion(Pestana p, const QString &criterio) {
  switch (p) {
  case Pestana::Autores:
    return porPrefijo("AUTO", criterio, "AUTO, TITU, NULI", {kAuto, kTitu, kNuli});
  case Pestana::Titulos:
    return porPrefijo("TITU", criterio, "TITU, NULI", {kTitu, kNuli});
  case Pestana::CDU:
    return porPrefijo("NUCO", criterio, "NUCO, TITU, NULI", {kExtra, kTitu, kNuli}, ", NUCO ");
  case Pestana::Materia:
    return {
        QStringLiteral("NUCO = ?1"), {criterio}, QStringLiteral("TITU, NULI"), {kTitu, kNuli}, {}};
  case Pestana::Adaptadas:
    // ADAP compares as bytes, not by the collation: the engine sorts.
    return {QStringLiteral("ADAP IN ('S', 's')"), {}, QStringLiteral("ADAP, TITU, NULI"), {}, {}};
  case Pestana::Publico:
    return {QStringLiteral("PUBL = ?1"),
            {codigo(criterio)},
            QStringLiteral("TITU, NULI"),
            {kTitu, kNuli},
            {}};
  case Pestana::Tipo:
    return {QStringLiteral("TIPO = ?1"),
            {codigo(criterio)},
            QStringLiteral("TITU, NULI"),
            {kTitu, kNuli},
            {}};
  case Pestana::Referencia:
  case Pestana::Registro:
    break;
  }
  return {};
}

// The grid's order for most tabs: type letter code, then title.
void ordenarPorTipoYTitulo(QList<Fila> &filas) {
  // Each title's key made once, not its text decoded twice per comparison.
  struct Clave {
    QString tipo;
    std::string titulo;
    qsizetype fila;
  };
  std::vector<Clave> claves;
  claves.reserve(size_t(filas.size()));
  for (qsizetype i = 0; i < filas.size(); ++i) {
    Clave k{filas[i].tipo, {}, i};
    const QByteArray t = filas[i].titulo.toUtf8();
    db::anadirClaveIdioma(k.titulo, {t.constData(), size_t(t.size())});
    claves.push_back(std::move(k));
  }
  std::stable_sort(claves.begin(), claves.end(), [](const Clave &a, const Clave &b) {
    if (a.tipo != b.tipo)
      return a.tipo < b.tipo;
    return a.titulo < b.titulo;
  });
  QList<Fila> ordenadas;
  ordenadas.reserve(filas.size());
  for (const Clave &k : claves)
    ordenadas << std::move(filas[k.fila]);
  filas = std::move(ordenadas);
}

// From the typed number on, while the numbers still begin with what was
// typed: "1" lists 1, then 10 to 19, 100 to 199 ... as long as they follow
// one another in the catalogue.
QList<Fila> porNumero(db::Conexion &c, const QString &criterio) {
  QList<Fila> r;
  db::Consulta q = c.consulta(
      QLatin1String(kColumnas) % u"FROM LIBROS WHERE NULI >= ? ORDER BY NULI", {codigo(criterio)});
  bool primera = true;
  for (; !q.Eof(); q.MoveNext()) {
    const qint64 n = q.campo(0).toLongLong();
    if (primera && n != codigo(criterio))
      break; // the typed number itself is not in the catalogue
    primera = false;
    if (!QString::number(n).startsWith(criterio))
      break;
    r << busqueda::filaResultado(q);
  }
  return r;
}

} // namespace

QList<Fila> buscar(db::Conexion &c, Pestana p, const QString &criterio) {
  // The hits are read before the marks are written: the write lock is held
  // only for clearing and setting the marks, and another desk can start and
  // work meanwhile.
  QList<Fila> r;
  // The marks as one condition on LIBROS (none: the numbers read, one by one).
  QString donde;
  QVariantList valores;
  if (p == Pestana::Registro) {
    r = porNumero(c, criterio);
  } else if (p == Pestana::Referencia) {
    // In link order; a link to a document that is gone lists nothing.
    valores = {codigo(criterio)};
    r = leer(c,
             QLatin1String(kColumnas) % u"FROM CL_REFE JOIN LIBROS ON LIBROS.NULI = CL_REFE.NULI "
                                        u"WHERE CL_REFE.NURE = ?1 ORDER BY CL_REFE.rowid",
             valores);
    donde = QStringLiteral("NULI IN (SELECT NULI FROM CL_REFE WHERE NURE = ?1)");
  } else {
    const Condicion k = condicion(p, criterio);
    r = leer(c, k);
    donde = k.donde;
    valores = k.valores;
    if (p != Pestana::Autores && p != Pestana::Tipo)
      ordenarPorTipoYTitulo(r);
  }
  db::Transaccion t(c);
  if (donde.isEmpty()) {
    c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0"));
    for (const Fila &f : std::as_const(r))
      c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = -1 WHERE NULI = ?"), {f.registro});
  } else {
    // Only the marks that change are written: a document marked before and
    // found again keeps its mark untouched, its page not rewritten.
    c.Execute(u"UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0 AND NOT coalesce((" % donde % u"), 0)",
              valores);
    c.Execute(u"UPDATE LIBROS SET CONS = -1 WHERE (" % donde % u") AND CONS IS NOT -1", valores);
  }
  t.confirmar();
  return r;
}

} // namespace consulta
