// A file whose first page does not read. The cipher derives every page's keys
// from the file's key and the salt in its first 16 bytes, so a first page
// that does not decrypt looks like a wrong key. With the salt kept beside the
// key, the other pages are read through a stand-in first page made anew with
// the same key and salt: if they read, the key is right and the file damaged.
#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"
#include "platform/db/paginas.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace db {

using namespace interno;

namespace {

// The program never changes the cipher's page size.
constexpr qint64 kPagina = 1024;

bool salValida(const QByteArray &sal) {
  return sal.size() == 32 && !QByteArray::fromHex(sal).isEmpty() &&
         QByteArray::fromHex(sal).toHex() == sal.toLower();
}

// A raw connection to `ruta` with the key and, when given, the salt; through
// the file layer `vfs` when given.
sqlite3 *abrirCon(const QString &ruta, const QByteArray &clave, const QByteArray &sal, int modo,
                  const char *vfs = nullptr) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, modo, vfs) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  const QByteArray k = "x'" + clave + sal + "'";
  sqlite3_key(db, k.constData(), int(k.size()));
  return db;
}

bool ejecutar(sqlite3 *db, const char *sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// `primera` made to count `paginas` (paginas::contarPaginas) and written as
// the first page of `copia`; where empty, the first page `copia` holds. False
// where it could not be.
bool contar(const QString &copia, const QByteArray &clave, qint64 paginas,
            QByteArray primera = {}) {
  QFile f(copia);
  if (!f.open(QIODevice::ReadWrite))
    return false;
  if (primera.isEmpty())
    primera = f.read(kPagina);
  return primera.size() == kPagina && paginas::contarPaginas(primera, clave, paginas) &&
         f.seek(0) && f.write(primera) == kPagina && f.flush();
}

// Writes over the first page of `copia` (a copy of the damaged file) a new
// one made with the key and salt: an empty schema at `version`, counting
// `paginas` pages, so that every page of the file is within it. A mould file
// beside the copy is made and removed for it. False where it could not be
// written.
bool nuevaPrimeraPagina(const QString &copia, const QByteArray &clave, const QByteArray &sal,
                        qint64 paginas, qint64 version) {
  const QString molde = moldeDe(copia);
  borrarConDiario(molde);
  sqlite3 *db = abrirCon(molde, clave, sal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // The count is set on the page itself: filled to it, a mould was as long
  // as the library, or as long as a damaged page said.
  const bool ok =
      db && ejecutar(db, "PRAGMA journal_mode = OFF") &&
      ejecutar(db, QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
  sqlite3_close_v2(db);
  QByteArray primera;
  QFile m(molde);
  if (ok && m.open(QIODevice::ReadOnly))
    primera = m.read(kPagina);
  m.close();
  borrarConDiario(molde);
  return primera.size() == kPagina && contar(copia, clave, paginas, primera);
}

// The stand-in `copia` opened with its schema emptied in a transaction begun, to be
// written anew; nullptr when it cannot be (closed then).
sqlite3 *esquemaVacio(const QString &copia, const QByteArray &clave) {
  // Through the file layer: it puts the definitions past a hole (Hueco).
  sqlite3 *db = abrirCon(copia, clave, {}, SQLITE_OPEN_READWRITE, sinCeros());
  if (db && ejecutar(db, "PRAGMA writable_schema = ON") && ejecutar(db, "BEGIN") &&
      ejecutar(db, "DELETE FROM sqlite_master"))
    return db;
  sqlite3_close_v2(db);
  return nullptr;
}

// The first `bytes` of `de` (all of it where negative) copied to `a`, a
// megabyte at a time, the window told between them. False where it could not
// be.
bool copiarDiciendo(const QString &de, const QString &a, qint64 bytes = -1) {
  QFile origen(de), destino(a);
  if (!origen.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly))
    return false;
  if (bytes < 0)
    bytes = origen.size();
  while (destino.pos() < bytes) {
    const QByteArray b = origen.read(std::min<qint64>(bytes - destino.pos(), 1 << 20));
    if (b.isEmpty() || destino.write(b) != b.size())
      return false;
    avanzarOtraVez();
  }
  return true;
}

// A scratch copy of the stand-in `copia`, whatever the engine writes to it
// gone with it.
struct Borrador {
  QString ruta;
  Hueco hueco;
  explicit Borrador(const QString &copia) : ruta(borradorDe(copia)), hueco(ruta, copia) {
    borrarConDiario(ruta);
    if (!copiarDiciendo(copia, ruta))
      ruta.clear();
  }
  ~Borrador() {
    if (!ruta.isEmpty())
      borrarConDiario(ruta);
  }
  Borrador(const Borrador &) = delete;
  Borrador &operator=(const Borrador &) = delete;
};

// Every page from the second to `hasta`.
QList<qint64> desdeLaSegunda(qint64 hasta) {
  QList<qint64> r;
  for (qint64 p = 2; p <= hasta; ++p)
    r << p;
  return r;
}

// Every page of `paginas` of `copia` made, some thousands at a time, the
// root of a table "pN" of the schema's five columns, in place of the rest of
// its schema; `cada(db, lote)` is called for each batch of pages, on a
// connection of its own (the engine keeps the schema it read) through the
// file layer that fails a damaged page in its own read. The engine writes
// these definitions on pages past the file's count, which `copia` must be a
// scratch copy for: nothing of the file ever stands there. False where a batch
// could not be written.
template <class Cada>
bool porTandas(const QString &copia, const QByteArray &clave, const QList<qint64> &paginas,
               Cada cada) {
  constexpr qsizetype kTanda = 2000;
  for (qsizetype i = 0; i < paginas.size(); i += kTanda) {
    const QList<qint64> lote = paginas.mid(i, kTanda);
    sqlite3 *db = esquemaVacio(copia, clave);
    bool ok = db;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                                  "VALUES ('table', ?1, ?1, ?2, 'CREATE TABLE ' || ?1 || "
                                  "' (c0, c1, c2, c3, c4)')",
                                  -1, &st, nullptr) == SQLITE_OK;
    for (qsizetype j = 0; ok && j < lote.size(); ++j) {
      const qint64 p = lote[j];
      const QByteArray n = "p" + QByteArray::number(p);
      sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 2, p);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && ejecutar(db, "COMMIT");
    sqlite3_close_v2(db);
    if (!ok)
      return false;
    db = abrirCon(copia, clave, {}, SQLITE_OPEN_READONLY, sinCeros());
    if (db && ejecutar(db, "PRAGMA writable_schema = ON")) {
      comprobarFirmas(db, "main", clave);
      cada(db, lote);
    }
    sqlite3_close_v2(db);
  }
  return true;
}

// A copy of the file `archivo` with a new first page (nuevaPrimeraPagina);
// empty when it cannot be made.
QString sustituta(const QString &archivo, const QString &copia, const QByteArray &clave,
                  const QByteArray &sal, qint64 version, qint64 hasta = 0) {
  borrarConDiario(copia);
  // `hasta`: only so many pages, enough to see whether any reads. Whole
  // pages: a page cut through is lost.
  const qint64 largo = QFileInfo(archivo).size();
  const qint64 bytes = (hasta > 0 ? std::min(largo, hasta * kPagina) : largo) / kPagina * kPagina;
  if (!copiarDiciendo(archivo, copia, bytes))
    return {};
  if (!nuevaPrimeraPagina(copia, clave, sal, std::max<qint64>(1, bytes / kPagina), version) ||
      !QFile::resize(copia, std::max(kPagina, bytes))) {
    borrarConDiario(copia);
    return {};
  }
  return copia;
}

// Whether any page of the stand-in reads as a table's tree.
bool algunaLee(const QString &copia, const QByteArray &clave) {
  sqlite3 *db = abrirCon(copia, clave, {}, SQLITE_OPEN_READWRITE);
  bool lee = false;
  if (db && ejecutar(db, "PRAGMA writable_schema = ON")) {
    const qint64 paginas = QFileInfo(copia).size() / kPagina;
    for (qint64 p = 2; !lee && p <= paginas; ++p) {
      const QByteArray sql = "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                             "VALUES ('table', 'p', 'p', " +
                             QByteArray::number(p) + ", 'CREATE TABLE p (x)')";
      // Each on a connection of its own: the engine keeps the schema it read.
      if (!ejecutar(db, "DELETE FROM sqlite_master") || !ejecutar(db, sql.constData()))
        break;
      sqlite3 *otra = abrirCon(copia, clave, {}, SQLITE_OPEN_READONLY);
      lee = otra && ejecutar(otra, "PRAGMA writable_schema = ON") &&
            ejecutar(otra, "SELECT count(*) FROM p");
      sqlite3_close_v2(otra);
    }
  }
  sqlite3_close_v2(db);
  return lee;
}

// Whether a page past the first of `archivo` was written with the key and the
// salt, whatever it holds: an index's page, an overflow page or a free list's
// prove the key as a table's does, though none of them reads as a table. Each
// page carries, after its text and its vector, a keyed hash of both and of
// its number, under a key the cipher derives from the file's key and salt.
// A page of zeros carries none: the cipher lets it through unchecked, as one
// never written, and it proves nothing.
bool algunaDescifra(const QString &archivo, const QByteArray &clave, const QByteArray &sal,
                    qint64 hasta) {
  unsigned char claveHash[32];
  if (!claveDeFirmas(clave, sal, claveHash))
    return false;
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  for (qint64 p = 2; p <= hasta && f.seek((p - 1) * kPagina); ++p) {
    const QByteArray pagina = f.read(kPagina);
    if (pagina.size() != kPagina)
      break;
    if (firmada(reinterpret_cast<const unsigned char *>(pagina.constData()), int(kPagina), p,
                claveHash))
      return true;
  }
  return false;
}

// Whether a row holds a definition of the schema and nothing else: its kind,
// and the statement that made it (none for the engine's own indexes).
bool esDefinicion(const QByteArray &tipo, const QByteArray &nombre, const QByteArray &sql,
                  bool sinSql) {
  return (tipo == "table" || tipo == "index" || tipo == "trigger" || tipo == "view") &&
         (sinSql ? nombre.startsWith("sqlite_autoindex_") : sql.startsWith("CREATE "));
}

// What the pages of `copia` up to `hasta` say of themselves, read without the
// engine (paginas.h): the top of each table's tree that no readable page
// points to, and the pages below each inner page of a table's tree. The old
// schema's pages are among those tops: the stand-in's new first page points
// to none of them. Nothing where no page reads so.
struct Copas {
  QList<qint64> copas;
  QHash<qint64, QList<qint64>> hijas;
};
std::optional<Copas> copas(const QString &copia, const QByteArray &clave, qint64 hasta) {
  paginas::Lector l(copia, clave, int(kPagina));
  if (!l.abierto())
    return std::nullopt;
  Copas r;
  QList<qint64> tablas;
  QSet<qint64> debajo;
  for (qint64 p = 2; p <= std::min(hasta, l.paginas()); ++p) {
    if (p % 4096 == 0)
      avanzarOtraVez();
    paginas::Pagina pagina = l.leer(p);
    if (!pagina.tabla())
      continue;
    tablas << p;
    if (pagina.clase == paginas::Clase::InteriorTabla) {
      for (qint64 h : std::as_const(pagina.hijas))
        debajo.insert(h);
      r.hijas.insert(p, std::move(pagina.hijas));
    }
  }
  if (tablas.isEmpty())
    return std::nullopt;
  for (qint64 p : std::as_const(tablas))
    if (!debajo.contains(p))
      r.copas << p;
  return r;
}

// The schema's rows that stand on pages of their own (the leaves below the
// first page, in all but the smallest files) are put back into the
// stand-in's schema: its tables are then read from their own roots, and only
// the definitions that were on the first page itself are looked for among
// the pages. Each page looked at is read, some thousands at a time, as a
// table of the schema's five columns, up to its first row that is no
// definition: a tree's pages hold one table's rows, and a large table's
// tree is left at its first. The pages looked at are the tops of the trees
// no readable page points to, and below a top whose read a damaged page
// stopped before any row of another table, the pages under it, level by
// level; where the pages cannot be read without the engine, every page.
// `propias`: the rows the file's own schema gave as it read, before the
// stand-in took its first page. `tope`: the pages the stand-in counts, those
// past its own a hole (repararSustituta). False where it could not be.
bool recuperarEsquema(const QString &copia, const QByteArray &clave, const QList<Objeto> &propias,
                      qint64 tope) {
  const qint64 paginas = QFileInfo(copia).size() / kPagina;
  struct Fila {
    qint64 pagina;
    QByteArray tipo, nombre, tabla, sql;
    qint64 raiz;
    bool sinSql;
  };
  QList<Fila> leidas;
  const std::optional<Copas> arboles = copas(copia, clave, paginas);
  // Read in a scratch copy: the stand-in's pages past its count are those
  // of its definitions alone.
  const Borrador b(copia);
  if (b.ruta.isEmpty())
    return false;
  bool leido = true;
  for (QList<qint64> mirar = arboles ? arboles->copas : desdeLaSegunda(paginas);
       leido && !mirar.isEmpty();) {
    QList<qint64> debajo;
    leido = porTandas(b.ruta, clave, mirar, [&](sqlite3 *db, const QList<qint64> &lote) {
      sqlite3_stmt *st = nullptr;
      for (qint64 p : lote) {
        const QByteArray sql = "SELECT c0, c1, c2, c3, c4 FROM p" + QByteArray::number(p);
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
          sqlite3_finalize(st);
          continue;
        }
        int paso = SQLITE_ROW;
        while ((paso = sqlite3_step(st)) == SQLITE_ROW) {
          auto texto = [st](int i) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                              sqlite3_column_bytes(st, i));
          };
          const QByteArray tipo = texto(0), nombre = texto(1), sqlTexto = texto(4);
          const bool sinSql = sqlite3_column_type(st, 4) == SQLITE_NULL;
          if (sqlite3_column_type(st, 1) != SQLITE_TEXT ||
              sqlite3_column_type(st, 2) != SQLITE_TEXT ||
              sqlite3_column_type(st, 3) != SQLITE_INTEGER ||
              !esDefinicion(tipo, nombre, sqlTexto, sinSql))
            break;
          leidas << Fila{p, tipo, nombre, texto(2), sqlTexto, sqlite3_column_int64(st, 3), sinSql};
        }
        if (arboles && paso != SQLITE_ROW && paso != SQLITE_DONE)
          debajo << arboles->hijas.value(p);
        sqlite3_finalize(st);
      }
    });
    std::sort(debajo.begin(), debajo.end());
    mirar = debajo;
  }
  // The definitions that stood on the first page are no tree's top: in a
  // small file, every one of them, the table of automatic numbers among
  // them. Where the file's own schema gave them, read whole through its own
  // tree, they go first: they are the file's, not a copy a page kept.
  for (const Objeto &o : propias) {
    const Fila f{1,      o.tipo.toUtf8(), o.nombre.toUtf8(), o.tabla.toUtf8(), o.sql.toUtf8(),
                 o.raiz, o.sql.isEmpty()};
    if (!f.nombre.isEmpty() && !f.tabla.isEmpty() &&
        esDefinicion(f.tipo, f.nombre, f.sql, f.sinSql))
      leidas << f;
  }
  // The first page that holds a name gives its definition, as a read of
  // every page in order found it.
  std::stable_sort(leidas.begin(), leidas.end(),
                   [](const Fila &x, const Fila &y) { return x.pagina < y.pagina; });
  QList<Fila> filas;
  QSet<QByteArray> vistos;
  for (const Fila &f : std::as_const(leidas))
    // A root past what the file can have had is damage: the stand-in's own
    // definitions would stand there.
    if (!vistos.contains(f.nombre) && f.raiz <= tope) {
      vistos.insert(f.nombre);
      filas << f;
    }
  if (!leido)
    return false;
  sqlite3 *db = esquemaVacio(copia, clave);
  bool ok = db;
  sqlite3_stmt *st = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                                "VALUES (?, ?, ?, ?, ?)",
                                -1, &st, nullptr) == SQLITE_OK;
  for (const Fila &f : std::as_const(filas)) {
    if (!ok)
      break;
    sqlite3_bind_text(st, 1, f.tipo.constData(), int(f.tipo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, f.nombre.constData(), int(f.nombre.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, f.tabla.constData(), int(f.tabla.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 4, f.raiz);
    if (f.sinSql)
      sqlite3_bind_null(st, 5);
    else
      sqlite3_bind_text(st, 5, f.sql.constData(), int(f.sql.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && ejecutar(db, "COMMIT");
  if (!ok)
    ejecutar(db, "ROLLBACK");
  sqlite3_close_v2(db);
  return ok;
}

} // namespace

QByteArray salDe(const QString &archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray b = f.read(16);
  return b.size() == 16 ? b.toHex() : QByteArray();
}

bool cortadaEnSuPrimeraPagina(const QString &archivo) {
  const QFileInfo f(archivo);
  return f.exists() && f.size() < kPagina;
}

bool primeraPaginaDanada(const QString &archivo, const QByteArray &clave, const QByteArray &sal) {
  if (!salValida(sal) || QFileInfo(archivo).size() < 2 * kPagina)
    return false;
  // The first pages are enough: a file of ours has tables among them.
  QTemporaryDir d;
  if (!d.isValid())
    return false;
  if (algunaDescifra(archivo, clave, sal, 64))
    return true;
  const QString copia =
      sustituta(archivo, d.filePath(QStringLiteral("primera")), clave, sal.toLower(), 0, 64);
  return !copia.isEmpty() && algunaLee(copia, clave);
}

namespace {

// Repairs through a stand-in copy whose schema was put back from the pages
// that read: the copy is gone afterwards, whatever the repair did. Nothing
// where the schema could not be put back. `permitidas`: the pages the library
// file the stand-in is of may count (paginasPermitidas); `propias`: as
// recuperarEsquema's.
template <class Reparar>
std::optional<Reparacion>
repararSustituta(Conexion &c, const QString &copia, const QString &usuarios, const Claves &k,
                 qint64 permitidas, const QList<Objeto> &propias, Reparar reparar) {
  struct Borrar {
    QString ruta;
    ~Borrar() { borrarConDiario(ruta); }
  } borrar{copia};
  // Past a cut, the file's trees name pages past the stand-in's own: the
  // definitions the engine writes after its count would be read there as
  // those pages. It counts every page the file can be shown to have had;
  // those it lost are a hole that reads as damage and takes no disk.
  const qint64 tiene = QFileInfo(copia).size() / kPagina, tope = std::max(tiene, permitidas);
  const Hueco hueco(copia, tiene, tope, int(kPagina));
  if ((tope > tiene && !contar(copia, k.principal, tope)) ||
      !recuperarEsquema(copia, k.principal, propias, tope))
    return std::nullopt;
  c.abrir(copia, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
  return reparar();
}

} // namespace

Reparacion interno::repararConEsquemaNuevo(Conexion &c, const Claves &k, const Observador &obs,
                                           const Enlazador &enlazar,
                                           const QList<Definicion> &esquema,
                                           const Aceptacion &aceptar, const QString &destino) {
  const QString principal = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  const qint64 version = c.escalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
  // Read from the file as it stands, before it is closed: nothing is written
  // to it.
  QList<Objeto> propias;
  try {
    QStringList problemas;
    propias = esquemaLegible(c, problemas);
  } catch (const Error &) {
  }
  c.cerrar();
  const QString copia = sustituta(principal, copiaConEsquema(principal), k.principal,
                                  salDe(principal).toLower(), version);
  auto comoEstaba = [&] {
    c.abrir(principal, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
  };
  // Never a cut file: the repair reads one through a copy made whole first.
  const QString archivo = destino.isEmpty() ? principal : destino;
  QList<qint64> raices;
  for (const Objeto &o : std::as_const(propias))
    raices << o.raiz;
  // Its first page reads: its header gives the count.
  const std::optional<Reparacion> r =
      copia.isEmpty() ? std::nullopt
                      : repararSustituta(
                            c, copia, usuarios, k,
                            paginasPermitidas(archivo, k.principal, salDe(copia), raices), propias,
                            [&] { return reparar(c, k, obs, enlazar, esquema, aceptar, archivo); });
  if (!r || !r->reconstruida)
    comoEstaba();
  return r.value_or(Reparacion{});
}

Reparacion interno::repararConPrimeraNueva(Conexion &c, const QString &principal,
                                           const QString &usuarios, const Claves &k,
                                           const EsquemaDe &esquema, qint64 version,
                                           const Observador &obs, const Aceptacion &aceptar,
                                           bool cortada) {
  const qint64 bytes = QFileInfo(principal).size();
  // A cut file's stand-in is the new first page alone, under the kept salt
  // where there is one (a cut file's own may be gone with it).
  const QByteArray sal = salValida(k.salPrincipal) ? k.salPrincipal.toLower() : QByteArray();
  // Its header does not read: the count is had from every page, once, for
  // the room and for the stand-in alike.
  const qint64 permitidas = paginasPermitidas(principal, k.principal, sal);
  // Damaged: nothing is written before the folder is shown to have room.
  comprobarSitio(principal, permitidas);
  const QString copia =
      sustituta(principal, copiaConPrimeraPagina(principal), k.principal, sal, version);
  auto nadaLegible = [&] {
    return ErrorMantenimiento(SQLITE_CORRUPT, ErrorMantenimiento::NadaLegible, {principal},
                              QStringLiteral("No se ha podido leer nada de %1").arg(principal));
  };
  if (copia.isEmpty())
    throw nadaLegible();
  // Said before the rebuilt file takes the name, so that its record says it.
  const Aceptacion aceptarCortada = [&](const QString &nueva, Reparacion &r) {
    if (cortada)
      r.bytesCortada = bytes;
    if (aceptar)
      aceptar(nueva, r);
  };
  // The first page does not read: no row of the schema does.
  const std::optional<Reparacion> r = repararSustituta(c, copia, usuarios, k, permitidas, {}, [&] {
    return reparar(c, k, obs, {}, esquema(c), aceptarCortada, principal);
  });
  if (!r)
    throw nadaLegible();
  return *r;
}

} // namespace db
