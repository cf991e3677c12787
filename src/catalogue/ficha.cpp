/*
 * Reads lookup tables and LIBROS rows into plain values for the catalogue editor. def maps each
 * list to its table and code column. columna and the scalar queries turn codes into names. fichaDe
 * fills a Ficha from the cursor's current row, and plantilla fills a Plantilla from the last row
 * by number. Nothing is written, though plantilla moves the cursor: it sets index Registro and
 * moves to the last row.
 */
#include "catalogue/ficha.h"
#include "catalogue/tipos.h"

#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/tabla.h"
#include "platform/texto/fechas.h"
#include "shared/textos.h"

namespace catalogo {

namespace {

struct DefLista {
  const char *tabla, *codigo;
};
// A value outside the three listed falls through the switch and is treated as Formatos.
DefLista def(Lista l) {
  switch (l) {
  case Lista::Formatos:
    return {"FORMATOS", "NUFO"};
  case Lista::Publicos:
    return {"CALIFICACION", "NUCA"};
  case Lista::Idiomas:
    return {"IDIOMAS", "NUID"};
  }
  return {"FORMATOS", "NUFO"};
}

// Collects the first column of every row as text, in the query's own order; no rows gives an empty
// list.
QStringList columna(db::Conexion &c, const QString &sql, const QVariantList &ps = {}) {
  QStringList r;
  for (db::Consulta q = c.consulta(sql, ps); !q.Eof(); q.MoveNext())
    r << q.campo(0).toString();
  return r;
}

QString texto(const db::Tabla &t, const char *campo) {
  return t.campo(QLatin1String(campo)).toString();
}

// The fields copied into the same boxes by the load and by the template.
struct Caja {
  int n;
  const char *campo;
};
// Boxes 0, 5, 9, 10, 18, 19, 21 and 26 are absent on purpose: their values depend on the type, or
// come from the number, the date or CONTENIDO.
constexpr Caja kComunes[] = {{1, "TITU"},  {2, "TIT1"},  {3, "AUTO"},  {4, "AUT1"},  {6, "TORI"},
                             {7, "ADAP"},  {8, "TRAD"},  {11, "SIGL"}, {12, "NUCO"}, {13, "LETI"},
                             {14, "VALO"}, {15, "CIUD"}, {16, "EDIT"}, {17, "ANOP"}, {20, "PAGI"},
                             {22, "COLE"}, {23, "OBSE"}, {24, "UBIC"}, {25, "NOTA"}};

// With no CONTENIDO row the scalar is null, and its text is empty.
QString contenido(db::Conexion &c, qint64 nuli) {
  return c.escalar(QStringLiteral("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = ?1"), {nuli})
      .toString();
}

} // namespace

// rowid breaks ties between equal names, so duplicates keep a stable order between calls.
QStringList nombres(db::Conexion &c, Lista l) {
  return columna(
      c,
      QStringLiteral("SELECT NOMB FROM %1 ORDER BY NOMB, rowid").arg(QLatin1String(def(l).tabla)));
}

// Lowest code first, with the earliest row winning a tie on the code.
QString nombreMenorCodigo(db::Conexion &c, Lista l) {
  const DefLista d = def(l);
  return c
      .escalar(QStringLiteral("SELECT NOMB FROM %1 ORDER BY %2, rowid LIMIT 1")
                   .arg(QLatin1String(d.tabla), QLatin1String(d.codigo)))
      .toString();
}

// When several rows share the code, the earliest row's name is taken.
QString nombreDeCodigo(db::Conexion &c, Lista l, qint64 codigo) {
  const DefLista d = def(l);
  return c
      .escalar(QStringLiteral("SELECT NOMB FROM %1 WHERE %2 = ?1 ORDER BY rowid LIMIT 1")
                   .arg(QLatin1String(d.tabla), QLatin1String(d.codigo)),
               {codigo})
      .toString();
}

QStringList nombresGenero(db::Conexion &c, int grupo) {
  return columna(
      c, QStringLiteral("SELECT NOMB FROM GENECINE WHERE TIPO = ?1 ORDER BY NOMB, rowid"), {grupo});
}

QString nombreGenero(db::Conexion &c, int grupo, qint64 codigo) {
  return c
      .escalar(QStringLiteral("SELECT NOMB FROM GENECINE WHERE NUGE = ?1 AND TIPO = ?2 "
                              "ORDER BY rowid LIMIT 1"),
               {codigo, grupo})
      .toString();
}

// Goes through every genre stored under exactly this text. The first one in `grupo` returns its
// stored spelling. For example, with matches in groups 1 and 3 and `grupo` 3, group 3's name comes
// back. Matches only in other groups keep the text as typed; no match at all falls back to
// `primera`.
QString normalizarGenero(db::Conexion &c, int grupo, const QString &texto, const QString &primera) {
  bool alguno = false;
  for (db::Consulta q = c.consulta(QStringLiteral("SELECT TIPO, NOMB FROM GENECINE WHERE NOMB = ?1 "
                                                  "ORDER BY NOMB, rowid"),
                                   {texto});
       !q.Eof(); q.MoveNext()) {
    alguno = true;
    if (q.campo(0).toInt() == grupo)
      return q.campo(1).toString();
  }
  return alguno ? texto : primera;
}

Ficha fichaDe(db::Conexion &c, const db::Tabla &l) {
  Ficha f;
  f.tipo = l.campo(QStringLiteral("TIPO")).toInt();
  const qint64 nuli = l.campo(QStringLiteral("NULI")).toLongLong();
  for (const Caja &k : kComunes)
    f.texto[k.n] = texto(l, k.campo);
  // The number box is rebuilt from NULI rather than read from kComunes.
  f.texto[0] = QString::number(nuli);
  f.texto[10] = texto::fecha(l.campo(QStringLiteral("SOLI")).toDate());
  f.texto[26] = contenido(c, nuli);
  f.desiderata = l.campo(QStringLiteral("DESI")).toInt() != 0;

  // A film has no third author, edition, volumes nor size; a recording no
  // ISBN, edition nor size; a photograph no ISBN.
  const int t = f.tipo;
  // Example: tipo 21 counts as musica, so AUT2 and VOLU are loaded while EDIC, TAMA and ISBN stay
  // empty. Tipo 31 is foto: everything except ISBN is loaded.
  const bool cine = t == 10, musica = t == 20 || t == 21, foto = t >= 30 && t <= 32;
  if (!cine) {
    f.texto[5] = texto(l, "AUT2");
    f.texto[19] = texto(l, "VOLU");
  }
  if (!cine && !musica) {
    f.texto[18] = texto(l, "EDIC");
    f.texto[21] = texto(l, "TAMA");
  }
  if (!musica && !foto)
    f.texto[9] = texto(l, "ISBN");

  // A type without a genre group gets 0, and no genre lookup is made.
  f.grupo = grupoGenero(t);
  if (f.grupo)
    f.genero = nombreGenero(c, f.grupo, l.campo(QStringLiteral("GENE")).toLongLong());
  f.conFoto = cine || musica;
  if (f.conFoto)
    f.foto = texto(l, "FOTO");
  f.conFormato = cine || musica || foto;
  if (f.conFormato)
    f.formato = nombreDeCodigo(c, Lista::Formatos, l.campo(QStringLiteral("FORM")).toLongLong());
  f.publico = nombreDeCodigo(c, Lista::Publicos, l.campo(QStringLiteral("PUBL")).toLongLong());
  f.idioma = nombreDeCodigo(c, Lista::Idiomas, l.campo(QStringLiteral("IDIO")).toLongLong());

  // Only the exact text "S" loads the adaptation. Without an ADAPTACIONES row, the title and
  // author stay empty.
  f.adaptacion = f.texto[7] == QLatin1String("S");
  if (f.adaptacion) {
    db::Consulta q =
        c.consulta(QStringLiteral("SELECT TITU, AUTO FROM ADAPTACIONES WHERE NULI = ?1"), {nuli});
    if (!q.Eof()) {
      f.adaptacionTitulo = q.campo(0).toString();
      f.adaptacionAutor = q.campo(1).toString();
    }
  }
  return f;
}

// The number comes from RegistroSiguiente whether or not the catalogue is empty. With no rows,
// only boxes 0 and 10 are filled and the type is 0.
Plantilla plantilla(db::Conexion &c, db::Tabla &l, const QDate &hoy) {
  Plantilla p;
  l.setIndex(QStringLiteral("Registro"));
  p.texto[0] = QString::number(RegistroSiguiente(c));
  if (l.RecordCount() > 0) {
    l.MoveLast();
    const qint64 nuli = l.campo(QStringLiteral("NULI")).toLongLong();
    for (const Caja &k : kComunes)
      p.texto[k.n] = texto(l, k.campo);
    for (const Caja &k : {Caja{5, "AUT2"}, {9, "ISBN"}, {18, "EDIC"}, {19, "VOLU"}, {21, "TAMA"}})
      p.texto[k.n] = texto(l, k.campo);
    p.texto[26] = contenido(c, nuli);
    p.desiderata = l.campo(QStringLiteral("DESI")).toInt() != 0;
    const int tipo = l.campo(QStringLiteral("TIPO")).toInt();
    // A stored type that esTipo rejects is replaced by 0.
    p.tipo = esTipo(tipo) ? tipo : 0;
  }
  p.texto[10] = texto::fecha(hoy);
  return p;
}

// Takes the first matching row; no row gives nullopt rather than empty strings.
std::optional<Adaptacion> adaptacionDe(db::Conexion &c, qint64 nuli) {
  db::Consulta q =
      c.consulta(QStringLiteral("SELECT TITU, AUTO FROM ADAPTACIONES WHERE NULI = ?1"), {nuli});
  if (q.Eof())
    return std::nullopt;
  return Adaptacion{q.campo(0).toString(), q.campo(1).toString()};
}

} // namespace catalogo
