#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"
#include "platform/db/recuperacion.h"
#include "platform/db/texto_sql.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace db {

using namespace interno;

namespace {

// The rowids an index names, as far as it can be read: the rows of a damaged
// table page are still known there.
// True when the whole index was read (a partial index names only some rows
// even then: the caller tells).
bool rowidsDeIndice(Conexion &c, const QString &tabla, const QString &indice, QSet<qint64> &ids) {
  try {
    Consulta q = c.consulta(QStringLiteral("SELECT rowid FROM main.%1 INDEXED BY %2")
                                .arg(identificador(tabla), identificador(indice)));
    for (; !q.Eof(); q.MoveNext())
      ids.insert(q.campo(0).toLongLong());
    return true;
  } catch (const Error &) {
    return false;
  }
}

struct Objeto {
  QString tipo, nombre, tabla, sql;
  qint64 raiz = 0;
};

// The schema rows that can be read, in file order.
QList<Objeto> esquemaLegible(Conexion &c, QStringList &problemas) {
  QList<Objeto> objetos;
  for (qint64 id : recuperacion::rowidsLegibles(c, QStringLiteral("main.sqlite_master"))) {
    try {
      Consulta q = c.consulta(QStringLiteral("SELECT type, name, tbl_name, sql, rootpage FROM "
                                             "main.sqlite_master WHERE rowid = ?"),
                              {id});
      if (!q.Eof())
        objetos << Objeto{q.campo(0).toString(), q.campo(1).toString(), q.campo(2).toString(),
                          q.campo(3).toString(), q.campo(4).toLongLong()};
    } catch (const Error &e) {
      problemas << interno::texto(e);
    }
  }
  return objetos;
}

// The statement that copies the rows of `origen` into the rebuilt `tabla`,
// each under its own rowid: `origen` is the table itself in the damaged file,
// or, `generica`, a table of generic columns c0, c1... of the search's
// connection.
QString copiaDesde(Conexion &c, const QString &tabla, const QString &origen, bool generica = true) {
  QStringList destino{QStringLiteral("rowid")}, desde{QStringLiteral("rowid")};
  int n = 0;
  for (Consulta q =
           c.consulta(QStringLiteral("PRAGMA nueva.table_info(%1)").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext(), ++n) {
    // An INTEGER PRIMARY KEY is the rowid itself; its place in the row is empty.
    if (q.campo(5).toInt() == 1 &&
        q.campo(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
      continue;
    destino << identificador(q.campo(1).toString());
    desde << (generica ? QStringLiteral("c%1").arg(n) : destino.last());
  }
  return QStringLiteral("INSERT INTO nueva.%1 (%2) SELECT %3 FROM %4")
      .arg(identificador(tabla), destino.join(','), desde.join(','), origen);
}

// Copies the rows `ids` with `copia` (a copy without its WHERE), a few
// hundred at a time, and one by one where such a group does not read, so that
// a row that does not read does not stop the rest, all in one transaction:
// each in its own would sync the new file's journal at every row. Where the
// engine gives the transaction up at a failure, each row goes on its own.
// Returns the rows that could not be copied.
int copiarFilas(Conexion &c, const QString &copia, const QList<qint64> &ids) {
  constexpr qsizetype kGrupo = 256;
  const QString fila = copia + QStringLiteral(" WHERE rowid = ?");
  const QString grupo = copia + QStringLiteral(" WHERE rowid IN (%1)")
                                    .arg(QStringList(kGrupo, QStringLiteral("?")).join(','));
  int perdidas = 0;
  try {
    Transaccion t(c);
    for (qsizetype i = 0; i < ids.size(); i += kGrupo) {
      const QList<qint64> estas = ids.mid(i, kGrupo);
      if (estas.size() == kGrupo) {
        try {
          c.Execute(grupo, QVariantList(estas.cbegin(), estas.cend()));
          continue;
        } catch (const Error &) {
          if (sqlite3_get_autocommit(c.nativa()))
            throw;
        }
      }
      for (qint64 id : estas) {
        try {
          c.Execute(fila, {id});
        } catch (const Error &) {
          if (sqlite3_get_autocommit(c.nativa()))
            throw;
          ++perdidas;
        }
      }
    }
    t.confirmar();
    return perdidas;
  } catch (const Error &) {
  }
  perdidas = 0;
  for (qint64 id : ids) {
    try {
      c.Execute(fila, {id});
    } catch (const Error &) {
      ++perdidas;
    }
  }
  return perdidas;
}

// Copies one table into the new file: at once when it reads whole, else row
// by row (copiarFilas).
// Returns the rows known to exist that could not be copied, and whether
// that count is all there was: a scan that had to jump over a page, with no
// whole index to name the rows of that page, cannot know how many it missed.
struct Copia {
  int perdidas = 0;
  bool exacta = true;
  QSet<qint64> nombradas;          // the rows known to exist, when some could not be copied
  bool danada = false;             // a page of it did not read
  recuperacion::Extremos extremos; // as the scan of its rows found them
};
// `parciales`: the indexes of `indices` that name only some rows.
Copia copiarTabla(Conexion &c, const QString &tabla, const QStringList &indices,
                  const QSet<QString> &parciales) {
  // Under their own rowids: the rows found later on the pages are told from
  // those copied here by them.
  const QString copia = copiaDesde(c, tabla, QStringLiteral("main.") + identificador(tabla), false);
  try {
    c.Execute(copia);
    return {};
  } catch (const Error &) {
  }
  bool saltos = false, indiceEntero = false;
  recuperacion::Extremos extremos;
  const QList<qint64> lista = recuperacion::rowidsLegibles(
      c, QStringLiteral("main.") + identificador(tabla), &saltos, &extremos);
  QSet<qint64> ids(lista.begin(), lista.end());
  for (const QString &i : indices)
    indiceEntero = (rowidsDeIndice(c, tabla, i, ids) && !parciales.contains(i)) || indiceEntero;
  QList<qint64> orden(ids.begin(), ids.end());
  std::sort(orden.begin(), orden.end());
  const int perdidas = copiarFilas(c, copia, orden);
  return {perdidas, !saltos || indiceEntero, ids, true, extremos};
}

// The rows of an incomplete table found on pages of their own; then what is
// still missing of those known to exist. Where the rows now run without a gap
// from the table's first rowid to its last, none can be missing, though no
// index names them: the count is exact (nothing lost), not unknown.
Copia completar(Conexion &c, const QString &tabla, Copia copia,
                const QList<recuperacion::Filas> &sueltas) {
  for (const recuperacion::Filas &f : sueltas)
    copiarFilas(c, copiaDesde(c, tabla, f.origen), f.ids);
  QList<qint64> orden;
  for (Consulta q = c.consulta(
           QStringLiteral("SELECT rowid FROM nueva.%1 ORDER BY rowid").arg(identificador(tabla)));
       !q.Eof(); q.MoveNext())
    orden << q.campo(0).toLongLong();
  const QSet<qint64> copiadas(orden.cbegin(), orden.cend());
  const qsizetype nombradas = copia.nombradas.size();
  copia.perdidas = int(nombradas - copia.nombradas.intersect(copiadas).size());
  if (copia.extremos.todos(orden))
    copia.exacta = true;
  return copia;
}

// The rows of a lost table found again on its pages (see recuperacion.h):
// from its root, read past a damaged page below it, and from the pages of
// its own found apart. Counted against its indexes where they read whole.
Copia copiarHallada(Conexion &c, const QString &tabla, const recuperacion::Hallazgo &h,
                    const QList<recuperacion::Filas> &sueltas) {
  Copia r;
  bool saltos = false;
  if (!h.origen.isEmpty()) {
    const QString sql = copiaDesde(c, tabla, h.origen);
    try {
      c.Execute(sql);
    } catch (const Error &) {
      r.perdidas = copiarFilas(c, sql, recuperacion::rowidsLegibles(c, h.origen, &saltos));
    }
  }
  for (const recuperacion::Filas &f : sueltas)
    copiarFilas(c, copiaDesde(c, tabla, f.origen), f.ids);
  r.exacta = !saltos && h.entera;
  if (h.nombradas) {
    QSet<qint64> faltan = *h.nombradas;
    for (Consulta q =
             c.consulta(QStringLiteral("SELECT rowid FROM nueva.%1").arg(identificador(tabla)));
         !q.Eof(); q.MoveNext())
      faltan.remove(q.campo(0).toLongLong());
    r.perdidas = int(faltan.size());
    r.exacta = true;
  }
  return r;
}

// The automatic numbers go on from where they were, not from the highest row
// that survived: a number once given is never given again.
// `halladas` are the numbers read from the table's own page when the engine
// could not take its definition.
// `leer`: the file defines its table of numbers (a file without
// automatic numbers has none, and that is no damage).
void copiarSecuencias(Conexion &c, QStringList &problemas, QList<std::pair<QString, qint64>> seqs,
                      bool leer) {
  if (seqs.isEmpty() && leer) {
    try {
      Consulta q = c.consulta(QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"));
      for (; !q.Eof(); q.MoveNext())
        seqs << std::pair{q.campo(0).toString(), q.campo(1).toLongLong()};
    } catch (const Error &e) {
      problemas << interno::texto(e);
    }
  }
  for (const auto &[nombre, seq] : seqs) {
    if (c.Execute(
            QStringLiteral("UPDATE nueva.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
            {seq, nombre}) == 0)
      c.Execute(QStringLiteral("INSERT INTO nueva.sqlite_sequence (name, seq) VALUES (?, ?)"),
                {nombre, seq});
  }
}

// A stored CREATE statement of a table, index or trigger, made to create the
// same object in the file being rebuilt (attached as "nueva").
QString enNueva(const QString &sql) {
  static const QRegularExpression kCrea(
      QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX|TRIGGER)\\s+"));
  QString crea = sql;
  return crea.replace(kCrea, QStringLiteral("CREATE \\1\\2 nueva."));
}

// What the engine's check says of the main file; empty when it is whole.
// Its first answer is the check of every page's tree, which past a damaged
// page names each page no readable tree holds: the rows of a lost tree are
// looked for there. `entero`: that answer came whole, with every error (the
// check then goes on to each table's rows, and may stop at a damaged page).
QStringList comprobar(Conexion &c, bool &entero) {
  QStringList problemas;
  avanzar({QStringLiteral("comprobando")});
  AvanceEnSentencias avance(c);
  entero = false;
  try {
    for (Consulta q = c.consulta(QStringLiteral("PRAGMA main.integrity_check(%1)")
                                     .arg(std::numeric_limits<int>::max()));
         !q.Eof(); q.MoveNext()) {
      const QString linea = q.campo(0).toString();
      if (linea != QLatin1String("ok"))
        problemas << linea;
      entero = true;
    }
  } catch (const Error &e) {
    // The check itself stops at a page it cannot read: that is damage too.
    problemas << interno::texto(e);
  }
  return problemas;
}

// Whether every row of the file's schema reads.
bool esquemaEntero(Conexion &c) {
  try {
    for (Consulta q = c.consulta(
             QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM main.sqlite_master"));
         !q.Eof(); q.MoveNext()) {
    }
    return true;
  } catch (const Error &) {
    return false;
  }
}

// The pages the check found that no readable tree holds.
QList<qint64> paginasSinUso(const QStringList &problemas) {
  static const QRegularExpression kSinUso(QStringLiteral("^Page (\\d+)(?: is|:) never used$"),
                                          QRegularExpression::MultilineOption);
  QList<qint64> paginas;
  for (const QString &l : problemas)
    for (auto it = kSinUso.globalMatch(l); it.hasNext();)
      paginas << it.next().captured(1).toLongLong();
  return paginas;
}

// One rebuild of a damaged file, step by step: what the file still defines
// is read, the readable tables are copied, the rows of the others are looked
// for among the pages, the tables the program ships filled and whose rows
// were not found are filled again, then indexes, triggers and the automatic
// numbers follow, and the new file takes the old one's name.
class Reconstruccion {
public:
  Reconstruccion(Conexion &c, const Claves &k, const QList<Definicion> &esquema, Reparacion &r,
                 const QString &destino)
      : c_(c), k_(k), esquema_(esquema), r_(r), fuente_(c.rutaPrincipal()),
        principal_(destino.isEmpty() ? fuente_ : destino), usuarios_(c.rutaUsuarios()),
        nueva_(archivoNuevo(principal_)) {}

  const QString &nueva() const { return nueva_; }
  const QString &principal() const { return principal_; }
  const QString &usuarios() const { return usuarios_; }

  // The pages no readable tree holds, as the check found them all: the rows
  // of a lost tree are looked for there only, not on every page.
  void buscarSoloEn(QList<qint64> paginas) { sinUso_ = std::move(paginas); }
  void leerEsquema();
  void copiarLegibles();
  bool faltaAlgo() const {
    return !faltan_.isEmpty() || !incompletas_.isEmpty() || sinSecuencias();
  }
  void buscarPerdidas();
  int columnas();
  void crearIndices();
  void crearDisparadores();
  void cerrarNueva();
  void sustituir(const Enlazador &enlazar, const Observador &obs);

private:
  const Definicion *conocida(const QString &nombre) const {
    for (const Definicion &d : esquema_)
      if (d.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
        return &d;
    return nullptr;
  }
  // The file gives automatic numbers but the definition of their table was
  // on a damaged page: its page is looked for, or the numbers of deleted
  // rows would be given again.
  bool sinSecuencias() const {
    return std::none_of(
               objetos_.cbegin(), objetos_.cend(),
               [](const Objeto &o) { return o.nombre == QLatin1String("sqlite_sequence"); }) &&
           std::any_of(esquema_.cbegin(), esquema_.cend(), [](const Definicion &d) {
             return d.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
           });
  }
  bool derivada(const QString &nombre) const {
    const Definicion *d = conocida(nombre);
    return d && d->derivada;
  }
  void perder(const QString &tabla, const Copia &copia) {
    if (derivada(tabla))
      return;
    r_.filasPerdidas += copia.perdidas;
    if (copia.perdidas > 0 || !copia.exacta)
      r_.perdidasPorTabla[tabla] = copia.exacta ? copia.perdidas : Reparacion::kFilasSinContar;
  }
  bool restaurar(const QString &tabla);
  void danada(const QString &tabla) {
    if (!r_.tablasDanadas.contains(tabla, Qt::CaseInsensitive))
      r_.tablasDanadas << tabla;
  }
  void completarIncompletas(Conexion &busqueda,
                            const QHash<QString, QList<recuperacion::Filas>> &sueltas);
  void copiarHalladas(Conexion &busqueda, const QHash<QString, recuperacion::Hallazgo> &halladas,
                      const QHash<QString, QList<recuperacion::Filas>> &sueltas);

  Conexion &c_;
  const Claves &k_;
  const QList<Definicion> &esquema_;
  Reparacion &r_;
  // The file read, and the one the rebuilt file replaces: the same but for a
  // stand-in of a file whose first page does not read.
  const QString fuente_, principal_, usuarios_, nueva_;
  qint64 version_ = 0;
  QList<Objeto> objetos_;
  QStringList tablas_;
  QHash<QString, QStringList> indices_;
  QSet<QString> parciales_; // indexes that name only some rows
  QSet<qint64> raices_;
  QSet<QString> legibles_; // lower-case names of what the file still defines
  QStringList faltan_;     // the program's own tables whose definition was on a damaged page
  QSet<QString> creadas_;
  QHash<QString, qint64> directas_;
  QList<std::pair<QString, qint64>> secuencias_;
  QHash<QString, QString> propias_; // definitions of tables the program does not know
  QMap<QString, Copia> incompletas_;
  std::optional<QList<qint64>> sinUso_;
};

void Reconstruccion::leerEsquema() {
  try {
    version_ = c_.escalar("PRAGMA main.user_version").toLongLong();
    objetos_ = esquemaLegible(c_, r_.problemas);
  } catch (const Error &e) {
    r_.problemas << interno::texto(e);
  }
  for (const Objeto &o : std::as_const(objetos_)) {
    if (o.raiz > 0)
      raices_.insert(o.raiz);
    legibles_.insert(o.nombre.toLower());
    if (o.sql.isEmpty() || o.nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
      continue;
    if (o.tipo == "table")
      tablas_ << o.nombre;
    else if (o.tipo == "index") {
      indices_[o.tabla.toLower()] << o.nombre;
      static const QRegularExpression kParcial(QStringLiteral("\\bWHERE\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
      if (kParcial.match(o.sql).hasMatch())
        parciales_.insert(o.nombre);
    }
  }
  for (const Definicion &d : esquema_)
    if (d.tipo == QLatin1String("table") && !legibles_.contains(d.nombre.toLower()))
      faltan_ << d.nombre;
  if (tablas_.isEmpty() && faltan_.isEmpty())
    throw ErrorMantenimiento(SQLITE_CORRUPT, ErrorMantenimiento::NadaLegible, {principal_},
                             QStringLiteral("No se ha podido leer nada de %1").arg(principal_));
}

// Tables first, then what can be rebuilt from them.
void Reconstruccion::copiarLegibles() {
  AvanceEnSentencias avance(c_);
  int hechas = 0;
  for (const Objeto &o : std::as_const(objetos_)) {
    if (o.tipo != "table" || !tablas_.contains(o.nombre))
      continue;
    avanzar({QStringLiteral("reconstruyendo"), o.nombre, hechas++, int(tablas_.size())});
    try {
      c_.Execute(enNueva(o.sql));
    } catch (const Error &e) {
      // A definition cut short by a damaged page: the program's own, when
      // it has one, and the rows looked for as for a lost definition.
      r_.problemas << interno::texto(e);
      if (conocida(o.nombre)) {
        faltan_ << conocida(o.nombre)->nombre;
        if (o.raiz > 0)
          directas_.insert(faltan_.last(), o.raiz);
      } else {
        r_.tablasPerdidas << o.nombre;
      }
      continue;
    }
    // A definition that reads, of a table the engine did not take (its
    // schema stopped at a damaged definition before it): read from its
    // root page under its own definition.
    bool tomada = true;
    try {
      c_.consulta(QStringLiteral("SELECT rowid FROM main.%1 LIMIT 0").arg(identificador(o.nombre)));
    } catch (const Error &) {
      tomada = false;
    }
    if (!tomada && o.raiz > 0) {
      c_.Execute(QStringLiteral("DROP TABLE nueva.%1").arg(identificador(o.nombre)));
      faltan_ << (conocida(o.nombre) ? conocida(o.nombre)->nombre : o.nombre);
      directas_.insert(faltan_.last(), o.raiz);
      if (!conocida(o.nombre))
        propias_.insert(o.nombre, o.sql);
      continue;
    }
    creadas_.insert(o.nombre.toLower());
    const Copia copia = copiarTabla(c_, o.nombre, indices_.value(o.nombre.toLower()), parciales_);
    // A table whose root or an inner page does not read: its other rows
    // are looked for on the pages, as those of a lost definition.
    if (copia.danada)
      danada(o.nombre);
    if (copia.perdidas > 0 || !copia.exacta)
      incompletas_.insert(o.nombre, copia);
    else
      perder(o.nombre, copia);
    ++r_.tablasCopiadas;
  }
}

// A table the program ships filled, whose own rows could not be found, is
// filled again as a new installation has it.
bool Reconstruccion::restaurar(const QString &tabla) {
  const Definicion *d = conocida(tabla);
  if (!d || d->filasIniciales.isEmpty())
    return false;
  QStringList columnas, marcas;
  for (const QString &col : d->columnasIniciales) {
    columnas << identificador(col);
    marcas << QStringLiteral("?");
  }
  const QString sql = QStringLiteral("INSERT INTO nueva.%1 (%2) VALUES (%3)")
                          .arg(identificador(d->nombre), columnas.join(','), marcas.join(','));
  Transaccion t(c_);
  c_.Execute(QStringLiteral("DELETE FROM nueva.%1").arg(identificador(d->nombre)));
  for (const QVariantList &f : d->filasIniciales)
    c_.Execute(sql, f);
  t.confirmar();
  r_.tablasRestauradas << d->nombre;
  return true;
}

void Reconstruccion::completarIncompletas(
    Conexion &busqueda, const QHash<QString, QList<recuperacion::Filas>> &sueltas) {
  for (auto it = incompletas_.cbegin(); it != incompletas_.cend(); ++it) {
    const Copia copia = completar(busqueda, it.key(), it.value(), sueltas.value(it.key()));
    // Nothing of a table the program ships filled came back: it is filled
    // again rather than left empty.
    if (busqueda.escalar(
                    QStringLiteral("SELECT count(*) FROM nueva.%1").arg(identificador(it.key())))
                .toLongLong() == 0 &&
        restaurar(it.key()))
      continue;
    perder(it.key(), copia);
  }
  incompletas_.clear();
}

void Reconstruccion::copiarHalladas(Conexion &busqueda,
                                    const QHash<QString, recuperacion::Hallazgo> &halladas,
                                    const QHash<QString, QList<recuperacion::Filas>> &sueltas) {
  for (const QString &t : std::as_const(faltan_)) {
    if (!halladas.contains(t)) {
      // Made again whole from the others, it stays empty until then.
      if (!derivada(t) && !restaurar(t)) {
        // Rebuilt empty: what it held is only in the damaged copy, and
        // nothing left counts it.
        r_.tablasPerdidas << t;
        r_.perdidasPorTabla[t] = Reparacion::kFilasSinContar;
        danada(t);
      }
      continue;
    }
    const Copia copia = copiarHallada(busqueda, t, halladas.value(t), sueltas.value(t));
    if (copia.perdidas > 0 || !copia.exacta)
      danada(t);
    perder(t, copia);
    r_.tablasRecuperadas << t;
    ++r_.tablasCopiadas;
  }
  if (!halladas.contains(QStringLiteral("sqlite_sequence")))
    return;
  QStringList origenes{halladas.value(QStringLiteral("sqlite_sequence")).origen};
  for (const recuperacion::Filas &f : sueltas.value(QStringLiteral("sqlite_sequence")))
    origenes << f.origen;
  for (const QString &o : std::as_const(origenes)) {
    try {
      for (const QVariantList &f :
           busqueda.consulta(QStringLiteral("SELECT c0, c1 FROM %1").arg(o)).todas())
        secuencias_ << std::pair{f.value(0).toString(), f.value(1).toLongLong()};
    } catch (const Error &e) {
      r_.problemas << interno::texto(e);
    }
  }
}

// The most columns of any table whose rows the search may meet: those it
// looks for, and those the file still reads (the schema's own has five).
// 0 when one of them cannot be told.
int Reconstruccion::columnas() {
  int mas = 5;
  auto contar = [&](const QString &esquema, const QString &t) {
    const int n =
        int(c_.consulta(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, identificador(t)))
                .todas()
                .size());
    mas = n > 0 && mas > 0 ? std::max(mas, n) : 0;
  };
  try {
    for (const QString &t : std::as_const(faltan_))
      contar(QStringLiteral("nueva"), t);
    for (auto it = incompletas_.cbegin(); it != incompletas_.cend(); ++it)
      contar(QStringLiteral("nueva"), it.key());
    for (const QString &t : std::as_const(tablas_))
      contar(QStringLiteral("main"), t);
  } catch (const Error &) {
    return 0;
  }
  return mas;
}

void Reconstruccion::buscarPerdidas() {
  QHash<QString, QString> definiciones;
  QHash<QString, QStringList> unicos; // no two rows of the table share their keys
  QHash<QString, QStringList> fechas; // what tells tables of one shape apart too
  for (const Definicion &d : esquema_) {
    if (d.tipo == QLatin1String("index") && d.sql.contains(QLatin1String("UNIQUE")))
      unicos[d.tabla] << d.sql;
    if (!d.fechas.isEmpty())
      fechas.insert(d.nombre, d.fechas);
  }
  for (const QString &t : std::as_const(faltan_)) {
    definiciones.insert(t, conocida(t) ? conocida(t)->sql : propias_.value(t));
    c_.Execute(enNueva(definiciones.value(t)));
    creadas_.insert(t.toLower());
    if (conocida(t))
      r_.definicionesRehechas << conocida(t)->nombre;
  }
  // In the order of the definitions, which is the order of their pages.
  auto posicion = [&](const QString &t) {
    for (int i = 0; i < esquema_.size(); ++i)
      if (esquema_[i].nombre.compare(t, Qt::CaseInsensitive) == 0)
        return i;
    return int(esquema_.size());
  };
  std::stable_sort(faltan_.begin(), faltan_.end(),
                   [&](const QString &x, const QString &y) { return posicion(x) < posicion(y); });
  avanzar({QStringLiteral("buscando")});
  const QString copia = copiaDeBusqueda(principal_);
  try {
    c_.escalar(QStringLiteral("SELECT count(*) FROM main.sqlite_sequence"));
  } catch (const Error &) {
    for (const Objeto &o : std::as_const(objetos_))
      if (o.nombre == QLatin1String("sqlite_sequence") && o.raiz > 0)
        directas_.insert(o.nombre, o.raiz);
  }
  QStringList leidas = tablas_;
  leidas << QStringLiteral("sqlite_master");
  Conexion busqueda;
  QHash<QString, QSet<qint64>> copiadas;
  for (auto it = incompletas_.cbegin(); it != incompletas_.cend(); ++it) {
    QSet<qint64> &ids = copiadas[it.key()];
    for (Consulta q =
             c_.consulta(QStringLiteral("SELECT rowid FROM nueva.%1").arg(identificador(it.key())));
         !q.Eof(); q.MoveNext())
      ids.insert(q.campo(0).toLongLong());
  }
  try {
    QHash<QString, QList<recuperacion::Filas>> sueltas;
    const QHash<QString, recuperacion::Hallazgo> halladas = recuperacion::buscar(
        busqueda, fuente_, usuarios_, k_, nueva_, faltan_, definiciones, directas_, raices_, leidas,
        copia, r_.problemas, copiadas, &sueltas, sinUso_ ? &*sinUso_ : nullptr, columnas(),
        sinSecuencias(), unicos, fechas);
    // Where the search could not even begin, the rebuilt file is written
    // through this connection.
    Conexion &escribe = busqueda.abierta() ? busqueda : c_;
    AvanceEnSentencias avance(escribe);
    completarIncompletas(escribe, sueltas);
    copiarHalladas(escribe, halladas, sueltas);
  } catch (const Error &) {
    recuperacion::terminar(busqueda, copia);
    throw;
  }
  recuperacion::terminar(busqueda, copia);
}

// The program's own indexes whose definition was lost are made again.
void Reconstruccion::crearIndices() {
  QList<Objeto> porCrear = objetos_;
  QSet<QString> propias;
  for (const Definicion &d : esquema_)
    if (d.tipo == QLatin1String("index") && !d.sql.isEmpty() &&
        !legibles_.contains(d.nombre.toLower())) {
      porCrear << Objeto{d.tipo, d.nombre, d.tabla, d.sql};
      propias.insert(d.nombre);
    }
  for (const Objeto &o : std::as_const(porCrear)) {
    if (o.tipo != "index" || o.sql.isEmpty())
      continue;
    if (!creadas_.contains(o.tabla.toLower())) {
      // An index of a table whose definition was on a lost page.
      if (!r_.tablasPerdidas.contains(o.tabla, Qt::CaseInsensitive) && !derivada(o.tabla))
        r_.tablasPerdidas << o.tabla;
      continue;
    }
    const QString crea = enNueva(o.sql);
    try {
      c_.Execute(crea);
    } catch (const Error &e) {
      // A unique index the damaged rows now break is kept as a plain one.
      QString simple = crea;
      simple.replace("CREATE UNIQUE INDEX", "CREATE INDEX");
      c_.Execute(simple);
      r_.problemas << interno::texto(e);
    }
    if (propias.contains(o.nombre))
      r_.definicionesRehechas << o.nombre;
  }
}

// Triggers last, once the rows are in: the file's own, then the program's
// own that the file lost.
void Reconstruccion::crearDisparadores() {
  QSet<QString> hechos;
  QList<Objeto> triggers;
  for (const Objeto &o : std::as_const(objetos_))
    if (o.tipo == QLatin1String("trigger") && !o.sql.isEmpty())
      triggers << o;
  for (const Definicion &d : esquema_)
    if (d.tipo == QLatin1String("trigger") && !legibles_.contains(d.nombre.toLower()))
      triggers << Objeto{d.tipo, d.nombre, d.tabla, d.sql};
  for (const Objeto &o : std::as_const(triggers)) {
    if (hechos.contains(o.nombre.toLower()) || !creadas_.contains(o.tabla.toLower()))
      continue;
    try {
      c_.Execute(enNueva(o.sql));
      hechos.insert(o.nombre.toLower());
      if (!legibles_.contains(o.nombre.toLower()))
        r_.definicionesRehechas << o.nombre;
    } catch (const Error &e) {
      const Definicion *d = conocida(o.nombre);
      if (!d || d->sql == o.sql) {
        r_.problemas << interno::texto(e);
        continue;
      }
      // A definition cut short: the program's own.
      c_.Execute(enNueva(d->sql));
      hechos.insert(o.nombre.toLower());
      r_.definicionesRehechas << o.nombre;
    }
  }
}

// The automatic numbers and the version, and the new file closed and synced.
void Reconstruccion::cerrarNueva() {
  copiarSecuencias(c_, r_.problemas, secuencias_,
                   std::any_of(objetos_.cbegin(), objetos_.cend(), [](const Objeto &o) {
                     return o.nombre == QLatin1String("sqlite_sequence");
                   }));
  c_.Execute(QStringLiteral("PRAGMA nueva.user_version = %1").arg(version_));
  c_.Execute("DETACH DATABASE nueva");
  c_.cerrar();
  sincronizar(nueva_);
}

// The damaged file is kept beside the new one, which takes its name.
void Reconstruccion::sustituir(const Enlazador &enlazar, const Observador &obs) {
  // A name of its own: a repair stopped before the rename and made again
  // within the same second has kept one already.
  const QString nombre =
      principal_ + ".danada-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  r_.archivoDanado = nombre;
  for (int n = 2; QFileInfo::exists(r_.archivoDanado); ++n)
    r_.archivoDanado = nombre + QStringLiteral("-%1").arg(n);
  // A hard link keeps the damaged file beside the new one without a moment
  // in which the library has no main file. Where the file system has no
  // links, a copy, synced before the new file takes the name.
  const QByteArray de = QFile::encodeName(principal_), a = QFile::encodeName(r_.archivoDanado);
  const int enlazado =
      enlazar ? enlazar(de.constData(), a.constData()) : ::link(de.constData(), a.constData());
  if (enlazado != 0) {
    paso(obs, "copiando");
    if (!QFile::copy(principal_, r_.archivoDanado))
      throw ErrorMantenimiento(
          SQLITE_IOERR, ErrorMantenimiento::CopiaNoGuardada, {r_.archivoDanado},
          QStringLiteral("No se puede guardar la copia dañada %1").arg(r_.archivoDanado));
    sincronizar(r_.archivoDanado);
  }
  // What the repair found is on disk before the new file takes the name: a
  // stop from then on leaves the report to the next start.
  r_.reconstruida = true;
  bool diarioMovido = false;
  try {
    anotarReparacion(principal_, r_, false);
    // A repair that never opened the damaged file (a first page that does
    // not read, a file cut inside it) never played back the journal a stop
    // in the middle of a write left: beside the rebuilt file, the engine
    // would roll the old file's pages into it. It belongs with the damaged
    // copy kept, which is that same file.
    moverDiario(principal_, r_.archivoDanado);
    diarioMovido = true;
    paso(obs, "renombrando");
    renombrar(nueva_, principal_);
  } catch (...) {
    r_.reconstruida = false;
    // Where it cannot go back, the record stays: the next start gives it
    // back.
    if (diarioMovido)
      moverDiario(r_.archivoDanado, principal_);
    olvidarReparacion(principal_);
    throw;
  }
  paso(obs, "sustituida");
  olvidarDano(principal_);
}

// What a repair is asked beyond the file `c` is open on.
struct Encargo {
  QString destino; // the file the rebuilt one replaces; empty: that same file
  // A damaged page among the definitions may be mended through a stand-in
  // (repararConEsquemaNuevo); a repair already on one does not make another.
  bool esquemaNuevo = true;
  QStringList problemas; // damage found already, which the engine's check does not see
};

Reparacion repararEn(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                     const QList<Definicion> &esquema, const Aceptacion &aceptar,
                     const Encargo &encargo);

// `origen` in whole pages, as many as `paginas` at least: the page cut
// through and every page past the end written as pages of zeros.
bool copiaEntera(const QString &origen, const QString &copia, qint64 pagina, qint64 paginas) {
  borrarConDiario(copia);
  QFile de(origen), a(copia);
  if (!de.open(QIODevice::ReadOnly) || !a.open(QIODevice::WriteOnly))
    return false;
  const qint64 enteras = de.size() / pagina * pagina;
  const qint64 tanda = std::max<qint64>(1, (1 << 20) / pagina) * pagina;
  while (a.pos() < enteras) {
    const QByteArray b = de.read(std::min(tanda, enteras - a.pos()));
    if (b.isEmpty() || a.write(b) != b.size())
      return false;
  }
  const qint64 total = std::max(paginas * pagina, (de.size() + pagina - 1) / pagina * pagina);
  return a.resize(total) && a.flush();
}

// A file cut short (interno::cortado): the engine gives the pages past its
// end as zeros without reading them, so a long text whose last page was lost
// was copied cut, and a file whose lost pages held nothing was found whole
// and stayed cut, refused at every start. The file is read from a copy made
// whole with pages of zeros, which read as damaged pages (paginas_cero.cpp):
// a row that needs one is lost and counted, and the file is rebuilt. The
// copy is gone afterwards; `c` is open again on the file as it was where
// nothing was rebuilt.
Reparacion repararCortado(Conexion &c, const Claves &k, const Observador &obs,
                          const Enlazador &enlazar, const QList<Definicion> &esquema,
                          const Aceptacion &aceptar, Encargo encargo) {
  const QString fuente = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  const qint64 pagina = c.escalar(QStringLiteral("PRAGMA main.page_size")).toLongLong();
  const qint64 paginas = c.escalar(QStringLiteral("PRAGMA main.page_count")).toLongLong();
  const qint64 bytes = QFileInfo(fuente).size();
  encargo.problemas << QStringLiteral("File is %1 bytes, %2 pages of %3 counted")
                           .arg(bytes)
                           .arg(paginas)
                           .arg(pagina);
  if (encargo.destino.isEmpty())
    encargo.destino = fuente;
  c.cerrar();
  struct Borrar {
    QString ruta;
    ~Borrar() { borrarConDiario(ruta); }
  } copia{copiaCompleta(fuente)};
  auto comoEstaba = [&] {
    c.abrir(fuente, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
  };
  if (!copiaEntera(fuente, copia.ruta, pagina, paginas)) {
    comoEstaba();
    throw ErrorMantenimiento(SQLITE_IOERR, ErrorMantenimiento::CopiaNoGuardada, {copia.ruta},
                             QStringLiteral("No se puede guardar la copia %1").arg(copia.ruta));
  }
  c.abrir(copia.ruta, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
  Reparacion r = repararEn(c, k, obs, enlazar, esquema, aceptar, encargo);
  if (!r.reconstruida)
    comoEstaba();
  return r;
}

Reparacion repararEn(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                     const QList<Definicion> &esquema, const Aceptacion &aceptar,
                     const Encargo &encargo) {
  if (cortado(c.nativa(), "main"))
    return repararCortado(c, k, obs, enlazar, esquema, aceptar, encargo);
  Reparacion r;
  paso(obs, "comprobando");
  bool entero = false;
  r.problemas = encargo.problemas + comprobar(c, entero);
  if (r.problemas.isEmpty()) {
    olvidarDano(c.rutaPrincipal());
    return r;
  }
  // A damaged page among the definitions: the engine's schema stops at it,
  // and the tables defined past it would be looked for by the shape of their
  // rows through that same broken tree. The definitions that read are taken
  // into a new one first, whatever page they stand on.
  if (encargo.esquemaNuevo && !esquemaEntero(c)) {
    Reparacion n = repararConEsquemaNuevo(c, k, obs, enlazar, esquema, aceptar, encargo.destino);
    if (n.reconstruida)
      return n;
  }
  Reconstruccion rec(c, k, esquema, r, encargo.destino);
  if (entero)
    rec.buscarSoloEn(paginasSinUso(r.problemas));
  try {
    borrarConDiario(rec.nueva());
    rec.leerEsquema();
    // Under the same salt, which the installation keeps beside the key.
    adjuntar(c, rec.nueva(), k.principal + salDe(c.rutaPrincipal()), "nueva");
    // The new file is synced once, whole, before it takes the old one's name.
    c.Execute("PRAGMA nueva.synchronous = OFF");
    // Its indexes are built under the main file's cache: under the engine's
    // small default a large table's index was written page by page again.
    c.Execute(QStringLiteral("PRAGMA nueva.cache_size = %1")
                  .arg(c.escalar("PRAGMA main.cache_size").toLongLong()));
    paso(obs, "reconstruyendo");
    rec.copiarLegibles();
    if (rec.faltaAlgo()) {
      paso(obs, "buscando");
      rec.buscarPerdidas();
    }
    rec.crearIndices();
    rec.crearDisparadores();
    rec.cerrarNueva();
    if (aceptar)
      aceptar(rec.nueva(), r);
    paso(obs, "sustituyendo");
    rec.sustituir(enlazar, obs);
    reabrir(c, rec.principal(), rec.usuarios(), k);
  } catch (const Error &) {
    c.cerrar();
    borrarConDiario(rec.nueva());
    intentarReabrir(c, rec.principal(), rec.usuarios(), k);
    throw;
  }
  return r;
}

} // namespace

Reparacion reparar(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                   const QList<Definicion> &esquema, const Aceptacion &aceptar,
                   const QString &destino) {
  return repararEn(c, k, obs, enlazar, esquema, aceptar, {destino, destino.isEmpty(), {}});
}

} // namespace db
